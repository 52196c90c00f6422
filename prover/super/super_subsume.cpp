#include "super/super_subsume.h"

#include <algorithm>

#include "super/super_order.h"
#include "terms/clauses.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

// Feature vector layout.
constexpr int F_POS = 0;
constexpr int F_NEG = 1;
constexpr int F_PRED = 2;  // (predicate, sign) buckets
constexpr int PRED_BUCKETS = 32;
constexpr int F_SYM = F_PRED + PRED_BUCKETS;  // function symbol buckets
constexpr int SYM_BUCKETS = SUBSUME_FEATURES - F_SYM - 2;
constexpr int F_SYMBOLS = SUBSUME_FEATURES - 2;  // all function symbol occurrences
constexpr int F_DEPTH = SUBSUME_FEATURES - 1;    // the deepest atom

void bump(std::uint8_t& f) {
  if (f < 255) f++;
}

term* side_of(term* atom, int side) { return side == 1 ? atom->first_arg->arg : atom->first_arg->next_arg->arg; }

// Adds the function symbols of t to the features; returns t's size and
// sets *depth to its depth (a variable or constant has depth 0).
std::uint32_t count_symbols(const term* t, std::array<std::uint8_t, SUBSUME_FEATURES>& f, int* depth) {
  *depth = 0;
  if (t->type == VARIABLE) return 1;
  bump(f[F_SYM + t->sym_num % SYM_BUCKETS]);
  bump(f[F_SYMBOLS]);
  std::uint32_t size = 1;
  if (t->type == COMPLEX) {
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      int d = 0;
      size += count_symbols(r->arg, f, &d);
      *depth = std::max(*depth, d + 1);
    }
  }
  return size;
}

}  // namespace

SubsumeInfo subsume_info(const clause* c) {
  SubsumeInfo info;
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    info.count++;
    if (is_answer_literal(l)) continue;
    SubsumeLit sl{l, l->atom, 1, l->atom->sym_num, l->sign != 0, is_eq_atom(l->atom)};
    bump(info.features[sl.pos ? F_POS : F_NEG]);
    bump(info.features[F_PRED + (sl.sym * 2 + (sl.pos ? 1 : 0)) % PRED_BUCKETS]);
    // The predicate symbol is counted by its bucket above; the arguments'
    // symbols here.
    int depth = 0;
    if (l->atom->type == COMPLEX) {
      for (const rel* r = l->atom->first_arg; r; r = r->next_arg) {
        int d = 0;
        sl.size += count_symbols(r->arg, info.features, &d);
        depth = std::max(depth, d + 1);
      }
    }
    info.features[F_DEPTH] = static_cast<std::uint8_t>(std::max<int>(info.features[F_DEPTH], std::min(depth, 255)));
    info.lits.push_back(sl);
  }
  info.order.resize(info.lits.size());
  for (size_t i = 0; i < info.order.size(); i++) info.order[i] = static_cast<std::uint16_t>(i);
  // The largest literals have the fewest instances among the other
  // clause's literals: matching them first fails soonest.
  std::stable_sort(info.order.begin(), info.order.end(),
                   [&](std::uint16_t a, std::uint16_t b) { return info.lits[a].size > info.lits[b].size; });
  return info;
}

namespace {

// Literal l of d matches literal m of t under the bindings in ctx (an
// equation either way round); the bindings are as they were afterwards.
bool matches(const SubsumeLit& l, const SubsumeLit& m, context* ctx, trail** tr) {
  trail* pos = *tr;
  bool ok = match(l.atom, ctx, m.atom, tr);
  if (!ok && l.eq) {
    ok = match(side_of(l.atom, 1), ctx, side_of(m.atom, 2), tr) && match(side_of(l.atom, 2), ctx, side_of(m.atom, 1), tr);
  }
  *tr = undo_trail_to(*tr, pos);
  return ok;
}

bool map_steps(const SubsumeInfo& d, const SubsumeInfo& t, const MapPlan& plan, size_t k, context* ctx, trail** tr,
               std::vector<char>& taken) {
  if (k == plan.steps.size()) return true;
  const MapPlan::Step& step = plan.steps[k];
  const SubsumeLit& dl = d.lits[step.lit];
  for (std::uint32_t c = step.first; c < step.first + step.count; c++) {
    const std::uint16_t j = plan.cands[c];
    if (taken[j]) continue;
    const SubsumeLit& tl = t.lits[j];
    taken[j] = 1;
    trail* pos = *tr;
    if (match(dl.atom, ctx, tl.atom, tr)) {
      if (map_steps(d, t, plan, k + 1, ctx, tr, taken)) return true;
      *tr = undo_trail_to(*tr, pos);
    }
    if (dl.eq && match(side_of(dl.atom, 1), ctx, side_of(tl.atom, 2), tr)) {
      if (match(side_of(dl.atom, 2), ctx, side_of(tl.atom, 1), tr) && map_steps(d, t, plan, k + 1, ctx, tr, taken))
        return true;
      *tr = undo_trail_to(*tr, pos);
    }
    taken[j] = 0;
  }
  return false;
}

}  // namespace

bool map_subsumer(const SubsumeInfo& d, const literal* skip, const SubsumeInfo& t, context* ctx, trail** tr,
                  std::vector<char>& taken, MapPlan& plan) {
  // Before any search, every literal must match some free literal of t on
  // its own (with the bindings made so far); most attempts fail here, and
  // the search then takes the literals with the fewest such images first,
  // so that it does not go through the images of the others in vain.
  plan.steps.clear();
  plan.cands.clear();
  for (const std::uint16_t i : d.order) {
    const SubsumeLit& dl = d.lits[i];
    if (dl.lit == skip) continue;
    const auto first = static_cast<std::uint32_t>(plan.cands.size());
    for (size_t j = 0; j < t.lits.size(); j++) {
      const SubsumeLit& tl = t.lits[j];
      // An instance is never smaller than its pattern.
      if (taken[j] || tl.pos != dl.pos || tl.sym != dl.sym || tl.size < dl.size) continue;
      if (matches(dl, tl, ctx, tr)) plan.cands.push_back(static_cast<std::uint16_t>(j));
    }
    const auto count = static_cast<std::uint32_t>(plan.cands.size()) - first;
    if (count == 0) return false;
    plan.steps.push_back({i, first, count});
  }
  std::stable_sort(plan.steps.begin(), plan.steps.end(),
                   [](const MapPlan::Step& a, const MapPlan::Step& b) { return a.count < b.count; });
  return map_steps(d, t, plan, 0, ctx, tr, taken);
}

bool multiset_subsumes(const SubsumeInfo& d, const SubsumeInfo& t) {
  if (!features_allow(d, t)) return false;
  context* ctx = alloc_context();
  trail* tr = nullptr;
  std::vector<char> taken(t.lits.size(), 0);
  MapPlan plan;
  const bool ok = map_subsumer(d, nullptr, t, ctx, &tr, taken, plan);
  undo_trail(tr);
  release_context(ctx);
  return ok;
}

}  // namespace tolvar
