/*
 * Holds the shared generator state and builds the normal deviate, the range draw and clock seeding
 * on the inline Random and RandomReal.
 */
#include "classlib/Random.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

// Starts at 0, so until a run assigns it or calls Randomize every start draws the same sequence.
Cardinal RandSeed = 0;

namespace {
std::function<uint64_t()>& CounterSource() {
  static std::function<uint64_t()> source;
  return source;
}
}  // namespace

double RandG(double Mean, double StdDev) {
  double u1, u2, s;
  do {
    // Each coordinate lies in [-1, 1); the loop keeps only points inside the unit circle.
    u1 = 2.0 * RandomReal() - 1.0;
    u2 = 2.0 * RandomReal() - 1.0;
    s = u1 * u1 + u2 * u2;
  } while (s >= 1.0 || s == 0.0);  // s == 0 would divide by zero; it has probability 2^-64
  return PolarDeviate(Mean, StdDev, u1, s);
}

double PolarDeviate(double Mean, double StdDev, double U1, double S) {
  return Mean + StdDev * U1 * std::sqrt(-2.0 * std::log(S) / S);
}

Integer RandomRange(Integer AFrom, Integer ATo) {
  Integer lo = AFrom < ATo ? AFrom : ATo;
  // For example, (7, 3) or (3, 7) gives 3 + Random(4), a value from 3 to 6.
  return lo + Random(std::abs(ATo - AFrom));
}

void Randomize() {
  uint64_t ticks;
  // A counter set through SetRandomizeCounter replaces the clock.
  if (CounterSource()) {
    ticks = CounterSource()();
  } else {
    ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  RandSeed = static_cast<Cardinal>(ticks & 0xFFFFFFFFu);
}

void SetRandomizeCounter(std::function<uint64_t()> counter) { CounterSource() = std::move(counter); }
