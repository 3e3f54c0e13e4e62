// The cell store's formulas: formula cells written from text and read back as text, the
// questions the formula converters ask of the store, shared formulas expanded after loading,
// and 3-D references following a sheet copy.
#include "xls/vavUBiffCells.h"
#include "xls/vavUBiffEncodeFormula.h"
#include "xls/vavUBiffFormulaParser.h"
#include "xls/vavUWorkbookGlobals.h"

// Every lookup in this file about names, sheets and the link table goes through here. A store with
// no workbook globals raises an assertion instead of dereferencing null.
TWorkbookGlobals& TCellList::Globals() const {
  if (!FGlobals) throw EAssertionFailed("References must not be nil");
  return *FGlobals;
}

// An existing record at Row/Col keeps its format (XF); a new cell takes the default format for its
// position. An empty Formula builds no record, so ReplaceCell receives an empty pointer.
void TCellList::AssignFormulaX(Integer Row, Integer Col, const WideString& Formula, const Variant& Value,
                               bool Options1904) {
  CheckRowCol(Row, Col);
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  const bool exists = row && row->Find(Col, index);
  const Integer xf = exists ? row->XFAt(index) : DefaultFormat(Row, Col);
  std::unique_ptr<TCellRecord> made;
  if (!Formula.empty()) {
    // The store itself is handed to the parser, which lets the parser call back into the lookups
    // further down this file.
    TParseString parser(Formula, TFmReturnType::fmValue, this);
    parser.Parse();
    // The tokens follow 20 bytes of fixed record data, and CopyToPtr writes them from offset 20.
    // For example, 11 bytes of tokens give a data size of 31. An over-long formula raises with its
    // text before any record or row is made.
    const Integer size = 20 + parser.TotalSize();
    if (size > static_cast<Integer>(TBaseRecord::MaxDataSize)) RaiseXls(XlsMsg::FormulaTooLong, {WideToUtf8(Formula)});
    auto record = TFormulaRecord::CreateFromData(Options1904, Value, static_cast<Word>(xf), static_cast<Word>(Col),
                                                 static_cast<Word>(Row), static_cast<Word>(size));
    parser.CopyToPtr(record->Data, 20);
    made = std::move(record);
  }
  // The row gets its record only once the formula is known to be good: a refused formula
  // leaves no record behind.
  FRowRecordList->AddRow(static_cast<Word>(Row));
  ReplaceCell(Row, Col, std::move(made));
}

// Returns empty text for a missing cell and for a cell that holds anything other than a formula.
// Otherwise it turns the stored tokens, read from FirstToken, back into text.
WideString TCellList::GetFormula(Integer Row, Integer Col) const {
  CheckRowCol(Row, Col);
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  if (!row || !row->Find(Col, index)) return WideString();
  const auto* formula = dynamic_cast<const TFormulaRecord*>(row->RecordAt(index));
  if (!formula) return WideString();
  return FormulaTokensToText(formula->Data, TFormulaRecord::FirstToken, this);
}

// The row bound here is Count(), not CheckRowCol, so a row at or past Count() raises InvalidRow. A
// position with no formula record raises NoSharedFormula.
const TFormulaRecord& TCellList::FormulaAt(Integer Row, Integer Col) const {
  if (Row < 0 || Row >= Count()) RaiseXls(XlsMsg::InvalidRow, {Int64{Row}});
  if (Col < 0 || Col > TBaseRowColRecord::MaxCol) RaiseXls(XlsMsg::InvalidColumn, {Int64{Col}});
  TCellRecordList* row = RowList(Row);
  Integer index = 0;
  const TFormulaRecord* formula = nullptr;
  if (row && row->Find(Col, index)) formula = dynamic_cast<const TFormulaRecord*>(row->RecordAt(index));
  if (!formula) RaiseXls(XlsMsg::NoSharedFormula);
  return *formula;
}

// The error reports the position 1-based: Row 0, Col 2 is reported as 1, 3.
std::span<const Byte> TCellList::ArrayFormula(Integer Row, Integer Col) const {
  const TFormulaRecord& formula = FormulaAt(Row, Col);
  if (!formula.ArrayRecord()) RaiseXls(XlsMsg::FormulaNotSupported, {Int64{Row + 1}, Int64{Col + 1}, Int64{1}});
  return formula.ArrayRecord()->Data;
}

std::span<const Byte> TCellList::TableFormula(Integer Row, Integer Col) const {
  const TFormulaRecord& formula = FormulaAt(Row, Col);
  if (!formula.TableRecord()) RaiseXls(XlsMsg::FormulaNotSupported, {Int64{Row + 1}, Int64{Col + 1}, Int64{1}});
  return formula.TableRecord()->Data;
}

// These three lookups forward to the workbook's reference table; the first two also pass the
// globals for resolving names.
WideString TCellList::GetName(Integer ExternSheet, Integer NameId) const {
  return Globals().References().GetName(ExternSheet, NameId, Globals());
}

