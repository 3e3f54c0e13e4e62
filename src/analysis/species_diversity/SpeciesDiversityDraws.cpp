#include "analysis/species_diversity/SpeciesDiversityDraws.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "analysis/common/RandomSteps.h"
#include "classlib/Exceptions.h"
#include "classlib/Random.h"

namespace {
constexpr int32_t kFan = IndividualPool::kFanOut;
constexpr int32_t kShift = 4;  // log2 of the fan-out
// The instruction sets a draw is written for.
constexpr int kIsaPlain = 0, kIsaAvx2 = 1, kIsaAvx512 = 2;
static_assert(1 << kShift == kFan);
}  // namespace

void IndividualPool::Assign(std::span<const int32_t> Counts) {
  S_ = static_cast<int32_t>(Counts.size());
  // Levels until one node holds everything; at least one level.
  levelStart_.clear();
  std::vector<int32_t> widths;  // nodes per level
  int32_t nodes = std::max<int32_t>(1, (S_ + kFan - 1) / kFan);
  int32_t size = 0;
  wideRoot_ = false;
  for (;;) {
    levelStart_.push_back(size);
    widths.push_back(nodes);
    size += nodes * kFan;
    if (nodes == 1) break;
    // Up to two nodes' worth of children go under one root of twice the width: a level less
    // for every draw (257 to 512 species in two levels instead of three).
    if (nodes > kFan && nodes <= 2 * kFan) {
      levelStart_.push_back(size);
      widths.push_back(1);
      size += 2 * kFan;
      wideRoot_ = true;
      break;
    }
    nodes = (nodes + kFan - 1) / kFan;
  }
  sums_.assign(static_cast<size_t>(size), 0);
  // Each level's children: the species counts at the bottom, the node totals above.
  std::vector<int64_t> children(Counts.begin(), Counts.end());
  for (size_t l = 0; l < widths.size(); ++l) {
    std::vector<int64_t> totals(static_cast<size_t>(widths[l]), 0);
    const int32_t lanes = LanesAt(static_cast<int32_t>(l));
    for (int32_t n = 0; n < widths[l]; ++n) {
      int64_t running = 0;
      for (int32_t j = 0; j < lanes; ++j) {
        const size_t child = static_cast<size_t>(n) * lanes + static_cast<size_t>(j);
        if (child < children.size()) running += children[child];
        sums_[static_cast<size_t>(levelStart_[l] + n * lanes + j)] = static_cast<int32_t>(running);
      }
      totals[static_cast<size_t>(n)] = running;
    }
    children.swap(totals);
  }
  total_ = static_cast<int32_t>(children[0]);
}

void IndividualPool::CopyFrom(const IndividualPool& Other) {
  if (sums_.size() != Other.sums_.size()) sums_.resize(Other.sums_.size());
  std::copy(Other.sums_.begin(), Other.sums_.end(), sums_.begin());
  if (levelStart_ != Other.levelStart_) levelStart_ = Other.levelStart_;
  wideRoot_ = Other.wideRoot_;
  S_ = Other.S_;
  total_ = Other.total_;
}

