// The symbol table: numbering, lookup by name and by number, the built-in
// symbols, Skolem marks and the automatic lexical order.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "terms/writer.h"
#include "base/option_index.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"

namespace tolvar {

namespace {

struct Builtin {
  const char* name;
  int arity;
  int eval_code;
};

// Created at the start of every job in this order, so they get the first
// symbol numbers in this order.
constexpr Builtin kBuiltins[] = {
    {"$cons", 2, 0},
    {"$nil", 0, 0},
    {"$IGNORE", 1, 0},
    {"$CHR", 1, 0},
    {"$dots", 1, 0},
    {"$", 1, 0},
    {"$SUM", 2, 1001},
    {"$PROD", 2, 1002},
    {"$DIFF", 2, 1003},
    {"$DIV", 2, 1004},
    {"$MOD", 2, 1005},
    {"$EQ", 2, 1006},
    {"$NE", 2, 1007},
    {"$LT", 2, 1008},
    {"$LE", 2, 1009},
    {"$GT", 2, 1010},
    {"$GE", 2, 1011},
    {"$AND", 2, 1012},
    {"$OR", 2, 1013},
    {"$NOT", 1, 1014},
    {"$TRUE", 1, 1028},
    {"$T", 0, 1022},
    {"$F", 0, 1023},
    {"$ID", 2, 1016},
    {"$LNE", 2, 1017},
    {"$LLT", 2, 1018},
    {"$LLE", 2, 1019},
    {"$LGT", 2, 1020},
    {"$LGE", 2, 1021},
    {"$BIT_AND", 2, 1030},
    {"$BIT_OR", 2, 1031},
    {"$BIT_XOR", 2, 1032},
    {"$BIT_NOT", 1, 1033},
    {"$SHIFT_LEFT", 2, 1034},
    {"$SHIFT_RIGHT", 2, 1035},
    {"$INT_TO_BITS", 1, 1049},
    {"$BITS_TO_INT", 1, 1050},
    {"$IF", 3, 1015},
    {"$NEXT_CL_NUM", 0, 1024},
    {"$ATOMIC", 1, 1025},
    {"$INT", 1, 1026},
    {"$BITS", 1, 1048},
    {"$VAR", 1, 1027},
    {"$GROUND", 1, 1036},
    {"$OUT", 1, 1029},
    {"$FSUM", 2, 1037},
    {"$FPROD", 2, 1038},
    {"$FDIFF", 2, 1039},
    {"$FDIV", 2, 1040},
    {"$FEQ", 2, 1041},
    {"$FNE", 2, 1042},
    {"$FLT", 2, 1043},
    {"$FLE", 2, 1044},
    {"$FGT", 2, 1045},
    {"$FGE", 2, 1046},
    {"$COMMON_EXPRESSION", 3, 1047},
    {"$RENAME", 2, 1051},
    {"$UNIQUE_NUM", 0, 1052},
};

int bucket_of(int sym_num) {
  int b = sym_num % SYM_TAB_SIZE;
  return b < 0 ? -b : b;
}

// The key of a name and an arity in the name index.
std::string symbol_key(const char* name, int arity) {
  return std::to_string(arity) + '/' + name;
}

// 1 for the name of a Skolem symbol: "$c" or "$f", an optional sign, then
// one or more decimal digits and nothing else.
bool skolem_form(const char* s) {
  if (s[0] != '$' || (s[1] != 'c' && s[1] != 'f')) return false;
  const char* p = s + 2;
  if (*p == '+' || *p == '-') p++;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  while (std::isdigit(static_cast<unsigned char>(*p))) p++;
  return *p == '\0';
}

// less (LESS_THAN) or greater (GREATER_THAN); SAME_AS after the abnormal end
// for two entries with the same name and arity.
int compare_for_auto_lex_order(const sym_ent* a, const sym_ent* b) {
  if (a->arity != b->arity) {
    if (a->arity == 0) return LESS_THAN;
    if (b->arity == 0) return GREATER_THAN;
    return a->arity > b->arity ? LESS_THAN : GREATER_THAN;
  }
  int c = std::strcmp(a->name, b->name);
  if (c < 0) return LESS_THAN;
  if (c > 0) return GREATER_THAN;
  char msg[MAX_NAME + 80];
  std::snprintf(msg, sizeof msg, "compare_for_auto_lex_order, strings the same: %s.", a->name);
  abnormal_end(msg);
  return SAME_AS;
}

// Top-down merge sort of a[first..last] with `work` as scratch space.
// Returns false after an abnormal end.
bool merge_sort(sym_ent** a, sym_ent** work, int first, int last) {
  if (first >= last) return true;
  int mid = (first + last) / 2;
  if (!merge_sort(a, work, first, mid)) return false;
  if (!merge_sort(a, work, mid + 1, last)) return false;
  int i = first, j = mid + 1, k = first;
  while (i <= mid && j <= last) {
    int c = compare_for_auto_lex_order(a[i], a[j]);
    if (c == SAME_AS) return false;
    if (c == LESS_THAN) {
      work[k++] = a[i++];
    } else {
      work[k++] = a[j++];
    }
  }
  while (i <= mid) work[k++] = a[i++];
  while (j <= last) work[k++] = a[j++];
  for (k = first; k <= last; k++) a[k] = work[k];
  return true;
}

}  // namespace

sym_ent* get_sym_ent() { return pool_get<sym_ent>(POOL_SYM_ENT); }
void free_sym_ent(sym_ent* s) { pool_free(POOL_SYM_ENT, s); }

int new_sym_num() {
  TermsState& ts = terms_state();
  ts.sym_counter++;
  if (ts.sym_counter % 256 == 0) ts.sym_counter++;
  if (ts.sym_counter > 65535) {
    abnormal_end("new_sym_num: too many symbols requested.");
    return 0;
  }
  return ts.sym_counter;
}

sym_ent* insert_symbol(const char* name, int arity) {
  int num = new_sym_num();
  if (num == 0) return nullptr;
  sym_ent* s = get_sym_ent();
  s->sym_num = num;
  s->arity = arity;
  s->lex_val = 2 * parm(NEW_SYMBOL_LEX_POSITION) - 1;
  s->eval_code = 0;
  s->skolem = 0;
  s->special_unary = 0;
  s->lrpo_status = 1;
  // The reader keeps names within MAX_NAME; a longer one is cut there
  // rather than overrunning the entry.
  std::snprintf(s->name, sizeof s->name, "%s", name ? name : "");
  s->special_op = 0;
  s->op_type = 0;
  s->op_prec = 0;
  TermsState& ts = terms_state();
  sym_ent*& head = ts.sym_tab[bucket_of(num)];
  s->next = head;
  head = s;
  // The scan by name finds the lowest bucket first and, within a bucket,
  // the newest entry: a second entry with the same name and arity takes
  // the key when it lands in the same or a lower bucket.
  sym_ent*& first = ts.sym_by_key[symbol_key(s->name, arity)];
  if (!first || bucket_of(num) <= bucket_of(first->sym_num)) first = s;
  if (ts.sym_by_num.size() <= static_cast<size_t>(num)) ts.sym_by_num.resize(num + 1, nullptr);
  ts.sym_by_num[num] = s;
  ts.sym_name_count[s->name]++;
  return s;
}

namespace {
// The first entry with that name and arity in scan order (buckets 0 to 49,
// each chain from its head), through the index that keeps that answer.
sym_ent* scan_symbol(const char* name, int arity) {
  TermsState& ts = terms_state();
  auto it = ts.sym_by_key.find(symbol_key(name, arity));
  return it == ts.sym_by_key.end() ? nullptr : it->second;
}
}  // namespace

int find_symbol(const char* name, int arity) {
  sym_ent* s = scan_symbol(name, arity);
  return s ? s->sym_num : 0;
}

int symbol_number(const char* name, int arity) {
  if (!name) name = "";
  if (sym_ent* s = scan_symbol(name, arity)) {
    if (s->eval_code != 0) terms_state().dollar_present = true;
    return s->sym_num;
  }
  sym_ent* s = insert_symbol(name, arity);
  return s ? s->sym_num : 0;
}

sym_ent* symbol_entry(int sym_num) {
  const std::vector<sym_ent*>& by_num = terms_state().sym_by_num;
  return sym_num > 0 && static_cast<size_t>(sym_num) < by_num.size() ? by_num[sym_num] : nullptr;
}

const char* symbol_name(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  return s ? s->name : "";
}

int symbol_arity(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  return s ? s->arity : -1;
}

int symbol_eval_code(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  return s ? s->eval_code : -1;
}

int name_in_use(const char* name) {
  const auto& counts = terms_state().sym_name_count;
  auto it = counts.find(name);
  return it != counts.end() && it->second > 0;
}

bool is_symbol(const term* t, const char* name, int arity) {
  if (!t || (t->type != NAME && t->type != COMPLEX)) return 0;
  sym_ent* s = symbol_entry(t->sym_num);
  return s && s->arity == arity && std::strcmp(s->name, name) == 0;
}

void mark_as_skolem(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  if (!s) {
    char msg[80];
    std::snprintf(msg, sizeof msg, "mark_as_skolem, no symbol for %d.", sym_num);
    abnormal_end(msg);
    return;
  }
  s->skolem = 1;
}

bool is_skolem(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  if (!s) {
    char msg[80];
    std::snprintf(msg, sizeof msg, "is_skolem, no symbol for %d.", sym_num);
    abnormal_end(msg);
    return 0;
  }
  return s->skolem;
}

bool is_skolem_name(int sym_num) { return skolem_form(symbol_name(sym_num)) ? 1 : 0; }

int contains_skolem_name(const term* t) {
  if (!t || t->type == VARIABLE) return 0;
  if (is_skolem_name(t->sym_num)) return 1;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (contains_skolem_name(r->arg)) return 1;
  }
  return 0;
}

