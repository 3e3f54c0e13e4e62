#include "analysis/species_diversity/SpeciesDiversityPresence.h"

#include <algorithm>
#include <bit>

void SamplePresence::Assign(const Matrix& Samples) {
  const int32_t M = Samples.Cols();
  const int32_t S = Samples.Rows();
  words_ = (static_cast<size_t>(S) + 63) / 64;
  bits_.assign(static_cast<size_t>(M) * words_, 0);
  union_.assign(words_, 0);
  totals_.assign(static_cast<size_t>(M), 0);
  for (int32_t j = 0; j < M; ++j) {
    const int32_t* column = Samples[j];
    uint64_t* bits = bits_.data() + static_cast<size_t>(j) * words_;
    int64_t total = 0;
    for (int32_t s = 0; s < S; ++s) {
      total += column[s];
      if (column[s] != 0) bits[s / 64] |= uint64_t{1} << (s % 64);
    }
    totals_[static_cast<size_t>(j)] = total;
  }
}

int32_t SamplePresence::CountUnion() const {
  int32_t richness = 0;
  for (uint64_t w : union_) richness += std::popcount(w);
  return richness;
}

int32_t SamplePresence::RichnessOfPicked(std::span<const uint8_t> Picked, int64_t& Individuals) {
  std::fill(union_.begin(), union_.end(), 0);
  int64_t individuals = 0;
  // Without a branch on Picked, which goes either way at random.
  for (size_t j = 0; j < totals_.size(); ++j) {
    const uint64_t keep = uint64_t{0} - Picked[j];
    const uint64_t* bits = Bits(static_cast<int32_t>(j));
    for (size_t w = 0; w < words_; ++w) union_[w] |= bits[w] & keep;
    individuals += totals_[j] & static_cast<int64_t>(keep);
  }
  Individuals = individuals;
  return CountUnion();
}

int32_t SamplePresence::RichnessOfDrawn(std::span<const int32_t> Drawn) {
  std::fill(union_.begin(), union_.end(), 0);
  for (int32_t j : Drawn) {
    const uint64_t* bits = Bits(j);
    for (size_t w = 0; w < words_; ++w) union_[w] |= bits[w];
  }
  return CountUnion();
}

int64_t SamplePresence::IndividualsOfDrawn(std::span<const int32_t> Drawn) const {
  int64_t individuals = 0;
  for (int32_t j : Drawn) individuals += totals_[static_cast<size_t>(j)];
  return individuals;
}
