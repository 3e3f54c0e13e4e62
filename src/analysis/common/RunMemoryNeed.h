// What a run will hold, counted part by part from its data's sizes and its options before any
// of it is allocated. Each part carries the words that name it; a run whose whole need cannot
// be held is refused at its start (RunFrame::CheckMemoryNeed) with the analysis's name and the
// words of the part that takes the most: "Niche overlap of 3,000 species (4,498,500 species
// pairs) needs about ...". Counts saturate rather than wrap, so a need past any machine's
// memory is refused as such.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "classlib/Types.h"

class TRunMemoryNeed {
 public:
  // Analysis begins the message ("Guild structure").
  explicit TRunMemoryNeed(String Analysis) : FAnalysis(std::move(Analysis)) {}

  // Count items of Bytes each, for the part Phrase names (it follows the analysis's name in the
  // message: "of 120 guilds over 50,000 iterations"). Items of the same phrase add up.
  TRunMemoryNeed& Add(const String& Phrase, uint64_t Count, uint64_t Bytes);

  // The whole need in bytes, and the phrase of the part that takes the most (the first such).
  uint64_t Total() const;
  String Largest() const;

  // True when the whole need can be held; otherwise the run's failure message (the analysis,
  // the largest part, the need and what is available) and false.
  bool Check() const;

 private:
  struct TPart {
    String Phrase;
    uint64_t Bytes = 0;
  };
  String FAnalysis;
  std::vector<TPart> FParts;
};

// a * b and a + b, held at the largest value instead of wrapping.
uint64_t SaturatedProduct(uint64_t A, uint64_t B);
uint64_t SaturatedSum(uint64_t A, uint64_t B);

// A count as the messages write it: 4,498,500; with its noun, 1 species / 2 guilds ("guild").
String CountText(uint64_t N);
String Counted(uint64_t N, const String& Singular, const String& Plural);
