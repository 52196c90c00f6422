// Clausification of single formulas: the clauses (in order, with their
// literal order and names) that each formula gives, the naming of Skolem
// symbols and fresh variables, simplification, variable numbering, the
// error messages, and that every formula node and term is given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "formulas/formulas.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// The formula tree of one formula text (ended by a period).
formula* parse(const std::string& text) {
  // fmemopen wants a non-const pointer, but mode "r" does not write through it. The text has to
  // stay alive until fclose, which holds even for a temporary made in the call.
  std::FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ReadResult r = read_next_term(fp);
  std::fclose(fp);
  if (!r.t) {
    ADD_FAILURE() << "cannot read " << text;
    return nullptr;
  }
  formula* f = term_to_formula(r.t);
  // The formula does not need the term it was made from. If it were kept, the term counts compared
  // in the tests would not come back to their starting values.
  zap_term(r.t);
  return f;
}

// Every clause of the list in the writer's format.
std::string clause_lines(const list* l) {
  return captured([&](std::FILE* fp) {
    for (const clause* c = l->first_cl; c; c = c->next_cl) print_clause(fp, c);
  });
}

std::string formula_text(const formula* f) {
  return captured([&](std::FILE* fp) {
    // The term is built only for printing and released at once, and f still belongs to the caller.
    term* t = formula_to_term(f);
    print_term(fp, t);
    zap_term(t);
  });
}

void free_clauses(list* l) {
  // Taking the first clause anew each time is needed because unlinking changes the head of the
  // list. A clause must leave the list before it is deleted, and the list record goes last, when
  // it is empty.
  while (clause* c = l->first_cl) {
    remove_from_list(c);
    cl_del_unshared(c);
  }
  free_list(l);
}

struct ClausifyCase {
  // Also serves as the test name in googletest, so it has to be unique and made of letters and
  // digits.
  const char* name;
  const char* formula;
  bool simplify;  // simplify_fol
  const char* clauses;
};

// googletest finds this function through the namespace of the type and prints the name on a
// failure. Without it the raw bytes of the struct would be shown.
void PrintTo(const ClausifyCase& c, std::ostream* os) { *os << c.name; }

class Clausify : public JobTest, public ::testing::WithParamInterface<ClausifyCase> {};

TEST_P(Clausify, GivesTheClausesInOrder) {
  const ClausifyCase& c = GetParam();
  flag(SIMPLIFY_FOL) = c.simplify ? 1 : 0;
  // Both counts are taken before parsing, so the terms made for the formula are part of the
  // balance checked at the end.
  long terms = in_use(POOL_TERM);
  long rels = in_use(POOL_REL);
  formula* f = parse(c.formula);
  ASSERT_NE(f, nullptr);
  list* l = clausify(f);
  EXPECT_EQ(clause_lines(l), c.clauses);
  EXPECT_EQ(report(), "");
  EXPECT_FALSE(job_over());
  // Atoms moved into the clauses; every other record went back.
  EXPECT_EQ(in_use(POOL_FORMULA), 0);
  // The clauses still own their atoms at this point, so the term and rel counts can match only
  // after this call.
  free_clauses(l);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_REL), rels);
}

