/*
 * Copies a grid's texts once into rows of exactly FCols texts, writes them back to a grid in one
 * pass, and joins them into one string.
 */
#include "analysis/common/GridTexts.h"

#include <algorithm>
#include <cstring>

void GridTexts::Read(const TStringGrid* Grid) {
  FRows = Grid->RowCount();
  FCols = Grid->ColCount();
  FData.assign(static_cast<size_t>(FRows), TStringGridRow{});
  const size_t cols = static_cast<size_t>(FCols);
  for (int r = 0; r < FRows; ++r) {
    std::vector<TCellText>& texts = FData[static_cast<size_t>(r)].Texts;
    texts.reserve(cols);
    const TStringGridRow* stored = nullptr;
    // A stored row longer than FCols is cut to FCols texts and a shorter one is padded with empty
    // texts by resize; a null stored row gives FCols empty texts.
    if (Grid->RowReadsAsStored(r, stored)) {
      // Most rows: the stored texts are what the grid shows, copied whole.
      if (stored != nullptr)
        texts.assign(stored->Texts.begin(), stored->Texts.begin() + static_cast<std::ptrdiff_t>(
                                                                         std::min(stored->Texts.size(), cols)));
      texts.resize(cols);
      continue;
    }
    for (int c = 0; c < FCols; ++c) texts.emplace_back(Grid->Cells(c, r));
  }
}

void GridTexts::CopyTo(TStringGrid* Grid) const { PutGridRows(Grid, FCols, Copy()); }

String GridTexts::Text() const {
  // Each text takes its size plus a blank, and each row two more for CR LF: a row "ab","c" takes
  // 3+2+2 = 7 characters.
  size_t length = 0;
  for (const TStringGridRow& row : FData) {
    for (const TCellText& text : row.Texts) length += text.size() + 1;
    length += 2;
  }
  String all(length, '\0');
  char* to = all.data();
  for (const TStringGridRow& row : FData) {
    for (const TCellText& text : row.Texts) {
      const size_t size = text.size();
      std::memcpy(to, text.data(), size);
      to[size] = ' ';
      to += size + 1;
    }
    *to++ = '\r';
    *to++ = '\n';
  }
  return all;
}

void PutGridRows(TStringGrid* Grid, int Cols, TStringGridRows&& Rows) {
  Grid->SetColCount(Cols);
  Grid->SetRowCount(static_cast<int>(Rows.size()));
  Grid->TakeRows(std::move(Rows));
}
