#include "analysis/runs_test/RunsTestSims.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <type_traits>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/common/PolledSeed.h"
#include "analysis/standard_tests/ProportionalPick.h"
#include "classlib/Math.h"
#include "classlib/Random.h"

namespace {

// Checks shared by both proportional randomisers; on failure the message has been sent.
bool Drawable(const TProportionalPick& Pick, double NumberLineSum, const MessageSink& Message) {
  // A negative X would give a position a negative chance: refused like an empty line, as is a
  // line whose sum overflowed (every proportion 0).
  if (NumberLineSum > 0 && !Pick.Negative() && Pick.Any()) return true;
  if (Message) Message(kRunsRestraintsFailed);
  return false;
}

void MeanAndVariance(Integer k, const std::vector<double>& Ones, bool Angular, TRunStatistics& S) {
  if (Angular)
    CalculateCircularStatistics(k, Ones, S.Mean, S.Variance);
  else
    CalculateMeanVariance(k, Ones, S.Mean, S.Variance);
  // X values whose sums lie beyond the range of a double end the run with the floating-point
  // error rather than report infinities.
  S.Mean = FiniteStatistic(S.Mean);
  S.Variance = FiniteStatistic(S.Variance);
}

}  // namespace

TRunsData SortByX(const std::vector<double>& X, const std::vector<Integer>& Y) {
  TRunsData d;
  d.Order.resize(X.size());
  std::iota(d.Order.begin(), d.Order.end(), 0);
  std::stable_sort(d.Order.begin(), d.Order.end(),
                   [&X](Integer a, Integer b) { return X[static_cast<size_t>(a)] < X[static_cast<size_t>(b)]; });
  for (Integer row : d.Order) {
    d.xVarsSorted.push_back(X[static_cast<size_t>(row)]);
    d.yVarsSims.push_back(Y[static_cast<size_t>(row)]);
  }
  return d;
}

Integer CountOnes(const std::vector<Integer>& Y, bool WithReplacement) {
  Int64 count = 0;
  for (Integer y : Y)
    if (y > 0) count += WithReplacement ? y : 1;
  // A sum beyond the working space is as unusable as no individual at all.
  return count > kMostIndividuals ? 0 : static_cast<Integer>(count);
}

void SetUpNumberLine(const std::vector<double>& X, NumberLine& Line, double& NumberLineSum) {
  NumberLineSum = 0;
  for (double x : X) NumberLineSum += x;
  if (NumberLineSum > 0) {
    Line.resize(X.size());
    for (size_t i = 0; i < X.size(); ++i) Line[i] = X[i] / NumberLineSum;
  }
}

void Equiprobable_WithoutReplacement(std::vector<Integer>& V) {
  Equiprobable_WithoutReplacement(RandSeed, V.data(), static_cast<Integer>(V.size()));
}

void Equiprobable_WithoutReplacement(uint32_t& Seed, Integer* V, Integer n) { PermuteFrom(Seed, V, n); }

void Equiprobable_WithReplacement(Integer k, std::vector<Integer>& V) {
  std::fill(V.begin(), V.end(), 0);
  Equiprobable_WithReplacement(RandSeed, k, V.data(), static_cast<Integer>(V.size()), [](size_t) {});
}

