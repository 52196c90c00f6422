// Temporary stand-in until proof objects are built: nothing is written.
// Delete it when the real implementation is added.
#include "proofs/proof_object.h"

namespace tolvar {

void build_proof_object(clause* e) {}

}  // namespace tolvar