// Without simplification, P | (P & Q) distributes to P|P and P|Q, and the repeated literal of the
// first is dropped, which leaves P. With it, P & Q implies P and goes before distribution, so only
// P remains. Skolem symbols are given from the innermost existential outwards: in "all x exists y
// all z exists w", w becomes $f1(x,z) and then y becomes $f2(x), each taking the universals around
// it. Constants and functions are counted apart. The number 0 shows that the clauses have no
// identifier yet.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Clausify,
    ::testing::Values(
        ClausifyCase{"ImplicationWithExistential", "all x (P(x) -> (exists y Q(x,y))).", true,
                     "0 [] -P(x)|Q(x,$f1(x)).\n"},
        ClausifyCase{"ExistentialConstant", "exists x P(x).", true, "0 [] P($c1).\n"},
        ClausifyCase{"NegatedEquivalence", "-(P <-> Q).", true, "0 [] P|Q.\n0 [] -P| -Q.\n"},
        ClausifyCase{"Equivalence", "P <-> Q.", true, "0 [] -P|Q.\n0 [] P| -Q.\n"},
        ClausifyCase{"ConflictWithSimplify", "P(a) & -P(a).", true, "0 [] $F.\n"},
        ClausifyCase{"ConflictWithoutSimplify", "P(a) & -P(a).", false,
                     "0 [] P(a).\n0 [] -P(a).\n"},
        ClausifyCase{"DistributeRight", "P | (Q & R).", true, "0 [] P|Q.\n0 [] P|R.\n"},
        ClausifyCase{"DistributeLeft", "(Q & R) | P.", true, "0 [] Q|P.\n0 [] R|P.\n"},
        ClausifyCase{"DistributeKeepsPosition", "p | (q & r) | s.", false,
                     "0 [] p|q|s.\n0 [] p|r|s.\n"},
        ClausifyCase{"DistributeTwoConjunctions", "(p & q) | (r & s).", false,
                     "0 [] p|r.\n0 [] p|s.\n0 [] q|r.\n0 [] q|s.\n"},
        ClausifyCase{"InnerRebindingGetsFreshName", "all x (P(x) | (all x Q(x))).", true,
                     "0 [] P(x)|Q(x1).\n"},
        ClausifyCase{"FreshNameSkipsNamesInUse", "all x (P(x) | (all x Q(x,x1))).", true,
                     "0 [] P(x)|Q(x2,x1).\n"},
        ClausifyCase{"SiblingQuantifiersGetDistinctNames", "(all x P(x)) & (all x Q(x)).",
                     true, "0 [] P(x).\n0 [] Q(x1).\n"},
        ClausifyCase{"UnboundNameStaysConstant", "P(x).", true, "0 [] P(x).\n"},
        ClausifyCase{"InnerSkolemSymbolFirst", "exists x exists y P(x,y).", true,
                     "0 [] P($c2,$c1).\n"},
        ClausifyCase{"SkolemFunctionsOfUniversalsInOrder",
                     "all x exists y all z exists w R(x,y,z,w).", true,
                     "0 [] R(x,$f2(x),z,$f1(x,z)).\n"},
        ClausifyCase{"ConstantAndFunctionCountersApart", "exists x all y exists z P(x,y,z).",
                     true, "0 [] P($c1,y,$f1(y)).\n"},
        ClausifyCase{"NegatedUniversal", "-(all x P(x)).", true, "0 [] -P($c1).\n"},
        ClausifyCase{"NegatedExistential", "-(exists x (P(x) & Q(x))).", true,
                     "0 [] -P(x)| -Q(x).\n"},
        ClausifyCase{"NestedImplication", "(P -> Q) -> R.", true, "0 [] P|R.\n0 [] -Q|R.\n"},
        ClausifyCase{"DoubleNegation", "-(-(P & -(-Q))).", true, "0 [] P.\n0 [] Q.\n"},
        ClausifyCase{"NegatedImplication", "-(P -> (Q | R)).", true,
                     "0 [] P.\n0 [] -Q.\n0 [] -R.\n"},
        ClausifyCase{"TautologyGivesNoClause", "all x (P(x) | -P(x)).", true, ""},
        ClausifyCase{"TautologyKeptWithoutSimplify", "all x (P(x) | -P(x)).", false,
                     "0 [] P(x)| -P(x).\n"},
        ClausifyCase{"AndDropsImpliedConjunct", "P & (P | Q).", true, "0 [] P.\n"},
        ClausifyCase{"AndDropsEarlierImpliedConjunct", "(P | Q) & P.", true, "0 [] P.\n"},
        ClausifyCase{"AndKeepsBothWithoutSimplify", "P & (P | Q).", false,
                     "0 [] P.\n0 [] P|Q.\n"},
        ClausifyCase{"OrDropsImplyingDisjunct", "P | (P & Q).", true, "0 [] P.\n"},
        ClausifyCase{"OrWithoutSimplifyDistributes", "P | (P & Q).", false,
                     "0 [] P.\n0 [] P|Q.\n"},
        ClausifyCase{"DuplicateLiteralRemoved", "P | Q | P.", false, "0 [] P|Q.\n"},
        ClausifyCase{"VariablesOfDifferentNamesStayApart", "all x all y (P(x) | -P(y)).", true,
                     "0 [] P(x)| -P(y).\n"},
        ClausifyCase{"OddBoundNamesRenamedInOccurrenceOrder", "all a all b R(b,a).", true,
                     "0 [] R(x1,x2).\n"},
        ClausifyCase{"QuantifiedAtomNameIsNotAnArgument", "all p (p | Q(p)).", true,
                     "0 [] p|Q(x1).\n"},
        ClausifyCase{"ExistentialUnderConjunction",
                     "all x ((exists y P(x,y)) & (exists z Q(z))).", true,
                     "0 [] P(x,$f1(x)).\n0 [] Q($f2(x)).\n"},
        ClausifyCase{"EqualityLiteral", "all x -(f(x) = x).", true, "0 [] f(x)!=x.\n"}),
    [](const ::testing::TestParamInfo<ClausifyCase>& i) { return std::string(i.param.name); });

