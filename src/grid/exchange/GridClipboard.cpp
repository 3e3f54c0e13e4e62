// Copy, cut and paste through the clipboard: tab-separated text always (rows end with CR LF,
// multi-line cells are quoted with LF line breaks), the top-left cell's rich text and the
// grid's own binary cells on request. Pasting prefers the grid's own cells, then rich text,
// then text.
#include <algorithm>

#include "classlib/Clipbrd.h"
#include "classlib/RichEdit.h"
#include "classlib/Streams.h"
#include "classlib/SysUtils.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/exchange/GridPastedText.h"
#include "grid/exchange/GridStreamCarriers.h"
#include "grid/model/RivErodovOzar.h"

namespace {

const char kCellsFormat[] = "TRivErodovOzar Cells";
const char kRichFormat[] = "Rich Text Format";


// Text from another program ends its lines with LF: a lone LF outside a quoted field becomes
// CR LF, so that it ends a row as CR LF does.
String NormalizePastedText(const String& S) {
  String out;
  out.reserve(S.size() + S.size() / 8);
  bool fieldStart = true;
  bool quoted = false;
  for (size_t i = 0; i < S.size(); ++i) {
    const char ch = S[i];
    if (fieldStart && ch == '"') quoted = true;
    const bool wasStart = fieldStart;
    fieldStart = false;
    if (quoted && !wasStart && ch == '"') {
      const char next = i + 1 < S.size() ? S[i + 1] : '\t';
      if (next == '"') {
        // A doubled quote inside the field.
        out += "\"\"";
        ++i;
        continue;
      }
      // A quote not doubled ends the quoted part whatever follows: a text that only starts with
      // a quote ("Hello" world) is no quoted field, and its line ends still end rows.
      quoted = false;
      out += ch;
      continue;
    }
    // The rows are cut at every CR and the fields at every TAB, quoted or not: a quoted part
    // ends there too, or a field that only starts with a quote would take the opening quote of
    // a later multi-line field for its closing one and split that field over the rows below.
    if (quoted && (ch == '\t' || ch == '\r')) quoted = false;
    if (quoted) {
      out += ch;
      continue;
    }
    if (ch == '\t') fieldStart = true;
    if (ch == '\r') {
      fieldStart = true;
      out += ch;
      if (i + 1 < S.size() && S[i + 1] == '\n') out += S[++i];
      continue;
    }
    if (ch == '\n') {
      fieldStart = true;
      out += "\r\n";
      continue;
    }
    out += ch;
  }
  return out;
}

// A pasted field holding line breaks: its quotes taken off (a field quoted whole, as
// spreadsheets and this grid write it, with its doubled quotes undoubled), #11 and lone LF as
// CR LF.
String UnquoteField(const String& S) {
  String f = S;
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') {
    f = f.substr(1, f.size() - 2);
    String single;
    for (size_t i = 0; i < f.size(); ++i) {
      single += f[i];
      if (f[i] == '"' && i + 1 < f.size() && f[i + 1] == '"') ++i;
    }
    f = single;
  } else if (!f.empty() && f[0] == '"') {
    f.erase(0, 1);
    const size_t q = f.find('"');
    if (q != String::npos && q == f.size() - 1) f.pop_back();
  }
  String out;
  out.reserve(f.size() + 8);
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\x0B' || (f[i] == '\n' && (i == 0 || f[i - 1] != '\r'))) out += "\r\n";
    else out += f[i];
  }
  return out;
}

// A pasted text cut into lines at each CR (an LF right after it skipped) and the lines into
// fields at each TAB.
struct TPastedText {
  std::vector<std::vector<String>> Lines;
  bool EndsWithLineEnd = false;
  // The last field of the text is not written when it is empty.
  bool SkipsLastField(size_t Line, size_t Field) const {
    return Line + 1 == Lines.size() && Field + 1 == Lines[Line].size() && Lines[Line][Field].empty();
  }
};