namespace {

// k individuals without replacement, a poll before the first draw and then before every
// PollStride-th (PollEveryStride). Taken holds a byte a position, 0 free and -1 taken, all 0 on
// entry: a load gives the outcome of a draw as a mask (where a bit would cost a word's place, a
// shift and a test). A drawn position is marked whether it was free or not and written where the
// next individual's goes in Picks, and the count of individuals placed advances by whether it
// was free: the outcome of a draw steers no branch, so the draws run ahead of the look-ups. Placed := the individuals
// placed, Picks[0 .. Placed) their positions in turn, also when refused or stopped. RandSeed is
// current at every poll and on return.
template <typename PollT>
bool PlaceWithoutReplacement(Integer k, const TProportionalPick& Pick, int8_t* Taken, int32_t* Picks,
                             Integer& Placed, const PollT& Poll, int32_t PollStride, const MessageSink& Message) {
  // The table entry of the draw kAhead draws on is asked for now: the states to come are known.
  constexpr int kAhead = 8;
  constexpr StepMap ahead = RandomSteps(kAhead + 1);
  // Counters of the width of an address: no widening on each draw.
  ptrdiff_t draws = 0;  // of the current individual, before this one
  ptrdiff_t placed = 0;
  bool refused = false;
  const TProportionalPick::StrictDraw strict(Pick);
  // One draw; the count of the individual's draws is left to the caller. Inline in both loops.
  auto draw = [&](uint32_t& seed) __attribute__((always_inline)) {
    strict.Prefetch(ahead.After(seed));
    seed = seed * 134775813u + 1u;
    const ptrdiff_t p = strict(seed);
    const ptrdiff_t taken = Taken[p];  // 0 or -1
    Taken[p] = -1;
    Picks[placed] = static_cast<int32_t>(p);
    placed += 1 + taken;
    return taken;
  };
  const bool polled = k <= 0 || PollEveryStride(PollStride, Poll, [&](uint32_t& seed, int32_t due) {
    while (due > 0) {
      // A draw places one individual at most, so the next n draws are all due; only a block
      // in which an individual could reach its last draw counts them against the bound.
      const ptrdiff_t n = std::min<ptrdiff_t>(due, k - placed);
      if (draws + n < kMaxDrawsPerIndividual) {
        for (ptrdiff_t i = n; i > 0; --i) draws = (draws + 1) & draw(seed);
      } else {
        for (ptrdiff_t i = n; i > 0; --i) {
          const ptrdiff_t taken = draw(seed);
          if (++draws >= kMaxDrawsPerIndividual) [[unlikely]] {
            refused = true;
            return false;
          }
          draws &= taken;
        }
      }
      if (placed == k) return false;
      due -= static_cast<int32_t>(n);
    }
    return true;
  });
  Placed = static_cast<Integer>(placed);
  if (!polled) return false;
  if (refused) {
    if (Message) Message(kRunsRestraintsFailed);
    return false;
  }
  return true;
}

// The same with the poll called directly when it is a plain function (through std::function
// it costs a second indirect call on every poll); the line must be drawable.
bool PlaceProportional(Integer k, const TProportionalPick& Pick, int8_t* Taken, int32_t* Picks, Integer& Placed,
                       const PollFn& Poll, int32_t PollStride, const MessageSink& Message) {
  Placed = 0;
  bool (*const* plain)() = Poll ? Poll.target<bool (*)()>() : nullptr;
  if (!Poll) return PlaceWithoutReplacement(k, Pick, Taken, Picks, Placed, NeverInterrupted, PollStride, Message);
  if (plain) return PlaceWithoutReplacement(k, Pick, Taken, Picks, Placed, *plain, PollStride, Message);
  return PlaceWithoutReplacement(k, Pick, Taken, Picks, Placed, Poll, PollStride, Message);
}

}  // namespace

bool Proportional_WithoutReplacement(Integer k, const TProportionalPick& Pick, std::vector<Integer>& V,
                                     double NumberLineSum, const PollFn& Poll, const MessageSink& Message,
                                     int32_t PollStride) {
  if (!Drawable(Pick, NumberLineSum, Message)) return false;
  std::vector<int8_t> taken(V.size(), 0);
  std::vector<int32_t> picks(static_cast<size_t>(std::max<Integer>(k, 0)));
  Integer placed = 0;
  const bool done = PlaceProportional(k, Pick, taken.data(), picks.data(), placed, Poll, PollStride, Message);
  std::fill(V.begin(), V.end(), 0);
  for (Integer i = 0; i < placed; ++i) V[static_cast<size_t>(picks[static_cast<size_t>(i)])] = 1;
  return done;
}

bool Proportional_WithReplacement(Integer k, const TProportionalPick& Pick, std::vector<Integer>& V,
                                     double NumberLineSum, const PollFn& Poll, const MessageSink& Message) {
  if (!Drawable(Pick, NumberLineSum, Message)) return false;
  std::fill(V.begin(), V.end(), 0);
  return Proportional_WithReplacement(RandSeed, k, Pick, V.data(), [&Poll] { return Poll && Poll(); }, [](size_t) {});
}