class ClausifyJob : public JobTest {};

TEST_F(ClausifyJob, VariablesNumberedByFirstOccurrence) {
  // The quantifiers name y before x, but the first atom has x first. Numbering by quantifier order
  // would give y the 0 and fail the checks below.
  formula* f = parse("all y all x (R(x,y) | S(y,x,z)).");
  list* l = clausify(f);
  ASSERT_NE(l->first_cl, nullptr);
  const literal* first = l->first_cl->first_lit;
  const literal* second = first->next_lit;
  ASSERT_NE(second, nullptr);
  // x, then y; z is not bound and stays a constant.
  EXPECT_EQ(arg(first->atom, 0)->type, VARIABLE);
  EXPECT_EQ(arg(first->atom, 0)->varnum, 0);
  EXPECT_EQ(arg(first->atom, 1)->varnum, 1);
  EXPECT_EQ(arg(second->atom, 0)->varnum, 1);
  EXPECT_EQ(arg(second->atom, 1)->varnum, 0);
  EXPECT_EQ(arg(second->atom, 2)->type, NAME);
  // The atoms belong to their literals and have their kinds.
  EXPECT_EQ(first->atom->container, first);
  // Looks at links that printing the clauses would not show: later code finds the literal from its
  // atom and the clause from its literal.
  EXPECT_EQ(atom_kind(first->atom), NORM_ATOM);
  EXPECT_EQ(first->cont_cl, l->first_cl);
  free_clauses(l);
}

TEST_F(ClausifyJob, SkolemSymbolsAreMarkedAndCountersRunOn) {
  formula* f1 = parse("exists x P(x).");
  formula* f2 = parse("all y exists x R(y,x).");
  formula* f3 = parse("exists x R(x).");
  // Numbers are given when clausify runs, not when the text is parsed. The three calls yield $c1,
  // $f1 and $c2, so each counter carries on from one formula to the next.
  list* l = clausify(f1);
  // The appended clauses become part of l, so releasing l at the end covers all three results.
  append_list(l, clausify(f2));
  append_list(l, clausify(f3));
  EXPECT_EQ(clause_lines(l), "0 [] P($c1).\n0 [] R(y,$f1(y)).\n0 [] R($c2).\n");
  const term* c1 = arg(l->first_cl->first_lit->atom, 0);
  // The second clause is R(y,$f1(y)), so its argument 1 is the Skolem term. Its arity is 1 because
  // y is the only universal around the existential.
  const term* f = arg(l->first_cl->next_cl->first_lit->atom, 1);
  EXPECT_EQ(is_skolem(c1->sym_num), 1);
  EXPECT_EQ(is_skolem(f->sym_num), 1);
  EXPECT_EQ(symbol_arity(f->sym_num), 1);
  EXPECT_EQ(is_skolem(symbol_number("P", 1)), 0);
  free_clauses(l);
}

TEST_F(ClausifyJob, SkolemNamesInUseAreSkipped) {
  // A symbol named $c1 (of any arity) and one named $f1 already exist.
  symbol_number("$c1", 2);
  // The existing symbols have arities 2 and 0, while the new ones need 0 and 1. The names are
  // skipped all the same, so a Skolem name is new whatever its arity: x becomes $c2 and z becomes
  // $f2(y).
  symbol_number("$f1", 0);
  list* l = clausify(parse("exists x all y exists z P(x,y,z)."));
  EXPECT_EQ(clause_lines(l), "0 [] P($c2,y,$f2(y)).\n");
  free_clauses(l);
}

TEST_F(ClausifyJob, PrologStyleFreshVariables) {
  // In this style a variable begins with a capital. The outer X keeps its name, the inner X is
  // bound again and becomes X1, and the bound name a does not look like a variable and becomes X2.
  flag(PROLOG_STYLE_VARIABLES) = 1;
  list* l = clausify(parse("all X (p(X) | (all X q(X)) | (all a r(a)))."));
  EXPECT_EQ(clause_lines(l), "0 [] p(X)|q(X1)|r(X2).\n");
  free_clauses(l);
}

