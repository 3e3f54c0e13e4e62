// The body that guild structure and species overlap share: a presence-absence table whose
// species rows (guilds, species-overlap groups) or site columns (regions) carry group labels,
// an index computed inside every group, the group mean and variance, the favored-states count,
// and the randomisations of both null models (shuffled labels, shuffled cells).
//
// Contract
// - The working table W is [site][species] like every presence-absence Matrix (sites 1..S in
//   columns, species 1..n in rows, index 0 unused). Each cell holds (source << 1) | presence:
//   presence is 0 or 1 and source is where the cell stood when the run began (see Source), so
//   that the run can show and save the cells' own texts after they have been moved.
// - Labels are compared exactly (case-sensitive); groups are numbered in the order of their
//   first label, so the group sizes always add up to the number of labelled units.
// - Every draw goes through the program's one random source, in the order given at each
//   shuffle; a chain of shuffles continues from the state the previous call left.
// - Buffers are sized once in Begin; an iteration (shuffle, group indices, favored states)
//   allocates nothing, and a group's index work covers the species pairs inside that group
//   only. Nothing here polls, shows messages or knows a form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/common/LineAligned.h"
#include "analysis/common/MatrixTypes.h"
#include "analysis/presence_absence/CoOccurrenceIndices.h"
#include "analysis/presence_absence/CoOccurrenceSims.h"
#include "analysis/presence_absence/GroupPairTerms.h"

// Which units carry the labels: species rows (grouping by guild, species overlap) or site
// columns (grouping by region).
enum class GroupAxis : int8_t { Species, Sites };

// The index computed inside each group: the four co-occurrence indices (guild structure) and
// the three overlap indices (species overlap).
enum class GroupIndexKind : int8_t { CScore, Checkerboards, Combinations, VRatio, RelativeOverlap, Union, Overlap };

// One iteration's randomisation. Labels: the labels among the units. WithinSites: each site's
// cells among the species. WithinSpecies: each species' cells among the sites. Both: the
// former, then the latter.
enum class GroupShuffle : int8_t { Labels, WithinSites, WithinSpecies, Both };

class GroupSims {
 public:
  // Starts a run on a 0/1 table Presence [site][species] (S = Cols() - 1 sites, n = Rows() - 1
  // species; totals not read) and one label per unit of Axis (n labels for Species, S for
  // Sites). Builds the group list, the working table and every buffer of the run.
  void Begin(GroupAxis Axis, const Matrix& Presence, const std::vector<std::string>& Labels);

  GroupAxis Axis() const { return axis_; }
  int32_t Sites() const { return S_; }
  int32_t Species() const { return n_; }
  int32_t Units() const { return static_cast<int32_t>(label_.size()); }

  // ---- groups (fixed for the run: no shuffle changes a group's size)
  int32_t GroupCount() const { return static_cast<int32_t>(names_.size()); }
  const std::vector<std::string>& GroupNames() const { return names_; }
  const std::vector<int32_t>& GroupSizes() const { return sizes_; }
  int32_t SmallestGroup() const;
  // The group of unit u (0-based) as the labels stand now.
  int32_t LabelOf(int32_t u) const { return label_[static_cast<size_t>(u)]; }

  // ---- the working table
  const Matrix& Working() const { return W_; }
  bool Present(int32_t site, int32_t species) const { return (W_[site][species] & 1) != 0; }
  // Where the cell now at [site][species] stood when the run began.
  void Source(int32_t site, int32_t species, int32_t& fromSite, int32_t& fromSpecies) const;
  // Whether a shuffle has moved cells since Begin (else every cell stands at its source).
  bool CellsMoved() const { return cellsMoved_; }

