// The writer of terms and clauses: every term and clause in the report is
// written here, in a form the reader reads back.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

void write_term(std::FILE* fp, const term* t, int limit, int cls);
void print_term(std::FILE* fp, const term* t);
void print_term_nl(std::FILE* fp, const term* t);
void print_term_period(std::FILE* fp, const term* t);
void display_term(std::FILE* fp, const term* t);
void print_variable(std::FILE* fp, const term* t);
void pretty_print_term(std::FILE* fp, const term* t, int level);
term* output_fixup(term* t);
void print_clause(std::FILE* fp, const clause* cl);
void print_clause_list(std::FILE* fp, const list* l);
void print_sequent(std::FILE* fp, const clause* cl);
void print_term_list(std::FILE* fp, const term_ptr* tl);
void print_attributes(std::FILE* fp, const cl_attribute* a);

}  // namespace tolvar
