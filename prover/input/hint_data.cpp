/*
 * Writes hints as text for a reader, either one with its record's weights or a whole list without
 * records.
 */
#include "input/hint_data.h"

#include "input/input.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/writer.h"

namespace tolvar {

void print_hint_with(std::FILE* fp, const clause* hint, const hint_data* hd) {
  std::fprintf(fp, "%d [", hint->id);
  if (hd) {
    // Hint 7 with only bsub_on set and bsub_wt 5 starts "7 [ bsub_wt=5] ".
    if (hd->fsub_on) std::fprintf(fp, " fsub_wt=%d", hd->fsub_wt);
    if (hd->bsub_on) std::fprintf(fp, " bsub_wt=%d", hd->bsub_wt);
    if (hd->equiv_on) std::fprintf(fp, " equiv_wt=%d", hd->equiv_wt);
  }
  std::fprintf(fp, "] ");
  // Built just for printing, so it must be released once written.
  term* t = output_fixup(clause_to_term(hint));
  print_term(fp, t);
  zap_term(t);
  print_attributes(fp, hint->attributes);
  std::fprintf(fp, ".\n");
}

void echo_hint_list(std::FILE* fp, const list* l) {
  // A null list gets no end_of_list line; an empty one prints only that.
  if (!l) {
    std::fprintf(fp, "(hints list nil)\n");
    return;
  }
  for (const clause* c = l->first_cl; c; c = c->next_cl) print_hint_with(fp, c, nullptr);
  std::fprintf(fp, "end_of_list.\n");
}

}  // namespace tolvar
