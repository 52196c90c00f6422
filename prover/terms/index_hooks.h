// Back-demodulation candidates kept in the FPA index (when the flag
// index_for_back_demod is set).  Defined by the index.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Insert / delete t in fpa_back_demod_terms with depth fpa_terms; the
// delete is timed by clock_unindex.
void back_demod_index_insert(term* t);
void back_demod_index_delete(term* t);

}  // namespace tolvar