namespace {

// The walk both run statistics make, along the positions in order: all n of them (Marked
// false), or only those marked in Occupied (bit p % 64 of word p / 64), whose values (V null:
// every marked position holds one) and marks it leaves 0: a vector of k individuals then costs
// about k steps whatever its length. Presence data count a position of value >= 1 once; count
// data a positive count that many times. A visited position's X goes to the next free place of
// Ones whatever its count and is kept when the count is positive (presence data walked over
// every position: Ones has n + 1 places; otherwise only the first k are kept, Ones has k + 1);
// a run goes on while occupied positions follow one another. Returns the values kept;
// Longest := the longest run.
template <bool Presence, bool Marked>
size_t WalkRuns(Integer k, std::vector<double>& Ones, std::conditional_t<Marked, Integer*, const Integer*> V,
                uint64_t* Occupied, const double* X, size_t n, Integer& Longest) {
  // Walking every position, presence data keep at most n values; else at most k are kept.
  constexpr bool kCapped = !Presence || Marked;
  const size_t most = kCapped ? static_cast<size_t>(std::max<Integer>(k, 0)) : n;
  if (Ones.size() < most + 1) Ones.resize(most + 1);
  double* ones = Ones.data();
  size_t used = 0, after = 0;  // after: the position after the last occupied one
  Integer run = 0, longest = 0;
  auto step = [&](size_t p, Integer value) __attribute__((always_inline)) {
    const Integer count = Presence ? (value >= 1 ? 1 : 0) : (value > 0 ? value : 0);
    ones[used] = X[p];
    if constexpr (!kCapped) {
      used += static_cast<size_t>(count);
    } else {
      const size_t upto = std::min(used + static_cast<size_t>(count), most);
      if (!Presence && count > 1) [[unlikely]]
        for (size_t j = used + 1; j < upto; ++j) ones[j] = X[p];
      used = upto;
    }
    if constexpr (Marked) {
      run = (p == after ? run : 0) + count;
      after = count > 0 ? p + 1 : after;
    } else if constexpr (Presence) {
      // Occupancy of a permuted vector has no pattern a branch could learn.
      run = (run + 1) * count;
    } else {
      run = count > 0 ? run + count : 0;
    }
    longest = longest > run ? longest : run;
  };
  if constexpr (Marked) {
    const size_t words = (n + 63) / 64;
    for (size_t w = 0; w < words; ++w) {
      for (uint64_t bits = Occupied[w]; bits != 0; bits &= bits - 1) {
        const size_t p = (w << 6) + static_cast<size_t>(std::countr_zero(bits));
        if (V == nullptr) {
          step(p, 1);
        } else {
          const Integer value = V[p];
          V[p] = 0;
          step(p, value);
        }
      }
      Occupied[w] = 0;
    }
  } else {
    for (size_t p = 0; p < n; ++p) step(p, V[p]);
  }
  Longest = longest;
  return used;
}

template <bool Presence, bool Marked>
TRunStatistics RunsOf(Integer k, std::vector<double>& Ones, std::conditional_t<Marked, Integer*, const Integer*> V,
                      uint64_t* Occupied, const double* X, size_t n, bool Angular) {
  TRunStatistics s;
  const size_t used = WalkRuns<Presence, Marked>(k, Ones, V, Occupied, X, n, s.LongestRun);
  MeanAndVariance(std::min<Integer>(k, static_cast<Integer>(used)), Ones, Angular, s);
  return s;
}

}  // namespace

TRunStatistics CalculateRuns_WithoutReplacement(Integer k, std::vector<double>& Ones, const std::vector<Integer>& V,
                                                const std::vector<double>& X, bool Angular) {
  return RunsOf<true, false>(k, Ones, V.data(), nullptr, X.data(), V.size(), Angular);
}

