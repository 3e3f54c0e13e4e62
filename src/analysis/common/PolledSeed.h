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
