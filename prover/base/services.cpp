#include "base/services.h"

namespace tolvar {

Services& services() {
  // Each field is null until set; the users fall back to their defaults.
  static Services s{};
  return s;
}

}  // namespace tolvar