// The draw itself, written once for the plain instruction set, once for AVX2 (two 8-lane
// compares give a node's count of sums below u, two subtracts take the individual away) and
// once for AVX-512 (one of each), chosen when the program starts: all give the same species.
struct PoolDraws {
  // A pool's shape and total held apart from it while it draws, so that they stay in
  // registers across the stores to the running sums and the tallies (which could otherwise
  // alias them). Pools of one size share a shape.
  struct Shape {
    int32_t Levels;
    bool WideRoot;
    int32_t LevelStart[8];  // 16^8 species is beyond any count
    explicit Shape(const IndividualPool& P)
        : Levels(static_cast<int32_t>(P.levelStart_.size())), WideRoot(P.wideRoot_), LevelStart{} {
      for (int32_t l = 0; l < Levels && l < 8; ++l) LevelStart[l] = P.levelStart_[static_cast<size_t>(l)];
    }
  };
  // Depth: the tree's number of levels when fixed at compile time (the loops over the levels
  // then unroll and each level's start stays in a register), 0 for any number. Draws from the
  // Total individuals of the tree at Sums; the caller counts the one taken.
  template <int Isa, int Depth>
  [[gnu::always_inline]] static inline int32_t One(int32_t* Sums, const Shape& L, int32_t Total, uint32_t& Seed);
  // One more of Species in Tally, noted in Firsts when its entry leaves 0 (no branch).
  [[gnu::always_inline]] static inline void Count(int32_t Species, int32_t* Tally, int32_t* Firsts,
                                                  int32_t& FirstCount) {
    Firsts[FirstCount] = Species;
    FirstCount += Tally[Species]++ == 0 ? 1 : 0;
  }
  // The depths drawn with their own loop; deeper trees (over 65,536 species) use the general one.
  template <typename Fn>
  static void AtDepth(int32_t Levels, Fn&& Body) {
    switch (Levels) {
      case 1: Body(std::integral_constant<int, 1>{}); break;
      case 2: Body(std::integral_constant<int, 2>{}); break;
      case 3: Body(std::integral_constant<int, 3>{}); break;
      case 4: Body(std::integral_constant<int, 4>{}); break;
      default: Body(std::integral_constant<int, 0>{}); break;
    }
  }
  template <int Isa>
  static void Many(IndividualPool& P, int32_t Count, uint32_t& Seed, int32_t* Tally, int32_t* Firsts,
                   int32_t* FirstCount) {
    AtDepth(static_cast<int32_t>(P.levelStart_.size()), [&](auto depth) {
      constexpr int Depth = decltype(depth)::value;
      const Shape shape(P);
      int32_t* sums = P.sums_.data();
      int32_t total = P.total_;
      uint32_t seed = Seed;
      if (Firsts == nullptr) {
        for (int32_t d = 0; d < Count; ++d, --total) ++Tally[One<Isa, Depth>(sums, shape, total, seed)];
      } else {
        int32_t firsts = *FirstCount;
        for (int32_t d = 0; d < Count; ++d, --total)
          PoolDraws::Count(One<Isa, Depth>(sums, shape, total, seed), Tally, Firsts, firsts);
        *FirstCount = firsts;
      }
      Seed = seed;
      P.total_ = total;
    });
  }
  template <int Isa>
  static void Four(IndividualPool* const* Pools, uint32_t* Seeds, int32_t* const* Tallies, int32_t* const* Firsts,
                   int32_t* FirstCounts, int32_t Count) {
    // Four pools of one shape and total draw in step; others one after another (each pool's
    // draws are its own, so the order among pools changes nothing).
    const IndividualPool& first = *Pools[0];
    for (int q = 1; q < 4; ++q)
      if (Pools[q]->levelStart_ != first.levelStart_ || Pools[q]->total_ != first.total_) {
        for (int p = 0; p < 4; ++p)
          Many<Isa>(*Pools[p], Count, Seeds[p], Tallies[p], Firsts ? Firsts[p] : nullptr,
                    Firsts ? &FirstCounts[p] : nullptr);
        return;
      }
    AtDepth(static_cast<int32_t>(first.levelStart_.size()), [&](auto depth) {
      constexpr int Depth = decltype(depth)::value;
      const Shape shape(first);
      int32_t* const sa = Pools[0]->sums_.data();
      int32_t* const sb = Pools[1]->sums_.data();
      int32_t* const sc = Pools[2]->sums_.data();
      int32_t* const sd = Pools[3]->sums_.data();
      int32_t* const ta = Tallies[0];
      int32_t* const tb = Tallies[1];
      int32_t* const tc = Tallies[2];
      int32_t* const td = Tallies[3];
      uint32_t ka = Seeds[0], kb = Seeds[1], kc = Seeds[2], kd = Seeds[3];
      int32_t total = first.total_;
      if (Firsts == nullptr) {
        for (int32_t k = 0; k < Count; ++k, --total) {
          ++ta[One<Isa, Depth>(sa, shape, total, ka)];
          ++tb[One<Isa, Depth>(sb, shape, total, kb)];
          ++tc[One<Isa, Depth>(sc, shape, total, kc)];
          ++td[One<Isa, Depth>(sd, shape, total, kd)];
        }
      } else {
        int32_t* const la = Firsts[0];
        int32_t* const lb = Firsts[1];
        int32_t* const lc = Firsts[2];
        int32_t* const ld = Firsts[3];
        int32_t fa = FirstCounts[0], fb = FirstCounts[1], fc = FirstCounts[2], fd = FirstCounts[3];
        for (int32_t k = 0; k < Count; ++k, --total) {
          PoolDraws::Count(One<Isa, Depth>(sa, shape, total, ka), ta, la, fa);
          PoolDraws::Count(One<Isa, Depth>(sb, shape, total, kb), tb, lb, fb);
          PoolDraws::Count(One<Isa, Depth>(sc, shape, total, kc), tc, lc, fc);
          PoolDraws::Count(One<Isa, Depth>(sd, shape, total, kd), td, ld, fd);
        }
        FirstCounts[0] = fa, FirstCounts[1] = fb, FirstCounts[2] = fc, FirstCounts[3] = fd;
      }
      Seeds[0] = ka, Seeds[1] = kb, Seeds[2] = kc, Seeds[3] = kd;
      for (int q = 0; q < 4; ++q) Pools[q]->total_ = total;
    });
  }
};

