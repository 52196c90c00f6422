#include "proofs/proof_dot.h"

#include <map>
#include <string>
#include <vector>

#include "terms/clauses.h"
#include "terms/derivation.h"
#include "terms/writer.h"

namespace tolvar {

namespace {

struct Line {
  clause* cl;
  std::string name;  // the node's name: "c" and the clause number
};

// The report line of a clause without its trailing newline and with the
// line breaks of pretty printing turned into spaces.
std::string one_line(const clause* cl) {
  std::string s = clause_string(cl);
  while (!s.empty() && s.back() == '\n') s.pop_back();
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

// The part of a report line after the history's closing bracket.
std::string clause_body(const std::string& line, const clause* cl) {
  std::string history;
  append_history_text(history, cl->parents);
  const std::string mark = "[" + history + "] ";
  const size_t at = line.find(mark);
  return at == std::string::npos ? line : line.substr(at + mark.size());
}

}  // namespace

std::string shorten_label(const std::string& text, int width) {
  if (width < 4 || static_cast<int>(text.size()) <= width) return text;
  size_t cut = static_cast<size_t>(width - 3);
  // Never cut a UTF-8 sequence in two (quoted names may hold any bytes).
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;
  return text.substr(0, cut) + "...";
}

std::string dot_quoted(const std::string& text) {
  std::string o;
  for (char c : text) {
    if (c == '"' || c == '\\') o += '\\';
    if (c == '\n') {
      o += "\\n";
      continue;
    }
    o += c;
  }
  return o;
}

std::string proof_dot(clause* e) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  collect_proof_clauses(e, &clauses, &levels, false);

  // The nodes, in the order of the proof block; a demodulator copy that
  // follows the clause it copies is an alias of that clause's node.
  std::vector<Line> lines;
  std::map<int, std::string> node_of;  // clause number -> node name
  for (clause_ptr* c = clauses; c; c = c->next) {
    clause* next = c->next ? c->next->cl : nullptr;
    const std::string name = "c" + std::to_string(c->cl->id);
    lines.push_back({c->cl, name});
    node_of[c->cl->id] = name;
    if (next && is_demod_copy(next) && next->parents->next &&
        next->parents->next->i == c->cl->id) {
      node_of[next->id] = name;
      c = c->next;
    }
  }

  std::string o = "digraph proof {\n";
  o += "  rankdir=TB;\n";
  o += "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#ffffff\", fontname=\"DejaVu Sans Mono\", fontsize=10];\n";
  o += "  edge [color=\"#555555\", arrowsize=0.7];\n";
  for (const Line& l : lines) {
    const std::string line = one_line(l.cl);
    std::string history;
    append_history_text(history, l.cl->parents);
    std::string number = std::to_string(l.cl->id);
    for (const auto& [id, name] : node_of)
      if (name == l.name && id != l.cl->id) number = std::to_string(id) + "," + number;
    const std::string head = number + (history.empty() ? " input" : " [" + shorten_label(history, kDotLabelWidth) + "]");
    const std::string label = head + "\n" + shorten_label(clause_body(line, l.cl), kDotLabelWidth);
    // The tooltip is the clause's whole line of the proof block.
    const std::string aliases = number.substr(0, number.size() - std::to_string(l.cl->id).size());
    o += "  " + l.name + " [label=\"" + dot_quoted(label) + "\", tooltip=\"" + dot_quoted(aliases + line) + "\"";
    if (l.cl == e) {
      o += ", class=\"empty\", shape=doubleoctagon, style=filled, fillcolor=\"#f4b6b6\"";
    } else if (!l.cl->parents) {
      o += ", class=\"input\", shape=box, style=filled, fillcolor=\"#cfe3f7\"";
    } else {
      o += ", class=\"step\"";
    }
    o += "];\n";
  }
  for (const Line& l : lines) {
    HistorySteps steps(l.cl->parents);
    HistoryStep s;
    while (steps.next(&s)) {
      if (!s.has_entry || s.is_rule() || s.entry < 0) continue;
      auto p = node_of.find(s.entry);
      // A parent that no longer exists is not in the proof block either.
      if (p == node_of.end()) continue;
      o += "  " + p->second + " -> " + l.name + ";\n";
    }
  }
  o += "}\n";
  free_proof_lists(clauses, levels);
  return o;
}

}  // namespace tolvar
