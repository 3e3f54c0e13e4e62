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
  // Richness and individuals of the samples in Drawn, a sample drawn twice counting twice.
  int32_t RichnessOfDrawn(std::span<const int32_t> Drawn, int64_t& Individuals) const;

 private:
  int64_t IndividualsOfDrawn(std::span<const int32_t> Drawn) const;

  size_t words_ = 0;
  std::vector<uint64_t> bits_;   // sample j's at [j * words_, + words_)
  std::vector<int64_t> totals_;  // individuals per sample
};

// Whether the union is taken eight words at a time; never where the processor lacks AVX-512
// with its popcount. Tests turn it off to compare with the plain loop.
bool WidePresenceUnion();
void SetWidePresenceUnion(bool On);
