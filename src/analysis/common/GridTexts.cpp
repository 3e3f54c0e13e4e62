#include "analysis/common/GridTexts.h"

#include <cstring>

void GridTexts::Read(const TStringGrid* Grid) {
  FRows = Grid->RowCount();
  FCols = Grid->ColCount();
  FData.assign(static_cast<size_t>(FRows), TStringGridRow{});
  for (int r = 0; r < FRows; ++r) {
    std::vector<TCellText>& texts = FData[static_cast<size_t>(r)].Texts;
    texts.reserve(static_cast<size_t>(FCols));
    for (int c = 0; c < FCols; ++c) texts.emplace_back(Grid->Cells(c, r));
  }
}

void GridTexts::CopyTo(TStringGrid* Grid) const { PutGridRows(Grid, FCols, Copy()); }

std::vector<String> GridTexts::Lines() const {
  std::vector<String> lines;
  lines.reserve(FData.size());
  for (const TStringGridRow& row : FData) {
    String& line = lines.emplace_back();
    size_t length = 0;
    for (const TCellText& text : row.Texts) length += text.size() + 1;
    line.resize(length);
    char* to = line.data();
    for (const TCellText& text : row.Texts) {
      const size_t size = text.size();
      std::memcpy(to, text.data(), size);
      to[size] = ' ';
      to += size + 1;
    }
  }
  return lines;
}

void PutGridRows(TStringGrid* Grid, int Cols, TStringGridRows&& Rows) {
  Grid->SetColCount(Cols);
  Grid->SetRowCount(static_cast<int>(Rows.size()));
  Grid->TakeRows(std::move(Rows));
}
