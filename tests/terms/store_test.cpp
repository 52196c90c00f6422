// The shared-term store: identity of shared terms, occurrence chains,
// release on the last holder, and the back-demodulation candidate list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "build_terms.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "support/job_fixture.h"
#include "terms/terms_internal.h"

namespace tolvar {
namespace {

using testing::build;
using testing::build_clause;
using testing::in_use;
using testing::JobTest;

const std::string kAbend = "\n********** ABNORMAL END **********\n\n********** ";

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int store_count() {
  int n = 0;
  for (term_ptr* b : job().terms.term_store.heads) {
    for (term_ptr* p = b; p; p = p->next) n++;
  }
  return n;
}

bool in_store(const term* t) {
  for (term_ptr* b : job().terms.term_store.heads) {
    for (term_ptr* p = b; p; p = p->next) {
      if (p->t == t) return true;
    }
  }
  return false;
}

int chain_length(const term* t) {
  int n = 0;
  for (rel* r = occurrences(t); r; r = r->next_occ) n++;
  return n;
}

// A holder for a shared term, as an argument of an atom would be.
rel* hold(term* t) {
  rel* r = get_rel();
  r->arg = t;
  link_occurrence(r, t);
  return r;
}

class StoreTest : public JobTest {};

TEST_F(StoreTest, IdenticalTermsAreOneObject) {
  term* first = integrate_term(build("f(a,b)"));
  rel* holder = hold(first);
  const long terms = in_use(POOL_TERM), rels = in_use(POOL_REL), cells = in_use(POOL_TERM_PTR);
  term* second = integrate_term(build("f(a,b)"));
  EXPECT_EQ(second, first);
  EXPECT_EQ(in_use(POOL_TERM), terms);  // the second copy's records are released
  EXPECT_EQ(in_use(POOL_REL), rels);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
  EXPECT_EQ(store_count(), 3);  // a, b, f(a,b)
  EXPECT_NE(integrate_term(build("f(b,a)")), first);
  EXPECT_FALSE(job_over());
  (void)holder;
}

TEST_F(StoreTest, NamedAndAnonymousVariablesAreDifferentSharedTerms) {
  term* named = testing::build_vars("x");
  term* anon = copy_term(named);
  anon->sym_num = 0;
  term* s1 = integrate_term(named);
  hold(s1);
  term* s2 = integrate_term(anon);
  EXPECT_NE(s1, s2);
  hold(s2);
  term* again = testing::build_vars("x");
  EXPECT_EQ(integrate_term(again), s1);
}

TEST_F(StoreTest, ArgumentsKnowEveryPlaceTheyOccur) {
  clause* c = build_clause("p(g(a),g(a),h(g(a)))");
  ASSERT_NE(c, nullptr);
  cl_integrate(c);
  ASSERT_FALSE(job_over());
  term* atom = c->first_lit->atom;
  EXPECT_EQ(atom->container, c->first_lit);  // atoms are never shared
  EXPECT_FALSE(in_store(atom));
  term* g = arg(atom, 0);
  EXPECT_EQ(arg(atom, 1), g);
  EXPECT_EQ(arg(arg(atom, 2), 0), g);
  EXPECT_EQ(chain_length(g), 3);
  int from_atom = 0, from_h = 0;
  for (rel* r = occurrences(g); r; r = r->next_occ) {
    EXPECT_EQ(r->arg, g);
    if (r->parent == atom) from_atom++;
    if (r->parent == arg(atom, 2)) from_h++;
  }
  EXPECT_EQ(from_atom, 2);
  EXPECT_EQ(from_h, 1);
  EXPECT_EQ(store_count(), 3);  // a, g(a), h(g(a))
}

TEST_F(StoreTest, LastHolderReleasesTheWholeTerm) {
  const long terms = in_use(POOL_TERM), rels = in_use(POOL_REL), cells = in_use(POOL_TERM_PTR);
  clause* c = build_clause("p(f(g(a)))");
  cl_integrate(c);
  EXPECT_EQ(store_count(), 3);
  cl_del_int(c);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(store_count(), 0);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_REL), rels);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
}

TEST_F(StoreTest, SharedTermStaysWhileAnotherClauseHoldsIt) {
  clause* c1 = build_clause("p(g(a))");
  clause* c2 = build_clause("q(b,g(a))");
  cl_integrate(c1);
  cl_integrate(c2);
  term* g = arg(c2->first_lit->atom, 1);
  EXPECT_EQ(arg(c1->first_lit->atom, 0), g);
  EXPECT_EQ(chain_length(g), 2);
  cl_del_int(c1);
  EXPECT_TRUE(in_store(g));
  EXPECT_EQ(chain_length(g), 1);
  EXPECT_EQ(occurrences(g)->parent, c2->first_lit->atom);
  EXPECT_EQ(store_count(), 3);  // a, b, g(a)
  cl_del_int(c2);
  EXPECT_EQ(store_count(), 0);
  EXPECT_FALSE(job_over());
}

