// Reading the whole job file: the command loop, every input command, input
// clauses in term and sequent form, clause and term lists, and the steps
// that run once the input has been read.
#pragma once

#include <cstdio>
#include <string>

#include "orderings/weight.h"
#include "terms/io_state.h"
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

// Releases the weight lists and the overbeek_terms list (end of the job).
void free_input_lists();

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

// The link tag of one input usable clause ($NUCLEUS(...), $LINK(...),
// $BOTH(...), $SATELLITE(...)): target marks and role; returns the number
// of errors (each written to the report).
int process_link_tag(clause* cl);
// Writes a hints list as the input echo shows it.  Hints get their records
// only after the job is read, so every hint shows empty weights here.
void echo_hint_list(std::FILE* fp, const list* l);

}  // namespace tolvar
