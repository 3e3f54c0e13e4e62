// The row-height estimator of autofit. It measures no text: a row and each of its cells are
// estimated at the standard row height, whatever they hold.
#pragma once

#include "classlib/Types.h"

class TWorkbookGlobals;

class TRowHeightCalc {
 public:
  explicit TRowHeightCalc(TWorkbookGlobals* /*aGlobals*/) {}
  static constexpr Integer StandardHeight = 255;
  // Rows and columns 1-based; the factors turn pixels into row and column units.
  Integer CalcRowHeight(Integer /*Row*/) const { return StandardHeight; }
  Integer CalcCellHeight(Integer /*Row*/, Integer /*Col*/, const WideString& /*Text*/, Integer /*XF*/,
                         double /*RowMultDisplay*/, double /*ColMultDisplay*/) const {
    return StandardHeight;
  }
};