// Holders leave a chain from its head, its middle and its end; the others
// stay in their order, newest first, with links both ways intact.
TEST_F(StoreTest, HoldersLeaveTheChainInAnyOrder) {
  const char* atoms[] = {"p(g(a))", "q(g(a))", "r(g(a))", "s(g(a))"};
  clause* c[4];
  for (int i = 0; i < 4; i++) {
    c[i] = build_clause(atoms[i]);
    cl_integrate(c[i]);
  }
  term* g = arg(c[0]->first_lit->atom, 0);
  auto parents = [&] {
    std::string s;
    for (rel* r = occurrences(g); r; r = r->next_occ) {
      EXPECT_TRUE(on_occurrence_chain(g, r));
      s += testing::printed(r->parent).substr(0, 1);
    }
    return s;
  };
  EXPECT_EQ(parents(), "srqp");
  cl_del_int(c[1]);
  EXPECT_EQ(parents(), "srp");
  cl_del_int(c[3]);
  EXPECT_EQ(parents(), "rp");
  cl_del_int(c[0]);
  EXPECT_EQ(parents(), "r");
  EXPECT_EQ(occurrences(g)->prev_occ, nullptr);
  cl_del_int(c[2]);
  EXPECT_EQ(store_count(), 0);
  EXPECT_FALSE(job_over());
}

TEST_F(StoreTest, IntegratingASharedTermAgainEndsTheJob) {
  term* t = integrate_term(build("k"));
  EXPECT_EQ(testing::code_of_job_end([&] { integrate_term(t); }), EXIT_ABNORMAL_END);
  const std::string r = report();
  EXPECT_EQ(r.rfind(testing::printed(t) + ".\n", 0), 0u) << r;
  EXPECT_TRUE(ends_with(r, kAbend + "integrate_term, already integrated.\n")) << r;
}

TEST_F(StoreTest, DisintegratingAHeldTermOnlyWarns) {
  term* t = integrate_term(build("f(a)"));
  hold(t);
  const long terms = in_use(POOL_TERM);
  disintegrate_term(t);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_TRUE(in_store(t));
  EXPECT_EQ(report(), "WARNING, disintegrate_term, contained term: " + testing::printed(t) + ".\n");
}

TEST_F(StoreTest, DisintegratingATermOutsideTheStoreEndsTheJob) {
  term* t = build("f(a)");
  EXPECT_EQ(testing::code_of_job_end([&] { disintegrate_term(t); }), EXIT_ABNORMAL_END);
  EXPECT_TRUE(ends_with(report(), kAbend + "disintegrate_term, cannot find term.\n"));
  zap_term(t);
}

TEST_F(StoreTest, DisintegratingWithABrokenChainEndsTheJob) {
  term* t = integrate_term(build("f(a)"));
  term* a = arg(t, 0);
  a->container = nullptr;  // f's link is no longer on a's chain
  EXPECT_EQ(testing::code_of_job_end([&] { disintegrate_term(t); }), EXIT_ABNORMAL_END);
  const std::string r = report();
  EXPECT_EQ(r.rfind(testing::printed(t) + ".\n", 0), 0u) << r;
  EXPECT_TRUE(ends_with(r, kAbend + "disintegrate_term, bad containment.\n"));
}

