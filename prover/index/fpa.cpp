#include "index/fpa.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "base/exit.h"
#include "index/index_state.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "index/index_state.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "base/stop_points.h"

namespace tolvar {

static_assert(sizeof(IndexState::fpa) / sizeof(fpa_index*) == FPA_INDEX_COUNT);

fpa_head* get_fpa_head() { return pool_get<fpa_head>(POOL_FPA_HEAD); }
// A freed head takes its id map along (the record may come back as
// another head).
void free_fpa_head(fpa_head* h) {
  auto& maps = index_state().fpa_id_maps;
  if (!maps.empty()) maps.erase(h);
  pool_free(POOL_FPA_HEAD, h);
}

namespace {

// A hash of a stored path's words (up to its end word).
std::uint64_t path_hash(const int* w) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (; *w; w++) {
    h ^= static_cast<std::uint32_t>(*w);
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  return h;
}

}  // namespace
fpa_tree* get_fpa_tree() { return pool_get<fpa_tree>(POOL_FPA_TREE); }
void free_fpa_tree(fpa_tree* t) { pool_free(POOL_FPA_TREE, t); }

fpa_index* fpa_idx(int which) {
  if (which < 0 || which >= FPA_INDEX_COUNT) return nullptr;
  return index_state().fpa[which];
}

fpa_index* alloc_fpa_index() {
  auto* idx = static_cast<fpa_index*>(tp_alloc(static_cast<int>(sizeof(fpa_index))));
  for (fpa_head*& b : idx->table) b = nullptr;
  idx->id = 0;
  return idx;
}

namespace {

// The deepest bound that keeps every path inside the 440-byte buffer
// (2 bytes per level, the last symbol byte and the word padding).
constexpr int MAX_BOUND = (MAX_PATH - 9) / 2;

int clamp_bound(int bound) { return bound < 0 ? 0 : (bound > MAX_BOUND ? MAX_BOUND : bound); }

// A path being built: symbol byte, argument position, symbol byte, ...
struct PathBuf {
  unsigned char b[MAX_PATH];
  int len = 0;
  void push(int byte) { b[len++] = static_cast<unsigned char>(byte & 0xff); }
  void pop() { len--; }
};

unsigned char symbol_byte(const term* t) {
  return t->type == VARIABLE ? 0 : static_cast<unsigned char>(t->sym_num & 0xff);
}

// The stored form: little-endian words of the zero-padded bytes, ending at
// the first zero word (which is written too).  Returns the number of words
// before that zero word.
int stored_path(const PathBuf& p, int* w) {
  const int nwords = (p.len + 3) / 4;
  int k = 0;
  for (; k < nwords; k++) {
    std::uint32_t word = 0;
    for (int j = 0; j < 4; j++) {
      const int i = 4 * k + j;
      if (i < p.len) word |= static_cast<std::uint32_t>(p.b[i]) << (8 * j);
    }
    if (word == 0) break;
    w[k] = static_cast<int>(word);
  }
  w[k] = 0;
  return k;
}

int bucket_of(const int* w) {
  std::uint32_t sum = 0;
  for (; *w; w++) sum += static_cast<std::uint32_t>(*w);
  return static_cast<int>(sum % FPA_SIZE);
}

// <0, 0, >0 comparing two stored paths word by word as signed integers.
int compare_paths(const int* a, const int* b) {
  for (;; a++, b++) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

int* alloc_path_copy(const int* w, int k) {
  IndexState& is = index_state();
  const int words = k + 1;
  int* copy = is.free_paths[words];
  if (copy) {
    std::memcpy(&is.free_paths[words], copy, sizeof(int*));
  } else {
    // Room for the free-list link even in a one-word path.
    const int bytes = static_cast<int>(words * sizeof(int) < sizeof(int*) ? sizeof(int*) : words * sizeof(int));
    copy = static_cast<int*>(tp_alloc(bytes));
  }
  std::memcpy(copy, w, words * sizeof(int));
  return copy;
}

void free_path_copy(int* path) {
  int k = 0;
  while (path[k]) k++;
  IndexState& is = index_state();
  const int words = k + 1;
  std::memcpy(path, &is.free_paths[words], sizeof(int*));
  is.free_paths[words] = path;
}

// ---- the head tables (index_state.h) ----

FpaHeadTable* head_table(const fpa_index* idx) {
  auto& tables = index_state().fpa_head_tables;
  if (tables.empty()) return nullptr;
  auto found = tables.find(idx);
  return found == tables.end() ? nullptr : found->second.get();
}

void table_put(FpaHeadTable& t, fpa_head* h) {
  const std::size_t mask = t.slots.size() - 1;
  std::size_t i = path_hash(h->path) & mask;
  while (t.slots[i]) i = (i + 1) & mask;
  t.slots[i] = h;
  t.used++;
}

void table_grow(FpaHeadTable& t, std::size_t size) {
  std::vector<fpa_head*> old(size, nullptr);
  old.swap(t.slots);
  t.used = 0;
  for (fpa_head* h : old)
    if (h) table_put(t, h);
}

void table_add(FpaHeadTable& t, fpa_head* h) {
  if (2 * (t.used + 1) > t.slots.size()) table_grow(t, 2 * t.slots.size());
  table_put(t, h);
}

fpa_head* table_find(const FpaHeadTable& t, const int* w, std::uint64_t hash) {
  const std::size_t mask = t.slots.size() - 1;
  for (std::size_t i = hash & mask; t.slots[i]; i = (i + 1) & mask)
    if (compare_paths(t.slots[i]->path, w) == 0) return t.slots[i];
  return nullptr;
}

// Takes h out, moving back the entries after it that its slot had pushed
// along (linear probing has no tombstones).
void table_remove(FpaHeadTable& t, const fpa_head* h) {
  const std::size_t mask = t.slots.size() - 1;
  std::size_t i = path_hash(h->path) & mask;
  while (t.slots[i] != h) i = (i + 1) & mask;
  t.slots[i] = nullptr;
  t.used--;
  for (std::size_t j = (i + 1) & mask; t.slots[j]; j = (j + 1) & mask) {
    const std::size_t home = path_hash(t.slots[j]->path) & mask;
    // The entry at j may move to the hole at i when its home is not in the
    // cyclic range (i, j].
    const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (stays) continue;
    t.slots[i] = t.slots[j];
    t.slots[j] = nullptr;
    i = j;
  }
}

// Makes the head table of idx once a chain walk has passed `steps` heads.
void note_chain_walk(const fpa_index* idx, int steps) {
  IndexState& is = index_state();
  if (steps < is.fpa_table_from) return;
  auto [at, fresh] = is.fpa_head_tables.try_emplace(idx);
  if (!fresh) return;
  auto t = std::make_unique<FpaHeadTable>();
  std::size_t heads = 0;
  for (const fpa_head* b : idx->table)
    for (const fpa_head* h = b; h; h = h->next) heads++;
  std::size_t size = 64;
  while (size < 4 * heads) size *= 2;
  t->slots.assign(size, nullptr);
  for (fpa_head* b : idx->table)
    for (fpa_head* h = b; h; h = h->next) table_put(*t, h);
  at->second = std::move(t);
}

fpa_head* find_head(const fpa_index* idx, const int* w) {
  if (const FpaHeadTable* t = head_table(idx)) return table_find(*t, w, path_hash(w));
  int steps = 0;
  fpa_head* found = nullptr;
  for (fpa_head* h = idx->table[bucket_of(w)]; h; h = h->next, steps++) {
    const int c = compare_paths(h->path, w);
    if (c == 0) found = h;
    if (c >= 0) break;
  }
  note_chain_walk(idx, steps);
  return found;
}

// The link of idx's bucket chain that points at the head of path w (or at
// the first head after it, where a new head goes).
fpa_head** chain_link(fpa_index* idx, const int* w) {
  fpa_head** hp = &idx->table[bucket_of(w)];
  int steps = 0;
  while (*hp && compare_paths((*hp)->path, w) < 0) {
    hp = &(*hp)->next;
    steps++;
  }
  note_chain_walk(idx, steps);
  return hp;
}

// The id map of h, or null when h has none or is walked for good.
FpaIdMap* id_map(const fpa_head* h) {
  auto& maps = index_state().fpa_id_maps;
  if (maps.empty()) return nullptr;
  auto found = maps.find(h);
  return found == maps.end() ? nullptr : found->second.get();
}

// Makes the id map of h after a walk of `steps` cells, once the list is
// long (IndexState::fpa_map_from).  Two terms with the same fpa_id (terms given ids elsewhere) leave
// the list's order to the walk: such a head is marked as walked for good.
void note_walk(const fpa_head* h, int steps) {
  IndexState& is = index_state();
  if (steps < is.fpa_map_from) return;
  auto& maps = is.fpa_id_maps;
  auto [at, fresh] = maps.try_emplace(h);
  if (!fresh) return;  // walked for good
  auto m = std::make_unique<FpaIdMap>();
  for (term_ptr* tp = h->terms; tp; tp = tp->next) {
    if (!m->entries.empty() && tp->t->fpa_id >= m->entries.back().id) return;
    m->entries.push_back({tp->t->fpa_id, tp});
  }
  std::reverse(m->entries.begin(), m->entries.end());
  at->second = std::move(m);
}

// Whether the id map can hold t: no other term of the list has its id.
// Otherwise the head is marked as walked for good.
bool map_fits(const fpa_head* h, const FpaIdMap& m, std::ptrdiff_t at, const term* t) {
  if (at < 0 || m.entries[at].id != t->fpa_id || m.entries[at].cell->t == t) return true;
  index_state().fpa_id_maps[h].reset();
  return false;
}

// The link in h's list that points at the first cell whose id is not above
// entry `at`'s (the list's first link when no live entry is above `at`).
term_ptr** link_to(fpa_head* h, FpaIdMap& m, std::ptrdiff_t at) {
  std::size_t before = static_cast<std::size_t>(at + 1);
  while (before < m.entries.size() && m.entries[before].cell == nullptr) before++;
  return before == m.entries.size() ? &h->terms : &m.entries[before].cell->next;
}

void file_term(term* t, const PathBuf& p, fpa_index* idx) {
  int w[MAX_PATH / 4 + 2];
  const int k = stored_path(p, w);
  FpaHeadTable* table = head_table(idx);
  fpa_head* h = table ? table_find(*table, w, path_hash(w)) : nullptr;
  if (!h) {
    fpa_head** hp = chain_link(idx, w);
    if (*hp && compare_paths((*hp)->path, w) == 0) {
      h = *hp;
    } else {
      h = get_fpa_head();
      h->path = alloc_path_copy(w, k);
      h->terms = get_term_ptr();
      h->terms->t = t;
      h->next = *hp;
      *hp = h;
      // (The chain walk may just have made the table, before h was in
      // the chain.)
      if (FpaHeadTable* made = head_table(idx)) table_add(*made, h);
      return;
    }
  }
  if (h->terms && t->fpa_id > h->terms->t->fpa_id) {
    // Newer than every term of the list (the usual case): it goes first,
    // where the walk and the id map would both put it.
    term_ptr* cell = get_term_ptr();
    cell->t = t;
    cell->next = h->terms;
    h->terms = cell;
    if (FpaIdMap* m = id_map(h)) {
      // Entries above every live one are cell-less.
      while (!m->entries.empty() && m->entries.back().id >= t->fpa_id) {
        m->entries.pop_back();
        m->dead--;
      }
      m->entries.push_back({t->fpa_id, cell});
    }
    return;
  }
  if (FpaIdMap* m = id_map(h)) {
    // The first cell whose id is not larger than t's, as the walk finds it.
    const std::ptrdiff_t place = m->at_or_below(t->fpa_id);
    const std::ptrdiff_t at = m->live_below(place);
    if (map_fits(h, *m, at, t)) {
      if (at >= 0 && m->entries[at].cell->t == t) {
        stat(FPA_OVERLOADS)++;
        return;
      }
      term_ptr* cell = get_term_ptr();
      cell->t = t;
      term_ptr** link = link_to(h, *m, place);
      cell->next = *link;
      *link = cell;
      if (place >= 0 && m->entries[place].id == t->fpa_id) {
        // The cell-less entry of this id takes the cell again.
        m->entries[place].cell = cell;
        m->dead--;
      } else {
        m->entries.insert(m->entries.begin() + (place + 1), FpaIdMap::Entry{t->fpa_id, cell});
      }
      return;
    }
  }
  term_ptr** cp = &h->terms;
  int steps = 0;
  while (*cp && (*cp)->t->fpa_id > t->fpa_id) {
    cp = &(*cp)->next;
    steps++;
  }
  if (*cp && (*cp)->t == t) {
    stat(FPA_OVERLOADS)++;
    return;
  }
  term_ptr* cell = get_term_ptr();
  cell->t = t;
  cell->next = *cp;
  *cp = cell;
  note_walk(h, steps);
}

void remove_term(term* t, const PathBuf& p, fpa_index* idx) {
  int w[MAX_PATH / 4 + 2];
  stored_path(p, w);
  fpa_head* h = find_head(idx, w);
  if (!h) {
    stat(FPA_UNDERLOADS)++;
    return;
  }
  if (FpaIdMap* m = id_map(h)) {
    const std::ptrdiff_t at = m->live_below(m->at_or_below(t->fpa_id));
    if (at < 0 || m->entries[at].cell->t != t) {
      stat(FPA_UNDERLOADS)++;
      return;
    }
    term_ptr** link = link_to(h, *m, at);
    term_ptr* cell = *link;
    *link = cell->next;
    m->entries[at].cell = nullptr;
    m->note_dead();
    free_term_ptr(cell);
  } else {
    term_ptr** cp = &h->terms;
    int steps = 0;
    while (*cp && (*cp)->t->fpa_id > t->fpa_id) {
      cp = &(*cp)->next;
      steps++;
    }
    if (!*cp || (*cp)->t != t) {
      stat(FPA_UNDERLOADS)++;
      return;
    }
    term_ptr* cell = *cp;
    *cp = cell->next;
    free_term_ptr(cell);
    if (h->terms) note_walk(h, steps);
  }
  if (!h->terms) {
    fpa_head** hp = &idx->table[bucket_of(w)];
    while (*hp != h) hp = &(*hp)->next;
    *hp = h->next;
    if (FpaHeadTable* table = head_table(idx)) table_remove(*table, h);
    free_path_copy(h->path);
    free_fpa_head(h);
  }
}

void walk_paths(term* whole, term* t, int b, PathBuf& p, fpa_index* idx, bool insert) {
  p.push(symbol_byte(t));
  if (insert)
    file_term(whole, p, idx);
  else
    remove_term(whole, p, idx);
  if (t->type == COMPLEX && b > 0) {
    int i = 1;
    for (rel* r = t->first_arg; r; r = r->next_arg, i++) {
      p.push(i);
      walk_paths(whole, r->arg, b - 1, p, idx, insert);
      p.pop();
    }
  }
  p.pop();
}

fpa_tree* make_node(int type, fpa_tree* left, fpa_tree* right) {
  fpa_tree* n = get_fpa_tree();
  n->type = type;
  n->left = left;
  n->right = right;
  return n;
}

fpa_tree* leaf_for(const fpa_index* idx, const PathBuf& p) {
  int w[MAX_PATH / 4 + 2];
  stored_path(p, w);
  fpa_head* h = find_head(idx, w);
  if (!h) return nullptr;
  fpa_tree* n = get_fpa_tree();
  n->type = FPA_LEAF;
  n->terms = h->terms;
  n->head = h;
  n->path = h->path;
  return n;
}

// Joins two optional subtrees under a union node.
fpa_tree* join_or(fpa_tree* a, fpa_tree* b) {
  if (a && b) return make_node(FPA_OR, a, b);
  return a ? a : b;
}

}  // namespace

void fpa_assign_id(term* t) {
  if (t->fpa_id != 0) return;
  IndexState& is = index_state();
  t->fpa_id = is_atom(t) ? ++is.atom_fpa_id : ++is.term_fpa_id;
}

void fpa_insert(term* t, int bound, fpa_index* index) {
  if (!t || !index) return;
  fpa_assign_id(t);
  PathBuf p;
  walk_paths(t, t, clamp_bound(bound), p, index, true);
}

void fpa_delete(term* t, int bound, fpa_index* index) {
  if (!t || !index) return;
  PathBuf p;
  walk_paths(t, t, clamp_bound(bound), p, index, false);
}

namespace {

fpa_tree* build_tree_local(term* t, int type, PathBuf& p, int b, const fpa_index* idx,
                           bool& failed) {
  if (failed) return nullptr;
  if (t->type == VARIABLE) {
    if (type == MORE_GEN) {
      p.push(0);
      fpa_tree* leaf = leaf_for(idx, p);
      p.pop();
      return leaf;
    }
    abnormal_end("build_tree_local, var and not more general.");
    failed = true;
    return nullptr;
  }
  p.push(symbol_byte(t));
  bool all_vars = true;
  for (rel* r = t->first_arg; r; r = r->next_arg)
    if (r->arg->type != VARIABLE) all_vars = false;
  fpa_tree* node = nullptr;
  if (t->type == NAME || b == 0 || (type != MORE_GEN && all_vars)) {
    node = leaf_for(idx, p);
  } else {
    int i = 1;
    for (rel* r = t->first_arg; r; r = r->next_arg, i++) {
      if (r->arg->type == VARIABLE && type != MORE_GEN) continue;
      p.push(i);
      fpa_tree* sub = build_tree_local(r->arg, type, p, b - 1, idx, failed);
      p.pop();
      if (!sub) {
        zap_fpa_tree(node);
        node = nullptr;
        break;
      }
      node = node ? make_node(FPA_AND, node, sub) : sub;
    }
  }
  p.pop();
  fpa_tree* var = nullptr;
  if (type != INSTANCE) {
    p.push(0);
    var = leaf_for(idx, p);
    p.pop();
  }
  return join_or(node, var);
}

}  // namespace

fpa_tree* build_tree(term* query, int type, int bound, fpa_index* index) {
  if (!query || !index) return nullptr;
  PathBuf p;
  bool failed = false;
  fpa_tree* t = build_tree_local(query, type, p, clamp_bound(bound), index, failed);
  if (failed) {
    zap_fpa_tree(t);
    return nullptr;
  }
  return t;
}

fpa_tree* build_for_all(fpa_index* index) {
  if (!index) return nullptr;
  // The leaves are joined by union nodes into a balanced tree (the yield
  // of a union does not depend on its shape), so that neither next_term's
  // recursion nor its cost per answer grows linearly with the number of
  // heads.  Earlier heads stay on the left.
  fpa_tree* stack[64];
  int rank[64];
  int sp = 0;
  for (fpa_head* b : index->table) {
    for (fpa_head* h = b; h; h = h->next) {
      fpa_tree* t = get_fpa_tree();
      t->type = FPA_LEAF;
      t->terms = h->terms;
      t->head = h;
      t->path = h->path;
      int r = 0;
      while (sp > 0 && rank[sp - 1] == r) {
        t = make_node(FPA_OR, stack[--sp], t);
        r++;
      }
      stack[sp] = t;
      rank[sp] = r;
      sp++;
    }
  }
  if (sp == 0) return nullptr;
  fpa_tree* t = stack[--sp];
  while (sp > 0) t = make_node(FPA_OR, stack[--sp], t);
  return t;
}

namespace {

// A term saved by a union node, unless a caller's limit has since passed
// it by (it can then never be asked for again).
term* take_saved(term*& saved, int max_id) {
  term* t = saved;
  saved = nullptr;
  if (t && max_id != 0 && t->fpa_id > max_id) return nullptr;
  return t;
}

// The first cell from tp on whose term's fpa_id is not above max_id.  A
// long skip jumps through the head's id map: every cell before tp has a
// larger id than tp's, so the map's first cell not above max_id is the
// one the walk would reach.
term_ptr* skip_above(const fpa_head* h, term_ptr* tp, int max_id) {
  constexpr int kWalkFirst = 8;
  for (int k = 0; tp && tp->t->fpa_id > max_id; k++, tp = tp->next) {
    if (k == kWalkFirst) {
      const FpaIdMap* m = id_map(h);
      if (!m) continue;
      const std::ptrdiff_t at = m->live_below(m->at_or_below(max_id));
      return at < 0 ? nullptr : m->entries[at].cell;
    }
  }
  return tp;
}

term* next_from(fpa_tree*& side, int max_id) {
  if (!side) return nullptr;
  term* t = next_term(side, max_id);
  if (!t) side = nullptr;  // exhausted: it has freed itself
  return t;
}

}  // namespace

term* next_term(fpa_tree* n, int max_id) {
  if (!n) return nullptr;
  stop_point();
  switch (n->type) {
    case FPA_LEAF: {
      term_ptr* tp = n->terms;
      if (max_id != 0) tp = skip_above(n->head, tp, max_id);
      if (!tp) {
        free_fpa_tree(n);
        return nullptr;
      }
      n->terms = tp->next;
      return tp->t;
    }
    case FPA_AND: {
      term* x = next_from(n->left, max_id);
      term* y = x ? next_from(n->right, x->fpa_id) : nullptr;
      while (x && y && x != y) {
        if (y->fpa_id < x->fpa_id)
          x = next_from(n->left, y->fpa_id);
        else
          y = next_from(n->right, x->fpa_id);
      }
      if (x && y) return x;
      zap_fpa_tree(n);
      return nullptr;
    }
    case FPA_OR: {
      term* x = take_saved(n->left_term, max_id);
      if (!x) x = next_from(n->left, max_id);
      term* y = take_saved(n->right_term, max_id);
      if (!y) y = next_from(n->right, max_id);
      if (x && y) {
        if (x == y) return x;
        if (y->fpa_id >= x->fpa_id) {
          n->left_term = x;
          return y;
        }
        n->right_term = y;
        return x;
      }
      if (x || y) return x ? x : y;
      free_fpa_tree(n);
      return nullptr;
    }
    default:
      free_fpa_tree(n);
      return nullptr;
  }
}

void zap_fpa_tree(fpa_tree* tree) {
  if (!tree) return;
  zap_fpa_tree(tree->left);
  zap_fpa_tree(tree->right);
  free_fpa_tree(tree);
}

namespace {

// A path holds only the low byte of a symbol number: shown by the name of
// the lowest-numbered symbol with that byte, or the byte when none has it.
void print_symbol_byte(std::FILE* fp, int byte) {
  const sym_ent* best = nullptr;
  for (const sym_ent* chain : terms_state().sym_tab)
    for (const sym_ent* e = chain; e; e = e->next)
      if ((e->sym_num & 0xff) == byte && (!best || e->sym_num < best->sym_num)) best = e;
  if (best)
    std::fprintf(fp, "%s", best->name);
  else
    std::fprintf(fp, "%d", byte);
}

}  // namespace

void print_path(std::FILE* fp, const int* path) {
  // Back to bytes; trailing zero bytes after an argument position are the
  // variable that ends the path.
  unsigned char bytes[MAX_PATH + 8];
  int n = 0;
  for (const int* w = path; *w && n + 4 <= MAX_PATH + 4; w++)
    for (int j = 0; j < 4; j++)
      bytes[n++] = static_cast<unsigned char>((static_cast<std::uint32_t>(*w) >> (8 * j)) & 0xff);
  int last = n - 1;
  while (last >= 0 && bytes[last] == 0) last--;
  const int len = last < 0 ? 1 : (last % 2 == 0 ? last + 1 : last + 2);
  std::fprintf(fp, "(");
  for (int i = 0; i < len; i++) {
    if (i > 0) std::fprintf(fp, ",");
    const int v = i < n ? bytes[i] : 0;
    if (i % 2 == 1)
      std::fprintf(fp, "%d", v);
    else if (v == 0)
      std::fprintf(fp, "*");  // a variable
    else
      print_symbol_byte(fp, v);
  }
  std::fprintf(fp, ")");
}

void print_fpa_index(std::FILE* fp, const fpa_index* index) {
  std::fprintf(fp, "\nfpa index %d\n", index->id);
  for (int i = 0; i < FPA_SIZE; i++) {
    if (!index->table[i]) continue;
    std::fprintf(fp, "bucket %d\n", i);
    for (const fpa_head* h = index->table[i]; h; h = h->next) {
      print_path(fp, h->path);
      for (const term_ptr* tp = h->terms; tp; tp = tp->next) {
        std::fprintf(fp, " ");
        print_term(fp, tp->t);
      }
      std::fprintf(fp, "\n");
    }
  }
}

namespace {

void print_tree_level(std::FILE* fp, const fpa_tree* t, int level) {
  if (!t) return;
  for (int i = 0; i < level; i++) std::fprintf(fp, "  ");
  if (t->type == FPA_AND) {
    std::fprintf(fp, "and\n");
  } else if (t->type == FPA_OR) {
    std::fprintf(fp, "or\n");
  } else {
    if (t->path) print_path(fp, t->path);
    std::fprintf(fp, "\n");
  }
  print_tree_level(fp, t->left, level + 1);
  print_tree_level(fp, t->right, level + 1);
}

}  // namespace

void print_fpa_tree(std::FILE* fp, const fpa_tree* tree) { print_tree_level(fp, tree, 0); }

}  // namespace tolvar
