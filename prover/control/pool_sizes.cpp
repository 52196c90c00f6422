// Record sizes and row formats of the memory report.  The size of a pool
// whose record type is not built yet shows as 0.
#include "formulas/formulas.h"
#include "base/pools.h"
#include "terms/types.h"
#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "index/imd.h"
#include "infer/clash.h"
#include "infer/linked_ur.h"
#include "unify/unify.h"

namespace tolvar {

// Ids without a case fall to the default, and print_memory_report then shows 0.0 K for them
// whatever their counts. The cases may stand in any order, unlike the rows of the table in
// pool_report_format.
int pool_record_size(PoolId id) {
  switch (id) {
    case POOL_SYM_ENT: return sizeof(sym_ent);
    case POOL_TERM: return sizeof(term);
    case POOL_REL: return sizeof(rel);
    case POOL_TERM_PTR: return sizeof(term_ptr);
    case POOL_FPA_HEAD: return sizeof(fpa_head);
    case POOL_FPA_TREE: return sizeof(fpa_tree);
    // The size comes from a function and not from sizeof, so the row shows whatever that function
    // counts as one context record.
    case POOL_CONTEXT: return context_record_bytes();
    case POOL_TRAIL: return sizeof(trail);
    case POOL_IMD_TREE: return sizeof(imd_tree);
    case POOL_IMD_POS: return sizeof(imd_pos);
    case POOL_IS_TREE: return sizeof(is_tree);
    case POOL_IS_POS: return sizeof(is_pos);
    case POOL_FSUB_POS: return sizeof(fsub_pos);
    case POOL_LITERAL: return sizeof(literal);
    case POOL_CLAUSE: return sizeof(clause);
    case POOL_LIST: return sizeof(list);
    case POOL_CLASH_ND: return sizeof(clash_nd);
    case POOL_CLAUSE_PTR: return sizeof(clause_ptr);
    case POOL_INT_PTR: return sizeof(int_ptr);
    case POOL_LINK_NODE: return sizeof(link_node);
    case POOL_CL_ATTRIBUTE: return sizeof(cl_attribute);
    case POOL_FORMULA: return sizeof(formula);
    case POOL_FORMULA_PTR: return sizeof(formula_ptr);
    default: return 0;
  }
}

// Rows are matched to pools by position, so a new PoolId needs its row at the same place. Too many
// rows do not compile, but a missing one leaves a null pointer at the end. Each format must take
// an int, four longs and a double, in the order print_memory_report passes them; the compiler
// cannot check this at the call. The label and size fill 20 columns in every row, which keeps the
// counts under their headings.
const char* pool_report_format(PoolId id) {
  static const char* const formats[POOL_COUNT] = {
      "sym_ent (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "term (%4d)         %11ld%11ld%11ld%11ld%9.1f K\n",
      "rel (%4d)          %11ld%11ld%11ld%11ld%9.1f K\n",
      "term_ptr (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "formula_ptr_2 (%4d)%11ld%11ld%11ld%11ld%9.1f K\n",
      "fpa_head (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "fpa_tree (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "context (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "trail (%4d)        %11ld%11ld%11ld%11ld%9.1f K\n",
      "imd_tree (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "imd_pos (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "is_tree (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "is_pos (%4d)       %11ld%11ld%11ld%11ld%9.1f K\n",
      "fsub_pos (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "literal (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "clause (%4d)       %11ld%11ld%11ld%11ld%9.1f K\n",
      "list (%4d)         %11ld%11ld%11ld%11ld%9.1f K\n",
      "clash_nd (%4d)     %11ld%11ld%11ld%11ld%9.1f K\n",
      "clause_ptr (%4d)   %11ld%11ld%11ld%11ld%9.1f K\n",
      "int_ptr (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n",
      "link_node (%4d)    %11ld%11ld%11ld%11ld%9.1f K\n",
      "ans_lit_node(%4d)  %11ld%11ld%11ld%11ld%9.1f K\n",
      "formula_box(%4d)   %11ld%11ld%11ld%11ld%9.1f K\n",
      "formula(%4d)       %11ld%11ld%11ld%11ld%9.1f K\n",
      "formula_ptr(%4d)   %11ld%11ld%11ld%11ld%9.1f K\n",
      "cl_attribute(%4d)  %11ld%11ld%11ld%11ld%9.1f K\n",
  };
  // There is no range check: id must be below POOL_COUNT, as it is in the loop of
  // print_memory_report.
  return formats[id];
}

}  // namespace tolvar
