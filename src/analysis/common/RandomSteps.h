// The random source's step taken many times at once. Each step is seed := seed * 134775813 + 1
// (mod 2^32), and steps compose to another such map, seed * A + C: so the seed k draws on is
// known without making the draws in between. Draws can then run four seeds at a time without
// waiting for one another, and a run whose iterations each take the same number of draws can
// give every iteration its own first seed and draw the iterations apart, each exactly as the
// one stream would.
#pragma once

#include <cstddef>
#include <cstdint>

struct StepMap {
  uint32_t A = 1;
  uint32_t C = 0;
  constexpr uint32_t After(uint32_t Seed) const { return Seed * A + C; }
};

// The map of Count steps.
constexpr StepMap RandomSteps(uint64_t Count) {
  StepMap total;                   // no step
  StepMap power{134775813u, 1u};   // 1, 2, 4, .. steps
  for (; Count > 0; Count >>= 1) {
    // total, then power: seed * A1 * A2 + C1 * A2 + C2.
    if (Count & 1) total = {total.A * power.A, total.C * power.A + power.C};
    power = {power.A * power.A, power.C * power.A + power.C};
  }
  return total;
}

// The random real of a seed after its step, as RandomReal gives it.
constexpr double SeedReal(uint32_t Seed) { return static_cast<double>(Seed) * (1.0 / 4294967296.0); }

// Calls Use(k, seed) for k = 0 .. Count - 1 with the seed the k-th of Count draws in turn from
// Seed leaves, in that order, and leaves Seed after them. Four at a time: seeds k + 1 .. k + 4
// each follow from seed k by the step taken one to four times, so the four do not wait for
// one another.
template <typename UseFn>
inline void EachDrawSeed(uint32_t& Seed, size_t Count, UseFn Use) {
  constexpr StepMap t1 = RandomSteps(1), t2 = RandomSteps(2), t3 = RandomSteps(3), t4 = RandomSteps(4);
  uint32_t seed = Seed;
  size_t k = 0;
  for (; k + 4 <= Count; k += 4) {
    const uint32_t s1 = t1.After(seed), s2 = t2.After(seed), s3 = t3.After(seed), s4 = t4.After(seed);
    Use(k, s1);
    Use(k + 1, s2);
    Use(k + 2, s3);
    Use(k + 3, s4);
    seed = s4;
  }
  for (; k < Count; ++k) {
    seed = t1.After(seed);
    Use(k, seed);
  }
  Seed = seed;
}
