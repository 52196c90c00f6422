// How the reader combines one token sequence with operators: the choice of
// reading for a range of entries under a precedence limit.  Shared by the
// reader, which builds terms along it, and by the writer, which checks that
// the text it writes is read back with the structure it meant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terms/io_state.h"
#include "terms/reader.h"
#include "terms/terms.h"
#include "terms/types.h"

namespace tolvar {

// The operator readings of one entry (all 0 for an entry that is no name).
struct OpFields {
  int bin_type = 0, bin_prec = 0;
  int un_type = 0, un_prec = 0;
};

// The leftmost working reading wins: prefix, then postfix, then the infix
// positions from left to right.  Whether a range can be read under a limit
// is remembered, so that failing alternatives are never explored twice
// (without that, sequences of operators take exponential time).  The memo
// is a flat open-addressed table that reset() empties by a new generation,
// so one object serves many sequences without allocating again.
class SequenceReading {
 public:
  enum Reading { NONE, SINGLE, PREFIX, POSTFIX, INFIX };
  struct Choice {
    Reading how = NONE;
    int pos = 0;  // the operator's entry
  };

  SequenceReading() = default;
  SequenceReading(const OpFields* f, int n) { reset(f, n); }

  // Starts on the n entries at f, forgetting what was remembered before.
  void reset(const OpFields* f, int n) {
    f_ = f;
    n_ = n;
    used_ = 0;
    if (++gen_ == 0) {
      for (Slot& s : slots_) s.gen = 0;
      gen_ = 1;
    }
    // Most sequences are short: room for a few limits per range.
    size_t want = 16;
    while (want < static_cast<size_t>(n) * 8) want <<= 1;
    if (slots_.size() < want) resize(want);
  }

  static int operand_limit(int type, int p) { return (type == FX || type == XF) ? p - 1 : p; }
  static int left_limit(int type, int p) { return type == YFX ? p : p - 1; }
  static int right_limit(int type, int p) { return type == XFY ? p : p - 1; }

  bool ok(int first, int last, int m) { return choose(first, last, m).how != NONE; }

  Choice choose(int first, int last, int m) {
    if (first == last) return {SINGLE, first};
    const std::uint64_t key = (static_cast<std::uint64_t>(first) << 40) |
                              (static_cast<std::uint64_t>(last) << 20) |
                              static_cast<std::uint64_t>(m & 0xFFFFF);
    if (const Slot* s = find(key)) return s->c;
    const Choice c = decide(first, last, m);
    insert(key, c);
    return c;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t gen = 0;
    Choice c;
  };

  static size_t hash(std::uint64_t key) {
    key ^= key >> 29;
    key *= 0x9E3779B97F4A7C15ULL;
    return static_cast<size_t>(key >> 32);
  }

  const Slot* find(std::uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.gen != gen_) return nullptr;
      if (s.key == key) return &s;
    }
  }

  void insert(std::uint64_t key, Choice c) {
    if ((used_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    size_t i = hash(key) & mask;
    while (slots_[i].gen == gen_) i = (i + 1) & mask;
    slots_[i] = {key, gen_, c};
    used_++;
  }

  void resize(size_t size) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    used_ = 0;
    const std::uint32_t gen = gen_;
    gen_ = 1;
    for (const Slot& s : old) {
      if (s.gen == gen) insert(s.key, s.c);
    }
  }

  Choice decide(int first, int last, int m) {
    const OpFields& a = f_[first];
    if ((a.un_type == FX || a.un_type == FY) && a.un_prec <= m &&
        ok(first + 1, last, operand_limit(a.un_type, a.un_prec)))
      return {PREFIX, first};
    const OpFields& z = f_[last];
    if ((z.un_type == XF || z.un_type == YF) && z.un_prec <= m &&
        ok(first, last - 1, operand_limit(z.un_type, z.un_prec)))
      return {POSTFIX, last};
    for (int i = first + 1; i <= last - 1; i++) {
      const OpFields& op = f_[i];
      const int p = op.bin_prec;
      if (op.bin_type < XFX || op.bin_type > YFX || p > m) continue;
      bool works;
      if (op.bin_type == YFX) {
        works = ok(i + 1, last, p - 1) && ok(first, i - 1, p);
      } else {
        works = ok(first, i - 1, p - 1) && ok(i + 1, last, right_limit(op.bin_type, p));
      }
      if (works) return {INFIX, i};
    }
    return {NONE, 0};
  }

  const OpFields* f_ = nullptr;
  int n_ = 0;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  std::uint32_t gen_ = 0;
};

// The operator readings of a name: those of its declared symbols.
OpFields name_op_fields(const char* name);

// Whether some operator of the job may have this name: false means surely
// not (a test on the first character), true means look the name up.
inline bool may_be_operator_name(const IoState& io, const char* name) {
  const unsigned char c = static_cast<unsigned char>(name[0]);
  return (io.op_first_chars[c >> 6] >> (c & 63)) & 1;
}

inline void add_op_fields(const sym_ent* s, OpFields* f) {
  if (!s || !s->special_op) return;
  if (s->arity == 2) {
    f->bin_type = s->op_type;
    f->bin_prec = s->op_prec;
  } else if (s->arity == 1) {
    f->un_type = s->op_type;
    f->un_prec = s->op_prec;
  }
}

// name_op_fields for the name of symbol s, found without a search: its own
// reading and that of the operator of the same name and the other arity.
inline OpFields symbol_op_fields(const IoState& io, const sym_ent* s) {
  OpFields f;
  if (!s) return f;
  add_op_fields(s, &f);
  const size_t num = static_cast<size_t>(s->sym_num);
  if (num < io.op_partner.size() && io.op_partner[num])
    add_op_fields(symbol_entry(io.op_partner[num]), &f);
  return f;
}

}  // namespace tolvar
