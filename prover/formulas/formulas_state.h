// The formulas subsystem's part of the job state.
#pragma once

namespace tolvar {

struct FormulasState {
  int unused_ = 0;
};

}  // namespace tolvar
