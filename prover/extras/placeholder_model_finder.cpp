// Stand-in until the model-finder input transformation is built.  Delete
// this file when it lands.
#include "io/after_input_hooks.h"

namespace tolvar {

void input_model_finder_output() {}

}  // namespace tolvar
