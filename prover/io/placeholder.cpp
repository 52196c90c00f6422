// Temporary stand-ins until the reader, writer and input commands land.
// Delete each function here when its real implementation is added.
#include <cstdio>

#include "io/input.h"
#include "io/reader.h"
#include "io/writer.h"
#include "run/job.h"

namespace tolvar {

void init_default_operators() {}
void init_float_format() {}
void read_and_process_input() {}
void print_term(std::FILE* fp, const term* t) { std::fprintf(fp, "<term>"); }
void print_clause(std::FILE* fp, const clause* cl) { std::fprintf(fp, "<clause %d>\n", cl->id); }

}  // namespace tolvar
