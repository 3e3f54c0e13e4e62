// The cost of an analysis per random draw beside the cost of a bare draw, in the same process.
//
// A bare draw is the random source's integer draw stored to a small array (so that it is not
// optimised away), timed over 2^24 draws, the median of three timings, once per process. An
// analysis benchmark reports its wall time per draw ("ns_per_draw") and that time over the bare
// draw's ("x_bare"): the draws an iteration makes are counted by the caller. Wall time, since
// the replayed analyses spread their iterations over the processors.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "classlib/Random.h"

inline double BareDrawNs() {
  static const double ns = [] {
    constexpr int kDraws = 1 << 24;
    std::array<double, 3> times{};
    std::array<Integer, 64> sink{};
    for (double& t : times) {
      RandSeed = 1;
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kDraws; ++i) sink[static_cast<size_t>(i) & 63] = Random(1000);
      benchmark::DoNotOptimize(sink.data());
      t = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kDraws;
    }
    std::sort(times.begin(), times.end());
    return times[1];
  }();
  return ns;
}

// Counters of a benchmark whose every iteration took Draws draws in Seconds of wall time in all.
inline void ReportPerDraw(benchmark::State& State, double Seconds, double Draws) {
  const double perDraw = Draws > 0 ? Seconds * 1e9 / Draws : 0;
  State.counters["ns_per_draw"] = perDraw;
  State.counters["bare_ns"] = BareDrawNs();
  State.counters["x_bare"] = perDraw / BareDrawNs();
}

// Runs Body once per benchmark iteration and reports per draw; Draws is the number of draws
// one call of Body makes.
template <typename BodyFn>
void TimePerDraw(benchmark::State& State, double Draws, BodyFn Body) {
  BareDrawNs();
  double seconds = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    Body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    State.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
  }
  ReportPerDraw(State, seconds, Draws * static_cast<double>(State.iterations()));
}

// The bare draw as a benchmark of its own, beside the analyses in the same program.
inline void BM_BareDraw(benchmark::State& State) {
  std::array<Integer, 64> sink{};
  RandSeed = 1;
  int64_t i = 0;
  for (auto _ : State) sink[static_cast<size_t>(i++) & 63] = Random(1000);
  benchmark::DoNotOptimize(sink.data());
}
