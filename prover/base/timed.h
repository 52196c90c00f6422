// Clocks kept by scopes: a clock runs while a Timed lives, and a running
// clock stands still while a Paused lives (around a nested step that it
// must not count).  A job that ends by unwinding leaves every clock as the
// scopes would: a Paused restarts its clock, the enclosing Timed stops it.
#pragma once

#include "base/stats.h"

namespace tolvar {

class Timed {
 public:
  explicit Timed(int n) : n_(n) { CLOCK_START(n_); }
  ~Timed() { stop(); }
  // Stops the clock before the scope ends (at most once).
  void stop() {
    if (!running_) return;
    running_ = false;
    CLOCK_STOP(n_);
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  int n_;
  bool running_ = true;
};

class Paused {
 public:
  explicit Paused(int n) : n_(n) { CLOCK_STOP(n_); }
  ~Paused() { CLOCK_START(n_); }
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;

 private:
  int n_;
};

}  // namespace tolvar
