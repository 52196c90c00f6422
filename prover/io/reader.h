// The term reader and the operator table.
#pragma once

#include <cstdio>
#include <string>

#include "terms/types.h"

namespace tolvar {

struct ReadResult {
  term* t;     // null at the end of the stream or after an error
  int status;  // 1 ok (or end of stream), 0 after an error
};

ReadResult read_next_term(std::FILE* fp);
int read_buf(std::FILE* fp, std::string& buf);
term* parse_term(const std::string& buf, int* pos, int in_list);
void skip_blanks(const std::string& buf, int* pos);
void show_error_position(std::FILE* fp, const std::string& buf, int pos);
void init_default_operators();
int define_operator(int prec, int type, const char* name);
int op_command(term* t);
term* input_fixups(term* t);

}  // namespace tolvar