namespace {

constexpr StepMap kStep = RandomSteps(1);

// A node's running sums ascend, so the sums below u are those of the children before the one
// u falls in, and the sums at and after that child (u or more) are the ones that lose the
// individual drawn: one compare gives both. Each returns the number below u and the last sum
// below it (0 when none), read before the node is written.
[[gnu::target("avx2")]] inline int32_t TakeAvx2(int32_t* p, int32_t u, int32_t& Before) {
  const __m256i splat = _mm256_set1_epi32(u);
  __m256i* loAt = reinterpret_cast<__m256i*>(p);
  __m256i* hiAt = reinterpret_cast<__m256i*>(p + 8);
  const __m256i lo = _mm256_loadu_si256(loAt);
  const __m256i hi = _mm256_loadu_si256(hiAt);
  const __m256i ltLo = _mm256_cmpgt_epi32(splat, lo);
  const __m256i ltHi = _mm256_cmpgt_epi32(splat, hi);
  const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(ltLo))) |
                        (static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(ltHi))) << 8);
  const int32_t below = __builtin_popcount(bits);
  Before = below > 0 ? p[below - 1] : 0;
  // Lanes below u add -1 - (-1) = 0, the others -1 - 0.
  const __m256i ones = _mm256_set1_epi32(-1);
  _mm256_storeu_si256(loAt, _mm256_sub_epi32(_mm256_add_epi32(lo, ones), ltLo));
  _mm256_storeu_si256(hiAt, _mm256_sub_epi32(_mm256_add_epi32(hi, ones), ltHi));
  return below;
}

// With AVX-512 a node is one vector: one compare gives the mask of sums below u, one masked
// subtract takes the individual away from the others.
[[gnu::target("avx512f")]] inline int32_t TakeAvx512(int32_t* p, int32_t u, int32_t& Before) {
  const __m512i v = _mm512_loadu_si512(p);
  const __mmask16 lt = _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(u), v);
  const int32_t below = __builtin_popcount(lt);
  Before = below > 0 ? p[below - 1] : 0;
  _mm512_storeu_si512(p, _mm512_mask_sub_epi32(v, static_cast<__mmask16>(~lt), v, _mm512_set1_epi32(1)));
  return below;
}

// The wide root's two vectors as one node: one count over both masks and one read of the sum
// before the child, instead of a count, a read and a choice per half.
[[gnu::target("avx512f,avx512bw")]] inline int32_t TakeWideAvx512(int32_t* p, int32_t u, int32_t& Before) {
  const __m512i splat = _mm512_set1_epi32(u);
  const __m512i lo = _mm512_loadu_si512(p);
  const __m512i hi = _mm512_loadu_si512(p + kFan);
  const __mmask16 ltLo = _mm512_cmpgt_epi32_mask(splat, lo);
  const __mmask16 ltHi = _mm512_cmpgt_epi32_mask(splat, hi);
  const int32_t below = __builtin_popcount(_mm512_kunpackw(ltHi, ltLo));
  Before = below > 0 ? p[below - 1] : 0;
  const __m512i one = _mm512_set1_epi32(1);
  _mm512_storeu_si512(p, _mm512_mask_sub_epi32(lo, static_cast<__mmask16>(~ltLo), lo, one));
  _mm512_storeu_si512(p + kFan, _mm512_mask_sub_epi32(hi, static_cast<__mmask16>(~ltHi), hi, one));
  return below;
}

inline int32_t TakePlain(int32_t* p, int32_t u, int32_t& Before) {
  int32_t below = 0;
  for (int32_t j = 0; j < kFan; ++j) below += p[j] < u ? 1 : 0;
  Before = below > 0 ? p[below - 1] : 0;
  for (int32_t j = 0; j < kFan; ++j) p[j] -= p[j] >= u ? 1 : 0;
  return below;
}

}  // namespace

