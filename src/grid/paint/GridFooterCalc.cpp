// The footer calculation: the fixed footer row of a floating footer gets each column's sum,
// average, minimum, maximum, count or custom value, as its footer cell asks; and the set-up of
// the grid's painting parts.
#include <algorithm>

#include "classlib/Graphics.h"
#include "grid/base/PictureContainer.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"

void TRivErodovOzar::PaintCreated() {
  RegisterGridPaintResources();
  FContentFiresDrawCell = true;
  FFloatingFooter = std::make_unique<TFloatingFooter>(this);
  FImageCache = std::make_unique<THTMLPictureCache>();
  FBackGround = std::make_unique<TBackGround>(this);
  BackgroundColorTo = FBackGround->ColorTo();
  FFooterPanel = new TFooterPanel(this);
  FFooterPanel->SetAlign(alBottom);
  FFooterPanel->SetHeight(0);
  FFooterPanel->SetVisible(false);
  FBalloon = std::make_unique<TBalloonSettings>();
  FBalloon->OnEnableChange = [this](TObject*) {
    if (ComponentState().Contains(csLoading)) return;
    if (FBalloon->Enable()) BalloonInit();
    else BalloonDone();
  };
}

void TRivErodovOzar::SetFloatingFooter(TFloatingFooter* Value) { FFloatingFooter->Assign(Value); }

void TRivErodovOzar::DoCalcFooter(int ACol) {
  const TFloatingFooter& footer = *FFloatingFooter;
  // The same test as every other reader of the footer: a sort puts the footer aside.
  if (!FooterRowShown() || !footer.EnableCalculation) return;
  const int footerRow = RowCount() - 1;
  if (footerRow < FixedRows()) return;
  const int hidden = footer.CalculateHiddenRows ? NumHiddenRows() : 0;
  // With hidden rows counted the range is one of real rows: every real row from the fixed rows
  // on but the footer row itself, which is not always the last real row (a row hidden before
  // the footer was shown stays after it, and comes back above it).
  const bool realRows = hidden > 0;
  const int skip = realRows ? RealRowIndex(footerRow) : -1;
  const int first = FixedRows(), last = realRows ? AllRowCount() - 1 : RowCount() - 2;
  // A column outside the grid has no footer cell; the walk's index would otherwise be stepped
  // past the largest integer. Only -1 asks for every column: any other negative column is
  // outside the grid like one past its last.
  if (ACol < -1 || ACol >= AllColCount()) return;
  const int from = ACol < 0 ? 0 : ACol;
  const int to = ACol < 0 ? AllColCount() - 1 : ACol;
  // The records of the range, worked out once when a column asks: a grouped grid's header,
  // sub-header and summary rows are none, which the sum leaves out as well.
  int records = -1;
  const auto recordCount = [&] {
    if (records >= 0) return records;
    records = last - first + 1 - (skip >= first && skip <= last ? 1 : 0);
    if (FGroupColumn >= 0)
      for (int r = first; r <= last; ++r)
        if (r != skip && IsGroupingRealRow(realRows ? r : RealRowIndex(r))) --records;
    return records;
  };
  // The statistic over the range around the footer row: the rows before it and those after it.
  // The rows after it go on with the same range, so only the range's own first cell must hold a
  // number (a minimum or maximum starts from it); after the footer row a text that is no number
  // is skipped as anywhere else inside the range.
  const auto footerStat = [&](int Col, int Stat) -> long double {
    if (skip < first || skip > last) return ColumnStat(Col, first, last, Stat, realRows);
    // No row before it counts (a grouped grid's header rows): the range starts after it.
    int start = first;
    while (start < skip && !IsCalcCell(Col, start, true)) ++start;
    if (start == skip) return ColumnStat(Col, skip + 1, last, Stat, true);
    long double result = ColumnStat(Col, first, skip - 1, Stat, true);
    for (int r = skip + 1; r <= last; ++r) {
      long double value = 0;
      if (!IsCalcCell(Col, r, true) || !CellNumber(Col, r, true, value)) continue;
      result = Stat == 0 ? result + value : Stat == 1 ? std::min(result, value) : std::max(result, value);
    }
    return result;
  };
  TUpdateBlock update(this);
  for (int c = from; c <= to; ++c) {
    TCellProperties* p = Props(c, footerRow);
    // A footer cell a merged block covers shows the block's text, which its base holds: a
    // result written there would land in the base, over a value of the block (a data cell when
    // the block reaches down from the rows above).
    if (p == nullptr || IsMergedNonBaseCell(c, footerRow)) continue;
    switch (static_cast<TColumnCalcType>(p->CalcType() & 0x7F)) {
      case acSUM: SetCellFloat(c, footerRow, static_cast<double>(footerStat(c, 0))); break;
      case acAVG:
        SetCellFloat(c, footerRow,
                     recordCount() <= 0 ? 0 : static_cast<double>(footerStat(c, 0) / recordCount()));
        break;
      case acMIN:
      case acMAX:
        // The minimum and maximum start from the first cell; when it holds no number the footer
        // shows nothing, and the columns after it are still worked out (this runs inside edits).
        try {
          SetCellFloat(c, footerRow,
                       static_cast<double>(footerStat(c, (p->CalcType() & 0x7F) == acMIN ? 1 : 2)));
        } catch (const ERivGridError&) {
          SetCells(c, footerRow, "");
        }
        break;
      case acCOUNT: SetCellInteger(c, footerRow, recordCount()); break;
      case acCUSTOM: {
        String value;
        if (OnCalcFooter) OnCalcFooter(this, c, RowCount() - 1 + hidden, value);
        else if (footer.OnCalcFooter) footer.OnCalcFooter(this, c, RowCount() - 1 + hidden, value);
        SetCells(c, footerRow, value);
        break;
      }
      default: break;
    }
  }
  if (FFooterPanel != nullptr) FFooterPanel->Invalidate();
}
