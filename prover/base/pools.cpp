#include "base/pools.h"

#include <cstdint>
#include <cstdlib>

#include "base/exit.h"
#include "base/services.h"
#include "base/stop_points.h"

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

}  // namespace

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
      return p;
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
  return ps.block;
}

void release_all_blocks(PoolState& ps) {
  void* b = ps.blocks;
  while (b) {
    void* next = static_cast<BlockHeader*>(b)->next;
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
