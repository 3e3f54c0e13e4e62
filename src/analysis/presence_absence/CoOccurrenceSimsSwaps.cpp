// Generators that keep both the row and the column totals: the checkerboard swap chains and
// the knight's tour.
//
// A checkerboard is a 2 x 2 submatrix with exactly one diagonal filled; inverting its four
// cells keeps every row and column total, and any two matrices with the same totals are
// joined by such swaps. The sequential swap runs one chain through a whole run (a burn-in of
// K swaps, then one swap per matrix); the independent swap makes K swaps from the observed
// matrix for every matrix. K = R x C, at least kMinimumSwaps.
#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

#include "analysis/common/RandomSteps.h"
#include "analysis/presence_absence/CoOccurrenceSims.h"
#include "analysis/presence_absence/KnightsTourScan.h"
#include "analysis/presence_absence/KnightsTourStream.h"
#include "analysis/common/PolledSeed.h"
#include "classlib/Random.h"

// Sorting the species rows by total, M has no checkerboard exactly when each row's sites are
// a subset of the next row's: two rows of which neither contains the other form one.
bool HasCheckerboard(const Matrix& M, int32_t columns, int32_t rows) {
  if (rows < 2 || columns < 2) return false;
  const size_t words = (static_cast<size_t>(columns) + 63) / 64;
  std::vector<uint64_t> bits(static_cast<size_t>(rows) * words, 0);
  std::vector<int32_t> totals(static_cast<size_t>(rows), 0);
  for (int32_t c = 1; c <= columns; ++c)
    for (int32_t r = 1; r <= rows; ++r)
      if (M[c][r] != 0) {
        bits[static_cast<size_t>(r - 1) * words + (c - 1) / 64] |= uint64_t{1} << ((c - 1) % 64);
        ++totals[r - 1];
      }
  std::vector<int32_t> order(static_cast<size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return totals[a] < totals[b]; });
  for (size_t k = 1; k < order.size(); ++k) {
    const uint64_t* smaller = &bits[static_cast<size_t>(order[k - 1]) * words];
    const uint64_t* larger = &bits[static_cast<size_t>(order[k]) * words];
    for (size_t w = 0; w < words; ++w)
      if (smaller[w] & ~larger[w]) return true;
  }
  return false;
}

// One swap. Draws per attempt (the poll runs before each):
//   r1 = Random(R) + 1, c1 = Random(C) + 1, r2 = Random(R) + 1, c2 = Random(C) + 1.
// With a = [c1][r1], b = [c2][r2], c = [c2][r1], d = [c1][r2] the attempt succeeds when
// a*b + c*d = 1 and a + b + c + d = 2 (a draw with r1 = r2 or c1 = c2 never does); the four
// cells are then inverted. Cell [c][r] is cells[c * stride + r].
template <typename Cell>
bool CoOccurrenceSims::SwapKernel(Cell* cells, int32_t stride, SwapCells& made) {
  for (;;) {
    if (PollInterrupt()) {
      CloseProgress();
      return false;
    }
    const int32_t r1 = Random(R_) + 1;
    const int32_t c1 = Random(C_) + 1;
    const int32_t r2 = Random(R_) + 1;
    const int32_t c2 = Random(C_) + 1;
    Cell& a = cells[static_cast<size_t>(c1) * stride + r1];
    Cell& b = cells[static_cast<size_t>(c2) * stride + r2];
    Cell& c = cells[static_cast<size_t>(c2) * stride + r1];
    Cell& d = cells[static_cast<size_t>(c1) * stride + r2];
    if (a * b + c * d == 1 && a + b + c + d == 2) {
      a = static_cast<Cell>(1 - a);
      b = static_cast<Cell>(1 - b);
      c = static_cast<Cell>(1 - c);
      d = static_cast<Cell>(1 - d);
      made = SwapCells{r1, c1, r2, c2};
      return true;
    }
  }
}