void CalculateRuns_WithoutReplacement(Integer k, std::vector<double>* Ones, uint64_t* const* Occupied, int Count,
                                      const std::vector<double>& X, bool Angular, TRunStatistics* Out) {
  constexpr int kSide = 4;
  for (int first = 0; first < Count; first += kSide) {
    const int count = std::min(kSide, Count - first);
    size_t used[kSide];
    bool whole = !Angular && k > 0;
    for (int j = first; j < first + count; ++j) {
      used[j - first] = WalkRuns<true, true>(k, Ones[j], nullptr, Occupied[j], X.data(), X.size(), Out[j].LongestRun);
      whole = whole && used[j - first] >= static_cast<size_t>(k);
    }
    if (!whole) {
      for (int j = first; j < first + count; ++j)
        MeanAndVariance(std::min<Integer>(k, static_cast<Integer>(used[j - first])), Ones[j], Angular, Out[j]);
      continue;
    }
    // Linear vectors of k values each: their sums run side by side.
    std::vector<const double*> series;
    for (int j = first; j < first + count; ++j) series.push_back(Ones[j].data());
    double means[kSide], variances[kSide];
    CalculateMeanVariances(k, series, means, variances);
    for (int j = first; j < first + count; ++j) {
      Out[j].Mean = FiniteStatistic(means[j - first]);
      Out[j].Variance = FiniteStatistic(variances[j - first]);
    }
  }
}

TRunStatistics CalculateRuns_WithReplacement(Integer k, std::vector<double>& Ones, const std::vector<Integer>& V,
                                             const std::vector<double>& X, bool Angular) {
  return RunsOf<false, false>(k, Ones, V.data(), nullptr, X.data(), V.size(), Angular);
}

TRunStatistics CalculateRuns_WithReplacement(Integer k, std::vector<double>& Ones, Integer* V, uint64_t* Occupied,
                                             const std::vector<double>& X, bool Angular) {
  return RunsOf<false, true>(k, Ones, V, Occupied, X.data(), X.size(), Angular);
}

bool TRunsModel::Randomize(std::vector<Integer>& V, const PollFn& Poll, const MessageSink& Message,
                           int32_t PollStride) const {
  if (!Proportional) {
    if (WithReplacement)
      Equiprobable_WithReplacement(OnesCount, V);
    else
      Equiprobable_WithoutReplacement(V);
    return true;
  }
  if (WithReplacement) return Proportional_WithReplacement(OnesCount, Pick, V, NumberLineSum, Poll, Message);
  return Proportional_WithoutReplacement(OnesCount, Pick, V, NumberLineSum, Poll, Message, PollStride);
}

void TRunsModel::Prepare(const std::vector<double>& SortedX) {
  Line.assign(SortedX.size(), 0.0);
  SetUpNumberLine(SortedX, Line, NumberLineSum);
  Pick.Build(Line);
}

TRunStatistics TRunsModel::Statistics(std::vector<double>& Ones, const std::vector<Integer>& V,
                                      const std::vector<double>& X) const {
  return WithReplacement ? CalculateRuns_WithReplacement(OnesCount, Ones, V, X, Angular)
                         : CalculateRuns_WithoutReplacement(OnesCount, Ones, V, X, Angular);
}

bool RunsReplay::Replays(const TRunsModel& Model) {
  if (!Model.WithReplacement || Model.OnesCount <= 0 || Model.OnesCount > kMostDraws) return false;
  return !Model.Proportional || (Model.NumberLineSum > 0 && !Model.Pick.Negative() && Model.Pick.Any());
}

int RunsReplay::Workers(Integer Iterations) { return IterationPipeline::WorkersFor(Iterations, 4, UsableProcessors()); }

RunsReplay::RunsReplay(const TRunsModel& Model, const std::vector<double>& X, int Workers,
                       std::vector<Integer>& LongestRuns, std::vector<double>& Means, std::vector<double>& Variances)
    : FModel(Model), FX(X), FLongestRuns(LongestRuns), FMeans(Means), FVariances(Variances) {
  const uint64_t draws = static_cast<uint64_t>(Model.OnesCount);
  FReplay = std::make_unique<ScratchSeedReplay<Scratch>>(
      draws, Workers, SeedReplay::BatchFor(draws),
      [this](uint32_t Seed, int64_t Iteration, Scratch& S) { Evaluate(Seed, Iteration, S); });
}