TPastedText SplitPastedText(const String& Text) {
  TPastedText out;
  size_t pos = 0;
  while (pos < Text.size()) {
    size_t end = Text.find('\r', pos);
    if (end == String::npos) end = Text.size();
    const String line = Text.substr(pos, end - pos);
    pos = end;
    if (pos < Text.size()) {
      ++pos;
      if (pos < Text.size() && Text[pos] == '\n') ++pos;
    }
    std::vector<String>& fields = out.Lines.emplace_back();
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == String::npos ? String::npos : tab - start));
      if (tab == String::npos) break;
      start = tab + 1;
    }
    if (pos >= Text.size()) out.EndsWithLineEnd = end < Text.size();
  }
  return out;
}

// A field quoted whole with every quote inside doubled, as spreadsheets and this grid write a
// text that starts with a quote.
bool QuotedWhole(const String& Field) {
  if (Field.size() < 2 || Field.front() != '"' || Field.back() != '"') return false;
  for (size_t i = 1; i + 1 < Field.size(); ++i) {
    if (Field[i] != '"') continue;
    if (i + 2 >= Field.size() || Field[i + 1] != '"') return false;
    ++i;
  }
  return true;
}

String PastedValue(const String& Field) {
  if (Field.find('\n') != String::npos || Field.find('\x0B') != String::npos || QuotedWhole(Field))
    return UnquoteField(Field);
  return Field;
}

}  // namespace

void GridPastedText::Count(const String& Text, int& Lines, int& Fields) {
  Lines = 0;
  Fields = 0;
  for (const std::vector<String>& fields : SplitPastedText(NormalizePastedText(Text)).Lines) {
    if (fields.size() == 1 && fields[0].empty()) continue;
    ++Lines;
    Fields = std::max(Fields, static_cast<int>(fields.size()));
  }
}

bool TRivErodovOzar::UseFormattedClipboard() { return Navigation()->AllowFmtClipboard; }

void TRivErodovOzar::MarkPastedRowsModified(TPoint, TRect Rect, TClipOperation) {
  if (!ShowModified()->Enabled) return;
  for (int r = std::max(0, Rect.Top); r <= Rect.Bottom && r < RowCount(); ++r) SetRowModified(r, true);
}

void TRivErodovOzar::PasteCellText(int ACol, int ARow, const String& Value) {
  const int real = RealColIndex(ACol);
  if (UndoRedo() != nullptr) UndoRedo()->RegisterChange(real, ARow, UntaggedText(real, ARow, TBaseGrid::Cells(real, ARow)), Value);
  // A cell standing in for its block's hidden base takes the text as the base's box, which it shows.
  const TCellGraphic* graphic = WorkingCellGraphic(real, ARow);
  if (graphic != nullptr && (graphic->CellType == ctCheckBox || graphic->CellType == ctDataCheckBox))
    SetCheckBoxStateNotify(real, ARow, Value == CheckTrue);
  else
    TBaseGrid::SetCells(real, ARow, Value);
  if (real != ACol) RepaintCell(ACol, ARow);
}

String TRivErodovOzar::ClipboardCellText(int ACol, int ARow) {
  const int real = RealColIndex(ACol);
  String text = GetSavedCellText(real, ARow);
  if (text.compare(0, 2, "|\\") == 0) text = WideToUtf8(DecodeWideText(text));
  if (!Navigation()->CopyHTMLTagsToClipboard && text.find("</") != String::npos) {
    text = GetCellPlainText(real, ARow);
  } else if (text.find("{\\") != String::npos) {
    CellToRich(real, ARow, RichEdit());
    text = RichEdit()->Text();
  }
  // Quoted whole with its quotes doubled, as spreadsheets read a multi-line cell; after the
  // plain text replaced tags, so line-break tags stay inside their field too. A line feed alone
  // (as workbook cells and delimited files hold a line break) is a line break as well: unquoted,
  // a paste would split the cell over the rows below.
  // A text that starts with a quote is quoted too: read unquoted, every spreadsheet would take
  // its quote for the start of a quoted field and run it on over the cells and rows after it.
  if (text.find_first_of("\r\n") != String::npos || (!text.empty() && text[0] == '"'))
    text = "\"" + DoubleQuoteChars(LineBreaksToLF(text)) + "\"";
  // Every multi-line text has by now been quoted whole above, its CRs turned into LFs, which is
  // the form spreadsheets read: counted by its CRs it is one line here, so the spreadsheet form
  // (line breaks as vertical tabs) changes nothing, and ExcelClipboardFormat makes no
  // difference to what is copied.
  if (ExcelClipboardFormat && CountLines(text, Multilinecells) > 1) QuoteMultilineText(text);
  return text;
}

