// View and print settings of sheets: margins, zoom, panes, header and footer, page setup and
// printer driver data, each over its single record; which writes create a missing record.
#include "xls/vavUWbkChart.h"
#include "xls/vavUWorkSheet.h"

namespace {
constexpr Double DefaultSideMargin = 0.7480314960629921;  // 1.9 cm
constexpr Double DefaultTopMargin = 0.984251968503937;    // 2.5 cm

// Guards settings stored in 16 bits before they are cast to Word: -1 or 65536 raise
// IndexOutOfRange with the property's name and the limits 0 and 65535.
void CheckWordProperty(Integer Value, const char* Property) {
  if (Value < 0 || Value > 65535) RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Value}, String(Property), Int64{0}, Int64{65535}});
}

// Writing one printer field makes them all count: the others first take the values they read
// as, not whatever bytes the file's writer left in fields it marked as not valid.
void KeepShownPrinterFields(TSetupRecord& Setup) {
  // Only a record flagged as having no printer data needs this; the shown values are then written
  // into the raw record in one SetValue.
  if (!(Setup.PrintOptions() & TSetupRecord::NoPrinterData)) return;
  TSetupRec shown = Setup.GetValue();
  shown.PaperSize = Setup.PrintPaperSize();
  shown.Scale = Setup.Scale();
  shown.Resolution = Setup.PrintXResolution();
  shown.VResolution = Setup.PrintYResolution();
  shown.Copies = Setup.PrintCopies();
  Setup.SetValue(shown);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TSheet

void TSheet::SetHeaderFooterText(TPageHeaderFooterRecord& aRecord, const WideString& Text) {
  // The print record list tracks its total size, so the change is passed on: text growing the
  // record from 20 to 30 bytes adapts the list by +10.
  const Integer before = aRecord.TotalSize();
  aRecord.SetText(Text);
  if (FPrintRecords) FPrintRecords->AdaptSize(aRecord.TotalSize() - before);
}

// A missing margin record falls back to 0.748 in at the sides and 0.984 in at top and bottom;
// without a setup record, the header and footer margins are 0.
TXlsMargins TSheet::Margins() const {
  TXlsMargins m;
  m.Left = FLeftMargin ? FLeftMargin->Value() : DefaultSideMargin;
  m.Right = FRightMargin ? FRightMargin->Value() : DefaultSideMargin;
  m.Top = FTopMargin ? FTopMargin->Value() : DefaultTopMargin;
  m.Bottom = FBottomMargin ? FBottomMargin->Value() : DefaultTopMargin;
  m.Header = FSetup ? FSetup->HeaderMargin() : 0;
  m.Footer = FSetup ? FSetup->FooterMargin() : 0;
  return m;
}

// Places a zero-valued margin after the last margin record, the 0x0084 record (vertical centering,
// as LinkRecord maps it) or the 0x0225 record, or at the end when there is none. Returns null when
// there is no print list; the new record is then freed with the unique_ptr.
TMarginRecord* TSheet::AddMargin(Word aId) {
  auto margin = std::make_unique<TMarginRecord>(aId, ArrayOfByte(8, 0));
  TMarginRecord* added = margin.get();
  if (!FPrintRecords) return nullptr;
  Integer at = FPrintRecords->Count();
  // Scanning from the end finds the last such record, so a new side lands after every existing
  // one.
  for (Integer i = FPrintRecords->Count() - 1; i >= 0; --i) {
    const Word id = (*FPrintRecords)[i] ? (*FPrintRecords)[i]->Id : 0;
    if ((id >= 0x0026 && id <= 0x0029) || id == 0x0084 || id == 0x0225) {
      at = i + 1;
      break;
    }
  }
  FPrintRecords->Insert(at, std::move(margin));
  return added;
}

void TSheet::SetMargins(const TXlsMargins& Value) {
  // Each side is reached through a pointer to its field, so one loop can both create and link a
  // missing record.
  const std::pair<TMarginRecord**, std::pair<Word, Double>> sides[] = {
      {&FLeftMargin, {0x0026, Value.Left}},
      {&FRightMargin, {0x0027, Value.Right}},
      {&FTopMargin, {0x0028, Value.Top}},
      {&FBottomMargin, {0x0029, Value.Bottom}},
  };
  for (const auto& [field, side] : sides) {
    // AddMargin can return null; that side is then skipped and the other sides are still set.
    if (!*field) *field = AddMargin(side.first);
    if (*field) (*field)->SetValue(side.second);
  }
  // The header and footer margins live in the setup record and are dropped when it is missing.
  if (FSetup) {
    FSetup->SetHeaderMargin(Value.Header);
    FSetup->SetFooterMargin(Value.Footer);
  }
}

void TSheet::SetSheetZoom(Integer Value) {
  // AddZoomRecord may add nothing, so FZoom is checked again before it is used.
  if (!FZoom) AddZoomRecord();
  if (FZoom) FZoom->SetZoom(Value);
}

void TSheet::FreezePanes(Integer Row, Integer Col) {
  if (Row < 0 || Row > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{Row}});
  if (Col < 0 || Col > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{Col}});
  // Row 0 and column 0 together mean no freeze: both window flags are cleared and no pane is asked
  // for.
  const bool frozen = Row > 0 || Col > 0;
  if (FWindow2) {
    FWindow2->SetIsFrozen(frozen);
    FWindow2->SetIsFrozenButNoSplit(frozen);
  }
  SetPaneRecord(frozen);
  if (!FPane) return;
  FPane->SetRowSplit(static_cast<Word>(Row));
  // The first visible row below the split is at least the split row and never 0: freezing at row 5
  // with row 2 shown moves it to 5, and with row 8 shown keeps 8. Columns follow the same rule.
  FPane->SetFirstVisibleRow(static_cast<Word>(std::max<Integer>(FPane->FirstVisibleRow(), std::max(Row, 1))));
  FPane->SetColSplit(static_cast<Word>(Col));
  FPane->SetFirstVisibleCol(static_cast<Word>(std::max<Integer>(FPane->FirstVisibleCol(), std::max(Col, 1))));
  FPane->EnsureSelectedVisible();
}

