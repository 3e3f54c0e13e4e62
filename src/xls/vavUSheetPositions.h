// Where the rows and columns of a worksheet begin, in the units of its size queries (1/256 of a
// character across, 1/20 point down; hidden columns and rows count as 0): running sums of the
// sizes, asked of the sheet as far as they are needed and then kept. Placing many shapes so asks
// for each size once, instead of adding up every row above every shape.
//
// The sums hold while no size changes. A TSheetPositionsScope lends one set of sums to all the
// position arithmetic on its sheet for as long as it lives: a drawing opens one around an
// operation that places its shapes (a load noting where they lie, putting them back after sizes
// changed, moving them with inserted or deleted rows and columns, copying them), none of which
// changes a size.
#pragma once

#include <memory>
#include <vector>

#include "classlib/Types.h"

class TWorkSheet;

class TSheetPositions {
 public:
  explicit TSheetPositions(TWorkSheet& Sheet);

  // Columns 0-255 and rows 0-65535.
  Integer ColWidth(Integer Col) { return FCols.Size(Col); }
  Integer RowHeight(Integer Row) { return FRows.Size(Row); }
  // The sum of the sizes of the columns (rows) before this one.
  Int64 ColStart(Integer Col) { return FCols.Start(Col); }
  Int64 RowStart(Integer Row) { return FRows.Start(Row); }
  // The last column (row) that starts at or before v (0 or more).
  Integer ColAt(Int64 v) { return FCols.At(v); }
  Integer RowAt(Int64 v) { return FRows.At(v); }

 private:
  class TAxis {
   public:
    TAxis(TWorkSheet& Sheet, bool Rows);
    Integer Size(Integer i);
    Int64 Start(Integer i);
    Integer At(Int64 v);

   private:
    void Extend();
    TWorkSheet& FSheet;
    bool FRows;
    Integer FLast;
    std::vector<Integer> FSizes;  // of the cells known so far
    std::vector<Int64> FStarts;   // one more: FStarts[i] is the sum of FSizes before i
  };
  TAxis FCols, FRows;
};

class TSheetPositionsScope {
 public:
  // Nothing for a nil sheet; within a scope already open on the sheet, its sums.
  explicit TSheetPositionsScope(TWorkSheet* Sheet);
  ~TSheetPositionsScope();
  TSheetPositionsScope(const TSheetPositionsScope&) = delete;
  TSheetPositionsScope& operator=(const TSheetPositionsScope&) = delete;
  TSheetPositions& Positions() const;

 private:
  TWorkSheet* FSheet;
  std::unique_ptr<TSheetPositions> FOwn;
};

// How many column widths and row heights the position arithmetic has asked sheets for since the
// program started.
Int64 SheetSizeLookups();
