/*
 * Measures list cells for sizing the drop-downs: the widest image-and-text cell of one column over
 * a row range, and the row height the word-wrapped columns need. Both call DrawText with
 * DT_CALCRECT, which only resizes the box to the text and paints nothing. Measure supplies each
 * cell's text and image.
 */
#include "grid/dropdowns/RivListPopup.h"

int WidestListCell(TCanvas* Canvas, RivDropDownColumns::TDropDownColumn* Column, TCustomImageList* Images,
                   int First, int Last, const TMeasuredCell& Measure) {
  Canvas->Font()->Assign(Column->Font());
  int widest = 0;
  for (int r = First; r < Last; ++r) {
    String text;
    int image = -1;
    Measure(r, text, image);
    int width = 0;
    // An image adds its width plus a 4-pixel gap; text adds its measured width plus 6.
    if (image >= 0 && Images != nullptr) width += Images->Width() + 4;
    if (!text.empty()) {
      TRect box = Rect(0, 0, 1000, 500);
      Canvas->DrawText(text, box, DT_CALCRECT | DT_SINGLELINE);
      width += box.Width() + 6;
    }
    widest = std::max(widest, width);
  }
  return widest;
}

int WrappedListRowHeight(TCanvas* Canvas, RivDropDownColumns::TDropDownColumns* Columns, int ColumnCount,
                         TCustomImageList* Images, const std::function<int(int Col)>& ColWidth,
                         const std::function<void(int Col, String& Text, int& ImageIndex)>& Measure,
                         uint32_t WrapFlags) {
  // 24 is the floor, returned as is when no column wraps.
  int height = 24;
  for (int c = 0; c < ColumnCount; ++c) {
    RivDropDownColumns::TDropDownColumn* column = Columns->Items(c);
    if (!column->Wordwrap) continue;
    String text;
    int image = -1;
    Measure(c, text, image);
    int cell = 0;
    if (image >= 0 && Images != nullptr) cell = Images->Height() + 6;
    if (!text.empty()) {
      Canvas->Font()->Assign(column->Font());
      // Wrapping is measured at the column's real width, so longer text grows taller. Text
      // measured 32 high gives a cell of 38.
      TRect box = Rect(0, 0, ColWidth(c), 500);
      Canvas->DrawText(text, box, DT_CALCRECT | WrapFlags);
      cell = std::max(cell, box.Height() + 6);
    }
    height = std::max(height, cell);
  }
  return height;
}