void TSheet::GetFrozenPanes(Integer& Row, Integer& Col) const {
  Row = Col = 0;
  // A pane counts as frozen when the window record says so, or when there is no window record to
  // say otherwise.
  if (FPane && (!FWindow2 || FWindow2->IsFrozen())) {
    Row = FPane->RowSplit();
    Col = FPane->ColSplit();
  }
}

// Splitting always clears the freeze flags first; the offsets go into the pane's split fields as
// they are, cut to 16 bits.
void TSheet::SplitWindow(Integer xOffset, Integer yOffset) {
  const bool split = xOffset > 0 || yOffset > 0;
  if (FWindow2) {
    FWindow2->SetIsFrozen(false);
    FWindow2->SetIsFrozenButNoSplit(false);
  }
  SetPaneRecord(split);
  if (!FPane) return;
  FPane->SetRowSplit(static_cast<Word>(yOffset));
  FPane->SetColSplit(static_cast<Word>(xOffset));
  // A first visible row or column of 0 becomes 1; any other value is kept.
  if (FPane->FirstVisibleRow() == 0) FPane->SetFirstVisibleRow(1);
  if (FPane->FirstVisibleCol() == 0) FPane->SetFirstVisibleCol(1);
  FPane->EnsureSelectedVisible();
}

void TSheet::GetSplitWindow(Integer& xOffset, Integer& yOffset) const {
  xOffset = yOffset = 0;
  // Unlike GetFrozenPanes, a split is reported only when there is a window record and it is not
  // frozen.
  if (FPane && FWindow2 && !FWindow2->IsFrozen()) {
    xOffset = FPane->ColSplit();
    yOffset = FPane->RowSplit();
  }
}

// ---------------------------------------------------------------------------------------------
// TWorkSheet

void TWorkSheet::AddZoomRecord() {
  // The zoom record goes at position 1, so a list with fewer than two records gets none and FZoom
  // stays null.
  if (FMiscRecords2.Count() < 2) return;
  auto scl = TSCLRecord::CreateFromData(100);
  FZoom = scl.get();
  FMiscRecords2.Insert(1, std::move(scl));
}

void TWorkSheet::SetPaneRecord(bool Value) {
  if (Value) {
    // An existing pane is kept as it is; a new zeroed 10-byte pane goes at position 1, under the
    // same two-record rule as zoom.
    if (FPane || FMiscRecords2.Count() < 2) return;
    auto pane = std::make_unique<TPaneRecord>(0x0041, ArrayOfByte(10, 0));
    FPane = pane.get();
    FMiscRecords2.Insert(1, std::move(pane));
    return;
  }
  // Walking backwards keeps each deletion from shifting entries still to be checked; every entry
  // equal to FPane is removed.
  for (Integer i = FMiscRecords2.Count() - 1; i >= 0; --i)
    if (FMiscRecords2[i] == FPane) FMiscRecords2.Delete(i);
  FPane = nullptr;
}

// Each printer setter checks the range first, does nothing without a setup record, and brings the
// other printer fields to their shown values before setting its own.
void TWorkSheet::SetPrintScale(Integer Value) {
  CheckWordProperty(Value, "PrintScale");
  if (!FSetup) return;
  KeepShownPrinterFields(*FSetup);
  FSetup->SetScale(static_cast<Word>(Value));
}