// A named namespace, not an anonymous one: the swap loop's closure, an instance of a template
// with external linkage, holds an AttemptBlock.
namespace swap_attempts {

// Attempts taken together: their draws are computed side by side before their cells are read.
constexpr int kAttemptBlock = 16;

// The state maps of draws 1 .. 4 of every attempt of a block: attempt j's draw d (1 .. 4) is
// draw 4j + d from the state the block starts from.
struct BlockSteps {
  uint32_t A[4][kAttemptBlock], C[4][kAttemptBlock];
};
constexpr BlockSteps MakeBlockSteps() {
  BlockSteps t{};
  for (int j = 0; j < kAttemptBlock; ++j)
    for (int d = 0; d < 4; ++d) {
      const StepMap m = RandomSteps(static_cast<uint64_t>(4 * j + d + 1));
      t.A[d][j] = m.A;
      t.C[d][j] = m.C;
    }
  return t;
}
constexpr BlockSteps kBlockSteps = MakeBlockSteps();

// Where a block's attempts look: cells a, b, c, d of attempt j at first[A[j]] .. first[D[j]]
// (first = cell [1][1]), and the state its last draw leaves.
struct AttemptBlock {
  uint32_t A[kAttemptBlock], B[kAttemptBlock], C[kAttemptBlock], D[kAttemptBlock];
  uint32_t After[kAttemptBlock];
};

// The draws of a block from Seed, r1 = Random(R), c1 = Random(C), r2 = Random(R),
// c2 = Random(C) each (0-based), turned into cell places; columns lie 1 << Shift apart. No
// attempt waits on another, so the compiler takes them several at a time where the processor
// has the vector instructions.
[[gnu::target_clones("avx2", "default")]]
void DrawBlock(uint32_t Seed, uint32_t Rows, uint32_t Columns, int Shift, AttemptBlock& Out) {
  for (int j = 0; j < kAttemptBlock; ++j) {
    const uint32_t s1 = kBlockSteps.A[0][j] * Seed + kBlockSteps.C[0][j];
    const uint32_t s2 = kBlockSteps.A[1][j] * Seed + kBlockSteps.C[1][j];
    const uint32_t s3 = kBlockSteps.A[2][j] * Seed + kBlockSteps.C[2][j];
    const uint32_t s4 = kBlockSteps.A[3][j] * Seed + kBlockSteps.C[3][j];
    const uint32_t r1 = static_cast<uint32_t>((uint64_t{Rows} * s1) >> 32);
    const uint32_t c1 = static_cast<uint32_t>((uint64_t{Columns} * s2) >> 32) << Shift;
    const uint32_t r2 = static_cast<uint32_t>((uint64_t{Rows} * s3) >> 32);
    const uint32_t c2 = static_cast<uint32_t>((uint64_t{Columns} * s4) >> 32) << Shift;
    Out.A[j] = c1 + r1;
    Out.B[j] = c2 + r2;
    Out.C[j] = c2 + r1;
    Out.D[j] = c1 + r2;
    Out.After[j] = s4;
  }
}

}  // namespace swap_attempts

using namespace swap_attempts;

// Swaps swaps in a row on byte cells, each found as SwapKernel finds it: the same draws in the
// same order, and a poll before the first attempt and every services_.PollStride-th after
// (PollEveryStride), with RandSeed current at each poll and on return. The
// draws of a block of attempts are made first (DrawBlock), then the attempts in turn, and an
// attempt's outcome steers no branch: the four cells are turned by XOR with it (0 leaves them
// as they are) and the count of swaps left goes down by it. An attempt that fails has r1 = r2,
// c1 = c2 or no checkerboard, and a successful one four distinct cells, so the turns never
// meet. Cell [c][r] is cells[(c << shift) + r]: a column's place is a shift.
template <typename Poll>
bool CoOccurrenceSims::SwapMany(uint8_t* cells, int shift, int32_t swaps, const Poll& poll) {
  const uint32_t rows = static_cast<uint32_t>(R_);
  const uint32_t columns = static_cast<uint32_t>(C_);
  uint8_t* const first = cells + (size_t{1} << shift) + 1;  // cell [1][1]
  if (interrupt_) {  // set before: the first poll still runs
    PollInterrupt();
    CloseProgress();
    return false;
  }
  if (swaps <= 0) return true;
  AttemptBlock block;
  int32_t left = swaps;
  const bool polled = PollEveryStride(services_.PollStride, poll, [&](uint32_t& seed, int32_t due) {
    while (due > 0) {
      const int count = static_cast<int>(std::min<int32_t>(due, kAttemptBlock));
      DrawBlock(seed, rows, columns, shift, block);
      int j = 0;
      for (; j < count; ++j) {
        uint8_t& a = first[block.A[j]];
        uint8_t& b = first[block.B[j]];
        uint8_t& c = first[block.C[j]];
        uint8_t& d = first[block.D[j]];
        // Cells hold 0 or 1: one diagonal filled is a != c, b != d and a = b (so c = d).
        const uint8_t turn = static_cast<uint8_t>((a ^ c) & (b ^ d) & ~(a ^ b));
        a ^= turn;
        b ^= turn;
        c ^= turn;
        d ^= turn;
        left -= turn;
        if (left == 0) break;
      }
      seed = block.After[j < count ? j : count - 1];
      if (left == 0) return false;
      due -= count;
    }
    return true;
  });
  if (!polled) {
    interrupt_ = true;
    CloseProgress();
    return false;
  }
  return true;
}

