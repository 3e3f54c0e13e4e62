// The species-pair values of a group index, computed once for the whole table, for runs whose
// shuffle moves labels but never a cell (guild structure by guild, species overlap by labels).
//
// A group's matrix is its member species over every site, empty species and empty sites
// dropped. Dropping an empty site changes no pair value, and an empty species takes its pairs
// with it, so a pair index of a group is the mean (or count) of the whole table's values of
// the pairs of its non-empty members. Every value here is an integer, so a group's total is
// exact in any order and as a double equals the pair-by-pair sum the group matrix would give.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/common/LineAligned.h"
#include "analysis/common/MatrixTypes.h"

enum class GroupIndexKind : int8_t;


class GroupPairTerms {
 public:
  // Whether the kind's pair values are integers this table holds: C-score units, checkerboard
  // pairs, shared and joint sites.
  static bool Handles(GroupIndexKind Kind);
  // The table's n^2 values stay below this many species.
  static constexpr int32_t kMaxSpecies = 2048;

  // Values of every species pair of the 0/1 table Presence [site][species] (S sites, n
  // species; bit 0 of each cell is the presence) for the kind.
  // Values that a 32-bit table cannot hold (C-score units of a few species over tens of
  // thousands of sites) leave it not built: the groups then take their own matrices.
  void Build(GroupIndexKind Kind, const Matrix& Presence, int32_t S, int32_t n);
  bool Built(GroupIndexKind Kind) const { return built_ && kind_ == Kind; }
  // Whether Build ran for the kind, built or not.
  bool Tried(GroupIndexKind Kind) const { return tried_ && kind_ == Kind; }

  bool NonEmpty(int32_t Species) const { return nonEmpty_[static_cast<size_t>(Species)] != 0; }

  // A thread's buffers for GroupTotals.
  struct Scratch {
    std::vector<int32_t> Masks;    // per group, -1 on its members (or the members pair by pair)
    LineAlignedVector<int16_t> Narrow;  // per (set and) group, 1 on its non-empty members
    LineAlignedVector<int16_t> Own;    // per species, its group (-1 when empty)
    LineAlignedVector<int32_t> Lanes;  // per (set and) group, the partial sums of its rows (one per lane)
  };
  // For groups 0 .. G-1 given by Labels (the group of species u + 1 at [u]): the total over
  // the pairs of each group's non-empty members into Totals and their number into Kept.
  void GroupTotals(const int32_t* Labels, int32_t G, Scratch& S, int64_t* Totals, int32_t* Kept) const;
  // Label sets read together by GroupTotals below.
  static constexpr int kSets = 4;
  // The same for Sets (1 .. kSets) label sets at once, Labels[t] the labels of set t: set t's
  // totals and counts from Totals + t * G and Kept + t * G on.
  void GroupTotals(const int32_t* const* Labels, int Sets, int32_t G, Scratch& S, int64_t* Totals,
                   int32_t* Kept) const;

 private:
  // The total over the pairs of Members (1-based species, count of them); they must be
  // non-empty species in ascending order.
  int64_t Total(const int32_t* Members, int32_t Count) const;

  bool tried_ = false;
  bool built_ = false;
  GroupIndexKind kind_{};
  int32_t n_ = 0;
  // [(i - 1) * stride + (j - 1)] for species i < j, 0 elsewhere; rows padded to whole vectors.
  std::vector<int32_t> value_;
  size_t stride_ = 0;
  // Whether a row's total over any of its pairs stays within 32 bits, so that rows are summed
  // as masked vectors over all species at once.
  bool rowsFit_ = false;
  // When every value fits 16 bits (C-score units of up to 181 sites, every checkerboard pair):
  // the same table at half the width, its rows padded to whole vectors, each row multiplied by its
  // group's 0/1 mask and added in pairs to 32-bit lanes in one step.
  LineAlignedVector<int16_t> narrow_;
  size_t narrowStride_ = 0;
  // Whether a whole group's total stays within 32 bits, so that its rows' lanes are added up
  // as they come and only once per group across the lanes.
  bool groupsFit_ = false;
  std::vector<int32_t> rows_;      // the non-empty species, 0-based, ascending
  std::vector<int16_t> empty_;     // per species, 0-based: -1 when empty, else 0
  std::vector<uint8_t> nonEmpty_;  // by 1-based species
};