void TWorkSheet::SetPrintPaperSize(Integer Value) {
  CheckWordProperty(Value, "PrintPaperSize");
  if (!FSetup) return;
  KeepShownPrinterFields(*FSetup);
  FSetup->SetPrintPaperSize(static_cast<Word>(Value));
}

void TWorkSheet::SetPrintCopies(Integer Value) {
  CheckWordProperty(Value, "PrintCopies");
  if (!FSetup) return;
  KeepShownPrinterFields(*FSetup);
  FSetup->SetPrintCopies(static_cast<Word>(Value));
}

void TWorkSheet::SetPrintXResolution(Integer Value) {
  CheckWordProperty(Value, "PrintXResolution");
  if (!FSetup) return;
  KeepShownPrinterFields(*FSetup);
  FSetup->SetPrintXResolution(static_cast<Word>(Value));
}

void TWorkSheet::SetPrintYResolution(Integer Value) {
  CheckWordProperty(Value, "PrintYResolution");
  if (!FSetup) return;
  KeepShownPrinterFields(*FSetup);
  FSetup->SetPrintYResolution(static_cast<Word>(Value));
}

TPrinterDriverSettings TWorkSheet::PrinterDriverSettings() const {
  // With no record, empty settings are returned, which SetPrinterDriverSettings takes as a
  // removal.
  return FPrinterDriverSettings ? FPrinterDriverSettings->GetPrinterData() : TPrinterDriverSettings();
}

void TWorkSheet::RemovePrinterDriverSettings() {
  // Every 0x004D record is removed (LinkRecord links this id as the printer driver settings), so
  // duplicates read from a file go too.
  for (Integer i = FMiscRecords1.Count() - 1; i >= 0; --i)
    if (FMiscRecords1[i] && FMiscRecords1[i]->Id == 0x004D) FMiscRecords1.Delete(i);
  FPrinterDriverSettings = nullptr;
}

void TWorkSheet::SetPrinterDriverSettings(const TPrinterDriverSettings& Value) {
  if (Value.Data.empty()) {
    RemovePrinterDriverSettings();
    return;
  }
  // The new record is built before the old one is removed, so a failing build leaves the old
  // settings in place.
  auto pls = TPlsRecord::CreateFromData(Value);
  RemovePrinterDriverSettings();
  Integer at = FMiscRecords1.Count();
  // The last record equal to FSetup decides the slot, so the new record goes just before the setup
  // record, or at the end when there is none.
  for (Integer i = 0; i < FMiscRecords1.Count(); ++i)
    if (FMiscRecords1[i] == FSetup) at = i;
  FPrinterDriverSettings = pls.get();
  FMiscRecords1.Insert(at, std::move(pls));
  // With driver data present, the setup record's no-printer-data flag is cleared.
  if (FSetup) FSetup->SetPrintOptions(FSetup->PrintOptions() & ~TSetupRecord::NoPrinterData);
}

// ---------------------------------------------------------------------------------------------
// The automatic filter: its AUTOFILTERINFO record, the drop-down arrows of the drawing and the
// built-in filter-database name that holds its cells.

namespace {
const WideString FilterDatabaseName(1, char16_t{13});
}  // namespace

void TWorkSheet::SetAutoFilter(Integer SheetIndex, Integer Row, Integer Col1, Integer Col2) {
  SetAutoFilterRows(SheetIndex, Row, Row, Col1, Col2);
}

void TWorkSheet::SetAutoFilterRows(Integer SheetIndex, Integer Row, Integer LastRow, Integer Col1, Integer Col2) {
  // Col2 before Col1 removes the filter instead of raising.
  if (Col2 < Col1) {
    RemoveAutoFilter();
    return;
  }
  // Checked before anything is added: a filter outside the sheet would be saved half made.
  if (Row < 0 || Row > TBaseRowColRecord::MaxRow) RaiseXls(XlsMsg::InvalidRow, {Int64{Row}});
  for (Integer col : {Col1, Col2})
    if (col < 0 || col > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{col}});
  // A new info record goes before the first 0x0055 record, or at the end when there is none.
  if (!FAutoFilterInfo) {
    auto info = std::make_unique<TAutoFilterInfoRecord>(Word{0x009D}, ArrayOfByte(2, 0));
    Integer at = FMiscRecords1.Count();
    for (Integer i = 0; i < FMiscRecords1.Count(); ++i)
      if (FMiscRecords1[i] && FMiscRecords1[i]->Id == 0x0055) {
        at = i;
        break;
      }
    FAutoFilterInfo = info.get();
    FMiscRecords1.Insert(at, std::move(info));
  }
  // One drop-down per column: columns 2 to 4 give 3.
  FAutoFilterInfo->SetDropDownCount(static_cast<Word>(Col2 - Col1 + 1));
  // The drawing's arrows are rebuilt from scratch, so a narrower filter leaves no stray arrows.
  FDrawing.RemoveAutoFilter();
  FDrawing.AddAutoFilter(Row, Col1, Col2, this);
  TXlsNamedRange name;
  name.Name = FilterDatabaseName;
  name.NameSheetIndex = SheetIndex;
  name.OptionFlags = 0x21;
  // Rows become 1-based, and a LastRow above Row stretches the range down: Row 0 with LastRow 9
  // gives $1 and $10, while LastRow below Row falls back to Row.
  const WideString row = Utf8ToWide(std::to_string(Row + 1));
  const WideString lastRow = Utf8ToWide(std::to_string(std::max(Row, LastRow) + 1));
  name.RangeFormula = u"=$" + Utf8ToWide(EncodeColumn(Col1 + 1)) + u"$" + row + u":$" +
                      Utf8ToWide(EncodeColumn(Col2 + 1)) + u"$" + lastRow;
  FWorkbookGlobals->AddName(name, &FCells.CellList());
}

