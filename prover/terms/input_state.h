// What the input commands leave for the rest of the job: the markers of the
// lex and special_unary commands, the floating-point output format, the
// weight lists and the overbeek_terms list.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

struct InputState {
  bool lex_given = false;            // a lex command was accepted
  bool special_unary_given = false;  // a special_unary command was accepted
  char float_format[MAX_NAME + 1] = "%.12f";
  // Weight lists: a pick_and_purge list fills both the pick and the purge
  // slot with the same cells.
  term_ptr* pick_weights = nullptr;
  term_ptr* purge_weights = nullptr;
  term_ptr* term_weights = nullptr;
  term* overbeek_terms = nullptr;  // the list term, variables numbered
  int include_depth = 0;           // files being included right now
  // While a set command applies its dependent settings: the stream its
  // echo went to, so that the dependent lines follow the echo (into the
  // sink stream for an included file that is not echoed).
  std::FILE* dependent_echo = nullptr;
};

}  // namespace tolvar
