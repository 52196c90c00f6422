// Proofs as Graphviz DOT graphs.
//
// One node per line of the proof block (a demodulator copy shares the node
// of the clause it copies, as it shares its line), labelled with the
// clause's number, its history and its text; one edge from parent to child
// for every parent reference of a history, so a parent used twice gives
// two edges.  Input clauses and the empty clause are drawn in shapes and
// colours of their own and carry the SVG classes "input" and "empty";
// derived clauses carry "step".  Labels longer than kDotLabelWidth
// characters are shortened with "..."; the tooltip (shown by SVG viewers)
// always holds the whole clause as the report writes it.
#pragma once

#include <string>

#include "terms/types.h"

namespace tolvar {

inline constexpr int kDotLabelWidth = 48;

// The proof of the empty clause e as a DOT digraph named "proof".
std::string proof_dot(clause* e);

// Text shortened to at most `width` characters, "..." at the end when cut.
std::string shorten_label(const std::string& text, int width);

// Text as the inside of a DOT double-quoted string.
std::string dot_quoted(const std::string& text);

}  // namespace tolvar
