// Memory for the job's records.  tp_alloc carves requests out of 32700-byte
// blocks taken from the system; every record type has its own pool with a
// free list, so a dropped record is reused by the next request of its type.
// Nothing is returned to the system before the job ends.
//
// The three ways tp_alloc can end a job (request too big, max_mem, system
// out of memory) record the exit code and throw JobEnded, which the job's
// entry point catches: no request ever returns without memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <new>

#include "base/exit.h"
#include "base/frame.h"

namespace tolvar {

inline constexpr int TP_BLOCK_SIZE = 32700;

// The pooled record types, in the order of the memory report.
enum PoolId : int {
  POOL_SYM_ENT,
  POOL_TERM,
  POOL_REL,
  POOL_TERM_PTR,
  POOL_FORMULA_PTR_2,
  POOL_FPA_HEAD,
  POOL_FPA_TREE,
  POOL_CONTEXT,
  POOL_TRAIL,
  POOL_IMD_TREE,
  POOL_IMD_POS,
  POOL_IS_TREE,
  POOL_IS_POS,
  POOL_FSUB_POS,
  POOL_LITERAL,
  POOL_CLAUSE,
  POOL_LIST,
  POOL_CLASH_ND,
  POOL_CLAUSE_PTR,
  POOL_INT_PTR,
  POOL_LINK_NODE,
  POOL_ANS_LIT_NODE,
  POOL_FORMULA_BOX,
  POOL_FORMULA,
  POOL_FORMULA_PTR,
  POOL_CL_ATTRIBUTE,
  POOL_COUNT
};

struct PoolCounters {
  long gets = 0;
  long frees = 0;
  long avail = 0;
  void* free_list = nullptr;  // chained through the first word of each record
};

struct PoolState {
  char* block = nullptr;   // current block
  char* next = nullptr;    // next free byte in it
  int mallocs = 0;         // blocks obtained so far
  void* blocks = nullptr;  // every block, chained through its first word
  PoolCounters pools[POOL_COUNT];
};

// Test seam for the system allocation: returns a block of `bytes` bytes or
// null.  Null restores the default (std::malloc).
using SystemAlloc = void* (*)(std::size_t bytes);
void set_system_alloc(SystemAlloc alloc);

// n rounded up to the allocator's granularity of 4 bytes.
inline int tp_round(int n) { return (n + 3) & ~3; }

void* tp_alloc(int n);
double memory_kbytes();
// Returns every block to the system (end of job).
void release_all_blocks(PoolState& ps);

inline PoolState& pool_state() { return running_part<PoolState>(); }

// The pool counts written by the linked UR-resolution trace.
void print_pool_counts();

// Records must hold at least a pointer, so that a free record can link the
// free list through its first word.
template <class T>
T* pool_get(PoolId id) {
  static_assert(sizeof(T) >= sizeof(void*), "record too small for the free list");
  PoolCounters& pc = pool_state().pools[id];
  // Counted before a fresh record is asked for, so a memory stop inside
  // tp_alloc reports the request that could not be served.
  pc.gets++;
  void* p;
  if (pc.free_list) {
    p = pc.free_list;
    pc.free_list = *static_cast<void**>(p);
    pc.avail--;
  } else {
    p = tp_alloc(static_cast<int>(sizeof(T)));
  }
  return new (p) T{};
}

template <class T>
void pool_free(PoolId id, T* rec) {
  PoolCounters& pc = pool_state().pools[id];
  pc.frees++;
  pc.avail++;
  *reinterpret_cast<void**>(rec) = pc.free_list;
  pc.free_list = rec;
}

}  // namespace tolvar
