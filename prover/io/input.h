// Reading the whole job file: the command loop, every input command, input
// clauses in term and sequent form, clause and term lists, and the steps
// that run once the input has been read.
#pragma once

#include <cstdio>
#include <string>

#include "io/input_state.h"
#include "terms/types.h"

namespace tolvar {

// Reads and processes the job file from the job's input stream: creates the
// six lists, reads every command with its echo into the report, runs the
// after-input steps when there were no input errors and ends with the
// end-of-input line.  When the job ends during this phase, the clauses of
// usable, sos and passive that were never indexed are released here, so
// that the lists hold only indexed clauses (or input errors were counted)
// when the job's memory is released.
void read_and_process_input();

// The command loop over one stream; the echo goes to `echo` (the report, or
// the sink stream for included files that are not echoed).  Returns at the
// end of the stream or as soon as the job is over.
void read_commands(std::FILE* in, std::FILE* echo);

// The settings left by the input commands.
InputState& input_state();

// Sets the floating-point output format to its default (start of every job).
void init_float_format();
// The current floating-point output format (one floating conversion).
const char* float_format();
// Whether `fmt` is acceptable as a floating-point output format: literal
// text ("%%" included) around exactly one conversion of the form
// %[flags][width][.precision] with f, F, e, E, g, G, a or A, width and
// precision at most two digits each.
bool valid_float_format(const char* fmt);

// Releases the weight lists and the overbeek_terms list (end of the job).
void free_input_lists();

// Weight-list roles.
inline constexpr int WEIGHT_PICK_GIVEN = 1;
inline constexpr int WEIGHT_PURGE_GEN = 2;
inline constexpr int WEIGHT_PICK_AND_PURGE = 3;
inline constexpr int WEIGHT_TERMS = 4;

struct ClauseRead {
  clause* cl;  // null at the end of the stream or after an error
  int status;  // 1 ok (or end of stream), 0 after an error (already written)
};
// One input clause in term form, or in sequent form when the flag
// input_sequent is set.  The clause is unnumbered and unshared.
ClauseRead read_clause(std::FILE* fp);
// Builds the clause of a sequent text (as read by read_buf, ending with
// its period); the end marker end_of_list gives the end-marker clause.
ClauseRead sequent_text_to_clause(const std::string& text);

struct ClauseListRead {
  list* l;     // a fresh list header; its clauses are unnumbered
  int errors;  // clauses that could not be read
};
// Clauses up to end_of_list (or the end of the stream).
ClauseListRead read_clause_list(std::FILE* fp);

struct TermListRead {
  term_ptr* terms;
  int errors;
};
// Terms up to the name end_of_list (or the end of the stream).
TermListRead read_term_list(std::FILE* fp);
void zap_term_list(term_ptr* tl);

}  // namespace tolvar
