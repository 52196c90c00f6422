#include "base/pools.h"

#include <cstdint>
#include <cstdlib>

#include "base/exit.h"
#include "base/services.h"
#include "base/stop_points.h"

#if TOLVAR_POOL_CHECK
#include <sanitizer/asan_interface.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif
#endif

namespace tolvar {

namespace {

void* default_system_alloc(std::size_t bytes) { return std::malloc(bytes); }


// Blocks are chained through a header in front of the usable bytes.
struct BlockHeader {
  void* next;
  void* pad;  // keeps the usable bytes 16-aligned
};

constexpr int kAlign = 8;  // pointer alignment on 64-bit machines

char* align_up(char* p) {
  auto v = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<char*>((v + kAlign - 1) & ~std::uintptr_t(kAlign - 1));
}

#if TOLVAR_POOL_CHECK
CheckedRecord* header_of(void* rec) { return static_cast<CheckedRecord*>(rec) - 1; }

[[noreturn]] void pool_fault(const char* what, PoolId id, const void* rec) {
  std::fprintf(stderr, "pool check: %s (pool %d, record %p)\n", what, static_cast<int>(id), rec);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();
#endif
  std::abort();
}

// A record of `bytes` bytes in an allocation of its own, chained into the
// job's records.
void* new_checked_record(PoolState& ps, int bytes) {
  void* raw = std::malloc(sizeof(CheckedRecord) + static_cast<std::size_t>(bytes));
  if (!raw) {
    std::fprintf(stderr, "pool check: no memory for a record of %d bytes\n", bytes);
    std::abort();
  }
  auto* h = static_cast<CheckedRecord*>(raw);
  h->all_next = ps.records;
  h->free_next = nullptr;
  h->bytes = bytes;
  h->pool = -1;
  h->state = kRecordInUse;
  h->pad = 0;
  ps.records = h;
  return h + 1;
}
#endif

}  // namespace

#if TOLVAR_POOL_CHECK
void checked_claim(PoolId id, void* rec) { header_of(rec)->pool = id; }

void* checked_take(PoolId id, void* rec) {
  CheckedRecord* h = header_of(rec);
  if (h->state != kRecordFree || h->pool != id) pool_fault("free list holds a record not freed into it", id, rec);
  ASAN_UNPOISON_MEMORY_REGION(rec, static_cast<std::size_t>(h->bytes));
  h->state = kRecordInUse;
  void* next = h->free_next;
  h->free_next = nullptr;
  return next;
}

void checked_give(PoolId id, void* rec, void* next) {
  if (!rec) pool_fault("free of a null record", id, rec);
  CheckedRecord* h = header_of(rec);
  if (h->state == kRecordFree) pool_fault("double free of a record", id, rec);
  if (h->state != kRecordInUse) pool_fault("free of a record the pools did not hand out", id, rec);
  // A record taken with tp_alloc alone (a hint record released as a
  // history cell) joins the pool it is freed into, as in the normal pools.
  if (h->pool == -1) h->pool = id;
  if (h->pool != id) pool_fault("record freed into another pool than its own", id, rec);
  h->state = kRecordFree;
  h->free_next = next;
  ASAN_POISON_MEMORY_REGION(rec, static_cast<std::size_t>(h->bytes));
}
#endif

void set_system_alloc(SystemAlloc alloc) { services().system_alloc = alloc; }


double memory_kbytes() {
  return pool_state().mallocs * static_cast<double>(TP_BLOCK_SIZE) / 1024.0;
}

void* tp_alloc(int n) {
  PoolState& ps = pool_state();
  const int requested = n;
  n = tp_round(n);
  if (ps.block) {
    // Hand-outs start on pointer boundaries, so records that hold
    // pointers are always aligned.
    char* p = align_up(ps.next);
    if (ps.block + TP_BLOCK_SIZE - p >= n) {
      ps.next = p + n;
#if TOLVAR_POOL_CHECK
      return new_checked_record(ps, requested);
#else
      return p;
#endif
    }
  }
  if (n > TP_BLOCK_SIZE) {
    char msg[100];
    std::snprintf(msg, sizeof msg, "tp_alloc, request too big: %d", requested);
    abnormal_end(msg);
  }
  // max_mem, or the host's memory limit, which ends the job the same way.
  if (memory_limit_exceeded((ps.mallocs + 1) * static_cast<long long>(TP_BLOCK_SIZE) / 1024)) {
    std::fprintf(out(), "\nSearch stopped in tp_alloc by max_mem option.\n");
    if (flag(FREE_ALL_MEM)) {
      std::fprintf(out(), "    (free_all_mem cleared).\n");
      flag(FREE_ALL_MEM) = 0;
    }
    if (flag(PRINT_LISTS_AT_END)) {
      std::fprintf(out(), "    (print_lists_at_end cleared).\n");
      flag(PRINT_LISTS_AT_END) = 0;
    }
    write_end_of_search();
    set_exit_code(EXIT_MAX_MEM);
    throw JobEnded{EXIT_MAX_MEM};
  }
  SystemAlloc alloc = services().system_alloc;
  if (!alloc) alloc = default_system_alloc;
  void* raw = alloc(sizeof(BlockHeader) + TP_BLOCK_SIZE);
  if (!raw) {
    // No memory left: nothing more is taken from the pools from here on,
    // so the report below must not allocate.
    flag(FREE_ALL_MEM) = 0;
    write_report(out(), 3);
    std::fprintf(out(), "\nABEND, malloc returns NULL (out of memory).\n");
    set_exit_code(EXIT_OUT_OF_MEMORY);
    throw JobEnded{EXIT_OUT_OF_MEMORY};
  }
  auto* h = static_cast<BlockHeader*>(raw);
  h->next = ps.blocks;
  ps.blocks = h;
  ps.block = reinterpret_cast<char*>(h + 1);
  ps.mallocs++;
  stat(KBYTES_MALLOCED) = static_cast<long>(ps.mallocs * static_cast<long long>(TP_BLOCK_SIZE) / 1024);
  ps.next = ps.block + n;
#if TOLVAR_POOL_CHECK
  // The block is only counted; no record lives in it.
  ASAN_POISON_MEMORY_REGION(ps.block, TP_BLOCK_SIZE);
  return new_checked_record(ps, requested);
#else
  return ps.block;
#endif
}

void release_all_blocks(PoolState& ps) {
#if TOLVAR_POOL_CHECK
  CheckedRecord* r = ps.records;
  while (r) {
    CheckedRecord* next = r->all_next;
    ASAN_UNPOISON_MEMORY_REGION(r + 1, static_cast<std::size_t>(r->bytes));
    std::free(r);
    r = next;
  }
#endif
  void* b = ps.blocks;
  while (b) {
    void* next = static_cast<BlockHeader*>(b)->next;
#if TOLVAR_POOL_CHECK
    ASAN_UNPOISON_MEMORY_REGION(static_cast<BlockHeader*>(b) + 1, TP_BLOCK_SIZE);
#endif
    std::free(b);
    b = next;
  }
  ps = PoolState{};
}

void print_pool_counts() {
  struct Row {
    PoolId id;
    const char* format;
  };
  static constexpr Row kRows[] = {
      {POOL_CONTEXT, "context gets=%d frees=%d inuse=%d\n"},
      {POOL_TRAIL, "trail gets=%d frees=%d inuse=%d\n"},
      {POOL_FPA_TREE, "fpa_tree gets=%d frees=%d inuse=%d\n"},
      {POOL_TERM, "term gets=%d frees=%d inuse=%d\n"},
      {POOL_LINK_NODE, "link_node gets=%d frees=%d inuse=%d\n"},
  };
  const PoolState& ps = pool_state();
  for (const Row& r : kRows) {
    const PoolCounters& pc = ps.pools[r.id];
    std::fprintf(out(), r.format, static_cast<int>(pc.gets), static_cast<int>(pc.frees),
                 static_cast<int>(pc.gets - pc.frees));
  }
}

}  // namespace tolvar