void TRivErodovOzar::CopyRectToClipboard(int ALeft, int ATop, int ARight, int ABottom, bool Filter) {
  FClipTopLeft = TPoint{ALeft, ATop};
  ExportNotification(esExportStart, -1);
  const bool rowFilter = Filter && MouseActions()->DisjunctRowSelect() && !MouseActions()->DisjunctColSelect();
  const bool colFilter = Filter && MouseActions()->DisjunctColSelect();
  auto takesRow = [&](int r) {
    if (!rowFilter) return true;
    return IsRowSelected(MouseActions()->RowSelectPersistent ? RealRowIndex(r) : r);
  };
  auto takesCol = [&](int c) { return !colFilter || IsColSelected(c); };
  const bool partial = ATop > FixedRows() || ABottom < RowCount() - FixedFooters() - 1;
  for (int r = ATop; r <= ABottom; ++r)
    if (takesRow(r)) ExportNotification(partial ? esExportSelRow : esExportNewRow, r);
  String text;
  for (int r = ATop; r <= ABottom; ++r) {
    if (!takesRow(r)) continue;
    ExportNotification(esExportNewRow, r);
    for (int c = ALeft; c <= ARight; ++c)
      if (takesCol(c)) text += ClipboardCellText(c, r) + "\t";
    if (ABottom > ATop && !text.empty() && text.back() == '\t') {
      text.pop_back();
      text += "\r\n";
    }
  }
  // The cells are written before the clipboard opens: a block the binary stream refuses (beyond
  // row or column 65535) leaves the clipboard as it was, and open for nobody.
  String cellBytes;
  if (Navigation()->AllowFmtClipboard) {
    TMemoryStream cells;
    SaveRectToBinStream(Rect(ALeft, ATop, ARight, ABottom), &cells);
    cellBytes.assign(cells.Bytes().begin(), cells.Bytes().end());
  }
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  clipboard->SetAsText(text);
  if (Navigation()->AllowRTFClipboard) {
    // The search's highlights and marks are no part of the cell's rich text.
    const String top = UntaggedCells(ToReal(GridIndex::DisplayCol(ALeft)).Value, ATop);
    if (top.find("{\\") != String::npos) clipboard->SetAsFormat(kRichFormat, top + String(1, '\0'));
  }
  if (Navigation()->AllowFmtClipboard) clipboard->SetAsFormat(kCellsFormat, cellBytes);
  clipboard->Close();
  ExportNotification(esExportDone, -1);
}

void TRivErodovOzar::WidenSelectionToMerges() {
  TGridRect s = Selection();
  const TGridRect before = s;
  const TPoint base = ShownBaseCell(s.Left, s.Top);
  s.Left = std::min(s.Left, base.X);
  s.Top = std::min(s.Top, base.Y);
  const TRect far = ShownFullCell(s.Right, s.Bottom);
  s.Right = std::max(s.Right, far.Right);
  s.Bottom = std::max(s.Bottom, far.Bottom);
  if (!(s == before)) SetSelection(s);
}

