// A fresh job with empty lists and indexes and a superposition search
// state, and helpers that make kept and active clauses from text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/job_fixture.h"
#include "super/super_state.h"

namespace tolvar::testing {

class SuperTest : public JobTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The conclusions of the given clause's inferences with the active
  // clauses (and itself) under `selection`, each as the writer prints it
  // (number 0, history, literals) after its variables are renumbered.  The
  // clauses are numbered 1, 2, ... in the order active..., given; the KBO
  // comes from their symbols.
  std::vector<std::string> conclusions(int selection, const std::vector<std::string>& active,
                                       const std::string& given);

  std::unique_ptr<SuperSession> session_;
};

}  // namespace tolvar::testing
