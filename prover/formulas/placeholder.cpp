// Temporary stand-in until clausification lands.  Delete each function
// here when its real implementation is added.
#include "formulas/formulas.h"
#include "terms/clauses.h"

namespace tolvar {

// Until formulas are turned into clauses a formula list gives no clauses.
list* clausify_formula_list(formula_ptr* fl) {
  zap_formula_list(fl);
  return get_list();
}

}  // namespace tolvar
