// A draw loop keeps the random source's state in a register and hands it back before each poll
// of the time budget; a poll may draw (a progress step does), so afterwards the loop takes the
// source's state over when it changed.
#pragma once

#include <cstdint>

#include "analysis/common/Opaque.h"
#include "classlib/Random.h"

// The common case keeps the state in its register: a compare and a branch the processor
// predicts, where a reload (or a conditional move) would put a store-to-load round trip on the
// chain of draws. Opaque keeps the compiler from turning the branch into either: once on the
// outcome of the compare, once on the state taken over.
inline void FollowPolledSeed(uint32_t& Seed) {
  const uint32_t now = RandSeed;
  bool changed = now != Seed;
  Opaque(changed);
  if (changed) [[unlikely]] {
    Seed = now;
    Opaque(Seed);
  }
}

// A draw loop that polls before its first step and then before every Stride-th (every step when
// Stride is 1 or less). Between polls the steps run with the state, the search tables and the
// loop's counters in registers: a call the compiler cannot see through would make it reload them
// all on every step. Steps(seed, n) makes at most n steps from the state in seed, leaves the
// state there and returns whether steps remain; the caller makes sure one is due before. False
// when a poll stopped the loop (RandSeed then as the poll left it); otherwise RandSeed holds the
// state after the last step.
template <typename PollT, typename StepsT>
[[gnu::always_inline]] inline bool PollEveryStride(int32_t Stride, const PollT& Poll, StepsT&& Steps) {
  const int32_t stride = Stride > 1 ? Stride : 1;
  uint32_t seed = RandSeed;
  do {
    RandSeed = seed;
    if (Poll()) [[unlikely]] return false;
    FollowPolledSeed(seed);
  } while (Steps(seed, stride));
  RandSeed = seed;
  return true;
}
