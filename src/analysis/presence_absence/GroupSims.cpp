#include "analysis/presence_absence/GroupSims.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersMatrix.h"
#include "classlib/Random.h"

namespace {

int64_t PairCount(int64_t species) { return species * (species - 1) / 2; }

// Present species of each group at one site: popcounts of the site's species masked by each
// group's, with the hardware instruction where the processor has it.
[[gnu::target_clones("popcnt", "default")]]
void CountGroups(const uint64_t* site, const uint64_t* groups, int32_t G, int32_t words, int32_t* counts) {
  for (int32_t g = 0; g < G; ++g) {
    const uint64_t* mask = groups + static_cast<size_t>(g) * static_cast<size_t>(words);
    int32_t count = 0;
    for (int32_t w = 0; w < words; ++w) count += __builtin_popcountll(site[w] & mask[w]);
    counts[g] = count;
  }
}

constexpr size_t kBytes = 64;
using Bytes = uint8_t __attribute__((vector_size(kBytes)));

[[gnu::always_inline]] inline void AddBytesTo(const uint8_t* From, Bytes& To) {
  Bytes x;
  std::memcpy(&x, From, kBytes);
  To += x;
}

// Each group's row of counts: the presence rows of its members (Members, grouped from
// Start[g] to Start[g + 1]) added up in registers. Vectors (when above 0) is the rows' length
// in vectors, fixed so that a row's additions are written out.
template <size_t Vectors>
[[gnu::always_inline]] inline void SumGroupRowsOf(const uint8_t* Rows, size_t Padded, const int32_t* Members,
                                                  const int32_t* Start, int32_t G, uint8_t* Counts) {
  const size_t width = Vectors > 0 ? Vectors * kBytes : Padded;
  for (int32_t g = 0; g < G; ++g) {
    uint8_t* to = Counts + static_cast<size_t>(g) * width;
    if constexpr (Vectors > 0) {
      Bytes s0 = {}, s1 = {}, s2 = {};
      for (int32_t k = Start[g]; k < Start[g + 1]; ++k) {
        const uint8_t* from = Rows + static_cast<size_t>(Members[k]) * width;
        AddBytesTo(from, s0);
        if constexpr (Vectors > 1) AddBytesTo(from + kBytes, s1);
        if constexpr (Vectors > 2) AddBytesTo(from + 2 * kBytes, s2);
      }
      std::memcpy(to, &s0, kBytes);
      if constexpr (Vectors > 1) std::memcpy(to + kBytes, &s1, kBytes);
      if constexpr (Vectors > 2) std::memcpy(to + 2 * kBytes, &s2, kBytes);
    } else {
      std::memset(to, 0, width);
      for (int32_t k = Start[g]; k < Start[g + 1]; ++k) {
        const uint8_t* from = Rows + static_cast<size_t>(Members[k]) * width;
        for (size_t b = 0; b < width; b += kBytes) {
          Bytes y;
          std::memcpy(&y, to + b, kBytes);
          AddBytesTo(from + b, y);
          std::memcpy(to + b, &y, kBytes);
        }
      }
    }
  }
}

[[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
void SumGroupRows(const uint8_t* Rows, size_t Padded, const int32_t* Members, const int32_t* Start, int32_t G,
                  uint8_t* Counts) {
  switch (Padded / kBytes) {
    case 1: SumGroupRowsOf<1>(Rows, Padded, Members, Start, G, Counts); break;
    case 2: SumGroupRowsOf<2>(Rows, Padded, Members, Start, G, Counts); break;
    case 3: SumGroupRowsOf<3>(Rows, Padded, Members, Start, G, Counts); break;
    default: SumGroupRowsOf<0>(Rows, Padded, Members, Start, G, Counts); break;
  }
}

// The species (0-based) grouped by label, each group from its fixed slot Start[g] on and in
// species order within it. A group's vectors of species may run past its slots into the next
// group's, written afterwards, and past the last: Out holds kGroupPadding slots beyond n.
constexpr size_t kGroupPadding = 16;

void GroupSpeciesPlain(const int32_t* Labels, int32_t n, const int32_t* Start, int32_t G, int32_t* Out,
                       int32_t* Fill) {
  std::copy(Start, Start + G, Fill);
  for (int32_t u = 0; u < n; ++u) Out[Fill[Labels[u]]++] = u;
}

// Sixteen labels at a time: those of the group picked out by a compare and their species
// packed together, one group after another (the counters in registers, not memory).
[[gnu::target("avx512f")]]
void GroupSpeciesAvx512(const int32_t* Labels, int32_t n, const int32_t* Start, int32_t G, int32_t* Out) {
  const __m512i step = _mm512_set1_epi32(16);
  const __m512i first = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const int32_t whole = n / 16 * 16;
  const __mmask16 rest = static_cast<__mmask16>((1u << (n - whole)) - 1);
  for (int32_t g = 0; g < G; ++g) {
    const __m512i group = _mm512_set1_epi32(g);
    int32_t* to = Out + Start[g];
    __m512i species = first;
    for (int32_t u = 0; u < whole; u += 16) {
      const __mmask16 k = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(Labels + u), group);
      _mm512_storeu_si512(to, _mm512_maskz_compress_epi32(k, species));
      to += __builtin_popcount(k);
      species = _mm512_add_epi32(species, step);
    }
    if (rest != 0) {
      const __mmask16 k = _mm512_mask_cmpeq_epi32_mask(rest, _mm512_maskz_loadu_epi32(rest, Labels + whole), group);
      _mm512_storeu_si512(to, _mm512_maskz_compress_epi32(k, species));
    }
  }
}

const bool kGroupSpeciesAvx512 = __builtin_cpu_supports("avx512f");

// The sites whose spread over the G groups' counts (fullest minus emptiest) is their target.
[[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
int32_t CountFavoredSites(const uint8_t* Counts, size_t Padded, int32_t G, int32_t Sites, const uint8_t* Target,
                          uint8_t* Spread) {
  for (size_t b = 0; b < Padded; b += kBytes) {
    Bytes lo, hi;
    std::memcpy(&lo, Counts + b, kBytes);
    hi = lo;
    for (int32_t g = 1; g < G; ++g) {
      Bytes v;
      std::memcpy(&v, Counts + static_cast<size_t>(g) * Padded + b, kBytes);
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
    const Bytes d = hi - lo;
    std::memcpy(Spread + b, &d, kBytes);
  }
  int32_t count = 0;
  for (int32_t c = 0; c < Sites; ++c) count += Spread[c] == Target[c] ? 1 : 0;
  return count;
}

double Mean(std::span<const double> values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

}  // namespace

void GroupSims::Begin(GroupAxis Axis, const Matrix& Presence, const std::vector<std::string>& Labels) {
  axis_ = Axis;
  S_ = std::max(Presence.Cols() - 1, 0);
  n_ = std::max(Presence.Rows() - 1, 0);
  // Groups in the order of their first label; exact comparison.
  names_.clear();
  sizes_.clear();
  label_.assign(Labels.size(), 0);
  ++labelsVersion_;
  std::unordered_map<std::string, int32_t> index;
  for (size_t u = 0; u < Labels.size(); ++u) {
    auto [it, added] = index.emplace(Labels[u], static_cast<int32_t>(names_.size()));
    if (added) {
      names_.push_back(Labels[u]);
      sizes_.push_back(0);
    }
    label_[u] = it->second;
    ++sizes_[static_cast<size_t>(it->second)];
  }
  const size_t G = names_.size();
  start_.assign(G + 1, 0);
  for (size_t g = 0; g < G; ++g) start_[g + 1] = start_[g] + sizes_[g];
  // Sized at the first index that needs a group's own matrix.
  matrices_ = MatrixScratch{};
  labelScratch_ = LabelScratch{};

  counts_.assign(G, 0);
  favored_.assign(static_cast<size_t>(n_), 0);
  if (Axis == GroupAxis::Species && G > 0) FavoredTable(sizes_, favored_);

  // One pass over the cells: the working table, the sites' totals, their packed species and
  // (for favored states from labels) the species' rows of presence bytes.
  byteCounts_ = Axis == GroupAxis::Species && G > 0 && *std::max_element(sizes_.begin(), sizes_.end()) < 255;
  sitesPadded_ = (static_cast<size_t>(S_) + kBytes - 1) / kBytes * kBytes;
  presence_.assign(byteCounts_ ? static_cast<size_t>(n_) * sitesPadded_ : 0, 0);
  target_.assign(byteCounts_ ? sitesPadded_ : 0, 255);
  words_ = (n_ + 63) / 64;
  siteBits_.assign(static_cast<size_t>(S_ + 1) * static_cast<size_t>(words_), 0);
  siteTotals_.assign(static_cast<size_t>(S_) + 1, 0);
  W_.SetLength(S_ + 1, n_ + 1);
  for (int32_t c = 1; c <= S_; ++c) {
    const int32_t* from = Presence[c];
    int32_t* to = W_[c];
    uint64_t* bits = siteBits_.data() + static_cast<size_t>(c) * static_cast<size_t>(words_);
    // A source fits the cell beside its presence bit: at most (S + 1)(n + 1) cells.
    const int32_t source = c * (n_ + 1) << 1;
    int32_t total = 0;
    for (int32_t r = 1; r <= n_; ++r) {
      const int32_t present = from[r] > 0 ? 1 : 0;
      to[r] = (source + (r << 1)) | present;
      total += present;
    }
    // The site's species a word at a time, then (strided) its byte in each species' row.
    for (int32_t w = 0; w < words_; ++w) {
      const int32_t first = w * 64 + 1, last = std::min(n_, first + 63);
      uint64_t word = 0;
      for (int32_t r = first; r <= last; ++r) word |= static_cast<uint64_t>(to[r] & 1) << (r - first);
      bits[w] = word;
    }
    if (byteCounts_) {
      uint8_t* bytes = presence_.data() + static_cast<size_t>(c - 1);
      for (int32_t r = 1; r <= n_; ++r)
        bytes[static_cast<size_t>(r - 1) * sitesPadded_] = static_cast<uint8_t>(to[r] & 1);
    }
    SetSiteTotal(c, total);
  }

  cellsBegun_ = false;
  cellsMoved_ = false;
  terms_ = GroupPairTerms{};
}

int32_t GroupSims::SmallestGroup() const {
  return sizes_.empty() ? 0 : *std::min_element(sizes_.begin(), sizes_.end());
}

void GroupSims::Source(int32_t site, int32_t species, int32_t& fromSite, int32_t& fromSpecies) const {
  const int32_t source = W_[site][species] >> 1;
  fromSite = source / (n_ + 1);
  fromSpecies = source % (n_ + 1);
}

void GroupSims::ShuffleLabels() {
  ++labelsVersion_;
  const int32_t U = Units();
  for (int32_t u = 0; u < U; ++u) std::swap(label_[static_cast<size_t>(u)], label_[static_cast<size_t>(Random(U))]);
}

// The engine's shuffles walk W as a species-by-site matrix of its own size; a run that only
// shuffles labels never starts them.
void GroupSims::BeginCells() {
  NullModelOptions plain;
  plain.Rows = Constraint::Equiprobable;
  plain.Columns = Constraint::Equiprobable;
  cells_.BeginRun(W_, InfoMat{S_ + 1, n_ + 1, S_, n_}, plain, {}, {}, NullModelServices{});
  cellsBegun_ = true;
}

void GroupSims::Shuffle(GroupShuffle Kind) {
  if (Kind == GroupShuffle::Labels) {
    ShuffleLabels();
    return;
  }
  if (!cellsBegun_) BeginCells();
  switch (Kind) {
    case GroupShuffle::Labels: break;
    case GroupShuffle::WithinSites: cells_.ShuffleWithinColumns(W_, W_); break;
    case GroupShuffle::WithinSpecies: cells_.ShuffleWithinRows(W_, W_); break;
    case GroupShuffle::Both:
      cells_.ShuffleWithinColumns(W_, W_);
      cells_.ShuffleWithinRows(W_, W_);
      break;
  }
  cellsMoved_ = true;
}

uint64_t GroupSims::CellDraws(GroupShuffle Kind, int32_t S, int32_t n) {
  const uint64_t cells = static_cast<uint64_t>(std::max(S, 0)) * static_cast<uint64_t>(std::max(n, 0));
  switch (Kind) {
    case GroupShuffle::Labels: return 0;
    case GroupShuffle::WithinSites:
    case GroupShuffle::WithinSpecies: return cells;
    case GroupShuffle::Both: return 2 * cells;
  }
  return 0;
}

// The draws and swaps of the engine's ShuffleWithinColumns and ShuffleWithinRows on the
// [site][species] table, each site's n draws or each species' S draws four seeds at a time.
void GroupSims::ShuffleCellsFrom(GroupShuffle Kind, uint32_t& Seed, int32_t* Cells, int32_t S, int32_t n) {
  const size_t stride = static_cast<size_t>(n) + 1;
  if (Kind == GroupShuffle::WithinSites || Kind == GroupShuffle::Both) {
    const uint64_t range = static_cast<uint32_t>(n);
    for (int32_t c = 1; c <= S; ++c) {
      int32_t* site = Cells + static_cast<size_t>(c) * stride;
      EachDrawSeed(Seed, static_cast<size_t>(n), [&](size_t k, uint32_t seed) {
        std::swap(site[k + 1], site[((range * seed) >> 32) + 1]);
      });
    }
  }
  if (Kind == GroupShuffle::WithinSpecies || Kind == GroupShuffle::Both) {
    const uint64_t range = static_cast<uint32_t>(S);
    for (int32_t r = 1; r <= n; ++r) {
      int32_t* species = Cells + r;
      EachDrawSeed(Seed, static_cast<size_t>(S), [&](size_t k, uint32_t seed) {
        std::swap(species[(k + 1) * stride], species[(((range * seed) >> 32) + 1) * stride]);
      });
    }
  }
}

void GroupSims::SetWorking(const std::vector<int32_t>& Cells) {
  std::copy(Cells.begin(), Cells.end(), W_.Data());
  cellsMoved_ = true;
}

// Each group's matrices at the group's size; pair buffers at the largest group's pairs.
void GroupSims::PrepareMatrices(MatrixScratch& M) const {
  const size_t G = static_cast<size_t>(GroupCount());
  M.Members.assign(label_.size(), 0);
  M.Fill.assign(G, 0);
  M.O.resize(G);
  M.F.resize(G);
  int64_t largestPairs = 1;
  for (size_t g = 0; g < G; ++g) {
    const int32_t k = sizes_[g];
    const int32_t sites = axis_ == GroupAxis::Species ? S_ : k;
    const int32_t species = axis_ == GroupAxis::Species ? k : n_;
    M.O[g].SetLength(sites + 1, species + 1);
    M.F[g].SetLength(sites + 1, species + 1);
    largestPairs = std::max(largestPairs, PairCount(species));
  }
  M.Pairs.assign(static_cast<size_t>(largestPairs), 0.0);
  M.Overlap.assign(M.Pairs.size(), 0.0);
  M.Union.assign(M.Pairs.size(), 0.0);
}

void GroupSims::SortMembers(const int32_t* Labels, MatrixScratch& M) const {
  M.Members.resize(label_.size());
  M.Fill.assign(static_cast<size_t>(GroupCount()), 0);
  const int32_t U = Units();
  for (int32_t u = 0; u < U; ++u) {
    const int32_t g = Labels[u];
    M.Members[static_cast<size_t>(start_[g] + M.Fill[static_cast<size_t>(g)]++)] = u + 1;
  }
}

bool GroupSims::UsesPairTerms(GroupIndexKind Kind) const {
  return axis_ == GroupAxis::Species && !cellsMoved_ && n_ <= GroupPairTerms::kMaxSpecies &&
         GroupPairTerms::Handles(Kind);
}

bool GroupSims::PrepareLabelIndices(GroupIndexKind Kind) {
  if (cellsMoved_) return false;
  if (UsesPairTerms(Kind) && !terms_.Tried(Kind)) terms_.Build(Kind, W_, S_, n_);
  return true;
}

namespace {

// Each group's index from its total over the pairs of its Kept non-empty members: the mean
// divides the exact total by their pairs, as the group's own matrix would.
bool IndicesFromTotals(GroupIndexKind Kind, const int64_t* Totals, const int32_t* Kept, int32_t G,
                       std::span<double> Out) {
  bool anyEmpty = false;
  for (int32_t g = 0; g < G && g < static_cast<int32_t>(Out.size()); ++g) {
    const int32_t kept = Kept[g];
    double& out = Out[static_cast<size_t>(g)];
    if (kept == 0) {
      anyEmpty = true;
      out = 0.0;
      continue;
    }
    const double total = static_cast<double>(Totals[g]);
    const int64_t pairs = PairCount(kept);
    if (Kind == GroupIndexKind::Checkerboards)
      out = total;
    else
      out = pairs > 0 ? total / static_cast<double>(pairs) : 0.0;
  }
  return anyEmpty;
}

}  // namespace

bool GroupSims::GroupIndicesOf(GroupIndexKind Kind, const int32_t* Labels, LabelScratch& Scratch,
                               std::span<double> Out) const {
  if (!UsesPairTerms(Kind) || !terms_.Built(Kind)) {
    // Indices without pair values: each group's own matrix, in the thread's scratch.
    if (Scratch.Matrices.O.size() != static_cast<size_t>(GroupCount())) PrepareMatrices(Scratch.Matrices);
    return MatrixIndices(Kind, Labels, W_, Scratch.Matrices, Out);
  }
  const int32_t G = GroupCount();
  Scratch.Totals.resize(static_cast<size_t>(G));
  Scratch.Kept.resize(static_cast<size_t>(G));
  terms_.GroupTotals(Labels, G, Scratch.Terms, Scratch.Totals.data(), Scratch.Kept.data());
  return IndicesFromTotals(Kind, Scratch.Totals.data(), Scratch.Kept.data(), G, Out);
}

void GroupSims::GroupIndicesOf(GroupIndexKind Kind, const int32_t* const* Labels, int Sets, LabelScratch& Scratch,
                               std::span<double> Out) const {
  const size_t G = static_cast<size_t>(GroupCount());
  if (!UsesPairTerms(Kind) || !terms_.Built(Kind)) {
    for (int t = 0; t < Sets; ++t) GroupIndicesOf(Kind, Labels[t], Scratch, Out.subspan(static_cast<size_t>(t) * G, G));
    return;
  }
  const size_t sets = static_cast<size_t>(Sets);
  Scratch.Totals.resize(sets * G);
  Scratch.Kept.resize(sets * G);
  terms_.GroupTotals(Labels, Sets, static_cast<int32_t>(G), Scratch.Terms, Scratch.Totals.data(),
                     Scratch.Kept.data());
  for (size_t t = 0; t < sets; ++t)
    IndicesFromTotals(Kind, Scratch.Totals.data() + t * G, Scratch.Kept.data() + t * G, static_cast<int32_t>(G),
                      Out.subspan(t * G, G));
}

bool GroupSims::GroupIndicesFromTerms(GroupIndexKind Kind, std::span<double> Out) {
  PrepareLabelIndices(Kind);
  return GroupIndicesOf(Kind, label_.data(), labelScratch_, Out);
}

bool GroupSims::GroupIndices(GroupIndexKind Kind, std::span<double> Out) {
  if (UsesPairTerms(Kind)) return GroupIndicesFromTerms(Kind, Out);
  if (matrices_.O.size() != static_cast<size_t>(GroupCount())) PrepareMatrices(matrices_);
  return MatrixIndices(Kind, label_.data(), W_, matrices_, Out);
}

bool GroupSims::CellIndicesOf(GroupIndexKind Kind, const Matrix& Table, MatrixScratch& Scratch,
                              std::span<double> Out) const {
  if (Scratch.O.size() != static_cast<size_t>(GroupCount())) PrepareMatrices(Scratch);
  return MatrixIndices(Kind, label_.data(), Table, Scratch, Out);
}

bool GroupSims::MatrixIndices(GroupIndexKind Kind, const int32_t* Labels, const Matrix& Table, MatrixScratch& M,
                              std::span<double> Out) const {
  SortMembers(Labels, M);
  bool anyEmpty = false;
  const int32_t G = GroupCount();
  for (int32_t g = 0; g < G && g < static_cast<int32_t>(Out.size()); ++g) {
    bool empty = false;
    Out[static_cast<size_t>(g)] = GroupIndex(g, Kind, Table, M, empty);
    anyEmpty = anyEmpty || empty;
  }
  return anyEmpty;
}

// The group's matrix from its members, its empty species and then its empty sites dropped,
// and the index of what is left.
double GroupSims::GroupIndex(int32_t g, GroupIndexKind Kind, const Matrix& Table, MatrixScratch& M, bool& Empty) const {
  InfoMat info{};
  Matrix& F = M.F[static_cast<size_t>(g)];
  Empty = !InitMatrices(g, Table, M, M.O[static_cast<size_t>(g)], F, info);
  return Empty ? 0.0 : Do_Sim(Kind, F, info, M);
}

bool GroupSims::InitMatrices(int32_t g, const Matrix& Table, const MatrixScratch& M, Matrix& O_Mat, Matrix& F_Mat,
                             InfoMat& Info) const {
  const int32_t* member = M.Members.data() + start_[g];
  const int32_t k = sizes_[static_cast<size_t>(g)];
  const int32_t sites = axis_ == GroupAxis::Species ? S_ : k;
  const int32_t species = axis_ == GroupAxis::Species ? k : n_;
  if (O_Mat.Cols() != sites + 1 || O_Mat.Rows() != species + 1) O_Mat.SetLength(sites + 1, species + 1);
  if (axis_ == GroupAxis::Species) {
    for (int32_t c = 1; c <= S_; ++c) {
      int32_t* to = O_Mat[c];
      const int32_t* from = Table[c];
      for (int32_t i = 0; i < k; ++i) to[i + 1] = from[member[i]] & 1;
    }
  } else {
    for (int32_t i = 0; i < k; ++i) {
      int32_t* to = O_Mat[i + 1];
      const int32_t* from = Table[member[i]];
      for (int32_t r = 1; r <= n_; ++r) to[r] = from[r] & 1;
    }
  }
  Info = {sites + 1, species + 1, sites, species};
  CalculateMargins(O_Mat, Info);
  if (O_Mat[0][0] < 1) return false;
  if (F_Mat.Cols() != sites + 1 || F_Mat.Rows() != species + 1) F_Mat.SetLength(sites + 1, species + 1);
  CopyNonEmptyRows(O_Mat, F_Mat, Info);
  CalculateMargins(F_Mat, Info);
  return true;
}

double GroupSims::Do_Sim(GroupIndexKind Kind, Matrix& F_Mat, InfoMat& Info, MatrixScratch& Scratch) {
  RemoveEmptyColumns(F_Mat, Info);
  CalculateMargins(F_Mat, Info);
  return MatrixIndex(Kind, F_Mat, Info, Scratch);
}

double GroupSims::MatrixIndex(GroupIndexKind Kind, const Matrix& M, const InfoMat& Info, MatrixScratch& Scratch) {
  std::vector<double>& pairs_ = Scratch.Pairs;
  std::vector<double>& overlap_ = Scratch.Overlap;
  std::vector<double>& union_ = Scratch.Union;
  PairIndexScratch& scratch_ = Scratch.Index;
  const int64_t P = PairCount(Info[3]);
  // Never fewer than one slot: the whole-matrix indices leave their value in the first.
  if (static_cast<size_t>(std::max<int64_t>(P, 1)) > pairs_.size())
    pairs_.assign(static_cast<size_t>(std::max<int64_t>(P, 1)), 0.0);
  const std::span<double> all(pairs_);
  const std::span<double> pairs = all.first(static_cast<size_t>(std::max<int64_t>(P, 0)));
  switch (Kind) {
    case GroupIndexKind::CScore:
      PairCheckerboardUnits(M, Info, all, scratch_);
      return Mean(pairs);
    case GroupIndexKind::Checkerboards:
      CheckerboardPairs(M, Info, all, scratch_);
      return pairs_[0];
    case GroupIndexKind::Combinations:
      SpeciesCombinations(M, Info, all, scratch_);
      return pairs_[0];
    case GroupIndexKind::VRatio:
      VarianceRatio(M, Info, all, scratch_);
      return pairs_[0];
    case GroupIndexKind::RelativeOverlap: {
      if (overlap_.size() < pairs_.size()) {
        overlap_.assign(pairs_.size(), 0.0);
        union_.assign(pairs_.size(), 0.0);
      }
      PairOverlap(M, Info, overlap_, scratch_);
      PairUnion(M, Info, union_, scratch_);
      for (size_t p = 0; p < pairs.size(); ++p) pairs[p] = union_[p] > 0 ? overlap_[p] / union_[p] : 0.0;
      return Mean(pairs);
    }
    case GroupIndexKind::Union:
      PairUnion(M, Info, all, scratch_);
      return Mean(pairs);
    case GroupIndexKind::Overlap:
      PairOverlap(M, Info, all, scratch_);
      return Mean(pairs);
  }
  return 0.0;
}

// Species are dealt to the groups in turn, a group taking no more than its size; after each
// species the table records the spread between the fullest and the emptiest group.
void GroupSims::FavoredTable(const std::vector<int32_t>& Sizes, std::vector<int32_t>& Table) {
  const int32_t G = static_cast<int32_t>(Sizes.size());
  const int32_t S = static_cast<int32_t>(Table.size());
  std::vector<int32_t> dealt(static_cast<size_t>(G), 0);
  int32_t i = -1;
  for (int32_t k = 0; k < S; ++k) {
    ++i;
    while (i < G && dealt[static_cast<size_t>(i)] >= Sizes[static_cast<size_t>(i)]) ++i;
    if (i >= G) {
      i = 0;
      while (i < G && dealt[static_cast<size_t>(i)] >= Sizes[static_cast<size_t>(i)]) ++i;
      // Sizes adding up to S always leave room; more species than room ends the table here.
      if (i >= G) {
        std::fill(Table.begin() + k, Table.end(), 0);
        return;
      }
    }
    ++dealt[static_cast<size_t>(i)];
    int32_t lo = S, hi = 0;
    for (int32_t d : dealt) {
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    Table[static_cast<size_t>(k)] = hi - lo;
  }
}

int32_t GroupSims::FavoredStatesOf(const int32_t* Labels, LabelScratch& Scratch) const {
  if (axis_ != GroupAxis::Species) return 0;
  // The sites' species never moved: each group's count is a masked popcount.
  const int32_t G = GroupCount();
  if (byteCounts_) {
    // The species grouped by label: each group's slots from its fixed start on.
    Scratch.SiteCounts.resize(static_cast<size_t>(G) * sitesPadded_);
    Scratch.Spread.resize(sitesPadded_);
    Scratch.Species.resize(static_cast<size_t>(n_) + kGroupPadding);
    Scratch.Counts.resize(static_cast<size_t>(G));
    if (kGroupSpeciesAvx512)
      GroupSpeciesAvx512(Labels, n_, start_.data(), G, Scratch.Species.data());
    else
      GroupSpeciesPlain(Labels, n_, start_.data(), G, Scratch.Species.data(), Scratch.Counts.data());
    SumGroupRows(presence_.data(), sitesPadded_, Scratch.Species.data(), start_.data(), G, Scratch.SiteCounts.data());
    return CountFavoredSites(Scratch.SiteCounts.data(), sitesPadded_, G, S_, target_.data(), Scratch.Spread.data());
  }
  const size_t words = static_cast<size_t>(words_);
  Scratch.GroupBits.assign(static_cast<size_t>(G) * words, 0);
  Scratch.Counts.resize(static_cast<size_t>(G));
  for (int32_t r = 1; r <= n_; ++r)
    Scratch.GroupBits[static_cast<size_t>(Labels[r - 1]) * words + static_cast<size_t>((r - 1) / 64)] |=
        uint64_t{1} << ((r - 1) % 64);
  int32_t count = 0;
  for (int32_t c = 1; c <= S_; ++c) {
    const int32_t m = siteTotals_[static_cast<size_t>(c)];
    if (m <= 1 || m >= n_ - 1) continue;
    CountGroups(siteBits_.data() + static_cast<size_t>(c) * words, Scratch.GroupBits.data(), G, words_,
                Scratch.Counts.data());
    int32_t lo = n_, hi = 0;
    for (int32_t v : Scratch.Counts) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (hi - lo == favored_[static_cast<size_t>(m - 1)]) ++count;
  }
  return count;
}

void GroupSims::SetSiteTotal(int32_t c, int32_t Total) {
  siteTotals_[static_cast<size_t>(c)] = Total;
  // At least 2 species present and at least 2 absent; a spread never reaches 255 here.
  if (byteCounts_)
    target_[static_cast<size_t>(c - 1)] =
        Total > 1 && Total < n_ - 1 ? static_cast<uint8_t>(favored_[static_cast<size_t>(Total - 1)]) : 255;
}

void GroupSims::SetSiteTotals(const Matrix& Favored_Mat) {
  for (int32_t c = 1; c <= S_; ++c) SetSiteTotal(c, Favored_Mat[c][0]);
}

int32_t GroupSims::FavoredStates() const {
  if (axis_ != GroupAxis::Species) return 0;
  int32_t count = 0;
  if (!cellsMoved_) return FavoredStatesOf(label_.data(), labelScratch_);
  for (int32_t c = 1; c <= S_; ++c) {
    const int32_t m = siteTotals_[static_cast<size_t>(c)];
    // At least 2 species present and at least 2 absent.
    if (m <= 1 || m >= n_ - 1) continue;
    std::fill(counts_.begin(), counts_.end(), 0);
    const int32_t* column = W_[c];
    for (int32_t r = 1; r <= n_; ++r)
      if (column[r] & 1) ++counts_[static_cast<size_t>(label_[static_cast<size_t>(r - 1)])];
    int32_t lo = n_, hi = 0;
    for (int32_t v : counts_) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    if (hi - lo == favored_[static_cast<size_t>(m - 1)]) ++count;
  }
  return count;
}