TEST_F(StoreTest, EqualitySidesStayUnsharedTheirArgumentsAreShared) {
  flag(BACK_DEMOD) = 1;
  flag(INDEX_FOR_BACK_DEMOD) = 0;
  clause* held = build_clause("p(g(a))");
  cl_integrate(held);
  clause* c = build_clause("=(f(g(a)),b)");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(atom_kind(c->first_lit->atom), POS_EQ);
  cl_integrate(c);
  ASSERT_FALSE(job_over());
  term* atom = c->first_lit->atom;
  rel* left = atom->first_arg;
  rel* right = left->next_arg;
  term* f = left->arg;
  EXPECT_FALSE(in_store(f));
  EXPECT_FALSE(in_store(right->arg));
  EXPECT_EQ(f->container, left);  // an unshared side holds its own link
  EXPECT_EQ(left->parent, atom);
  EXPECT_EQ(right->arg->container, right);
  EXPECT_EQ(arg(f, 0), arg(held->first_lit->atom, 0));  // g(a) is the shared one
  EXPECT_EQ(f->first_arg->parent, f);
  // Both sides are back-demodulation candidates, newest first.
  term_ptr* bd = job().terms.bd_kludge_list;
  ASSERT_NE(bd, nullptr);
  EXPECT_EQ(bd->t, right->arg);
  ASSERT_NE(bd->next, nullptr);
  EXPECT_EQ(bd->next->t, f);
  EXPECT_EQ(bd->next->next, nullptr);

  const long terms = in_use(POOL_TERM);
  cl_del_int(c);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(job().terms.bd_kludge_list, nullptr);
  EXPECT_EQ(in_use(POOL_TERM), terms - 3);  // =, f(..), b; g(a) stays for p
  EXPECT_EQ(chain_length(arg(held->first_lit->atom, 0)), 1);
}

TEST_F(StoreTest, WithoutBackDemodNoCandidatesAreKept) {
  flag(BACK_DEMOD) = 0;
  clause* c = build_clause("=(f(a),b)");
  cl_integrate(c);
  EXPECT_EQ(job().terms.bd_kludge_list, nullptr);
  cl_del_int(c);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(report(), "");
}

TEST_F(StoreTest, CandidateListInsertAndDelete) {
  flag(INDEX_FOR_BACK_DEMOD) = 0;
  term* a = build("a");
  term* b = build("b");
  const long cells = in_use(POOL_TERM_PTR);
  bd_kludge_insert(a);
  bd_kludge_insert(b);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells + 2);
  bd_kludge_delete(a);
  ASSERT_NE(job().terms.bd_kludge_list, nullptr);
  EXPECT_EQ(job().terms.bd_kludge_list->t, b);
  EXPECT_EQ(job().terms.bd_kludge_list->next, nullptr);
  EXPECT_EQ(report(), "");
  bd_kludge_delete(a);  // not there any more
  EXPECT_EQ(report(), "WARNING, bd_kludge_delete, term not found: " + testing::printed(a) + ".\n");
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells + 1);
  EXPECT_FALSE(job_over());
  bd_kludge_delete(b);
  zap_term(a);
  zap_term(b);
}

// Candidates filed and deleted in random order against a list model (new
// ones in front, a deletion takes the first cell of its term): the same
// list after every step, the same warnings for terms not there, one cell
// per candidate.  The list grows long, so deletions go through the places
// of its cells; with a term filed twice (dups) the list is walked again.
TEST_F(StoreTest, CandidateListFollowsAListModel) {
  for (bool dups : {false, true}) {
    SCOPED_TRACE(dups ? "a term filed twice" : "every term once");
    // Each case in a job of its own.
    job_.reset();
    job_ = std::make_unique<testing::TestJob>();
    flag(INDEX_FOR_BACK_DEMOD) = 0;
    std::mt19937 rng(dups ? 5 : 4);
    std::vector<term*> pool;
    for (int i = 0; i < 80; i++) pool.push_back(build("c" + std::to_string(i)));
    std::vector<term*> model;
    const long cells = in_use(POOL_TERM_PTR);
    std::string warnings;
    for (int step = 0; step < 3000; step++) {
      term* t = pool[rng() % pool.size()];
      const bool there = std::find(model.begin(), model.end(), t) != model.end();
      if (rng() % 2 == 0 && (!there || (dups && step > 1500))) {
        bd_kludge_insert(t);
        model.insert(model.begin(), t);
      } else {
        bd_kludge_delete(t);
        auto at = std::find(model.begin(), model.end(), t);
        if (at != model.end())
          model.erase(at);
        else
          warnings += "WARNING, bd_kludge_delete, term not found: " + testing::printed(t) + ".\n";
      }
      std::vector<term*> got;
      for (term_ptr* p = job().terms.bd_kludge_list; p; p = p->next) got.push_back(p->t);
      ASSERT_EQ(got, model) << "step " << step;
      ASSERT_EQ(in_use(POOL_TERM_PTR) - cells, static_cast<long>(model.size()));
    }
    EXPECT_TRUE(job().terms.bd_places != nullptr) << "the list never grew long";
    EXPECT_EQ(job().terms.bd_places && job().terms.bd_places->answers(), !dups);
    while (!model.empty()) {
      bd_kludge_delete(model.back());
      model.pop_back();
    }
    EXPECT_EQ(job().terms.bd_kludge_list, nullptr);
    EXPECT_EQ(report(), warnings);
    EXPECT_FALSE(job_over());
    for (term* t : pool) zap_term(t);
  }
}

