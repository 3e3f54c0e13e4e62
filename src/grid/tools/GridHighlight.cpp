// Highlighting (<hi>) and marking (<e>) every occurrence of a text inside cell texts, and
// taking those tags out again, in one cell, a column, a row or the whole grid.
#include <algorithm>

#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

namespace {
const String kHilightTag = "hi";
const String kMarkTag = "e";
}  // namespace

String TRivErodovOzar::HilightText(bool DoCase, const String& S, const String& Text) {
  return HilightInHTML(S, Text, kHilightTag, DoCase);
}

String TRivErodovOzar::UnHilightText(const String& S) { return UnHilightInHTML(S, kHilightTag); }

String TRivErodovOzar::MarkText(bool DoCase, const String& S, const String& Text) {
  return HilightInHTML(S, Text, kMarkTag, DoCase);
}

String TRivErodovOzar::UnMarkText(const String& S) { return UnHilightInHTML(S, kMarkTag); }

// ---- Ranges ----

// The first data row of a range without the fixed cells. A level that hid every record lowered
// the header rows, which stand again once the levels go: they are header rows still, and a tag
// put in them now would stay where a later removal without the fixed cells cannot reach it.
// The header rows are never filtered, so those shown keep the top display rows; one hidden by
// hand takes no place there, and the data row under it is a data row all the same. The rows
// they add stop at the footer rows.
int TRivErodovOzar::FirstTagRow() const {
  const int header = FixedRowsOfWholeLoad();
  if (header <= FixedRows()) return FixedRows();
  int shown = 0;
  while (shown < RowCount() && RealRowIndex(shown) < header) ++shown;
  return std::max(FixedRows(), std::min(shown, RowCount() - FFixedFooters));
}

TGridRect TRivErodovOzar::TagColRange(bool DoFixed, int Col) {
  if (DoFixed) return TGridRect{Col, 0, Col, RowCount() - 1};
  return TGridRect{Col, FirstTagRow(), Col, RowCount() - FFixedFooters - 1};
}

// In display columns a hidden fixed right column takes no place: the last shown data column is
// still in the range.
TGridRect TRivErodovOzar::TagRowRange(bool DoFixed, int Row, bool WithHidden) {
  const int hidden = WithHidden ? NumHiddenColumns() : 0;
  const int fixedRight = WithHidden ? FFixedRightCols : VisibleFixedRightCols();
  if (DoFixed) return TGridRect{0, Row, ColCount() + hidden - 1, Row};
  return TGridRect{FixedCols(), Row, ColCount() + hidden - fixedRight - 1, Row};
}

TGridRect TRivErodovOzar::TagGridRange(bool DoFixed, bool WithHidden) {
  const int hidden = WithHidden ? NumHiddenColumns() : 0;
  const int fixedRight = WithHidden ? FFixedRightCols : VisibleFixedRightCols();
  if (DoFixed) return TGridRect{0, 0, ColCount() + hidden - 1, RowCount() - 1};
  return TGridRect{FixedCols(), FirstTagRow(), ColCount() + hidden - fixedRight - 1,
                   RowCount() - FFixedFooters - 1};
}

// R in display columns: a hidden column is left alone.
void TRivErodovOzar::TagTextInShownColumns(const String& Text, const String& Tag, const TGridRect& R, bool DoCase) {
  TagTextInRange(Text, Tag, R, DoCase, true);
}

// ---- Highlighting ----

void TRivErodovOzar::HilightInCell(bool DoCase, int Col, int Row, const String& HiText) {
  TagTextInRange(HiText, kHilightTag, TGridRect{Col, Row, Col, Row}, DoCase);
}

void TRivErodovOzar::HilightInCol(bool DoFixed, bool DoCase, int Col, const String& HiText) {
  TagTextInRange(HiText, kHilightTag, TagColRange(DoFixed, Col), DoCase);
}

void TRivErodovOzar::HilightInRow(bool DoFixed, bool DoCase, int Row, const String& HiText) {
  TagTextInShownColumns(HiText, kHilightTag, TagRowRange(DoFixed, Row, false), DoCase);
}

void TRivErodovOzar::HilightInGrid(bool DoFixed, bool DoCase, const String& HiText) {
  if (DoFixed)
    TagTextInShownColumns(HiText, kHilightTag, TagGridRange(DoFixed, false), DoCase);
  else
    TagTextInRange(HiText, kHilightTag, TagGridRange(DoFixed, true), DoCase);
}

void TRivErodovOzar::UnHilightInCell(int Col, int Row) {
  UnTagTextInRange(kHilightTag, TGridRect{Col, Row, Col, Row});
}

void TRivErodovOzar::UnTagTextInColOrGrid(const String& Tag, bool DoFixed, const TGridRect& R, bool WholeGrid) {
  UnTagTextInRange(Tag, R);
  // Without the fixed cells, a header row a filter lowered and the hand hid is no data row either.
  UnTagTextInHiddenRows(Tag, R, WholeGrid, DoFixed ? 0 : FixedRowsOfWholeLoad());
}

void TRivErodovOzar::UnHilightInCol(bool DoFixed, int Col) { UnTagTextInColOrGrid(kHilightTag, DoFixed, TagColRange(DoFixed, Col)); }

void TRivErodovOzar::UnHilightInRow(bool DoFixed, int Row) {
  UnTagTextInRange(kHilightTag, TagRowRange(DoFixed, Row, true));
}

void TRivErodovOzar::UnHilightInGrid(bool DoFixed) { UnTagTextInColOrGrid(kHilightTag, DoFixed, TagGridRange(DoFixed, true), true); }

// ---- Marking ----

void TRivErodovOzar::MarkInCell(bool DoCase, int Col, int Row, const String& HiText) {
  TagTextInRange(HiText, kMarkTag, TGridRect{Col, Row, Col, Row}, DoCase);
}

void TRivErodovOzar::MarkInCol(bool DoFixed, bool DoCase, int Col, const String& HiText) {
  TagTextInRange(HiText, kMarkTag, TagColRange(DoFixed, Col), DoCase);
}

void TRivErodovOzar::MarkInRow(bool DoFixed, bool DoCase, int Row, const String& HiText) {
  TagTextInShownColumns(HiText, kMarkTag, TagRowRange(DoFixed, Row, false), DoCase);
}

void TRivErodovOzar::MarkInGrid(bool DoFixed, bool DoCase, const String& HiText) {
  TagTextInShownColumns(HiText, kMarkTag, TagGridRange(DoFixed, false), DoCase);
}

void TRivErodovOzar::UnMarkInCell(int Col, int Row) { UnTagTextInRange(kMarkTag, TGridRect{Col, Row, Col, Row}); }

void TRivErodovOzar::UnMarkInCol(bool DoFixed, int Col) { UnTagTextInColOrGrid(kMarkTag, DoFixed, TagColRange(DoFixed, Col)); }

void TRivErodovOzar::UnMarkInRow(bool DoFixed, int Row) { UnTagTextInRange(kMarkTag, TagRowRange(DoFixed, Row, true)); }

void TRivErodovOzar::UnMarkInGrid(bool DoFixed) { UnTagTextInColOrGrid(kMarkTag, DoFixed, TagGridRange(DoFixed, true), true); }
