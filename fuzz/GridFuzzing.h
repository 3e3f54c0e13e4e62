// What the grid's fuzz targets share: grids whose settings come from a byte of the input, and a
// file of this process to hand bytes to the readers that take a file name.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

#ifdef ZORVAN_FUZZING
// The font configuration library keeps what it loads once for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace gridfuzz {

// The settings come from the input's last bytes (Back 1, 2, ...), so that a seed file keeps its
// first bytes for the reader.
inline uint8_t Flags(const uint8_t* Data, size_t Size, size_t Back) { return Size >= Back ? Data[Size - Back] : 0; }

// Bits of Flags: fixed cells saved and loaded, multi-line cells, a fixed row and column, a
// hidden column, hidden columns saved, empty cells quoted.
inline void Reset(TRivErodovOzar& Grid, uint8_t Flags) {
  Grid.UnHideColumnsAll();
  Grid.Clear();
  Grid.SetColCount(4);
  Grid.SetRowCount(4);
  Grid.SetFixedCols((Flags & 0x04) != 0 ? 1 : 0);
  Grid.SetFixedRows((Flags & 0x04) != 0 ? 1 : 0);
  Grid.SetDefaultColWidth(64);
  Grid.SetDefaultRowHeight(22);
  Grid.SaveFixedCells = (Flags & 0x01) != 0;
  Grid.Multilinecells = (Flags & 0x02) != 0;
  if ((Flags & 0x08) != 0) Grid.HideColumn(2);
  Grid.SaveHiddenCells = (Flags & 0x10) != 0;
  Grid.QuoteEmptyCells = (Flags & 0x20) != 0;
  Grid.SetDelimiter('\0');
  Grid.JavaCSV = false;
  Grid.LoadFirstRow = true;
  Grid.OemConvert = false;
  Grid.XMLEncoding = "ISO-8859-1";
  Grid.SetCells(1, 1, "kept");
}

// Grid Which (0 or 1) set up by Flags. A fuzz run keeps its grids from one input to the next,
// since building a grid costs far more than reading an input; a test builds them afresh.
inline std::shared_ptr<TRivErodovOzar> MakeGrid(uint8_t Flags, int Which = 0) {
#ifdef ZORVAN_FUZZING
  static TRivErodovOzar* grids[2] = {New<TRivErodovOzar>(nullptr), New<TRivErodovOzar>(nullptr)};
  // Emptied before the leak check at exit: a grid packs its texts' pointers at offsets the
  // check does not look at, so texts still held would be taken for leaks.
  static const bool emptiedAtExit = [] {
    std::atexit([] {
      for (TRivErodovOzar* g : grids) g->Clear();
    });
    return true;
  }();
  (void)emptiedAtExit;
  std::shared_ptr<TRivErodovOzar> grid(grids[Which & 1], [](TRivErodovOzar*) {});
#else
  (void)Which;
  std::shared_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
#endif
  Reset(*grid, Flags);
  return grid;
}

inline std::string TempFile(const char* Kind) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zorvan_fuzz_" + Kind + "_" +
         std::to_string(getpid());
}

inline void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

}  // namespace gridfuzz