RunsReplay::~RunsReplay() = default;

void RunsReplay::Add(Integer Iteration) { FReplay->Add(Iteration); }

void RunsReplay::Finish() { FReplay->Finish(); }

// The draws of Equiprobable_WithReplacement or Proportional_WithReplacement from Seed onto V
// (all 0 before), each drawn position also marked in Occupied (bit p % 64 of word p / 64).
void RunsReplay::Draw(uint32_t Seed, Integer* V, uint64_t* Occupied) const {
  auto mark = [Occupied](size_t p) { Occupied[p >> 6] |= uint64_t{1} << (p & 63); };
  if (FModel.Proportional)
    Proportional_WithReplacement(Seed, FModel.OnesCount, FModel.Pick, V, NoPoll{}, mark);
  else
    Equiprobable_WithReplacement(Seed, FModel.OnesCount, V, static_cast<Integer>(FX.size()), mark);
}

void RunsReplay::Evaluate(uint32_t Seed, int64_t Iteration, Scratch& S) {
  const size_t n = FX.size();
  if (S.V.size() != n) {
    S.V.assign(n, 0);
    S.Occupied.assign((n + 63) / 64, 0);
    S.Ones.assign(static_cast<size_t>(FModel.OnesCount) + 1, 0.0);
  }
  Draw(Seed, S.V.data(), S.Occupied.data());
  const TRunStatistics r =
      CalculateRuns_WithReplacement(FModel.OnesCount, S.Ones, S.V.data(), S.Occupied.data(), FX, FModel.Angular);
  const size_t at = static_cast<size_t>(Iteration - 1);
  FLongestRuns[at] = r.LongestRun;
  FMeans[at] = r.Mean;
  FVariances[at] = r.Variance;
}

void RunsReplay::Last(std::vector<Integer>& V) const {
  V.assign(FX.size(), 0);
  std::vector<uint64_t> occupied((FX.size() + 63) / 64, 0);
  Draw(FReplay->LastSeed(), V.data(), occupied.data());
}

