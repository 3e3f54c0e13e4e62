// A grid's texts read once, as the grid's own cell access gives them (so merged blocks and
// display hooks read as the grid shows them; a row the grid shows as stored is copied whole),
// for a run that reads its data grid more than once: the data at the start, the input and
// working grids and the summary at the end. Reading a data grid's cell costs far more than
// reading a copy of it.
#pragma once

#include <string_view>
#include <vector>

#include "classlib/Grids.h"

class GridTexts {
 public:
  // Every cell of Grid's rows 0 .. RowCount-1 and columns 0 .. ColCount-1.
  void Read(const TStringGrid* Grid);

  int Rows() const { return FRows; }
  int Cols() const { return FCols; }
  // The text of a cell; "" outside the grid.
  std::string_view Cell(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= FCols || ARow >= FRows) return {};
    const TCellText& t = FData[static_cast<size_t>(ARow)].Texts[static_cast<size_t>(ACol)];
    return {t.data(), t.size()};
  }
  String Text(int ACol, int ARow) const { return String(Cell(ACol, ARow)); }
  // Row ARow's Cols() texts (0 <= ARow < Rows()), for readers of whole rows.
  const TCellText* Row(int ARow) const { return FData[static_cast<size_t>(ARow)].Texts.data(); }

  // The texts as a grid's cell store, to be changed and handed to a grid (TakeRows).
  TStringGridRows Copy() const { return FData; }
  // Grid := these texts, at this size, in one pass.
  void CopyTo(TStringGrid* Grid) const;
  // One line a row, every cell followed by a blank and every line by CR LF, as a string
  // list's text holds them.
  String Text() const;

 private:
  int FRows = 0, FCols = 0;
  TStringGridRows FData;  // every row holds FCols texts
};

// Grid := Rows (Cols x Rows.size() texts) at that size, in one pass.
void PutGridRows(TStringGrid* Grid, int Cols, TStringGridRows&& Rows);
