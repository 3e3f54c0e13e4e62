#include "analysis/common/WeightsFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "analysis/common/CellNumber.h"
#include "app/DelimitedFields.h"
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"

namespace {

// Splits one line at every blank outside quotes into Texts; a cell that begins with a quote is
// read as the writers quote it. Returns the blanks that ended a cell.
int SplitWeightsLine(std::string_view Line, std::vector<TCellText>& Texts) {
  Texts.reserve(static_cast<size_t>(std::count(Line.begin(), Line.end(), ' ')) + 1);
  int blanks = 0;
  String cell;
  size_t k = 0;
  while (true) {
    if (k < Line.size() && Line[k] == '"' && cell.empty()) {
      k = ReadQuotedCell(Line, k, cell);
      continue;
    }
    if (k == Line.size() || Line[k] == ' ') {
      Texts.emplace_back(cell);
      cell.clear();
      if (k == Line.size()) return blanks;
      ++blanks;
    } else {
      cell += Line[k];
    }
    ++k;
  }
}

}  // namespace

TWeightsFileCells ReadWeightsFileCells(const String& Bytes, size_t MaxLines) {
  TWeightsFileCells cells;
  const size_t n = Bytes.size();
  // Every line an editor shows counts, the last one also without a line end; no more than one
  // beyond MaxLines is ever read.
  size_t lines = 0;
  for (size_t k = 0; k < n; ++k)
    lines += Bytes[k] == '\n' || (Bytes[k] == '\r' && (k + 1 == n || Bytes[k + 1] != '\n'));
  cells.Lines.reserve(std::min(lines, MaxLines) + 1);
  // The first line's blanks give the column count.
  bool first = true;
  size_t start = 0;
  while (start < n && cells.Lines.size() <= MaxLines) {
    size_t end = start;
    while (end < n && Bytes[end] != '\r' && Bytes[end] != '\n') ++end;
    const std::string_view line(Bytes.data() + start, end - start);
    std::vector<TCellText>& texts = cells.Lines.emplace_back().Texts;
    const int blanks = SplitWeightsLine(line, texts);
    if (first) cells.FirstLineBlanks = blanks;
    first = false;
    if (end == n) break;
    start = end + (Bytes[end] == '\r' && end + 1 < n && Bytes[end + 1] == '\n' ? 2 : 1);
  }
  return cells;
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
      ShowMessage(String("Weights must be > 0 ") + LineBreak + "error row: " + IntToStr(r));
      return false;
    }
  }
  return true;
}
