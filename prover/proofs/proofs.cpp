// Proof detection, the proof measures and the proof report.
#include "proofs/proofs.h"

#include <climits>

#include "io/writer.h"
#include "options/option_index.h"
#include "process/later_hooks.h"
#include "process/subsume.h"
#include "proofs/proof_object.h"
#include "run/exit.h"
#include "run/job.h"
#include "run/stats.h"
#include "terms/clauses.h"

namespace tolvar {

namespace {

// Calls f(p) for every parent clause number p of cl's history; position
// lists (a marker v <= -1000 and the -v-1000 entries after it) are skipped.
template <class F>
void for_each_parent(const clause* cl, F f) {
  const int_ptr* p = cl->parents;
  while (p) {
    int v = p->i;
    p = p->next;
    if (v <= -1000) {
      for (int n = -v - 1000; n > 0 && p; n--) p = p->next;
    } else if (v >= 0) {
      f(v);
    }
  }
}

// A derived clause that is not a demodulator copy: one proof step.
bool is_proof_step(const clause* cl) {
  return cl->parents && cl->parents->i != NEW_DEMOD_RULE;
}

bool is_demod_copy(const clause* cl) {
  return cl->parents && cl->parents->i == NEW_DEMOD_RULE;
}

// collect_proof_clauses, with the warning for a missing parent optional
// (the proof weight, defined without it, is silent).
int collect(clause* cl, clause_ptr** clauses, int_ptr** levels, bool warn) {
  clause_ptr** cp = clauses;
  int_ptr** ip = levels;
  while (*cp && (*cp)->cl->id < cl->id) {
    cp = &(*cp)->next;
    ip = &(*ip)->next;
  }
  if (*cp && (*cp)->cl->id == cl->id) return (*ip)->i;

  clause_ptr* c = get_clause_ptr();
  c->cl = cl;
  c->next = *cp;
  *cp = c;
  int_ptr* lv = get_int_ptr();
  lv->i = 0;
  lv->next = *ip;
  *ip = lv;

  int m = -1;
  for_each_parent(cl, [&](int id) {
    clause* parent = clause_by_id(id);
    if (!parent) {
      if (warn) std::fprintf(out(), "WARNING, clause %d not found, proof is incomplete.\n", id);
      return;
    }
    int l = collect(parent, clauses, levels, warn);
    if (l > m) m = l;
  });

  int level;
  if (!cl->parents) level = 0;
  else if (is_demod_copy(cl)) level = m;
  else level = m + 1;
  // The cell may have moved in the list while the ancestors were added,
  // but it is still the same cell.
  lv->i = level;
  return level;
}

// Proof weight with each clause's weight computed once: the weight of a
// clause is a function of the clause alone, so reusing it gives the same
// sum as walking every path of the derivation tree, without the walk's
// exponential cost.  `memo` runs parallel to `clauses`; -1 = not yet known,
// -2 = being computed.
long long weight_memo(clause* cl, clause_ptr* clauses, int_ptr* memo) {
  clause_ptr* c = clauses;
  int_ptr* w = memo;
  while (c && c->cl != cl) {
    c = c->next;
    w = w->next;
  }
  if (w && w->i >= 0) return w->i;
  // A history that leads back to a clause being weighed (never made by
  // the rules, whose parents are always older) adds nothing.
  if (w && w->i == -2) return 0;
  if (w) w->i = -2;
  long long sum = 0;
  for_each_parent(cl, [&](int id) {
    clause* parent = clause_by_id(id);
    if (!parent) return;
    sum += weight_memo(parent, clauses, memo);
    if (sum > INT_MAX) sum = INT_MAX;
  });
  if (sum == 0) sum = 1;
  if (w) w->i = static_cast<int>(sum);
  return sum;
}

void write_announcement(const char* text, clause* e) {
  std::fprintf(out(), text, static_cast<double>(elapsed_ms()) / 1000.0);
  print_clause(out(), e);
  std::fprintf(out(), "\n");
}

void report_proof(clause* e) {
  if (flag(PRINT_PROOFS)) write_proof(out(), e);
  if (flag(BUILD_PROOF_OBJECT)) build_proof_object(e);
}

}  // namespace

int collect_proof_clauses(clause* cl, clause_ptr** clauses, int_ptr** levels) {
  return collect(cl, clauses, levels, true);
}

void free_proof_lists(clause_ptr* clauses, int_ptr* levels) {
  while (clauses) {
    clause_ptr* n = clauses->next;
    free_clause_ptr(clauses);
    clauses = n;
  }
  while (levels) {
    int_ptr* n = levels->next;
    free_int_ptr(levels);
    levels = n;
  }
}

int proof_step_count(clause* cl) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  collect_proof_clauses(cl, &clauses, &levels);
  int n = 0;
  for (clause_ptr* c = clauses; c; c = c->next)
    if (is_proof_step(c->cl)) n++;
  free_proof_lists(clauses, levels);
  return n;
}

int proof_weight_of(clause* cl) {
  clause_ptr* clauses = nullptr;
  int_ptr* memo = nullptr;
  collect(cl, &clauses, &memo, false);
  for (int_ptr* w = memo; w; w = w->next) w->i = -1;
  long long weight = weight_memo(cl, clauses, memo);
  free_proof_lists(clauses, memo);
  return static_cast<int>(weight);
}

void write_proof(std::FILE* fp, clause* e) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  int level = collect_proof_clauses(e, &clauses, &levels);
  int steps = 0;
  for (clause_ptr* c = clauses; c; c = c->next)
    if (is_proof_step(c->cl)) steps++;

  std::fprintf(fp, "Length of proof is %d.", steps - 1);
  std::fprintf(fp, "  Level of proof is %d.", level - 1);
  if (flag(PROOF_WEIGHT)) std::fprintf(fp, "  Weight of proof is %d.", proof_weight_of(e));
  std::fprintf(fp, "\n\n---------------- PROOF ----------------\n\n");

  for (clause_ptr* c = clauses; c; c = c->next) {
    clause* next = c->next ? c->next->cl : nullptr;
    if (next && is_demod_copy(next) && next->parents->next &&
        next->parents->next->i == c->cl->id) {
      // The demodulator copy shares the line of the clause it copies.
      std::fprintf(fp, "%d,", next->id);
      print_clause(fp, c->cl);
      c = c->next;
    } else {
      print_clause(fp, c->cl);
    }
  }
  std::fprintf(fp, "\n------------ end of proof -------------\n\n");
  std::fflush(fp);
  free_proof_lists(clauses, levels);
}

void detect_proof(clause* cl) {
  int n = literal_count(cl);
  if (n == 0) {
    write_announcement("\n-----> EMPTY CLAUSE at %6.2f sec ----> ", cl);
    stat(CLAUSES_KEPT)--;
    remove_from_list(cl);
    mark_for_deletion(cl);
    stat(EMPTY_CLAUSES)++;
    report_proof(cl);
  } else if (n == 1) {
    clause_ptr* conflicts = find_unit_conflicts(cl);
    while (conflicts) {
      clause_ptr* cell = conflicts;
      conflicts = conflicts->next;
      clause* e = cell->cl;
      free_clause_ptr(cell);
      if (job_over()) {
        // The job ended while an earlier proof was reported: the rest are
        // released unreported.
        cl_del_unshared(e);
        continue;
      }
      cl_integrate(e);
      write_announcement("\n----> UNIT CONFLICT at %6.2f sec ----> ", e);
      mark_for_deletion(e);
      report_proof(e);
    }
  }
}

}  // namespace tolvar
