// Memory for the job's records.  tp_alloc carves requests out of 32700-byte
// blocks taken from the system; every record type has its own pool with a
// free list, so a dropped record is reused by the next request of its type.
// Nothing is returned to the system before the job ends.  A build with
// TOLVAR_POOL_CHECK keeps all the counting but checks every record (below).
//
// The three ways tp_alloc can end a job (request too big, max_mem, system
// out of memory) record the exit code and throw JobEnded, which the job's
// entry point catches: no request ever returns without memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <new>
#include <type_traits>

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

#if TOLVAR_POOL_CHECK
struct CheckedRecord;
#endif

struct PoolState {
  char* block = nullptr;   // current block
  char* next = nullptr;    // next free byte in it
  int mallocs = 0;         // blocks obtained so far
  void* blocks = nullptr;  // every block, chained through its first word
#if TOLVAR_POOL_CHECK
  CheckedRecord* records = nullptr;  // every record handed out (checking pools)
#endif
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

#if TOLVAR_POOL_CHECK
// The checking pools (built with TOLVAR_POOL_CHECK, on in the sanitizer
// build).  The blocks are taken and counted exactly as above, so every
// counter, the memory report and max_mem behave as in the normal pools,
// but each record handed out lives in an allocation of its own with a
// header in front of it.  A freed record goes on its pool's free list as
// usual (same reuse order) and stays poisoned there until it is handed out
// again, so AddressSanitizer reports any read or write of a free record;
// a second free of a record, or a free into the wrong pool, stops the
// program with a message.  Every record is given back with the blocks.
struct CheckedRecord {
  CheckedRecord* all_next;  // every record of the job, for the end
  void* free_next;          // the free list link (the record stays poisoned)
  int bytes;                // size asked for
  int pool;                 // owning pool, or -1 while only tp_alloc knows it
  int state;                // kRecordInUse or kRecordFree
  int pad;                  // keeps the record 16-aligned
};
inline constexpr int kRecordInUse = 0x1a5e;
inline constexpr int kRecordFree = 0xf7ee;

// Takes a record off a free list: checks it, unpoisons it and returns the
// next record of the list.
void* checked_take(PoolId id, void* rec);
// Puts a record on a free list in front of `next`: checks that it is in
// use and belongs to the pool, then poisons it.
void checked_give(PoolId id, void* rec, void* next);
// Marks a record fresh from tp_alloc as belonging to the pool.
void checked_claim(PoolId id, void* rec);
#endif

// A record's bytes from the pool's free list, or fresh from tp_alloc.
// Counted before a fresh record is asked for, so a memory stop inside
// tp_alloc reports the request that could not be served.
inline void* pool_take(PoolId id, std::size_t size) {
  PoolCounters& pc = pool_state().pools[id];
  pc.gets++;
  void* p;
  if (pc.free_list) {
    p = pc.free_list;
#if TOLVAR_POOL_CHECK
    pc.free_list = checked_take(id, p);
#else
    pc.free_list = *static_cast<void**>(p);
#endif
    pc.avail--;
  } else {
    p = tp_alloc(static_cast<int>(size));
#if TOLVAR_POOL_CHECK
    checked_claim(id, p);
#endif
  }
  return p;
}

// Records must hold at least a pointer, so that a free record can link the
// free list through its first word.
template <class T>
T* pool_get(PoolId id) {
  static_assert(sizeof(T) >= sizeof(void*), "record too small for the free list");
  return new (pool_take(id, sizeof(T))) T{};
}

// As pool_get, but the record's bytes are left as they are: for a large
// record (a trivial type) whose caller sets every field it reads, so that
// no request pays for clearing it.
template <class T>
T* pool_get_uncleared(PoolId id) {
  static_assert(std::is_trivially_default_constructible_v<T>, "the record is left as it is");
  static_assert(sizeof(T) >= sizeof(void*), "record too small for the free list");
  return new (pool_take(id, sizeof(T))) T;
}

template <class T>
void pool_free(PoolId id, T* rec) {
  PoolCounters& pc = pool_state().pools[id];
#if TOLVAR_POOL_CHECK
  checked_give(id, rec, pc.free_list);
#else
  *reinterpret_cast<void**>(rec) = pc.free_list;
#endif
  pc.frees++;
  pc.avail++;
  pc.free_list = rec;
}

}  // namespace tolvar
