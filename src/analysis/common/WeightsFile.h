// Weights files and weights grids, shared by the weights editors of the analyses: reading a
// weights file (or the size-overlap histogram file, which has the same layout) into cells, and
// the check of the weights in a grid's column 1.
#pragma once

#include <vector>

#include "classlib/Grids.h"
#include "classlib/Types.h"

// A weights file's cells: every blank ends a cell; a line end (CR LF, LF or a lone CR) ends a
// cell and a line. Text after the last line end is a last line, as an editor shows it. Reading
// stops once MaxLines + 1 lines are complete: such a file has too many lines for the grid it is
// meant for, and the caller's count check refuses it. FirstLineBlanks counts the blanks before
// the first line end. A later line's cells beyond the first line's are not kept: the grid's
// columns are the first line's. The lines are a detached cell store.
struct TWeightsFileCells {
  TStringGridRows Lines;
  int FirstLineBlanks = 0;
};
// A cell of more than kCellTextLimit characters or a line of more than kCellLimit blanks raises
// EFOpenError ('Cannot open file "<FileName>": ' and why) as soon as reading reaches it.
TWeightsFileCells ReadWeightsFileCells(const String& Bytes, size_t MaxLines);
// The same from a file, decoded as the program's text files are and read a piece at a time,
// no further than the lines it needs; a file that cannot be read raises EFOpenError.
TWeightsFileCells ReadWeightsFile(const String& FileName, size_t MaxLines);

// Gives Grid one row per line and Columns columns (at least 1); the grid takes the cells that
// fit without copying them.
void PutWeightsFileCells(TStringGrid* Grid, TWeightsFileCells&& Cells, int Columns);

// True when every weight of Grid (column 1, rows 1..) is a finite positive number; otherwise
// shows "Weights must be > 0 " and "error row: " + the first failing row, joined by
// LineBreak (each analysis's editor has its own), and returns false. The editors check their
// weights with it and a run checks them again before it starts.
bool CheckWeightsPositive(const TStringGrid* Grid, const char* LineBreak);