void TRivErodovOzar::CopySelectionToClipboard() {
  WidenSelectionToMerges();
  const bool disjunct = MouseActions()->DisjunctRowSelect() || MouseActions()->DisjunctColSelect();
  if (disjunct && !Navigation()->AllowFmtClipboard) {
    CopyRectToClipboard(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow(), true);
  } else {
    const TGridRect s = Selection();
    CopyRectToClipboard(s.Left, s.Top, s.Right, s.Bottom, false);
  }
  FLastClipOp = coCopy;
}

void TRivErodovOzar::CopyToClipBoard() {
  CopyRectToClipboard(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow(), false);
  FLastClipOp = coCopy;
}

void TRivErodovOzar::CutToClipboard() {
  CopyRectToClipboard(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow(), false);
  for (int r = SaveStartRow(); r <= SaveEndRow(); ++r)
    for (int c = SaveStartCol(); c <= SaveEndCol(); ++c)
      if (Navigation()->AllowClipboardAlways || IsEditable(RealColIndex(c), r)) TBaseGrid::SetCells(RealColIndex(c), r, "");
  if (ShowModified()->Enabled)
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) SetRowModified(r, true);
  FLastClipOp = coCut;
  DoCellsChanged(Rect(SaveStartCol(), SaveStartRow(), SaveEndCol(), SaveEndRow()));
}

void TRivErodovOzar::CutSelectionToClipboard() {
  CopySelectionToClipboard();
  if (MouseActions()->DisjunctRowSelect()) {
    const bool persistent = MouseActions()->RowSelectPersistent;
    for (int r = FixedRows(); r < RowCount(); ++r)
      if (IsRowSelected(persistent ? RealRowIndex(r) : r)) {
        ClearRows(r, 1);
        if (ShowModified()->Enabled) SetRowModified(r, true);
      }
  } else if (MouseActions()->DisjunctColSelect()) {
    for (int c = FixedCols(); c < ColCount(); ++c)
      if (IsColSelected(c)) ClearCols(c, 1);
  } else {
    const TGridRect s = Selection();
    if (Navigation()->AllowFmtClipboard) {
      // With the cells' properties going too, a merged block wholly inside is split before the
      // texts are emptied: its covered cells in a hidden column must not stay covered by a base
      // that is gone, and its shown cells are emptied one by one. A block the cut meets in part
      // keeps its slots and stays whole.
      const int realLeft = ToReal(GridIndex::DisplayCol(s.Left)).Value;
      const int realRight = ToReal(GridIndex::DisplayCol(s.Right)).Value;
      std::vector<TPoint> whole;
      for (int c = s.Left; c <= s.Right; ++c)
        for (int r = s.Top; r <= s.Bottom; ++r) {
          const int real = ToReal(GridIndex::DisplayCol(c)).Value;
          if (!IsMergedCell(real, r) || !BlockLiesWhollyIn(real, r, realLeft, s.Top, realRight, s.Bottom)) continue;
          const TPoint base = BaseCell(real, r);
          if (std::find(whole.begin(), whole.end(), base) == whole.end()) whole.push_back(base);
        }
      for (const TPoint& base : whole) SplitCells(base.X, base.Y);
    }
    // One undo step for the whole cut.
    if (UndoRedo() != nullptr) UndoRedo()->StartSequence();
    for (int r = s.Top; r <= s.Bottom; ++r)
      for (int c = s.Left; c <= s.Right; ++c)
        if (Navigation()->AllowClipboardAlways || IsEditable(RealColIndex(c), r)) {
          const int real = RealColIndex(c);
          if (UndoRedo() != nullptr) UndoRedo()->RegisterChange(real, r, UntaggedText(real, r, TBaseGrid::Cells(real, r)), "");
          TBaseGrid::SetCells(real, r, "");
        }
    if (UndoRedo() != nullptr) UndoRedo()->StopSequence();
    if (ShowModified()->Enabled)
      for (int r = s.Top; r <= s.Bottom; ++r) SetRowModified(r, true);
    // Column by column: a hidden column inside the block keeps its looks. A node cut with
    // column 0 goes as RemoveNode takes it, so the grid counts it no more and no row stays
    // hidden under it.
    if (Navigation()->AllowFmtClipboard) {
      for (int c = s.Left; c <= s.Right; ++c) {
        const int real = ToReal(GridIndex::DisplayCol(c)).Value;
        for (int r = s.Top; real == 0 && FNumNodes > 0 && r <= s.Bottom; ++r)
          if (IsNode(r)) RemoveOwnCellGraphic(0, r);
        FreeCellPropertiesIn(real, s.Top, real, s.Bottom, [&](int ACol, int ARow) { return !IsMergedCell(ACol, ARow); });
      }
    }
    DoCellsChanged(Rect(s.Left, s.Top, s.Right, s.Bottom));
  }
  FLastClipOp = coCut;
  if (NumHiddenColumns() > 0) Invalidate();
}

