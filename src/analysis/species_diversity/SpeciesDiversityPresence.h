// Which species each sample holds, one bit a species, and each sample's individuals. A
// subsample of samples holds a species when any of its samples does (counts are 0 or more), so
// its richness is the number of bits set in the union of its samples' bits: a few words a
// sample instead of adding every count. Sized once (Assign); the queries allocate nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/common/MatrixTypes.h"

class SamplePresence {
 public:
  // Samples is [sample][species], counts 0 or more.
  void Assign(const Matrix& Samples);
  // Richness of the samples j with Picked[j] (0 or 1) set, each once; Individuals becomes theirs.
  int32_t RichnessOfPicked(std::span<const uint8_t> Picked, int64_t& Individuals);
  // Richness and individuals of the samples in Drawn, a sample drawn twice counting twice.
  int32_t RichnessOfDrawn(std::span<const int32_t> Drawn);
  int64_t IndividualsOfDrawn(std::span<const int32_t> Drawn) const;

 private:
  const uint64_t* Bits(int32_t j) const { return bits_.data() + static_cast<size_t>(j) * words_; }
  int32_t CountUnion() const;

  size_t words_ = 0;
  std::vector<uint64_t> bits_;   // sample j's at [j * words_, + words_)
  std::vector<uint64_t> union_;  // scratch
  std::vector<int64_t> totals_;  // individuals per sample
};