void auto_lex_order() {
  int n = new_sym_num();
  if (n == 0) return;
  // Two arrays of n entry pointers.  They come from the allocator when they
  // fit in one block; a larger table (more symbols than a block holds
  // pointers) is sorted in ordinary memory instead of ending the job.
  const long long bytes = static_cast<long long>(n) * static_cast<long long>(sizeof(sym_ent*));
  std::vector<sym_ent*> big;
  sym_ent** a;
  sym_ent** work;
  if (bytes <= TP_BLOCK_SIZE) {
    a = static_cast<sym_ent**>(tp_alloc(static_cast<int>(bytes)));
    work = static_cast<sym_ent**>(tp_alloc(static_cast<int>(bytes)));
  } else {
    big.resize(2 * static_cast<std::size_t>(n));
    a = big.data();
    work = big.data() + n;
  }
  int count = 0;
  for (sym_ent* head : terms_state().sym_tab) {
    for (sym_ent* s = head; s && count < n; s = s->next) a[count++] = s;
  }
  if (!merge_sort(a, work, 0, count - 1)) return;
  for (int k = 0; k < count; k++) a[k]->lex_val = 2 * k + 2;
}

void free_symbol_table() {
  TermsState& ts = terms_state();
  for (sym_ent*& head : ts.sym_tab) {
    while (sym_ent* s = head) {
      head = s->next;
      free_sym_ent(s);
    }
  }
  ts.sym_by_key.clear();
  ts.sym_by_num.clear();
  ts.sym_name_count.clear();
}