// The first NewRows lines (or, with InsertEach, the non-empty ones) land in rows inserted for
// them; the further lines in the rows that stand there now. Rows are counted as they stand
// before the paste: a row inserted before row o of a block that begins above o joins that block.
bool TRivErodovOzar::TextPasteKeepsValues(const String& Source, int ACol, int ARow, int NewRows, bool Always,
                                          bool InsertEach) {
  const bool anyCell = Always || Navigation()->AllowClipboardAlways;
  const TPastedText lines = SplitPastedText(NormalizePastedText(Source));
  std::vector<TBlockWriteCell> cells;
  int inserted = 0;
  for (size_t l = 0; l < lines.Lines.size(); ++l) {
    const std::vector<String>& fields = lines.Lines[l];
    bool intoNewRow = false;
    int row = 0;
    if (InsertEach) {
      row = ARow + static_cast<int>(l) - inserted;
      intoNewRow = !(fields.size() == 1 && fields[0].empty());
      if (intoNewRow) ++inserted;
    } else {
      intoNewRow = static_cast<int>(l) < NewRows;
      row = intoNewRow ? ARow : ARow + static_cast<int>(l) - NewRows;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const int c = ACol + static_cast<int>(i);
      // Lines reaching the footer rows go into rows added above them, or nowhere.
      if (lines.SkipsLastField(l, i) || c >= ColCount() || row >= BlockWriteEnd(ARow)) continue;
      const int real = RealColIndex(c);
      // A new row is plain unless it goes in between the rows of a block.
      if (intoNewRow && !(IsMergedCell(real, row) && BaseCell(real, row).Y < row)) continue;
      if (anyCell || IsEditable(real, row)) cells.push_back({real, row, PastedValue(fields[i])});
    }
  }
  return BlockWriteKeepsValues(cells);
}

