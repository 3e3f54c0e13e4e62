// The knight's tour's runs of misses, many candidates at a time.
//
// A candidate pair is two draws of the random source, column = Random(Columns) and
// row = Random(Rows); a pair with a 0 in it is drawn again and is no candidate. Between a
// placement and a clear nothing the tour looks at changes, so a run of misses is a search of
// the candidate stream for the first one that is open, and only its length and latest
// candidate matter (a scan stops short of a clear, so the tour draws again before any clear).
// Where the processor has AVX-512 the search takes 16 pairs to a vector;
// elsewhere (or turned off) it skips nothing and the tour steps on its own.
#pragma once

#include <cstdint>

class MissStream;

// The first state at which Random(Range) gives Draw: draws Draw .. come from states at or
// above it, and the draw is 0 below DrawFrom(1, Range). DrawFrom(Range, Range) is 2^32, kept
// as 0.
constexpr uint32_t DrawFrom(uint32_t Draw, uint32_t Range) {
  return static_cast<uint32_t>(((uint64_t{Draw} << 32) + Range - 1) / Range);
}

// What a scan reads of the tour: the draws' ranges (C + 1, R + 1) and its open cells, cell
// [c][r] at Open[(c << Shift) + r] with 3 bytes readable past the last cell, listed as such
// places in OpenCells[0 .. OpenCount - 1]; where given, DrawFrom(c, Columns) at ColumnFrom[c]
// and DrawFrom(r, Rows) at RowFrom[r] up to c = Columns and r = Rows.
struct MissScanCells {
  uint32_t Columns = 2, Rows = 2;
  int Shift = 0;
  const uint8_t* Open = nullptr;
  const uint32_t* OpenCells = nullptr;
  int64_t OpenCount = 0;
  const uint32_t* ColumnFrom = nullptr;
  const uint32_t* RowFrom = nullptr;
};

// Skips the pairs from Seed up to the first whose candidate is open or is candidate number
// Budget: the tour's steps for the candidates skipped would all be misses. Returns the
// candidates skipped (fewer than Budget), leaves Seed after the last pair skipped and Pairs at
// the number of pairs skipped. It goes over the rounds Stream has counted where it can;
// Seed begins pair number Pair of the stream.
int64_t SkipMisses(const MissScanCells& Cells, uint32_t& Seed, int64_t Budget, int64_t& Pairs,
                   MissStream* Stream = nullptr, int64_t Pair = 0);

// The valid pairs of each of Rounds rounds of 64 pairs from Seed, into Counts.
void CountValidRounds(uint32_t Seed, uint32_t Columns, uint32_t Rows, uint8_t* Counts, int Rounds);

// The latest candidate of the Pairs pairs that end at Seed (they must hold one).
void LastCandidate(uint32_t Seed, int64_t Pairs, uint32_t Columns, uint32_t Rows, int32_t& Column, int32_t& Row);

// Whether SkipMisses scans; it never does where the processor lacks AVX-512. Tests turn it off
// to compare the tour with its plain steps.
bool WideMissScan();
void SetWideMissScan(bool On);
