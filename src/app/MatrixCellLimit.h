// The largest matrix an analysis takes, and the refusal of a matrix file that holds a larger
// one. Text and workbook opens check the same limit before the grid changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classlib/SysUtils.h"

// Data cells (the cells beyond the title row and column) of the largest matrix an analysis
// takes; no more data rows or data columns than that either.
inline constexpr int64_t kCellLimit = 440000;

// The longest cell text, in characters, a matrix, batch, weights, histogram or expected-value
// file may hold (what a workbook cell holds): a reader stops at the first cell longer than this.
inline constexpr int64_t kCellTextLimit = 32767;

// "a cell has more than 32,767 characters."
String CellTextExcess();

// The bytes a cell's text takes at most in a file: four for every character, quotes around it
// (a quote in the text doubled takes two). A field longer than this holds more characters than a
// cell whatever its quoting.
inline constexpr size_t kMostCellFieldBytes = static_cast<size_t>(4 * kCellTextLimit + 2);

// The characters of a cell's text as a reader gathers it, byte by byte, in UTF-8: every byte
// that begins a character counts one, so a letter of several bytes is one character, as a
// workbook cell counts it.
class TCellTextCount {
 public:
  // Takes the next byte of the cell; false when it begins a character beyond kCellTextLimit.
  bool Add(char Byte) {
    if ((static_cast<unsigned char>(Byte) & 0xC0) == 0x80) return true;
    return ++FCharacters <= kCellTextLimit;
  }
  // The next cell begins.
  void Clear() { FCharacters = 0; }
  int64_t Characters() const { return FCharacters; }

 private:
  int64_t FCharacters = 0;
};

// The characters of a whole cell's text, counted as TCellTextCount counts them.
int64_t CellTextCharacters(std::string_view Text);

// Why a grid of Rows x Cols cells (titles included) is over the limit: "it has more than
// 440,000 rows.", "... columns." or "... data cells."; empty when it fits.
String CellLimitExcess(int64_t Rows, int64_t Cols);

// A matrix file over the limit. Its message names the file and says why.
class EMatrixTooLarge : public EFOpenError {
 public:
  using EFOpenError::EFOpenError;
};

// Raises EMatrixTooLarge 'Cannot open file "<FileName>": <why>' when a grid of Rows x Cols
// (titles included) would be over the limit.
void CheckCellLimit(const String& FileName, int64_t Rows, int64_t Cols);
