// Proof detection and the proof report.
#include "proofs/proofs.h"

#include "frontend/frontend.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "terms/derivation.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/subsume.h"
#include "proofs/proof_dot.h"
#include "proofs/proof_object.h"
#include "base/exit.h"
#include "base/frame.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

// text is used as the printf format and must take exactly one double, the elapsed time in seconds;
// 2500 ms is passed as 2.5.
void write_announcement(const char* text, clause* e) {
  std::fprintf(out(), text, static_cast<double>(elapsed_ms()) / 1000.0);
  print_clause(out(), e);
  std::fprintf(out(), "\n");
}

// Runs once per proof, for an empty clause that is already marked for deletion but still readable.
// The dot text handed to the host lives only until its callback returns.
void report_proof(clause* e) {
  StopPointsHeld whole_proof;
  if (flag(PRINT_PROOFS)) write_proof(out(), e);
  const HostControls* host = run_state().host;
  if (host && host->proof_dot) {
    const std::string dot = proof_dot(e);
    host->proof_dot(dot.data(), dot.size(), host->proof_dot_user);
  }
  // Last: building the proof object may end the job.
  if (flag(BUILD_PROOF_OBJECT)) build_proof_object(e);
}

}  // namespace

void write_proof(std::FILE* fp, clause* e) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  int level = collect_proof_clauses(e, &clauses, &levels);
  int steps = 0;
  for (clause_ptr* c = clauses; c; c = c->next)
    if (is_proof_step(c->cl)) steps++;

  // Both figures are printed one below the computed value: 6 proof steps give a length of 5.
  std::fprintf(fp, "Length of proof is %d.", steps - 1);
  std::fprintf(fp, "  Level of proof is %d.", level - 1);
  if (flag(PROOF_WEIGHT)) std::fprintf(fp, "  Weight of proof is %d.", proof_weight_of(e));
  std::fprintf(fp, "\n\n---------------- PROOF ----------------\n\n");

  for (clause_ptr* c = clauses; c; c = c->next) {
    clause* next = c->next ? c->next->cl : nullptr;
    // Only a copy directly after its original in the list is joined to it: copy 12 of clause 11
    // puts "12," in front of clause 11's line. A copy elsewhere gets its own line.
    if (next && is_demod_copy(next) && next->parents->next &&
        next->parents->next->i == c->cl->id) {
      // The demodulator copy shares the line of the clause it copies.
      std::fprintf(fp, "%d,", next->id);
      print_clause(fp, c->cl);
      // Moves onto the copy's cell, so that the loop's own step passes it and it is not printed
      // twice.
      c = c->next;
    } else {
      print_clause(fp, c->cl);
    }
  }
  std::fprintf(fp, "\n------------ end of proof -------------\n\n");
  if (run_state().tptp_path) {
    frontend::write_tstp_proof(fp, e);
    std::fputc('\n', fp);
  }
  std::fflush(fp);
  free_proof_lists(clauses, levels);
}

// Clauses with two or more literals fall through untouched. A unit can give several proofs, one
// for each conflict found.
void detect_proof(clause* cl) {
  int n = literal_count(cl);
  if (n == 0) {
    write_announcement("\n-----> EMPTY CLAUSE at %6.2f sec ----> ", cl);
    // The clause leaves the kept count and its list before it is reported.
    stat(CLAUSES_KEPT)--;
    remove_from_list(cl);
    mark_for_deletion(cl);
    stat(EMPTY_CLAUSES)++;
    report_proof(cl);
  } else if (n == 1) {
    clause_ptr* conflicts = find_unit_conflicts(cl);
    while (conflicts) {
      clause_ptr* cell = conflicts;
      conflicts = conflicts->next;
      clause* e = cell->cl;
      free_clause_ptr(cell);
      if (job_over()) {
        // The job ended while an earlier proof was reported: the rest are
        // released unreported.
        cl_del_unshared(e);
        continue;
      }
      // Must follow the job_over() check, whose branch releases e as a clause not yet integrated.
      cl_integrate(e);
      write_announcement("\n----> UNIT CONFLICT at %6.2f sec ----> ", e);
      mark_for_deletion(e);
      report_proof(e);
    }
  }
}

}  // namespace tolvar