void init_builtin_symbols() {
  TermsState& ts = terms_state();
  int nums[5] = {};
  int i = 0;
  for (const Builtin& b : kBuiltins) {
    sym_ent* s = insert_symbol(b.name, b.arity);
    if (!s) return;
    s->eval_code = b.eval_code;
    if (i < 5) nums[i] = s->sym_num;
    i++;
  }
  ts.cons_sym = nums[0];
  ts.nil_sym = nums[1];
  ts.ignore_sym = nums[2];
  ts.chr_sym = nums[3];
  ts.dots_sym = nums[4];
}

bool is_variable_name(const char* name) {
  if (!name) return 0;
  char c = name[0];
  if (flag(PROLOG_STYLE_VARIABLES)) return (c >= 'A' && c <= 'Z') || c == '_';
  return c >= 'u' && c <= 'z';
}

bool is_equality_symbol(int sym_num) {
  sym_ent* s = symbol_entry(sym_num);
  if (!s || s->arity != 2) return 0;
  const char* n = s->name;
  if (std::strcmp(n, "=") == 0) return 1;
  return std::strncmp(n, "EQ", 2) == 0 || std::strncmp(n, "Eq", 2) == 0 ||
         std::strncmp(n, "eq", 2) == 0;
}

}  // namespace tolvar