template <int Isa, int Depth>
inline int32_t PoolDraws::One(int32_t* Sums, const Shape& L, int32_t Total, uint32_t& Seed) {
  Seed = kStep.After(Seed);
  int32_t u = 1 + static_cast<int32_t>((static_cast<uint64_t>(static_cast<uint32_t>(Total)) * Seed) >> 32);
  int32_t* sums = Sums;
  const int32_t* levelStart = L.LevelStart;
  // Down the tree: the child is the number of running sums below u (they ascend), and u
  // becomes the rank inside that child. The node's sums from that child on lose the individual
  // on the way, whatever the levels below choose.
  int32_t node = 0;
  const int32_t top = Depth > 0 ? Depth - 1 : L.Levels - 1;
  auto down = [&](int32_t l) {
    int32_t* p = sums + levelStart[l] + node * kFan;
    int32_t before = 0;
    int32_t below = 0;
    auto take = [&](int32_t* q, int32_t& last) {
      if constexpr (Isa == kIsaAvx512) {
        return TakeAvx512(q, u, last);
      } else if constexpr (Isa == kIsaAvx2) {
        return TakeAvx2(q, u, last);
      } else {
        return TakePlain(q, u, last);
      }
    };
    if constexpr (Isa == kIsaAvx512) {
      below = l == top && L.WideRoot ? TakeWideAvx512(p, u, before) : take(p, before);
    } else {
      below = take(p, before);
      if (l == top && L.WideRoot) {
        // The root's second half: its sums are all above the first half's.
        int32_t beforeHigh = 0;
        const int32_t belowHigh = take(p + kFan, beforeHigh);
        before = belowHigh > 0 ? beforeHigh : before;
        below += belowHigh;
      }
    }
    u -= before;
    node = node * kFan + below;
  };
  if constexpr (Depth > 0) {
    [&]<int... L>(std::integer_sequence<int, L...>) {
      (down(Depth - 1 - L), ...);
    }(std::make_integer_sequence<int, Depth>{});
  } else {
    for (int32_t l = L.Levels - 1; l >= 0; --l) down(l);
  }
  return node;
}

