// A clock that runs for the lifetime of a scope.
#pragma once

#include <exception>

#include "base/stats.h"

namespace tolvar {

class Timed {
 public:
  explicit Timed(int n) : n_(n), unwinding_(std::uncaught_exceptions()) { CLOCK_START(n_); }
  // A job that ends in the allocator unwinds through this scope after its
  // report has been written.  The clock may then be paused (the guarded
  // code stops it around a nested new-clause step and had no chance to
  // start it again), so it is left alone instead of being stopped twice
  // with a false warning.
  ~Timed() {
    if (std::uncaught_exceptions() > unwinding_) return;
    CLOCK_STOP(n_);
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  int n_;
  int unwinding_;
};

}  // namespace tolvar