TRivErodovOzar::TPasteResult TRivErodovOzar::PasteTextAt(const String& Source, int ACol, int ARow,
                                                         TGridImportState RowState, bool Always) {
  TPasteResult result;
  if (ACol < 0 || ARow < 0) return result;
  if (!Always && !Options().Contains(goEditing) && !Navigation()->AllowClipboardAlways &&
      !MouseActions()->RangeSelectAndEdit)
    return result;
  // An edit still open ends first, in its own cell: written back later, it would land on a
  // pasted cell (rows the paste adds would end it partway).
  EndEditBeforeRowsMove(0);
  const bool anyCell = Navigation()->AllowClipboardAlways;
  // A drop ignores the editing option, yet lands as a paste does: title cells and read-only
  // cells keep their texts.
  const auto writable = [&](int ADisplayCol, int ARow) {
    if (anyCell) return true;
    if (!Always) return IsEditable(RealColIndex(ADisplayCol), ARow);
    if (IsFixed(ADisplayCol, ARow)) return false;
    const TPoint base = BaseCell(RealColIndex(ADisplayCol), ARow);
    return !(HasCellProperties(base.X, base.Y) && GetCellProperties(base.X, base.Y)->ReadOnly());
  };
  const String text = NormalizePastedText(Source);
  const bool insert = Navigation()->ClipboardPasteAction == paInsert;
  const TPastedText lines = SplitPastedText(text);
  // Refused whole where a merged block would take several values (BlockWriteKeepsValues):
  // nothing is written and the count is 0.
  if (!TextPasteKeepsValues(Source, ACol, ARow, 0, Always, insert)) {
    result.Refused = true;
    return result;
  }
  // One undo step for the whole paste, closed also when a handler fails.
  struct TUndoSequence {
    TRivGridUndoRedo* Undo;
    explicit TUndoSequence(TRivGridUndoRedo* U) : Undo(U) {
      if (Undo != nullptr) Undo->StartSequence();
    }
    ~TUndoSequence() {
      if (Undo != nullptr) Undo->StopSequence();
    }
  } sequence(UndoRedo());
  int row = ARow;
  TRect pasted{ACol, ARow, ACol - 1, ARow - 1};
  for (size_t l = 0; l < lines.Lines.size(); ++l) {
    const std::vector<String>& fields = lines.Lines[l];
    const bool moreText = l + 1 < lines.Lines.size();
    ++result.Lines;
    ImportNotification(RowState, row);
    if (insert && !(fields.size() == 1 && fields[0].empty())) InsertRows(row, 1);
    int c = ACol;
    for (size_t i = 0; i < fields.size(); ++i, ++c) {
      const bool last = i + 1 == fields.size();
      ++result.Count;
      if (lines.SkipsLastField(l, i)) break;
      String value = PastedValue(fields[i]);
      // A paste lands inside the grid, or one column or row beyond it where growth is allowed.
      if (c == ColCount() && Navigation()->AllowClipboardColGrow) SetColCount(c + 1);
      bool written = false;
      if (c < ColCount() && row < BlockWriteEnd(ARow) && writable(c, row)) {
        bool allow = true;
        const bool wide = value.compare(0, 2, "|\\") == 0;
        if (wide && OnClipboardBeforePasteWideCell) {
          WideString w = DecodeWideText(value);
          OnClipboardBeforePasteWideCell(this, c, row, w, allow);
          value = EncodeWideText(w);
        } else if (!wide && OnClipboardBeforePasteCell) {
          OnClipboardBeforePasteCell(this, c, row, value, allow);
        }
        if (allow) {
          written = true;
          PasteCellText(c, row, value);
          pasted.Right = std::max(pasted.Right, c);
          pasted.Bottom = std::max(pasted.Bottom, row);
          if (!last && wide && OnClipboardAfterPasteWideCell)
            OnClipboardAfterPasteWideCell(this, c, row, DecodeWideText(value));
          else if (OnClipboardAfterPasteCell)
            OnClipboardAfterPasteCell(this, c, row, value);
        }
      }
      if (!written && !value.empty()) result.Dropped = true;
    }
    result.Fields = static_cast<int>(fields.size());
    if (!moreText) {
      // The empty remainder after the last line end counts as a field of its own.
      if (lines.EndsWithLineEnd) ++result.Count;
      break;
    }
    ++row;
    // The footer rows stay last and keep their totals: a line reaching them goes into a new,
    // empty row added above them.
    const int first = FirstFooterRow();
    if (row == first && Navigation()->AllowClipboardRowGrow) {
      if (first == RowCount())
        SetRowCount(RowCount() + 1);
      else
        AddRow();
    }
  }
  MarkPastedRowsModified(FClipTopLeft, pasted, FLastClipOp);
  if (pasted.Right >= pasted.Left && pasted.Bottom >= pasted.Top)
    DoCellsChanged(Rect(RealColIndex(pasted.Left), pasted.Top, RealColIndex(pasted.Right), pasted.Bottom));
  return result;
}