// A clause of n distinct universally quantified variables.
std::string wide_formula(int n) {
  // For n = 2 the result is "all v1 v2 P(v1,v2).": each name in vars brings its own leading space,
  // and args has a comma before every name but the first.
  std::string vars;
  std::string args;
  for (int i = 1; i <= n; i++) {
    vars += " v" + std::to_string(i);
    args += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
  }
  return "all" + vars + " P(" + args + ").";
}

TEST_F(ClausifyJob, SixtyFourVariablesAreAccepted) {
  list* l = clausify(parse(wide_formula(64)));
  ASSERT_NE(l->first_cl, nullptr);
  EXPECT_FALSE(job_over());
  // Variables are numbered from 0, so 64 of them use 0 to 63.
  EXPECT_EQ(max_var_number_clause(l->first_cl), 63);
  free_clauses(l);
}

TEST_F(ClausifyJob, SixtyFiveVariablesEndTheJob) {
  // Parsing stays outside the guarded call, so the exit code can only come from clausify.
  formula* f = parse(wide_formula(65));
  EXPECT_EQ(code_of_job_end([&] { clausify(f); }), EXIT_ABNORMAL_END);
  std::string r = report();
  // The clause is written first, then the abnormal-end block.
  size_t clause_at = r.find("0 [] P(v1,v2,");
  size_t end_at = r.find("********** ABNORMAL END **********");
  ASSERT_NE(clause_at, std::string::npos);
  ASSERT_NE(end_at, std::string::npos);
  EXPECT_LT(clause_at, end_at);
  // The search starts at the heading of the block, so the message must stand after it and not
  // merely somewhere in the report.
  EXPECT_NE(r.find("disj_to_clause, too many variables in clause, max is 64.", end_at),
            std::string::npos);
}

// A formula list of the given texts, in order.
formula_ptr* formula_list(std::initializer_list<const char*> texts) {
  formula_ptr* first = nullptr;
  // Points to the place where the next cell belongs, at first the head and then the next field of
  // the last cell. An empty list thus needs no special case, and the order of the texts is kept.
  formula_ptr** link = &first;
  for (const char* t : texts) {
    *link = get_formula_ptr();
    (*link)->f = parse(t);
    link = &(*link)->next;
  }
  return first;
}

TEST_F(ClausifyJob, FormulaListKeepsFormulaOrderWithoutHistory) {
  // The call takes over both the formulas and the cells of the list, which is why the two pools
  // must be empty at the end although nothing is released here.
  list* l = clausify_formula_list(
      formula_list({"p | (q & r).", "all x (p(x) <-> q(x)).", "exists x p(x)."}));
  EXPECT_EQ(clause_lines(l),
            "0 [] p|q.\n"
            "0 [] p|r.\n"
            "0 [] -p(x)|q(x).\n"
            "0 [] p(x)| -q(x).\n"
            "0 [] p($c1).\n");
  // Without FORMULA_HISTORY no formula clause is stored, so the number 1 is not taken.
  EXPECT_EQ(clause_by_id(1), nullptr);
  free_clauses(l);
  EXPECT_EQ(in_use(POOL_FORMULA), 0);
  EXPECT_EQ(in_use(POOL_FORMULA_PTR), 0);
}

TEST_F(ClausifyJob, FormulaHistoryKeepsEachFormulaAsHiddenClause) {
  flag(FORMULA_HISTORY) = 1;
  // Counted before the formulas are built, so that the hidden clauses and their terms are part of
  // the final balance too.
  long clauses = in_use(POOL_CLAUSE);
  long terms = in_use(POOL_TERM);
  list* l = clausify_formula_list(formula_list(
      {"all x (man(x) -> mortal(x)).", "p(a) | -p(a).", "exists x (p(x) & q(x))."}));
  // The formula clauses take numbers 1 to 3 in formula order; the second
  // formula gives no clause.
  EXPECT_EQ(clause_lines(l),
            "0 [clausify,1] -man(x)|mortal(x).\n"
            "0 [clausify,3] p($c1).\n"
            "0 [clausify,3] q($c1).\n");
  // Only the three formula clauses took numbers. The clauses made from them still print as 0, and
  // their history refers to the number of their formula.
  EXPECT_EQ(next_clause_number(), 4);
  const char* const hidden[] = {
      "1 [] all x (man(x)->mortal(x)).\n",
      "2 [] p(a)| -p(a).\n",
      "3 [] exists x (p(x)&q(x)).\n",
  };
  for (int id = 1; id <= 3; id++) {
    clause* h = clause_by_id(id);
    ASSERT_NE(h, nullptr) << id;
    // A hidden clause is in no list and can be reached only by its number.
    EXPECT_EQ(h->container, nullptr);
    EXPECT_EQ(captured([&](std::FILE* fp) { print_clause(fp, h); }), hidden[id - 1]);
  }
  free_clauses(l);
  // Releasing the result list does not touch the formula clauses, so they need this call of their
  // own. After it their numbers lead nowhere, and the clause and term counts are back at the
  // start.
  free_hidden_clauses();
  for (int id = 1; id <= 3; id++) EXPECT_EQ(clause_by_id(id), nullptr);
  EXPECT_EQ(in_use(POOL_CLAUSE), clauses);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_CLAUSE_PTR), 0);
}

