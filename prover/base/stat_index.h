// Statistics counters and clocks.  Clock numbers show in the clock
// warnings, so they are fixed.
#pragma once

namespace tolvar {

inline constexpr int MAX_STATS = 50;
inline constexpr int MAX_CLOCKS = 50;

enum StatIndex : int {
  INPUT_ERRORS = 0,
  CLAUSES_GIVEN = 1,
  CLAUSES_GENERATED = 2,
  HOT_GENERATED = 3,
  BINARY_RES_GENERATED = 4,
  HYPER_RES_GENERATED = 5,
  NEG_HYPER_RES_GENERATED = 6,
  PARA_FROM_GENERATED = 7,
  PARA_INTO_GENERATED = 8,
  FACTORS_GENERATED = 9,
  GL_RULE_GENERATED = 10,
  DEMOD_INF_GENERATED = 11,
  UR_RES_GENERATED = 12,
  LINKED_UR_RES_GENERATED = 13,
  DEMOD_EVAL_REWRITES = 14,
  CLAUSES_WT_LIT_SK_DELETED = 15,
  TAUTOLOGIES_DELETED = 16,
  CLAUSES_FORWARD_SUBSUMED = 17,
  NOT_ANCESTOR_SUBSUMED = 18,
  SUBSUMED_BY_SOS = 19,
  UNIT_DELETIONS = 20,
  FACTOR_SIMPLIFICATIONS = 21,
  CLAUSES_KEPT = 22,
  HOT_KEPT = 23,
  NEW_DEMODULATORS = 24,
  EMPTY_CLAUSES = 25,
  CLAUSES_BACK_DEMODULATED = 26,
  CLAUSES_BACK_SUBSUMED = 27,
  USABLE_SIZE = 28,
  SOS_SIZE = 29,
  DEMODULATORS_SIZE = 30,
  PASSIVE_SIZE = 31,
  HOT_SIZE = 32,
  KBYTES_MALLOCED = 33,
  LINKED_UR_DEPTH_HITS = 34,
  LINKED_UR_DEDUCT_HITS = 35,
  CLAUSES_VAR_DELETED = 36,
  FPA_OVERLOADS = 37,
  FPA_UNDERLOADS = 38,
  DEMOD_LIMIT_STOPS = 39,
  START_WALL_SECONDS = 40,
};

enum ClockIndex : int {
  CLOCK_INPUT = 0,  // input time
  CLOCK_CLAUSIFY = 1,  // clausify time
  CLOCK_PROCESS_INPUT = 2,  // process input
  CLOCK_BINARY_RES = 3,  // binary_res time
  CLOCK_HYPER_RES = 4,  // hyper_res time
  CLOCK_NEG_HYPER_RES = 5,  // neg_hyper_res time
  CLOCK_UR_RES = 6,  // ur_res time
  CLOCK_PARA_INTO = 7,  // para_into time
  CLOCK_PARA_FROM = 8,  // para_from time
  CLOCK_LINKED_UR = 9,  // linked_ur time
  CLOCK_PRE_PROCESS = 10,  // pre_process time
  CLOCK_RENUMBER = 11,  // renumber time
  CLOCK_DEMOD = 12,  // demod time
  CLOCK_ORDER_EQ = 13,  // order equalities
  CLOCK_UNIT_DELETION = 14,  // unit deletion
  CLOCK_WEIGH_CL = 15,  // weigh cl time
  CLOCK_FORWARD_SUBSUME = 16,  // forward subsume
  CLOCK_DELETE_CL = 17,  // delete cl time
  CLOCK_KEEP_CL = 18,  // keep cl time
  CLOCK_PRINT_CL = 19,  // print_cl time
  CLOCK_CONFLICT = 20,  // conflict time
  CLOCK_NEW_DEMOD = 21,  // new demod time
  CLOCK_POST_PROCESS = 22,  // post_process time
  CLOCK_BACK_DEMOD = 23,  // back demod time
  CLOCK_BACK_SUBSUME = 24,  // back subsume
  CLOCK_FACTOR = 25,  // factor time
  CLOCK_UNINDEX = 26,  // unindex time
  CLOCK_SORT_LITS = 27,  // sort lits time
  CLOCK_HOT_LIST = 28,  // hot list time
  CLOCK_FACTOR_SIMPLIFY = 29,  // factor simplify
  CLOCK_HINTS = 30,  // hints time
  CLOCK_HINTS_KEEP = 31,  // hints keep time
};

}  // namespace tolvar