bool CoOccurrenceSims::SwapCheckerboard(Matrix& M) { return SwapKernel(M.Data(), M.Rows(), lastSwap_); }

bool CoOccurrenceSims::SwapChain() {
  if (!SwapKernel(fixedChain_.data(), R_ + 1, lastChainSwap_)) return false;
  ++chainChanges_;
  return true;
}

void CoOccurrenceSims::LoadChain(std::vector<uint8_t>& chain, const Matrix& observed) {
  if (&chain == &fixedChain_) {
    ++chainChanges_;
    lastChainSwap_ = SwapCells{};
    chainCopy_ = nullptr;
  }
  const size_t stride = static_cast<size_t>(R_) + 1;
  chain.assign(stride * (static_cast<size_t>(C_) + 1), 0);
  for (int32_t c = 1; c <= C_; ++c)
    for (int32_t r = 1; r <= R_; ++r) chain[c * stride + r] = static_cast<uint8_t>(observed[c][r]);
}

// S := the chain's cells with the observed totals (which the swaps keep).
void CoOccurrenceSims::CopyChainTo(const std::vector<uint8_t>& chain, const Matrix& observed,
                                   Matrix& simulated) const {
  simulated = observed;
  const size_t stride = static_cast<size_t>(R_) + 1;
  for (int32_t c = 1; c <= C_; ++c) {
    int32_t* col = simulated[c];
    const uint8_t* from = &chain[c * stride];
    for (int32_t r = 1; r <= R_; ++r) col[r] = from[r];
  }
}

// True when S is the matrix the sequential swap filled last, the chain has made one swap since
// and S's cells of that swap still hold what the chain held before it.
bool CoOccurrenceSims::ShowsChainBeforeSwap(const Matrix& simulated) const {
  if (chainCopy_ != &simulated || chainCopyChanges_ + 1 != chainChanges_) return false;
  if (simulated.Cols() != C_ + 1 || simulated.Rows() != R_ + 1) return false;
  const SwapCells& w = lastChainSwap_;
  const uint8_t* chain = fixedChain_.data();
  const size_t stride = static_cast<size_t>(R_) + 1;
  for (const auto& [c, r] : {std::pair{w.c1, w.r1}, {w.c2, w.r2}, {w.c2, w.r1}, {w.c1, w.r2}})
    if (simulated[c][r] != 1 - chain[c * stride + r]) return false;
  return true;
}

