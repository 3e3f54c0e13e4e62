#include "analysis/common/WeightsFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/common/CellNumber.h"
#include "analysis/common/QuotedCellBytes.h"
#include "app/RunFrame.h"
#include "classlib/TextFileReader.h"
#include "app/MatrixCellLimit.h"
#include "classlib/Dialogs.h"
#include "classlib/Exceptions.h"
#include "classlib/SysUtils.h"

namespace {

// A weights file's text taken a piece at a time. Every blank outside quotes ends a cell; a line
// end (CR LF, LF or a lone CR) ends a cell and a line. A cell that begins with a double quote is
// read as the writers quote it, up to its closing quote (a doubled quote is one quote, a
// vertical tab a line break); a quote not closed before the line ends takes the rest of the
// line. Reading stops once MaxLines + 1 lines are complete, and refuses a cell longer than a
// cell may be or a line of more cells than a grid may have columns, so that no more of the file
// is held than its limit needs.
class TWeightsText {
 public:
  TWeightsText(const String& FileName, size_t MaxLines) : FFileName(FileName), FMaxLines(MaxLines) {}

  // False once enough lines are complete.
  bool Add(std::string_view Piece) {
    for (size_t k = 0; k < Piece.size(); ++k) {
      const char ch = Piece[k];
      if (FQuoting.Take(ch, [this](char c) { Gather(c); })) continue;
      if (ch == '\r' || ch == '\n') {
        EndCell();
        FQuoting.LineEnded(ch);
        if (Cells.Lines.empty()) Cells.FirstLineBlanks = FBlanks;
        Cells.Lines.emplace_back().Texts = std::move(FLine);
        FLine.clear();
        FBlanks = 0;
        if (Cells.Lines.size() > FMaxLines) return false;
      } else if (ch == ' ') {
        EndCell();
        ++FBlanks;
        if (FBlanks > kCellLimit) Refuse("it has more than 440,000 columns.");
      } else if (ch == '"' && FCell.empty()) {
        FQuoting.OpenQuote();
      } else {
        Gather(ch);
      }
    }
    return true;
  }

  // The text has ended: what follows the last line end is a line as an editor shows it, so a
  // file whose last line has no line end keeps that line.
  void Finish() {
    if (FLine.empty() && FCell.empty() && FBlanks == 0 && !FQuoting.InQuotes()) return;
    EndCell();
    if (Cells.Lines.empty()) Cells.FirstLineBlanks = FBlanks;
    if (Cells.Lines.size() <= FMaxLines) Cells.Lines.emplace_back().Texts = std::move(FLine);
    FLine.clear();
  }

  TWeightsFileCells Cells;

 private:
  // The first line fixes the grid's columns; a later line's cells beyond them are not in the
  // grid, so neither they nor their text are kept (a file of wide lines would otherwise be held
  // many times over, cell by cell, only to be dropped).
  bool Kept() const { return Cells.Lines.empty() || FLine.size() < Cells.Lines.front().Texts.size(); }
  void Gather(char Ch) {
    if (!Kept()) return;
    if (!FCellCharacters.Add(Ch)) Refuse(CellTextExcess());
    FCell += Ch;
  }
  void EndCell() {
    if (Kept()) FLine.emplace_back(FCell);
    FCell.clear();
    FCellCharacters.Clear();
  }
  [[noreturn]] void Refuse(const String& Why) const {
    throw EFOpenError("Cannot open file \"" + FFileName + "\": " + Why);
  }

  String FFileName;
  size_t FMaxLines;
  std::vector<TCellText> FLine;
  String FCell;
  TCellTextCount FCellCharacters;
  int64_t FBlanks = 0;
  TQuotedCellBytes FQuoting;
};

}  // namespace

TWeightsFileCells ReadWeightsFileCells(const String& Bytes, size_t MaxLines) {
  TWeightsText text(String(), MaxLines);
  if (text.Add(Bytes)) text.Finish();
  return std::move(text.Cells);
}

TWeightsFileCells ReadWeightsFile(const String& FileName, size_t MaxLines) {
  TTextFileReader reader(FileName);
  TWeightsText text(FileName, MaxLines);
  String piece;
  while (reader.ReadPiece(piece)) {
    if (!text.Add(piece)) return std::move(text.Cells);
    piece.clear();
  }
  text.Finish();
  return std::move(text.Cells);
}

void PutWeightsFileCells(TStringGrid* Grid, TWeightsFileCells&& Cells, int Columns) {
  Grid->SetRowCount(static_cast<int>(Cells.Lines.size()));
  Grid->SetColCount(Columns < 1 ? 1 : Columns);
  Grid->TakeRows(std::move(Cells.Lines));
}

bool CheckWeightsPositive(const TStringGrid* Grid, const char* LineBreak) {
  for (int r = 1; r < Grid->RowCount(); ++r) {
    const double weight = CellReal(Grid->Cells(1, r));
    // An infinite weight would turn every selection probability into NaN.
    if (!(weight > 0) || !std::isfinite(weight)) {
      RunFrame::ShowCheck(String("Weights must be > 0 ") + LineBreak + "error row: " + IntToStr(r));
      return false;
    }
  }
  return true;
}
