// Stand-in until demodulation provides demodulate_term: the term is left
// as it is, so no evaluable nucleus literal is discharged.  Delete this
// file when the real operation lands.
#include "infer/clash.h"

namespace tolvar {

term* demodulate_term(term* t) { return t; }

}  // namespace tolvar