WideString TCellList::GetSheetName(Integer SheetNumber) const {
  return Globals().References().GetSheetName(SheetNumber, Globals());
}

bool TCellList::RefersToDeletedSheet(Integer ExternSheet) const {
  return Globals().References().IsDeletedSheet(ExternSheet);
}

// The match ignores case because both sides go through UpperCaseText. The first matching sheet in
// index order wins; with no match, SheetIndex is set to -1 and the result is false.
bool TCellList::FindSheet(const WideString& SheetName, Integer& SheetIndex) const {
  const WideString wanted = UpperCaseText(SheetName);
  const TWorkbookGlobals& globals = Globals();
  for (Integer i = 0; i < globals.SheetCount(); ++i)
    if (UpperCaseText(globals.GetSheetName(i)) == wanted) {
      SheetIndex = i;
      return true;
    }
  SheetIndex = -1;
  return false;
}

// The current sheet count goes to AddSheet along with the range, and the index AddSheet returns is
// handed back.
Integer TCellList::AddExternSheet(Integer FirstSheet, Integer LastSheet) {
  TWorkbookGlobals& globals = Globals();
  return globals.References().AddSheet(globals.SheetCount(), FirstSheet, LastSheet);
}

// The mark records the reference table's state, and RestoreExternSheets returns the table to it.
TReferences::TMark TCellList::ExternSheetMark() const { return Globals().References().Mark(); }

void TCellList::RestoreExternSheets(const TReferences::TMark& Mark) { Globals().References().Restore(Mark); }

// Runs after loading. A formula whose IsExp yields a key found in ShrFmlas has that shared
// formula's data mixed in. Formulas with no key or an unknown key stay as read, and empty rows are
// skipped.
void TCellList::FixFormulas(TShrFmlaRecordList& ShrFmlas) {
  if (ShrFmlas.Count() == 0) return;
  for (auto& row : FItems) {
    if (!row) continue;
    for (Integer i = 0; i < row->Count(); ++i) {
      auto* formula = dynamic_cast<TFormulaRecord*>(row->RecordAt(i));
      Cardinal key = 0;
      Integer found = 0;
      if (!formula || !formula->IsExp(key) || !ShrFmlas.Find(key, found)) continue;
      formula->MixShared(ShrFmlas[found]->Data);
    }
  }
}

// This is a dry run: each formula is arranged on a copy, so anything the arranging raises reaches
// the caller while no stored formula has changed.
void TCellList::CheckArrangeInsertRowsAndCols(Integer InsRowPos, Integer InsRowCount, Integer InsColPos,
                                              Integer InsColCount, const TSheetInfo& SheetInfo) const {
  const bool ownSheet = SheetInfo.InsSheet >= 0 && SheetInfo.FormulaSheet == SheetInfo.InsSheet;
  // Only a negative count deletes, and the deleted band is [Pos, Pos - Count). For example, Pos 5
  // with Count -3 removes 5, 6 and 7. Formulas of the changed sheet that sit in that band are not
  // walked.
  const auto deleted = [](Integer Value, Integer Pos, Integer Count) { return Count < 0 && Value >= Pos && Value < Pos - Count; };
  for (const auto& row : FItems) {
    if (!row) continue;
    for (Integer i = 0; i < row->Count(); ++i) {
      const auto* formula = dynamic_cast<const TFormulaRecord*>(row->RecordAt(i));
      if (!formula) continue;
      if (ownSheet && (deleted(formula->Row(), InsRowPos, InsRowCount) || deleted(formula->Column(), InsColPos, InsColCount)))
        continue;
      TFormulaRecord copy(*formula);
      copy.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
    }
  }
}

void TCellList::CheckArrangeInsertSheet(const TSheetInfo& SheetInfo) const {
  // The walk looks every 3-D reference up in the link table, as the copy will, so that one the
  // table does not hold refuses the copy here; without the callback that adds to the table the
  // walk adds no sheet reference to it.
  TSheetInfo lookupOnly = SheetInfo;
  lookupOnly.SetSheet = nullptr;
  for (const auto& row : FItems) {
    if (!row) continue;
    for (Integer i = 0; i < row->Count(); ++i)
      if (const auto* formula = dynamic_cast<const TFormulaRecord*>(row->RecordAt(i))) {
        TFormulaRecord copy(*formula);
        copy.ArrangeCopySheet(lookupOnly);
      }
  }
}

// Unlike the check above, this arranges the stored formulas themselves, in place, with the full
// SheetInfo including its SetSheet callback.
void TCellList::ArrangeInsertSheet(const TSheetInfo& SheetInfo) {
  for (auto& row : FItems) {
    if (!row) continue;
    for (Integer i = 0; i < row->Count(); ++i)
      if (auto* formula = dynamic_cast<TFormulaRecord*>(row->RecordAt(i))) formula->ArrangeCopySheet(SheetInfo);
  }
}