namespace {

// Flattened: the draw and its vector steps are inlined into the AVX2 function.
[[gnu::target("avx512f,avx512bw"), gnu::flatten]] void ManyAvx512(IndividualPool& P, int32_t Count, uint32_t& Seed,
                                                        int32_t* Tally, int32_t* Firsts, int32_t* FirstCount) {
  PoolDraws::Many<kIsaAvx512>(P, Count, Seed, Tally, Firsts, FirstCount);
}
[[gnu::target("avx2"), gnu::flatten]] void ManyAvx2(IndividualPool& P, int32_t Count, uint32_t& Seed, int32_t* Tally,
                                     int32_t* Firsts, int32_t* FirstCount) {
  PoolDraws::Many<kIsaAvx2>(P, Count, Seed, Tally, Firsts, FirstCount);
}
void ManyPlain(IndividualPool& P, int32_t Count, uint32_t& Seed, int32_t* Tally, int32_t* Firsts,
               int32_t* FirstCount) {
  PoolDraws::Many<kIsaPlain>(P, Count, Seed, Tally, Firsts, FirstCount);
}
[[gnu::target("avx512f,avx512bw"), gnu::flatten]] void FourAvx512(IndividualPool* const* Pools, uint32_t* Seeds,
                                                        int32_t* const* Tallies, int32_t* const* Firsts,
                                                        int32_t* FirstCounts, int32_t Count) {
  PoolDraws::Four<kIsaAvx512>(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
}
[[gnu::target("avx2"), gnu::flatten]] void FourAvx2(IndividualPool* const* Pools, uint32_t* Seeds, int32_t* const* Tallies,
                                     int32_t* const* Firsts, int32_t* FirstCounts, int32_t Count) {
  PoolDraws::Four<kIsaAvx2>(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
}
void FourPlain(IndividualPool* const* Pools, uint32_t* Seeds, int32_t* const* Tallies, int32_t* const* Firsts,
               int32_t* FirstCounts, int32_t Count) {
  PoolDraws::Four<kIsaPlain>(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
}

const bool kAvx2 = __builtin_cpu_supports("avx2");
const bool kAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");

}  // namespace

int32_t IndividualPool::DrawOne() {
  uint32_t seed = RandSeed;
  const int32_t species = DrawOne(seed);
  RandSeed = seed;
  return species;
}

int32_t IndividualPool::DrawOne(uint32_t& Seed) {
  const int32_t species = PoolDraws::One<false, 0>(sums_.data(), PoolDraws::Shape(*this), total_, Seed);
  --total_;
  return species;
}

void IndividualPool::Draw(int32_t Count, uint32_t& Seed, int32_t* Tally, int32_t* Firsts, int32_t* FirstCount) {
  if (kAvx512)
    ManyAvx512(*this, Count, Seed, Tally, Firsts, FirstCount);
  else if (kAvx2)
    ManyAvx2(*this, Count, Seed, Tally, Firsts, FirstCount);
  else
    ManyPlain(*this, Count, Seed, Tally, Firsts, FirstCount);
}

void IndividualPool::DrawFour(IndividualPool* const* Pools, uint32_t* Seeds, int32_t* const* Tallies,
                              int32_t* const* Firsts, int32_t* FirstCounts, int32_t Count) {
  if (kAvx512)
    FourAvx512(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
  else if (kAvx2)
    FourAvx2(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
  else
    FourPlain(Pools, Seeds, Tallies, Firsts, FirstCounts, Count);
}

void IndividualPool::Return(int32_t s, int32_t Count) {
  const int32_t levels = static_cast<int32_t>(levelStart_.size());
  for (int32_t l = 0; l < levels; ++l) {
    const int32_t shift = kShift * l;
    // The root is the one node of its level, and may be twice as wide.
    const bool root = l == levels - 1;
    const int32_t slot = root ? s >> shift : (s >> shift) & (kFan - 1);
    int32_t* p = sums_.data() + levelStart_[static_cast<size_t>(l)] + (root ? 0 : (s >> (shift + kShift)) * kFan);
    for (int32_t j = slot; j < LanesAt(l); ++j) p[j] += Count;
  }
  total_ += Count;
}

int32_t IndividualPool::Count(int32_t s) const {
  const int32_t* p = sums_.data() + (s >> kShift) * kFan;
  const int32_t slot = s & (kFan - 1);
  return p[slot] - (slot > 0 ? p[slot - 1] : 0);
}

bool DoRandomDraw(const IndividualPool& Pool, int32_t k, IndividualPool& Work, std::span<int32_t> Tally,
                     const PollFn& Poll) {
  if (k > Pool.Total()) RaiseRangeError();
  Work.CopyFrom(Pool);
  return Accumulation_DoRandomDraw(Work, k, Tally, Poll);
}

bool Accumulation_DoRandomDraw(IndividualPool& Pool, int32_t k, std::span<int32_t> Tally, const PollFn& Poll) {
  if (k > Pool.Total()) RaiseRangeError();
  uint32_t seed = 0;
  SubsampleLanes lane;
  lane.Count = 1;
  lane.Pools[0] = &Pool;
  lane.Seeds = &seed;
  lane.Tallies[0] = Tally.data();
  // Poll asked before every kDrawsPerPoll draws.
  for (int32_t done = 0; done < k;) {
    if (Poll && Poll()) return false;
    const int32_t end = k - done > kDrawsPerPoll ? done + kDrawsPerPoll : k;
    seed = RandSeed;
    Accumulation_DoRandomDraw(end - done, lane);
    RandSeed = seed;
    done = end;
  }
  return true;
}

void DoRandomDraw(const IndividualPool& Pool, int32_t k, const SubsampleLanes& Lanes, bool Fresh) {
  if (!Fresh)
    for (int q = 0; q < Lanes.Count; ++q) Lanes.Pools[q]->CopyFrom(Pool);
  Accumulation_DoRandomDraw(k, Lanes);
}

void Accumulation_DoRandomDraw(int32_t k, const SubsampleLanes& Lanes) {
  for (int q = 0; q < Lanes.Count; ++q)
    if (k > Lanes.Pools[q]->Total()) RaiseRangeError();
  if (Lanes.Count == 4) {
    IndividualPool::DrawFour(Lanes.Pools, Lanes.Seeds, Lanes.Tallies, Lanes.Firsts, Lanes.FirstCounts, k);
    return;
  }
  for (int q = 0; q < Lanes.Count; ++q)
    Lanes.Pools[q]->Draw(k, Lanes.Seeds[q], Lanes.Tallies[q], Lanes.Firsts ? Lanes.Firsts[q] : nullptr,
                         Lanes.Firsts ? &Lanes.FirstCounts[q] : nullptr);
}

void AddColumnToList(const Matrix& Samples, int32_t j, std::span<int32_t> Tally) {
  const int32_t* column = Samples[j];
  for (int s = 0; s < Samples.Rows(); ++s) Tally[static_cast<size_t>(s)] += column[s];
}

namespace {

// Draws made ahead of a pick's loop: which sample a draw names does not depend on earlier
// picks, only whether it is taken does, so a block of draws is worked out at once (no chain
// of steps) and the loop over it has no branch that goes either way at random.
constexpr int kPickAhead = 16;
constexpr std::array<StepMap, kPickAhead + 1> kPickSteps = [] {
  std::array<StepMap, kPickAhead + 1> steps{};
  for (int i = 0; i <= kPickAhead; ++i) steps[static_cast<size_t>(i)] = RandomSteps(static_cast<uint64_t>(i));
  return steps;
}();

template <bool kOrder>
[[gnu::always_inline]] inline bool PickSamples(int32_t M, int32_t k, uint8_t* Picked, int32_t* Order) {
  std::fill(Picked, Picked + M, uint8_t{0});
  if (k <= 0) return true;
  const uint64_t m = static_cast<uint32_t>(M);
  uint32_t seed = RandSeed;
  int32_t picks = 0;
  int32_t pickedDraws = 0;  // picked samples drawn since the last pick
  for (;;) {
    int32_t j[kPickAhead];
    for (int i = 0; i < kPickAhead; ++i)
      j[i] = static_cast<int32_t>((m * kPickSteps[static_cast<size_t>(i + 1)].After(seed)) >> 32);
    for (int i = 0; i < kPickAhead; ++i) {
      const int32_t was = Picked[j[i]];
      Picked[j[i]] = 1;
      if constexpr (kOrder) Order[picks] = j[i];
      picks += 1 - was;
      pickedDraws = (pickedDraws + 1) & -was;
      if (pickedDraws == kPickedDrawsAllowed) {
        // One draw more, whatever it gives, and the pick fails.
        RandSeed = RandomSteps(static_cast<uint64_t>(i) + 2).After(seed);
        return false;
      }
      if (picks == k) {
        RandSeed = kPickSteps[static_cast<size_t>(i + 1)].After(seed);
        return true;
      }
    }
    seed = kPickSteps[kPickAhead].After(seed);
  }
}

// A block's draws sixteen at a time where the processor has AVX-512.
[[gnu::target("avx512f")]] bool PickSamplesAvx512(int32_t M, int32_t k, uint8_t* Picked, int32_t* Order) {
  return Order != nullptr ? PickSamples<true>(M, k, Picked, Order) : PickSamples<false>(M, k, Picked, Order);
}
bool PickSamplesPlain(int32_t M, int32_t k, uint8_t* Picked, int32_t* Order) {
  return Order != nullptr ? PickSamples<true>(M, k, Picked, Order) : PickSamples<false>(M, k, Picked, Order);
}

bool widePicks = kAvx512;

}  // namespace

bool WideSamplePicks() { return widePicks; }
void SetWideSamplePicks(bool On) { widePicks = On && kAvx512; }

bool SampleRarefactionPick(int32_t M, int32_t k, std::span<uint8_t> Picked) {
  return widePicks ? PickSamplesAvx512(M, k, Picked.data(), nullptr) : PickSamplesPlain(M, k, Picked.data(), nullptr);
}

bool SampleRarefactionPick(int32_t M, int32_t k, std::span<uint8_t> Picked, std::span<int32_t> Order) {
  return widePicks ? PickSamplesAvx512(M, k, Picked.data(), Order.data())
                   : PickSamplesPlain(M, k, Picked.data(), Order.data());
}

bool DoSampleDrawIndependent(const Matrix& Samples, int32_t k, std::span<uint8_t> Picked, std::span<int32_t> Tally) {
  const int32_t M = Samples.Cols();
  if (!SampleRarefactionPick(M, k, Picked)) return false;
  for (int32_t j = 0; j < M; ++j)
    if (Picked[static_cast<size_t>(j)] != 0) AddColumnToList(Samples, j, Tally);
  return true;
}

void SampleAccumulationPick(int32_t M, int32_t k, std::span<int32_t> Drawn) {
  for (int32_t i = 0; i < k; ++i) Drawn[static_cast<size_t>(i)] = Random(M);
}

void DoSampleDrawAccumulation(const Matrix& Samples, int32_t k, std::span<int32_t> Tally) {
  const int32_t M = Samples.Cols();
  for (int32_t i = 0; i < k; ++i) AddColumnToList(Samples, Random(M), Tally);
}
