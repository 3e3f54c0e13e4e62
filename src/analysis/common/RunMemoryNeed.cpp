/*
 * Adds up a run's memory need part by part, merging parts that share a phrase, with every product
 * and sum held at the uint64 maximum instead of wrapping. Check passes the total, and the analysis
 * name joined to the largest part's phrase, to RunFrame::CheckMemoryNeed.
 */
#include "analysis/common/RunMemoryNeed.h"

#include <limits>
#include <utility>

#include "app/RunFrame.h"
#include "classlib/SysUtils.h"

uint64_t SaturatedProduct(uint64_t A, uint64_t B) {
  uint64_t product = 0;
  // __builtin_mul_overflow (GCC and Clang) reports a wrapped result: 2^32 × 2^32 gives the maximum
  // rather than 0.
  return __builtin_mul_overflow(A, B, &product) ? std::numeric_limits<uint64_t>::max() : product;
}

uint64_t SaturatedSum(uint64_t A, uint64_t B) {
  uint64_t sum = 0;
  return __builtin_add_overflow(A, B, &sum) ? std::numeric_limits<uint64_t>::max() : sum;
}

String CountText(uint64_t N) { return FormatFloat("#,##0", static_cast<double>(N)); }

String Counted(uint64_t N, const String& Singular, const String& Plural) {
  return CountText(N) + " " + (N == 1 ? Singular : Plural);
}

TRunMemoryNeed& TRunMemoryNeed::Add(const String& Phrase, uint64_t Count, uint64_t Bytes) {
  const uint64_t bytes = SaturatedProduct(Count, Bytes);
  for (TPart& part : FParts)
    if (part.Phrase == Phrase) {
      part.Bytes = SaturatedSum(part.Bytes, bytes);
      return *this;
    }
  FParts.push_back({Phrase, bytes});
  return *this;
}

uint64_t TRunMemoryNeed::Total() const {
  uint64_t total = 0;
  for (const TPart& part : FParts) total = SaturatedSum(total, part.Bytes);
  return total;
}

String TRunMemoryNeed::Largest() const {
  const TPart* largest = nullptr;
  for (const TPart& part : FParts)
    if (largest == nullptr || part.Bytes > largest->Bytes) largest = &part;
  return largest == nullptr ? String() : largest->Phrase;
}

bool TRunMemoryNeed::Check() const {
  const String largest = Largest();
  // With no parts, the analysis name alone begins the message.
  return RunFrame::CheckMemoryNeed(largest.empty() ? FAnalysis : FAnalysis + " " + largest, Total());
}