  // ---- randomisations. Draws:
  // Labels: for unit u = 1..U in turn, p = Random(U) + 1; exchange the labels of u and p.
  // WithinSites: for site c = 1..S, species r = 1..n: p = Random(n) + 1; exchange [c][r], [c][p].
  // WithinSpecies: for species r = 1..n, site c = 1..S: p = Random(S) + 1; exchange [c][r], [p][r].
  void ShuffleLabels();
  void Shuffle(GroupShuffle Kind);
  // The draws of one cell shuffle of Kind (not Labels) on S sites and n species.
  static uint64_t CellDraws(GroupShuffle Kind, int32_t S, int32_t n);
  // Shuffle(Kind)'s swaps (not Labels) on Cells, laid out as Working().Data() on S sites and n
  // species, from the random source's state Seed, which they leave as Shuffle leaves RandSeed.
  // The swaps are chosen by the draws alone: on positions they tell where every cell goes.
  static void ShuffleCellsFrom(GroupShuffle Kind, uint32_t& Seed, int32_t* Cells, int32_t S, int32_t n);
  // Working().Data() := Cells (a table replayed elsewhere), as cells moved by shuffles.
  void SetWorking(const std::vector<int32_t>& Cells);

  // ---- indices
  // Fills Out[g] with the index of every group as the table and labels stand now. A group
  // whose matrix holds no presence gets 0; the result tells whether there was such a group.
  bool GroupIndices(GroupIndexKind Kind, std::span<double> Out);
  // A thread's group matrices, for the indices that need a group's own matrix.
  struct MatrixScratch {
    std::vector<int32_t> Members;  // units (1-based) grouped by label, unit order within a group
    std::vector<int32_t> Fill;
    // One pair of matrices per group, sized to the group once: the group's matrix and the same
    // without its empty species (and later its empty sites).
    std::vector<Matrix> O, F;
    std::vector<double> Pairs;  // one value per species pair of the largest group, at least 1
    std::vector<double> Overlap, Union;
    PairIndexScratch Index;
  };
  // The index of the 0/1 matrix M (sites and species in Info; totals current): whole-matrix
  // indices as they come, pair indices as their mean over the pairs (0 without a pair).
  static double MatrixIndex(GroupIndexKind Kind, const Matrix& M, const InfoMat& Info, MatrixScratch& Scratch);

  // ---- one group's matrices and index, the steps every group index from a matrix takes
  // M.Members := the units (1-based) grouped by Labels, in unit order within a group.
  void SortMembers(const int32_t* Labels, MatrixScratch& M) const;
  // Group g's matrix of Table (laid out as Working()) from its members in M.Members: O_Mat
  // (resized only when the group's size differs) with its totals, and, when O_Mat holds a
  // presence, F_Mat := O_Mat without its empty species, with totals; rows of F_Mat past
  // Info[3] are left as they were. Info describes the group's matrix (its species count that
  // of F_Mat). False, F_Mat not touched, when the group holds no presence.
  bool InitMatrices(int32_t g, const Matrix& Table, const MatrixScratch& M, Matrix& O_Mat, Matrix& F_Mat,
                    InfoMat& Info) const;
  // The index of Kind of F_Mat from InitMatrices once its empty sites are gone (F_Mat and
  // Info[2] changed so).
  static double Do_Sim(GroupIndexKind Kind, Matrix& F_Mat, InfoMat& Info, MatrixScratch& Scratch);
  // Changes whenever the labels may have changed (Begin, a label shuffle, SetLabels), so that
  // a caller knows when to sort members again.
  uint64_t LabelsVersion() const { return labelsVersion_; }

  // ---- iterations replayed from labels alone (guild structure, by guild or by region): the
  // index and the favored states of given labels (the group of unit u at Labels[u]), with the
  // caller's scratch, reading nothing that an iteration changes, so that threads may call them
  // at once.
  struct LabelScratch {
    GroupPairTerms::Scratch Terms;
    std::vector<int32_t> Kept, Counts;
    std::vector<int32_t> Species;  // species (0-based) grouped by label
    LineAlignedVector<uint8_t> SiteCounts, Spread;
    MatrixScratch Matrices;
    std::vector<int64_t> Totals;
    std::vector<uint64_t> GroupBits;
  };
  // Whether the index of Kind comes from labels alone: no cell moved. Builds the table of pair
  // values of a pair index (grouping by species) when it is not built yet; the other indices
  // take each group's own matrix.
  bool PrepareLabelIndices(GroupIndexKind Kind);
  // After PrepareLabelIndices(Kind): GroupIndices as it would be under Labels.
  bool GroupIndicesOf(GroupIndexKind Kind, const int32_t* Labels, LabelScratch& Scratch, std::span<double> Out) const;
  // The same for Sets (1 .. GroupPairTerms::kSets) label sets at once, Labels[t] those of set
  // t, whose indices go to Out from t * GroupCount() on: the pair values are read once for all.
  void GroupIndicesOf(GroupIndexKind Kind, const int32_t* const* Labels, int Sets, LabelScratch& Scratch,
                      std::span<double> Out) const;
  // GroupIndices as it would be with the working table Table (laid out as Working(), labels
  // as they stand), with the caller's scratch; reads nothing that a cell shuffle changes.
  bool CellIndicesOf(GroupIndexKind Kind, const Matrix& Table, MatrixScratch& Scratch, std::span<double> Out) const;
  // FavoredStates as it would be under Labels (no cell moved).
  int32_t FavoredStatesOf(const int32_t* Labels, LabelScratch& Scratch) const;
  // The labels the run's iterations left (0-based groups).
  const std::vector<int32_t>& Labels() const { return label_; }
  void SetLabels(const std::vector<int32_t>& Labels) {
    label_ = Labels;
    ++labelsVersion_;
  }

