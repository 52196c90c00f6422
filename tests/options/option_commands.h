// Runs job-file text through the command loop of a fresh test job.
#pragma once

#include <cstdio>
#include <string>

#include "input/input.h"
#include "support/job_fixture.h"

namespace tolvar::testing {

// Reads every command of `text` with the echo into the report.
inline void run_commands(const std::string& text) {
  std::string buf = text + "\n";
  std::FILE* in = fmemopen(buf.data(), buf.size(), "r");
  ASSERT_NE(in, nullptr);
  read_commands(in, job().run.out);
  std::fclose(in);
}

// The same with the echo and the messages thrown away.
inline void run_quietly(const std::string& text) {
  std::FILE* saved = job().run.out;
  job().run.out = job().run.sink;
  run_commands(text);
  job().run.out = saved;
}

}  // namespace tolvar::testing