// First call of a run: K swaps on the chain (burn-in; each one steps the progress bar), and S
// is the chain. Every later call: one swap on the chain, and S is the chain. When the observed
// matrix is the only one with its totals there is nothing to swap: S is the observed matrix.
void CoOccurrenceSims::SequentialSwap(const Matrix& observed, Matrix& simulated) {
  if (!swapsPossible_) {
    done_ = true;
  } else if (!done_) {
    if (services_.BeginBurnIn) services_.BeginBurnIn(swapCount_);
    for (int32_t k = 0; k < swapCount_; ++k) {
      if (interrupt_) return;
      if (services_.StepProgress) services_.StepProgress();
      if (!SwapChain()) return;
    }
    if (services_.EndBurnIn) services_.EndBurnIn();
    done_ = true;
  } else if (!SwapChain()) {
    return;
  } else if (ShowsChainBeforeSwap(simulated)) {
    // The same four cells change in S.
    const SwapCells& w = lastChainSwap_;
    for (const auto& [c, r] : {std::pair{w.c1, w.r1}, {w.c2, w.r2}, {w.c2, w.r1}, {w.c1, w.r2}})
      simulated[c][r] = 1 - simulated[c][r];
    chainCopyChanges_ = chainChanges_;
    return;
  }
  CopyChainTo(fixedChain_, observed, simulated);
  chainCopy_ = &simulated;
  chainCopyChanges_ = chainChanges_;
}

// K swaps from the observed matrix (the progress bar is not stepped).
void CoOccurrenceSims::IndependentSwap(const Matrix& observed, Matrix& simulated) {
  if (swapsPossible_) {
    // The cells in the swap's layout: column c at c << shift.
    const int shift = std::bit_width(static_cast<uint32_t>(R_));  // 2^shift >= R + 1
    const size_t height = size_t{1} << shift;
    swapCells_.assign((static_cast<size_t>(C_) + 1) * height, 0);
    for (int32_t c = 1; c <= C_; ++c) {
      const int32_t* from = observed[c];
      uint8_t* to = &swapCells_[c * height];
      for (int32_t r = 1; r <= R_; ++r) to[r] = static_cast<uint8_t>(from[r]);
    }
    const bool made = swapPlainPoll_ ? SwapMany(swapCells_.data(), shift, swapCount_, swapPlainPoll_)
                                     : SwapMany(swapCells_.data(), shift, swapCount_, services_.Poll);
    if (!made) return;
    simulated = observed;
    for (int32_t c = 1; c <= C_; ++c) {
      int32_t* to = simulated[c];
      const uint8_t* from = &swapCells_[c * height];
      for (int32_t r = 1; r <= R_; ++r) to[r] = from[r];
    }
  } else {
    simulated = observed;
  }
}

namespace {
void SetCell(int32_t c, int32_t r, Matrix& M) {
  M[c][r] = 1;
  ++M[c][0];
  ++M[0][r];
  ++M[0][0];
}
void ClearCell(int32_t c, int32_t r, Matrix& M) {
  if (M[c][r] != 1) return;
  M[c][r] = 0;
  --M[c][0];
  --M[0][r];
  --M[0][0];
}
// The knight's tour scans a run of misses when at most one cell in this many is open.
constexpr int64_t kScanOpenShare = 64;
// Its stream is counted on other processors where a run of misses can be this long: a shorter
// tour is over before they have begun.
constexpr int64_t kStreamSlack = 2048;

}  // namespace

