// The writer of terms and clauses: every term and clause in the report is
// written here, in a form the reader reads back.
#pragma once

#include <cstdio>
#include <string>

#include "terms/types.h"

namespace tolvar {

// Token classes: what was written last, to decide where a space is needed.
inline constexpr int CLS_OPEN = 1;    // an opening parenthesis
inline constexpr int CLS_PUNCT = 2;   // punctuation or a separating space
inline constexpr int CLS_NAME = 6;    // a name of name characters, or quoted
inline constexpr int CLS_SYMBOL = 7;  // a name of symbol characters

// Widths of 10000 characters or more count as unlimited.
inline constexpr int MAX_TERM_WIDTH = 10000;

void write_term(std::FILE* fp, const term* t, int limit, int cls);
void print_term(std::FILE* fp, const term* t);
void print_term_nl(std::FILE* fp, const term* t);
void print_term_period(std::FILE* fp, const term* t);
void display_term(std::FILE* fp, const term* t);
void print_variable(std::FILE* fp, const term* t);
void pretty_print_term(std::FILE* fp, const term* t, int level);
term* output_fixup(term* t);
void print_clause(std::FILE* fp, const clause* cl);
// What print_clause writes, as a string (its newline included).
std::string clause_string(const clause* cl);
void print_clause_list(std::FILE* fp, const list* l);
void print_sequent(std::FILE* fp, const clause* cl);
void print_term_list(std::FILE* fp, const term_ptr* tl);
void print_attributes(std::FILE* fp, const cl_attribute* a);

// What print_term writes, as a string.
std::string term_string(const term* t);
// The number of characters print_term writes, at most MAX_TERM_WIDTH.
int term_width(const term* t);

// Sets the floating-point output format to its default (start of every job).
void init_float_format();
// The current floating-point output format (one floating conversion).
const char* float_format();
// Whether `fmt` is acceptable as a floating-point output format: literal
// text ("%%" included) around exactly one conversion of the form
// %[flags][width][.precision] with f, F, e, E, g, G, a or A, width and
// precision at most two digits each.
bool valid_float_format(const char* fmt);


}  // namespace tolvar
