// Proofs of TPTP jobs in TSTP form.  Every clause of the derivation is one
// cnf line named c_N after its number; an input clause cites its formula
// with file('PATH', NAME), a clause of a fof formula cites the formula's
// line through inference(clausify, ...), and a derived clause names its
// rules (nested in the order the history lists them) and parents.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "terms/clauses.h"
#include "terms/derivation.h"
#include "terms/terms.h"
#include "tptp/tptp.h"

namespace tolvar::frontend {

namespace {

std::string symbol_text(int sym) {
  std::string n = tptp_name(sym);
  if (!n.empty() && (n[0] == '"' || n.find_first_not_of("0123456789") == std::string::npos))
    return n;
  return tptp::quote_name(n);
}

void append_term(std::string& o, const term* t) {
  if (t->type == VARIABLE) {
    o += 'X';
    o += std::to_string(t->varnum);
    return;
  }
  o += symbol_text(t->sym_num);
  if (t->type != COMPLEX) return;
  o += '(';
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    append_term(o, r->arg);
    if (r->next_arg) o += ',';
  }
  o += ')';
}

std::string clause_text(const clause* c) {
  std::string o;
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (!o.empty()) o += " | ";
    const term* a = l->atom;
    if (a->type == COMPLEX && is_equality_symbol(a->sym_num) &&
        std::string(symbol_name(a->sym_num)) == "=") {
      append_term(o, a->first_arg->arg);
      o += l->sign ? " = " : " != ";
      append_term(o, a->first_arg->next_arg->arg);
    } else {
      if (!l->sign) o += '~';
      append_term(o, a);
    }
  }
  return o.empty() ? "$false" : "(" + o + ")";
}

std::string clause_name(int id) { return "c_" + std::to_string(id); }

const char* label_of(clause* c) {
  const cl_attribute* a = find_attribute(c, 7);
  return a ? a->value.s : nullptr;
}

// The source record of a derived clause: one inference per rule, each
// wrapping the one before, with the parents listed after the rule.
std::string inference_text(const clause* c) {
  std::string acc;
  std::vector<std::string> parents;
  std::string rule;
  int first_parent = 0;
  auto close = [&]() {
    if (rule.empty()) return;
    std::string list;
    if (!acc.empty()) list = acc;
    for (const std::string& p : parents) list += (list.empty() ? "" : ",") + p;
    const bool esa = rule == "clausify" && first_parent > 0 && clausify_is_esa(first_parent);
    acc = "inference(" + rule + ",[status(" + (esa ? "esa" : "thm") + ")],[" + list + "])";
    first_parent = 0;
    parents.clear();
  };
  HistorySteps steps(c->parents);
  HistoryStep s;
  while (steps.next(&s)) {
    if (!s.has_entry) continue;
    if (s.is_rule()) {
      close();
      rule = rule_name(s.rule());
    } else if (s.entry > 0 && !(rule == "factor" && !parents.empty())) {
      // A factor's history names its parent and then the literals it
      // merged.
      if (parents.empty()) first_parent = s.entry;
      parents.push_back(clause_name(s.entry));
    }
  }
  if (rule.empty()) rule = "copy";
  close();
  return acc;
}

}  // namespace

void write_tstp_proof(std::FILE* fp, clause* e) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  collect_proof_clauses(e, &clauses, &levels);
  const std::string name = problem_name();
  // An input equation kept only as its flipped copy leaves its label to
  // the copy.
  std::map<int, const char*> copied_labels;
  for (clause_ptr* p = clauses; p; p = p->next) {
    const int_ptr* h = p->cl->parents;
    if (h && h->i == rule_code(Rule::Copy) && h->next && label_of(p->cl))
      copied_labels[h->next->i] = label_of(p->cl);
  }
  std::fprintf(fp, "%% SZS output start CNFRefutation for %s\n", name.c_str());
  for (clause_ptr* p = clauses; p; p = p->next) {
    clause* c = p->cl;
    const std::string id = clause_name(c->id);
    if (const std::string* line = formula_line(c->id)) {
      // A fof formula, or the negated conjectures; the hidden clause's
      // name is the one its clauses cite.
      std::string text = *line;
      for (size_t at = text.find("%ID%"); at != std::string::npos; at = text.find("%ID%", at))
        text.replace(at, 4, id);
      std::fprintf(fp, "%s\n", text.c_str());
      continue;
    }
    const bool input = c->parents == nullptr;
    std::string source;
    const char* label = label_of(c);
    if (!label && input && copied_labels.count(c->id)) label = copied_labels[c->id];
    if (input && label && tptp::quote_name(kDistinctLabel) == label) {
      source = "introduced(distinct_objects,[])";
    } else if (input) {
      source = label ? "file(" + file_source("") : "unknown";
      if (label) source = source.substr(0, source.rfind(',')) + ", " + label_name(label) + ")";
    } else {
      source = inference_text(c);
    }
    const std::string role = input && label ? input_role(label) : "plain";
    std::fprintf(fp, "cnf(%s, %s, %s, %s).\n", id.c_str(), role.c_str(), clause_text(c).c_str(),
                 source.c_str());
  }
  std::fprintf(fp, "%% SZS output end CNFRefutation for %s\n", name.c_str());
  std::fflush(fp);
  free_proof_lists(clauses, levels);
}

}  // namespace tolvar::frontend