// Fills an empty matrix cell by cell at random candidates that fit the observed totals.
// Step by step, while fewer than N = O[0][0] cells are placed:
// - after more than slack = R x C - N misses in a row, the candidate drawn before the most
//   recent one is cleared (if it holds 1) and the miss count restarts: this undoes placements
//   that block the remaining totals;
// - otherwise a candidate is drawn: column = Random(C + 1), row = Random(R + 1), both drawn
//   again together while either is 0; it is placed when its cell is 0 and its column and row
//   are below their observed totals (then the poll runs), else it is a miss.
// Dense matrices take this random repair very long to complete; after
// kKnightsTourStepsPerCell steps per data cell (at least kKnightsTourMinSteps, or the
// options' limit) the tour gives up with "Unable to satisfy restraints...".
void CoOccurrenceSims::KnightsTour(const Matrix& observed, Matrix& simulated) {
  if (simulated.Cols() != observed.Cols() || simulated.Rows() != observed.Rows())
    simulated.SetLength(observed.Cols(), observed.Rows());
  simulated.Fill(0);
  const int32_t N = observed[0][0];
  const int64_t cells = static_cast<int64_t>(R_) * C_;
  const int64_t slack = cells - N;
  const int64_t maxSteps = options_.KnightsTourStepLimit > 0
                               ? options_.KnightsTourStepLimit
                               : std::max(kKnightsTourMinSteps, kKnightsTourStepsPerCell * cells);
  // Most steps are misses, and a miss changes nothing: the open cells are kept up to date on
  // the steps that place or clear (KnightsTourCells), so that a step is its two draws and one
  // look-up, with the random state in a register, and a run of misses can be skipped many
  // candidates at a time (SkipMisses).
  KnightsTourCells& open = knightsCells_;
  open.Begin(observed, C_, R_);
  auto place = [&](int32_t c, int32_t r) {
    SetCell(c, r, simulated);
    open.Placed(c, r);
  };
  auto clear = [&](int32_t c, int32_t r) {
    if (simulated[c][r] != 1) return;
    ClearCell(c, r, simulated);
    open.Cleared(c, r, simulated);
  };

  // The two draws of a candidate both follow from the state before them, so neither waits
  // for the other.
  constexpr StepMap one = RandomSteps(1), two = RandomSteps(2);
  const uint64_t columnRange = static_cast<uint64_t>(C_) + 1, rowRange = static_cast<uint64_t>(R_) + 1;
  // A scan pays where a candidate is seldom open; after one, the steps go on one by one up to
  // the placement or clear that stopped it.
  const bool scans = WideMissScan();
  const uint8_t* const isOpen = open.Bytes();
  const int shift = open.Shift();
  bool changed = true;
  uint32_t seed = RandSeed;
  MissStream stream(seed, static_cast<uint32_t>(columnRange), static_cast<uint32_t>(rowRange), slack >= kStreamSlack);
  int64_t misses = 0;
  int64_t steps = 0;
  int32_t candC = 0, candR = 0;  // the most recent candidate
  int32_t prevC = 0, prevR = 0;  // the one drawn before it
  while (simulated[0][0] < N) {
    if (scans && changed && misses <= slack && open.OpenCount() * kScanOpenShare <= cells) {
      changed = false;
      const MissScanCells scanCells = open.ScanCells();
      // Copies go out by reference, so that the seed and the candidate stay in registers.
      uint32_t scanned = seed;
      int64_t pairs = 0;
      // Where in the stream the tour is: found here rather than counted on every step, which
      // would slow the plain steps.
      const int64_t skipped = SkipMisses(scanCells, scanned, std::min(slack + 1 - misses, maxSteps - steps), pairs,
                                         &stream, stream.PairAt(seed, steps));
      seed = scanned;
      stream.Passed(seed, pairs, steps);
      if (skipped > 0) {
        // The scan stops short of a clear, so a candidate is drawn before the next one: of
        // the skipped candidates only the latest is ever cleared.
        misses += skipped;
        steps += skipped;
        int32_t column = 0, row = 0;
        LastCandidate(seed, pairs, scanCells.Columns, scanCells.Rows, column, row);
        candC = column;
        candR = row;
      }
    }
    if (++steps > maxSteps) {
      RandSeed = seed;
      knightsSteps_ = steps - 1;
      Fail(kUnableToSatisfy);
      return;
    }
    if (misses > slack) {
      if (prevC > 0) clear(prevC, prevR);  // prevC = 0: nothing drawn yet
      misses = 0;
      changed = true;
      continue;
    }
    prevC = candC;
    prevR = candR;
    do {
      const uint32_t s1 = one.After(seed), s2 = two.After(seed);
      candC = static_cast<int32_t>((columnRange * s1) >> 32);
      candR = static_cast<int32_t>((rowRange * s2) >> 32);
      seed = s2;
    } while (candC == 0 || candR == 0);
    if (isOpen[(static_cast<size_t>(candC) << shift) + static_cast<size_t>(candR)]) {
      place(candC, candR);
      misses = 0;
      changed = true;
      RandSeed = seed;
      if (PollInterrupt()) {
        CloseProgress();
        knightsSteps_ = steps;
        return;
      }
      seed = RandSeed;
    } else {
      ++misses;
    }
  }
  RandSeed = seed;
  knightsSteps_ = steps;
}