TRivErodovOzar::TPasteResult TRivErodovOzar::PasteAt(int ACol, int ARow, TGridImportState RowState) {
  TPasteResult result;
  // An edit still open ends first, in its own cell: written back later, it would land on a
  // pasted cell.
  EndEditBeforeRowsMove(0);
  TClipboard* clipboard = Clipboard();
  if (UseFormattedClipboard() && clipboard->HasFormatName(kCellsFormat)) {
    const String bytes = clipboard->AsFormat(kCellsFormat);
    // A damaged block is refused before the grid grows for it, and so is one that would lose
    // values under a merged block (rows a paste inserts are new and plain).
    const bool insert = Navigation()->ClipboardPasteAction == paInsert;
    if (insert) ValidateCellStream(bytes);
    else if (!CellStreamKeepsValues(bytes, TPoint{ACol, ARow})) {
      result.Refused = true;
      return result;
    }
    TGridPropIO head(nullptr);
    head.FromRecord(GridStream::TRecordReader(bytes).Read("TGridPropIO"));
    BeforePaste();
    if (Navigation()->AllowClipboardRowGrow || Navigation()->AllowClipboardColGrow || insert) {
      if (ACol + head.ColCount >= ColCount() && Navigation()->AllowClipboardColGrow) SetColCount(ACol + head.ColCount);
      // Rows reaching the footer rows go into rows added above them: the footers stay last.
      const int first = FirstFooterRow();
      if (first < RowCount() && ARow < first) {
        for (int k = first; k < ARow + head.RowCount && Navigation()->AllowClipboardRowGrow; ++k) AddRow();
      } else if (ARow + head.RowCount >= RowCount() && Navigation()->AllowClipboardRowGrow) {
        SetRowCount(ARow + head.RowCount);
      }
      result.Lines = RowCount();
      result.Fields = ColCount();
      if (insert && head.RowCount > 0) InsertRows(ARow, head.RowCount);
    }
    TStringStream stream(bytes);
    LoadBlockAtPointFromBinStream(TPoint{ACol, ARow}, &stream);
    const TRect rect{ACol, ARow, ACol + head.ColCount - 1, ARow + head.RowCount - 1};
    const bool mine = HandleAllocated() && head.ID == static_cast<int32_t>(reinterpret_cast<intptr_t>(Handle()));
    MarkPastedRowsModified(mine ? FClipTopLeft : TPoint{-1, -1}, rect, FLastClipOp);
    result.Count = head.ColCount * head.RowCount;
    AfterPaste();
    return result;
  }
  if (Navigation()->AllowRTFClipboard && clipboard->HasFormatName(kRichFormat)) {
    String rich = clipboard->AsFormat(kRichFormat);
    if (const size_t zero = rich.find('\0'); zero != String::npos) rich.resize(zero);
    if (IsEditable(RealColIndex(ACol), ARow)) PasteCellText(ACol, ARow, rich);
    result.Lines = result.Fields = 1;
    return result;
  }
  if (clipboard->HasFormat(CF_TEXT)) return PasteTextAt(clipboard->AsText(), ACol, ARow, RowState);
  return result;
}

void TRivErodovOzar::PasteFromClipboard() {
  ImportNotification(isImportStart, -1);
  PasteAt(SaveStartCol(), SaveStartRow(), isImportNewRow);
  ImportNotification(isImportDone, -1);
  RecalcFooters();
}

void TRivErodovOzar::PasteSelectionFromClipboard() {
  ImportNotification(isImportStart, -1);
  WidenSelectionToMerges();
  const TGridRect s = Selection();
  const int col = Options().Contains(goRowSelect) ? FixedCols() : s.Left;
  const TPasteResult pasted = PasteAt(col, s.Top, isImportSelRow);
  if (Navigation()->AllowSmartClipboard) SmartPaste(pasted);
  // Every way out announces the end, so that a follower of the import always sees it.
  ImportNotification(isImportDone, -1);
  RecalcFooters();
}