TEST_F(StoreTest, BucketOrderDoesNotDependOnAddresses) {
  // Two jobs that integrate the same terms fill the same buckets in the
  // same order.
  auto layout = [] {
    std::string s;
    for (const char* text : {"f(a,b)", "g(f(a,b),c)", "h(x,y)", "f(b,a)"}) {
      term* t = integrate_term(testing::build_vars(text));
      hold(t);
    }
    const std::vector<term_ptr*>& heads = job().terms.term_store.heads;
    for (size_t i = 0; i < heads.size(); i++) {
      for (term_ptr* p = heads[i]; p; p = p->next) {
        s += std::to_string(i) + ":" + symbol_name(p->t->sym_num) + " ";
      }
    }
    return s;
  };
  const std::string first = layout();
  job_.reset();
  // Hold some memory so the second job's records land elsewhere.
  void* filler = std::malloc(100000);
  job_ = std::make_unique<testing::TestJob>();
  const std::string second = layout();
  std::free(filler);
  EXPECT_EQ(first, second);
}

// Past a few thousand terms the store grows: a look-up still finds each
// term, the chains stay short, and a visit of the store keeps the order of
// its first buckets, each in the order its terms came, through releases.
TEST_F(StoreTest, AGrownStoreKeepsTheOrderOfItsFirstBuckets) {
  std::vector<term*> constants;
  for (int i = 0; i < 150; i++) constants.push_back(integrate_term(make_name_term(symbol_number(("c" + std::to_string(i)).c_str(), 0))));
  for (term* c : constants) hold(c);
  const int f = symbol_number("f", 2);
  auto make_f = [&](int i, int j) {
    term* t = make_complex_term(f, 2);
    // Unshared copies of the constants, which the store finds.
    t->first_arg->arg = make_name_term(constants[static_cast<size_t>(i)]->sym_num);
    t->first_arg->next_arg->arg = make_name_term(constants[static_cast<size_t>(j)]->sym_num);
    return t;
  };
  std::vector<std::pair<term*, rel*>> held;
  for (int i = 0; i < 150; i++) {
    for (int j = 0; j < 100; j++) {
      term* t = integrate_term(make_f(i, j));
      held.push_back({t, hold(t)});
    }
  }
  // Every third term goes.
  std::vector<term*> live(constants.begin(), constants.end());
  for (size_t k = 0; k < held.size(); k++) {
    auto [t, r] = held[k];
    if (k % 3 == 0) {
      unlink_occurrence(t, r);
      free_rel(r);
      disintegrate_term(t);
    } else {
      live.push_back(t);
    }
  }
  ASSERT_FALSE(job_over());
  const TermStore& st = job().terms.term_store;
  EXPECT_GT(st.heads.size(), static_cast<size_t>(TERM_STORE_SIZE));
  EXPECT_EQ(st.heads.size() % TERM_STORE_SIZE, 0u);
  EXPECT_EQ(store_count(), static_cast<int>(live.size()));
  // The chains are parts of the first buckets: the longest is much
  // shorter than the most terms one first bucket holds.
  size_t longest = 0;
  for (term_ptr* b : st.heads) {
    size_t n = 0;
    for (term_ptr* p = b; p; p = p->next) n++;
    longest = std::max(longest, n);
  }
  std::vector<size_t> per_first(TERM_STORE_SIZE, 0);
  for (const term* t : live) per_first[static_cast<size_t>(first_store_bucket(t))]++;
  const size_t fullest = *std::max_element(per_first.begin(), per_first.end());
  EXPECT_LE(2 * longest, fullest) << longest << " of " << fullest;
  // A term built again is the stored one.
  for (int i = 0; i < 150; i += 7) {
    for (int j = 1; j < 100; j += 3) {
      const size_t k = static_cast<size_t>(i) * 100 + static_cast<size_t>(j);
      if (k % 3 == 0) continue;
      term* again = make_f(i, j);
      term* found = integrate_term(again);
      EXPECT_EQ(found, held[k].first);
    }
  }
  std::vector<term*> visited;
  for_each_stored_term([](term* t, void* env) { static_cast<std::vector<term*>*>(env)->push_back(t); }, &visited);
  std::vector<term*> expected = live;
  std::sort(expected.begin(), expected.end(), [](const term* x, const term* y) {
    const int bx = first_store_bucket(x), by = first_store_bucket(y);
    return bx != by ? bx < by : x->store_id < y->store_id;
  });
  EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace tolvar
