// The history words of the superposition strategy: one place for their
// codes and names.  The codes stand apart from the other rules' codes
// (-1 .. -19) and from the position markers (-1000 and below).
//
// Layout of the entries (a position marker -1000-k is followed by k
// position numbers and written as ".p1.p2..." after the entry before it):
//   sup, from-id.lit.side, into-id.lit.arg.arg...  (superposition; side 1
//        or 2 of the from-literal, path of the replaced subterm in the
//        into-literal, an empty path being the side's top)
//   er, id.lit                  equality resolution
//   ef, id.lit.side.lit.side    equality factoring of the two literals
//   ores, id.lit, id.lit        ordered resolution (positive first)
//   ofactor, id.lit.lit         ordered factoring
//   rw, id, id, ...             rewriting with the listed unit equations,
//                               in the order used (may follow any of the
//                               above, or start the history of a clause
//                               rewritten backward, whose parent comes
//                               first: rw, parent, unit, unit...)
#pragma once

namespace tolvar {

inline constexpr int SUP_RULE = -101;
inline constexpr int ER_RULE = -102;
inline constexpr int EF_RULE = -103;
inline constexpr int ORES_RULE = -104;
inline constexpr int OFACTOR_RULE = -105;
inline constexpr int RW_RULE = -106;

// The word of a code of this strategy, or null.
inline const char* super_history_name(int code) {
  switch (code) {
    case SUP_RULE: return "sup";
    case ER_RULE: return "er";
    case EF_RULE: return "ef";
    case ORES_RULE: return "ores";
    case OFACTOR_RULE: return "ofactor";
    case RW_RULE: return "rw";
    default: return nullptr;
  }
}

}  // namespace tolvar