TEST_F(ClausifyJob, AbnormalEndInAFormulaListStopsAtThatFormula) {
  // The string behind c_str() lives until the end of this statement, and formula_list parses it
  // before then, so the pointer is not used too late.
  formula_ptr* fl = formula_list({"p.", wide_formula(65).c_str(), "q | r."});
  EXPECT_EQ(code_of_job_end([&] { clausify_formula_list(fl); }), EXIT_ABNORMAL_END);
  // The report ends with the block: nothing after the bad formula is made.
  const std::string r = report();
  const std::string tail = "disj_to_clause, too many variables in clause, max is 64.\n";
  // A report shorter than the tail would make the subtraction below wrap round to a huge offset,
  // so the test stops here in that case.
  ASSERT_GE(r.size(), tail.size());
  EXPECT_EQ(r.substr(r.size() - tail.size()), tail);
}

// Passes parsed trees to skolemize without nnf in between. Each bad node is reported and the job
// goes on, and a tree comes back that must still be released. In the last case the quantifier is
// passed and only the equivalence below it is reported.
TEST_F(ClausifyJob, SkolemizeReportsTreesNotInNegationNormalForm) {
  struct Case {
    const char* formula;
    const char* message;
  };
  const Case cases[] = {
      {"-(p & q).", "ERROR, skolem gets negated non-atom: -(p&q)\n"},
      {"p -> q.", "ERROR, skolem gets: p->q\n"},
      {"all x (p(x) <-> q).", "ERROR, skolem gets: p(x)<->q\n"},
  };
  // report() returns everything written so far, so the expected text has to grow by one message
  // per case.
  std::string expected;
  for (const Case& c : cases) {
    formula* f = skolemize(parse(c.formula));
    expected += c.message;
    EXPECT_EQ(report(), expected) << c.formula;
    zap_formula(f);
  }
  EXPECT_FALSE(job_over());
}

TEST_F(ClausifyJob, NegationNormalForms) {
  struct Case {
    const char* formula;
    const char* nnf;
  };
  // The printed forms leave out brackets that precedence makes needless: "-p| -q&r" is -p | (-q &
  // r), the negation of p & (q | -r). A negated equivalence turns into (p|q) & (-p|-q), which says
  // that exactly one side holds.
  const Case cases[] = {
      {"-(p & (q | -r)).", "-p| -q&r"},
      {"-(p -> q).", "p& -q"},
      {"p -> q.", "-p|q"},
      {"-(-p).", "p"},
      {"-(p <-> q).", "(p|q)& (-p| -q)"},
  };
  for (const Case& c : cases) {
    // The tree passed in is used up and the root may change, so only the returned pointer is kept
    // and released. The empty pool at the end confirms that no node is lost on the way.
    formula* f = nnf(parse(c.formula));
    EXPECT_EQ(formula_text(f), c.nnf) << c.formula;
    zap_formula(f);
  }
  EXPECT_EQ(in_use(POOL_FORMULA), 0);
}

TEST_F(ClausifyJob, NegateFormulaKeepsTheSiblingLink) {
  formula* f = parse("p & q.");
  formula* p = f->first_child;
  formula* q = p->next;
  // The result must be stored back in the parent, since negating puts a new NOT node in the place
  // of p. That node takes over the link to q, without which the second conjunct would drop out of
  // the tree.
  f->first_child = negate_formula(p);
  EXPECT_EQ(f->first_child->type, NOT);
  EXPECT_EQ(f->first_child->next, q);
  f->first_child = negate_formula(f->first_child);
  // Negating the NOT node removes it and returns the same p instead of stacking a second NOT, and
  // p gets its link to q back.
  EXPECT_EQ(f->first_child, p);
  EXPECT_EQ(p->next, q);
  zap_formula(f);
  EXPECT_EQ(in_use(POOL_FORMULA), 0);
}

}  // namespace
}  // namespace tolvar::testing
