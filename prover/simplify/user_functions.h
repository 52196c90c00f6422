// User-defined evaluable functions: native functions that take part in
// evaluation during demodulation.  A term whose head symbol carries a user
// evaluation code (1 to 1000) has its arguments converted to machine
// values (integer, floating-point number, truth value, string or term); the
// native function of the code computes one value, which replaces the term.
//
// The functions are registered in a constant table indexed by evaluation
// code.  To add one: write a native function with the `user_native`
// signature, append a row to the table in user_functions.cpp (the row's
// position gives its code) and raise USER_FUNCTION_COUNT.
#pragma once

#include <cstdint>

#include "terms/types.h"

namespace tolvar {

// Type codes of arguments and results.
inline constexpr int USER_INT = 1;     // signed 32-bit integer
inline constexpr int USER_DOUBLE = 2;  // double-precision floating point
inline constexpr int USER_BOOL = 3;    // truth value ($T or $F)
inline constexpr int USER_STRING = 4;  // the name of a constant
inline constexpr int USER_TERM = 5;    // any term

// Evaluation codes 1..MAX_USER_CODE belong to user functions.
inline constexpr int MAX_USER_CODE = 1000;
// Arguments per user function.
inline constexpr int MAX_USER_ARITY = 20;
// Functions installed (codes 1..USER_FUNCTION_COUNT).
inline constexpr int USER_FUNCTION_COUNT = 6;

// One converted argument or a result; only the member of its type is used.
// A string points at a symbol name (argument) or at text that outlives the
// call (result).  A term argument is the argument itself, only to be read;
// a term result must be a new term that the caller then owns.
struct user_value {
  std::int32_t i = 0;
  double d = 0.0;
  int b = 0;
  const char* s = nullptr;
  term* t = nullptr;
};

// A native function: reads its arguments in argument order, stores its
// result and returns true, or returns false when it has no result (the
// term is then left unevaluated).
using user_native = bool (*)(const user_value* args, user_value* result);

struct user_function {
  const char* name;  // symbol name
  int arity;         // at most MAX_USER_ARITY
  int arg_types[MAX_USER_ARITY];
  int result_type;
  user_native fn;
};

// The table entry of an evaluation code, or null when no function has it.
const user_function* user_function_entry(int code);

// Creates the symbol of every table entry (name, arity) and gives it the
// entry's evaluation code.  A symbol of that name and arity that already
// exists is given the code instead of a second one being made.
void install_user_functions();

// The value of t (whose head symbol has the user code `code`), as a new
// term, with t released; null when an argument does not have the form its
// type requires, or the function has no result (t is then unchanged).
// Ends the job through abnormal_end (and returns null) for a code without
// a function or a term with the wrong number of arguments.
term* evaluate_user_function(term* t, int code);

// Converts the arguments of t for the function of `code` into args (room
// for MAX_USER_ARITY).  False when an argument has the wrong form or no
// function has the code; false with the job ended for a wrong argument
// count or a bad type code.
bool get_args(const term* t, int code, user_value* args);
// The same for a given table entry.
bool convert_user_args(const term* t, const user_function& f, user_value* args);

}  // namespace tolvar
