// A clock that runs for the lifetime of a scope.
#pragma once

#include "run/stats.h"

namespace tolvar {

class Timed {
 public:
  explicit Timed(int n) : n_(n) { CLOCK_START(n_); }
  ~Timed() { CLOCK_STOP(n_); }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  int n_;
};

}  // namespace tolvar