  // ---- favored states (labels on the species)
  // Entry k: the smallest spread (fullest minus emptiest group) that k + 1 species dealt to
  // groups of the given sizes in turn can have. The sizes must add up to Table's length.
  static void FavoredTable(const std::vector<int32_t>& Sizes, std::vector<int32_t>& Table);
  // Sites with 2 .. n - 2 species present whose spread over the groups (present species per
  // group, max - min) equals the table's entry for their species count.
  int32_t FavoredStates() const;
  const std::vector<int32_t>& Favored() const { return favored_; }
  // The sites' species counts of the favored states from the column totals [c][0] of
  // Favored_Mat (Sites() + 1 columns, Species() + 1 rows), in place of those Begin counted.
  void SetSiteTotals(const Matrix& Favored_Mat);

 private:
  // Sizes M for this run's groups.
  void PrepareMatrices(MatrixScratch& M) const;
  // Site c's species count and the spread its favored state needs.
  void SetSiteTotal(int32_t c, int32_t Total);
  double GroupIndex(int32_t g, GroupIndexKind Kind, const Matrix& Table, MatrixScratch& M, bool& Empty) const;
  // Every group's index from its own matrix of Table under Labels.
  bool MatrixIndices(GroupIndexKind Kind, const int32_t* Labels, const Matrix& Table, MatrixScratch& M,
                     std::span<double> Out) const;
  // While no cell has moved, a pair index comes from the run's table of pair values.
  bool UsesPairTerms(GroupIndexKind Kind) const;
  bool GroupIndicesFromTerms(GroupIndexKind Kind, std::span<double> Out);

  GroupAxis axis_ = GroupAxis::Species;
  int32_t S_ = 0;
  int32_t n_ = 0;
  Matrix W_;
  std::vector<int32_t> label_;   // group of each unit (0-based units)
  uint64_t labelsVersion_ = 0;
  std::vector<std::string> names_;
  std::vector<int32_t> sizes_;
  std::vector<int32_t> start_;   // first slot of each group among the members
  MatrixScratch matrices_;       // the calling thread's

  std::vector<int32_t> siteTotals_;  // present species per site (labels never move a cell)
  std::vector<int32_t> favored_;
  mutable std::vector<int32_t> counts_;  // present species per group at one site
  mutable LabelScratch labelScratch_;    // the calling thread's

  CoOccurrenceSims cells_;  // the engine's within-row and within-column shuffles
  bool cellsBegun_ = false;  // cells_ started on W (at the first cell shuffle)
  void BeginCells();

  // Whether a shuffle has moved cells since Begin; until then the pair values and the sites'
  // packed species hold.
  bool cellsMoved_ = false;
  GroupPairTerms terms_;
  int32_t words_ = 0;                    // 64-bit words of a packed site or group
  std::vector<uint64_t> siteBits_;       // the species present at each site, one bit each
  // While every group holds fewer than 255 species, favored states from labels add the rows of
  // presence bytes of each group's species into the group's row of counts, all sites at once.
  bool byteCounts_ = false;
  size_t sitesPadded_ = 0;               // sites rounded up to whole 64-byte vectors
  LineAlignedVector<uint8_t> presence_;  // [species - 1][site - 1]: 0 or 1
  LineAlignedVector<uint8_t> target_;    // [site - 1]: the table's spread, 255 where never favored
};
