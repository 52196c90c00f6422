/*
 * Runs one given-clause step of superposition on clauses written as text and hands back the new
 * conclusions as text. SetUp extends the job that JobTest makes, so the indexes, lists and session
 * are created after it and TearDown drops the session before it.
 */
#include "super/super_fixture.h"

#include "index/fpa.h"
#include "support/read_text.h"
#include "options/super_options.h"
#include "super/super_order.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar::testing {

void SuperTest::SetUp() {
  JobTest::SetUp();
  init_indexes();
  make_empty_lists();
  session_ = std::make_unique<SuperSession>();
}

void SuperTest::TearDown() {
  session_->release(false);
  session_.reset();
  JobTest::TearDown();
}

std::vector<std::string> SuperTest::conclusions(int selection, const std::vector<std::string>& active,
                                                const std::string& given) {
  super_options().selection = selection;
  std::vector<clause*> kept;
  for (const std::string& text : active) kept.push_back(read_clause_text(text));
  clause* g = read_clause_text(given);
  kept.push_back(g);
  for (clause* c : kept) {
    cl_integrate(c);
    index_kept_clause(c);
    append_clause(terms_state().usable, c);
  }
  // The ordering is built from the symbols of the usable list, so the loop above must have filed
  // the clauses first, and it has to stand before they are activated.
  set_super_kbo(Kbo::from_symbols(count_symbols({terms_state().usable}), false));
  for (clause* c : kept) activate_clause(c);
  super_inferences(g);
  std::vector<std::string> out;
  for (clause* c : super_state()->fresh) {
    renumber_clause_vars(c);
    for (literal* l = c->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
    std::string s = printed_clause_text(c);
    while (!s.empty() && s.back() == '\n') s.pop_back();
    out.push_back(s);
  }
  return out;
}

}  // namespace tolvar::testing
