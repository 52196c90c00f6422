// Stand-in until automatic mode is built.  Delete this file when it lands.
#include "io/after_input_hooks.h"

namespace tolvar {

void input_auto_mode() {}

}  // namespace tolvar