namespace runs_placed {

// Occupied[w] := the marks of positions 64w .. 64w + 63 as bits (bit p % 64 of word p / 64),
// from Words * 64 bytes of 0 (free) or -1 (taken): eight bytes at a time, their low bits
// gathered into the top byte of a product.
void MarksToBits(const int8_t* Marks, size_t Words, uint64_t* Occupied) {
  static_assert(std::endian::native == std::endian::little, "byte i of a word is its bits 8i .. 8i + 7");
  for (size_t w = 0; w < Words; ++w) {
    uint64_t bits = 0;
    for (int b = 0; b < 8; ++b) {
      uint64_t eight;
      std::memcpy(&eight, Marks + w * 64 + static_cast<size_t>(b) * 8, sizeof eight);
      bits |= (((eight & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56) << (8 * b);
    }
    Occupied[w] = bits;
  }
}

}  // namespace runs_placed

RunsPlaced::RunsPlaced(const TRunsModel& Model, const std::vector<double>& X, int Workers,
                       std::vector<Integer>& LongestRuns, std::vector<double>& Means, std::vector<double>& Variances)
    : FModel(Model), FX(X), FLongestRuns(LongestRuns), FMeans(Means), FVariances(Variances) {
  const size_t k = static_cast<size_t>(std::max<Integer>(Model.OnesCount, 0));
  // Vectors per batch: about 2^16 individuals, enough that a batch's hand-over costs little.
  const int batch = static_cast<int>(std::clamp<size_t>((size_t{1} << 16) / std::max<size_t>(k, 1), 1, 64));
  FPipeline = std::make_unique<IterationPipeline>(std::min(Workers, kMostWorkers), batch,
                                                  [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  FTaken.assign(X.size(), 0);
  // A line of at most 16 positions an individual hands a vector over as its marks (read 64 at
  // a time by the worker, cleared at once by the run's thread, both cheaper than a step an
  // individual); a longer line as its individuals' positions.
  FByMarks = X.size() <= 16 * k;
  const size_t slots = static_cast<size_t>(FPipeline->Slots());
  if (FByMarks)
    FMarks.assign(slots, std::vector<int8_t>((X.size() + 63) / 64 * 64, 0));
  else
    FPicks.assign(slots, std::vector<int32_t>(k, 0));
  FHotPicks.assign(k, 0);
  FIteration.assign(slots, 0);
  // Each set is sized by its thread at its first batch.
  FScratch.resize(static_cast<size_t>(FPipeline->ScratchSets()));
}

RunsPlaced::~RunsPlaced() { FPipeline.reset(); }

bool RunsPlaced::Add(Integer Iteration, const PollFn& Poll, const MessageSink& Message, int32_t PollStride) {
  const int slot = FPipeline->Acquire();
  if (!Drawable(FModel.Pick, FModel.NumberLineSum, Message)) return false;
  // Placed in a list of the run's thread, then copied to the slot: a slot was last read by a
  // worker, and the draws' stores to it one by one would each wait for its line to come back.
  int32_t* picks = FHotPicks.data();
  Integer placed = 0;
  const bool done =
      PlaceProportional(FModel.OnesCount, FModel.Pick, FTaken.data(), picks, placed, Poll, PollStride, Message);
  if (done) {
    if (FByMarks)
      std::copy(FTaken.begin(), FTaken.end(), FMarks[static_cast<size_t>(slot)].begin());
    else
      std::copy(FHotPicks.begin(), FHotPicks.end(), FPicks[static_cast<size_t>(slot)].begin());
  }
  // The marks go with the positions taken (all of them, once the vector is placed).
  if (FByMarks || !done)
    std::fill(FTaken.begin(), FTaken.end(), 0);
  else
    for (Integer i = 0; i < placed; ++i) FTaken[static_cast<size_t>(picks[i])] = 0;
  if (!done) return false;
  FIteration[static_cast<size_t>(slot)] = Iteration;
  FLastSlot = slot;
  FPipeline->Submit();
  return true;
}

void RunsPlaced::Finish() { FPipeline->Finish(); }

void RunsPlaced::Evaluate(int First, int Count, int Worker) {
  Scratch& s = FScratch[static_cast<size_t>(Worker)];
  const size_t n = FX.size();
  // Sets for the largest batch; every mark is 0 between vectors.
  if (s.Occupied.size() < static_cast<size_t>(Count)) {
    s.Occupied.resize(static_cast<size_t>(Count), std::vector<uint64_t>((n + 63) / 64, 0));
    s.Ones.resize(static_cast<size_t>(Count));
  }
  // Each slot's vector as bits, then all of them measured at once.
  s.Bits.resize(static_cast<size_t>(Count));
  for (int j = 0; j < Count; ++j) {
    const size_t slot = static_cast<size_t>(First + j);
    uint64_t* bits = s.Occupied[static_cast<size_t>(j)].data();
    if (FByMarks)
      runs_placed::MarksToBits(FMarks[slot].data(), s.Occupied[static_cast<size_t>(j)].size(), bits);
    else
      for (const int32_t p : FPicks[slot]) bits[static_cast<size_t>(p) >> 6] |= uint64_t{1} << (p & 63);
    s.Bits[static_cast<size_t>(j)] = bits;
  }
  s.Out.resize(static_cast<size_t>(Count));
  CalculateRuns_WithoutReplacement(FModel.OnesCount, s.Ones.data(), s.Bits.data(), Count, FX, FModel.Angular,
                                   s.Out.data());
  for (int j = 0; j < Count; ++j) {
    const size_t at = static_cast<size_t>(FIteration[static_cast<size_t>(First + j)] - 1);
    FLongestRuns[at] = s.Out[static_cast<size_t>(j)].LongestRun;
    FMeans[at] = s.Out[static_cast<size_t>(j)].Mean;
    FVariances[at] = s.Out[static_cast<size_t>(j)].Variance;
  }
}

void RunsPlaced::Last(std::vector<Integer>& V) const {
  if (FLastSlot < 0) return;
  V.assign(FX.size(), 0);
  if (FByMarks) {
    const std::vector<int8_t>& marks = FMarks[static_cast<size_t>(FLastSlot)];
    for (size_t p = 0; p < V.size(); ++p) V[p] = marks[p] != 0 ? 1 : 0;
    return;
  }
  for (const int32_t p : FPicks[static_cast<size_t>(FLastSlot)]) V[static_cast<size_t>(p)] = 1;
}

RunsPermutations::RunsPermutations(const TRunsModel& Model, const std::vector<double>& X, const std::vector<Integer>& V,
                                   int Workers, bool EachInTurn, std::vector<Integer>& LongestRuns,
                                   std::vector<double>& Means, std::vector<double>& Variances)
    : FModel(Model), FX(X), FV(V), FLongestRuns(LongestRuns), FMeans(Means), FVariances(Variances) {
  // Every iteration's vector, on positions and on values alike, is Equiprobable_WithoutReplacement.
  const Integer n = static_cast<Integer>(V.size());
  FChain = std::make_unique<PermutationChain>(
      V.size(), Workers, EachInTurn,
      [this](const PermutationBatch& Batch, int Worker) { Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]); },
      static_cast<Integer>(LongestRuns.size()),
      [n](uint32_t& Seed, int32_t* Values) { Equiprobable_WithoutReplacement(Seed, Values, n); }, static_cast<uint64_t>(n));
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

const std::vector<Integer>& RunsPermutations::Permuted() {
  const std::vector<int32_t>& order = FChain->Order();
  FPermuted.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) FPermuted[k] = FV[static_cast<size_t>(order[k])];
  return FPermuted;
}

void RunsPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const size_t n = Batch.Size();
  if (S.V.size() != n) {
    S.V.assign(n, 0);
    S.Ones.assign(n + 1, 0.0);
  }
  Batch.StartValues(FV.data(), S.V.data());
  for (int j = 0; j < Batch.Count(); ++j) {
    Batch.Permute(j, S.V.data());
    const TRunStatistics s = CalculateRuns_WithoutReplacement(FModel.OnesCount, S.Ones, S.V, FX, FModel.Angular);
    const size_t at = static_cast<size_t>(Batch.Iteration(j) - 1);
    FLongestRuns[at] = s.LongestRun;
    FMeans[at] = s.Mean;
    FVariances[at] = s.Variance;
  }
}

void SimulateRuns(const TRunsModel& Model, const std::vector<double>& X, std::vector<Integer>& V, Integer Iterations,
                  std::vector<Integer>& LongestRuns, std::vector<double>& Means, std::vector<double>& Variances,
                  int Workers) {
  if (!Model.Proportional && !Model.WithReplacement) {
    RunsPermutations chain(Model, X, V, Workers, false, LongestRuns, Means, Variances);
    for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
    chain.Finish();
    V = chain.Permuted();
    return;
  }
  if (RunsReplay::Replays(Model)) {
    RunsReplay replay(Model, X, Workers, LongestRuns, Means, Variances);
    for (Integer i = 1; i <= Iterations; ++i) replay.Add(i);
    replay.Finish();
    if (Iterations > 0) replay.Last(V);
    return;
  }
  const PollFn poll = NeverInterrupted;
  if (Model.Proportional && !Model.WithReplacement) {
    RunsPlaced placed(Model, X, Workers, LongestRuns, Means, Variances);
    for (Integer i = 1; i <= Iterations; ++i)
      if (!placed.Add(i, poll, nullptr, kBudgetPollStride)) return;
    placed.Finish();
    placed.Last(V);
    return;
  }
  std::vector<double> ones;
  for (Integer i = 0; i < Iterations; ++i) {
    Model.Randomize(V, poll, nullptr);
    const TRunStatistics s = Model.Statistics(ones, V, X);
    const size_t at = static_cast<size_t>(i);
    LongestRuns[at] = s.LongestRun;
    Means[at] = s.Mean;
    Variances[at] = s.Variance;
  }
}
