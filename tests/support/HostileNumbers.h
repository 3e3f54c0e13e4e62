// One table of numbers that break naive code, as texts a person types or a file holds and as
// the values they read as. Every routine that takes a number typed or read runs over it, from
// the test program of its own unit family:
//
//   tests/classlib/test_float_format.cpp        TryStrToFloat, FloatToStrF (every format),
//                                               FloatToStr, FormatFloat
//   tests/grid/dropdowns/test_drop_down_typing.cpp  the numeric, float and money edits of the
//                                               drop-down: Text written, FloatValue read and
//                                               written, the text typed key by key, leaving
//   tests/grid/dropdowns/test_calculator_drop_down.cpp  the calculator: Value written and read,
//                                               the text typed key by key, leaving
//   tests/grid/test_cell_drawing.cpp            DrawProgressBar (with and without a format),
//                                               DrawRangeIndicator (finite, hostile and
//                                               infinite ranges)
//   tests/grid/paint/test_cell_graphics_painter.cpp  the grid's progress, formatted progress,
//                                               range and styled progress cells painted, in
//                                               the classic and the themed look
//   tests/grid/test_spin_edit.cpp               the spin edit, integer and real: typed key by
//                                               key, leaving (clamped into its range), stepped
//   tests/grid/test_riv_calc.cpp                ColumnSum, ColumnAvg, ColumnMin, ColumnMax and
//                                               the cell's float format (OnGetFloatFormat)
//   tests/grid/test_spin_edit.cpp               the real spin edit's FloatValue written and
//                                               stepped within a range
//   tests/grid/paint/test_floating_footer.cpp   the footer's minimum and maximum over a first
//                                               cell that reads as no number
//
// Not driven yet: the footer's sum and average, the autosizes.
//
// What each must do with every entry: raise nothing out of a paint or an edit; show what was
// typed, or the rounding the test states beside it.
#pragma once

#include <cmath>
#include <limits>
#include <string>

struct THostileNumber {
  const char* Name;
  // As typed or read from a file.
  const char* Text;
  // The value the text reads as; NaN for the text that is no number.
  double Value;
  // The text is digits alone (a sign allowed): an integer edit takes it key by key.
  bool Digits;
};

inline constexpr THostileNumber kHostileNumbers[] = {
    {"NaN", "NaN", std::numeric_limits<double>::quiet_NaN(), false},
    {"infinity", "INF", std::numeric_limits<double>::infinity(), false},
    {"minus infinity", "-INF", -std::numeric_limits<double>::infinity(), false},
    {"largest range", "1e308", 1e308, false},
    {"most negative range", "-1e308", -1e308, false},
    {"below the smallest", "1e-400", 0.0, false},
    {"negative zero", "-0", -0.0, true},
    {"2^53 + 1", "9007199254740993", 9007199254740992.0, true},
    {"19 digits", "9999999999999999999", 1e19, true},
    {"30 digits", "999999999999999999999999999999", 1e30, true},
};