void TWorkSheet::AutoFilterAfterDelete(Integer SheetIndex, const TXlsCellRange& Before, Integer aRow,
                                       Integer aRowCount, Integer aCol, Integer aColCount) {
  if (!FAutoFilterInfo || Before.Top < 0) return;
  // A position after the deleted block moves back by its size; one inside it goes.
  const auto after = [](Integer At, Integer First, Integer Count) {
    // After deleting 3 rows starting at 5, position 4 stays 4, position 6 is gone (-1) and
    // position 9 becomes 6.
    return Count <= 0 || At < First ? At : At < First + Count ? -1 : At - Count;
  };
  const Integer row = after(Before.Top, aRow, aRowCount);
  Integer left = -1, right = -1;
  // Columns are mapped one by one, so a deletion through the middle narrows the filter and one at
  // an edge moves that edge; the first and last survivors become the new bounds.
  for (Integer c = Before.Left; c <= Before.Right; ++c) {
    const Integer now = after(c, aCol, aColCount);
    if (now < 0) continue;
    if (left < 0) left = now;
    right = now;
  }
  // Deleting the header row or every filtered column removes the filter.
  if (row < 0 || left < 0) {
    RemoveAutoFilter();
    return;
  }
  // The rows the filter covers below its own (other writers store them) stay covered.
  Integer last = Before.Bottom;
  // Only deleted rows at or above Before.Bottom count: with Bottom 20, deleting rows 15 to 24
  // removes 6 rows (15 to 20) and leaves 14.
  if (aRowCount > 0 && Before.Bottom >= aRow)
    last -= std::min(Before.Bottom, aRow + aRowCount - 1) - aRow + 1;
  SetAutoFilterRows(SheetIndex, row, last, left, right);
}

void TWorkSheet::AutoFilterAfterInsert(Integer SheetIndex) {
  if (!FAutoFilterInfo) return;
  const TXlsCellRange r = GetAutoFilterRange(SheetIndex);
  // Nothing is rebuilt when the name gives no range or the drop-down count already matches the
  // width; otherwise the filter is remade over the name's current range.
  if (r.Top < 0 || r.Right - r.Left + 1 == FAutoFilterInfo->DropDownCount()) return;
  SetAutoFilterRows(SheetIndex, r.Top, r.Bottom, r.Left, r.Right);
}

void TWorkSheet::RemoveAutoFilter() {
  for (Integer i = FMiscRecords1.Count() - 1; i >= 0; --i) {
    const TBaseRecord* r = FMiscRecords1[i];
    // The info record goes along with records 0x009E and 0x009B; the filter-database name stays,
    // but GetAutoFilterRange ignores it once FAutoFilterInfo is null.
    if (r && (r->Id == 0x009E || r->Id == 0x009D || r->Id == 0x009B)) FMiscRecords1.Delete(i);
  }
  FAutoFilterInfo = nullptr;
  FDrawing.RemoveAutoFilter();
}

TXlsCellRange TWorkSheet::GetAutoFilterRange(Integer Sheet) const {
  // Without an info record the name is not looked up, so a leftover name reports no filter and
  // every bound is -1.
  const TNameRecord* name = FAutoFilterInfo ? FWorkbookGlobals->GetName(Sheet, FilterDatabaseName) : nullptr;
  if (!name) return TXlsCellRange{-1, -1, -1, -1};
  return TXlsCellRange{name->GetC1(), name->GetR1(), name->GetC2(), name->GetR2()};
}

bool TWorkSheet::HasAutoFilter(Integer Sheet, Integer Row, Integer Col) const {
  if (!FAutoFilterInfo) return false;
  const TXlsCellRange r = GetAutoFilterRange(Sheet);
  // A missing name gives bounds of -1, which no row or column at 0 or above falls inside.
  return Row >= r.Top && Row <= r.Bottom && Col >= r.Left && Col <= r.Right;
}
