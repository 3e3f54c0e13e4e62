// The value of every species pair of a 0/1 table for the pair indices a group run takes from
// one table: C-score units, shared sites, joint sites, checkerboard pairs. The species' sites
// are packed a bit each, word by word, so that a pair's shared sites are a few popcounts, and
// eight pairs a step where the processor counts bits in vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/common/MatrixTypes.h"

enum class GroupIndexKind : int8_t;

struct PackedSpecies {
  int32_t n = 0;        // species
  int32_t Words = 0;    // 64-bit words of sites
  size_t Span = 0;      // n rounded up to 8
  // Word w of species j (0-based) at Columns[w * Span + j]; 0 past n.
  std::vector<uint64_t> Columns;
  std::vector<int32_t> Ones;  // sites of each species, Span of them (0 past n)
};

// Packs species 1..n over sites 1..S of Presence [site][species] (bit 0 of a cell is the
// presence).
void PackSpecies(const Matrix& Presence, int32_t S, int32_t n, PackedSpecies& P);

// Row i of Values (0-based species, Stride values a row) := the value of pair (i, j) at j for
// every j > i; the rest is left as it is. Gives the largest value. Values must hold what the
// type holds: the caller bounds them first, or takes 32-bit values and checks the largest.
int64_t PairValues(GroupIndexKind Kind, const PackedSpecies& P, int16_t* Values, size_t Stride);
int64_t PairValues(GroupIndexKind Kind, const PackedSpecies& P, int32_t* Values, size_t Stride);
