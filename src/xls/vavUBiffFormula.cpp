/*
 * Reads, rewrites and writes the worksheet records that hold formulas: a cell's FORMULA record
 * with the ARRAY or TABLE record it owns, SHRFMLA blocks and NAME records. Each constructor checks
 * the record's fixed part and token length, and refuses a formula holding a byte that is no token.
 * A FORMULA record then decodes its cached result into FormulaValue. The Arrange methods pass each
 * record's token span to shared token rewriters, and a FORMULA record passes the same shift on to
 * its owned ARRAY and TABLE records. Size counting and saving both derive the STRING record from
 * StringData, so the two agree while the result stays unchanged between the calls.
 */
#include "xls/vavUBiffFormula.h"

#include <algorithm>

#include "classlib/SysUtils.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffCells.h"
#include "xls/vavUBiffEncodeFormula.h"
#include "xls/vavUBiffFormulaParser.h"
#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffStrings.h"
#include "xls/vavUBiffTokenArray.h"
#include "xls/vavUBiffTokenSizes.h"
#include "xls/vavUWorkbookGlobals.h"

namespace {
// The largest piece of a text result in the STRING record, and in each CONTINUE after it.
constexpr size_t FirstStringPiece = 8219;
// One byte less than the first piece because each CONTINUE repeats the option byte. Every STRING
// and CONTINUE data part therefore holds at most 8219 bytes.
constexpr size_t NextStringPiece = 8218;
// Option bits of a FORMULA record.
constexpr Word AlwaysCalculate = 0x0001, CalculateOnLoad = 0x0002;
// A formula this engine saved without a result: an empty result (kind 3) with these bytes in
// the result's unused part (offsets 8 to 11), which other writers leave zero. Any other empty
// result (a volatile formula's "" included) is an empty text.
constexpr Cardinal NoResultMark = 0x4E52455A;  // "ZERN"

// Variant kinds that CreateFromData stores as a text result, to be written later as a STRING
// record.
bool IsStringKind(Word Kind) { return Kind == varOleStr || Kind == 0x48 || Kind == varString || Kind == varUString; }
// Variant kinds that CreateFromData stores as a number through AsDouble; varBoolean and every kind
// not listed here fall to the later branches.
bool IsNumberKind(Word Kind) {
  return (Kind >= 2 && Kind <= 7) || (Kind >= 16 && Kind <= 20) || (Kind >= 0x10F && Kind <= 0xFFF);
}

// The context of arranging a record that does not belong to a changed sheet: plain references
// take only the offsets, and array and table references move with the cell.
TSheetInfo CopyContext() {
  TSheetInfo info;
  info.InsSheet = 0;
  info.FormulaSheet = 0;
  return info;
}

// A row or column field (16-bit rows, 8-bit columns) moved by Count when it lies at or after
// Pos; Empty marks a field that is not used.
Integer Moved(Integer Value, Integer Pos, Integer Count, Integer Empty) {
  // Count may be negative for a deletion. For example, Value 5, Pos 3, Count 2 gives 7; Value 2
  // stays 2; Value 5 with Count -2 gives 3.
  if (Value == Empty || Value < Pos) return Value;
  return Value + Count;
}

// A formula of a cell, an array or a shared block holding a byte that is no token of the format
// is damaged: it refuses the file as it loads, with the place of the formula (1-based), rather
// than being read or moved as some other token.
void CheckFormulaTokens(const ArrayOfByte& Data, size_t FirstToken, size_t Length, Integer Row, Integer Col) {
  // A negative result means every byte in the span is a known token. Row and Col are reported
  // 1-based.
  const Integer foreign = FirstForeignTokenByte(Data, FirstToken, FirstToken + Length);
  if (foreign >= 0) RaiseXls(XlsMsg::FormulaNotSupported, {Int64{Row} + 1, Int64{Col} + 1, Int64{foreign}});
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TArrayRecord

TArrayRecord::TArrayRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 14)) {
  // The cce word at 12 must fit in the record. For example, cce 20 needs at least 34 bytes.
  if (14u + GetWord(Data, 12) > Data.size()) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
  // The first row and first column of the array's range are reported as the formula's place.
  CheckFormulaTokens(Data, 14, GetWord(Data, 12), GetWord(Data, 0), Data[4]);
}

void TArrayRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                            const TSheetInfo& SheetInfo) {
  ArrangeInsertRowsAndColsTokens(Data, 14, 14 + GetWord(Data, 12), true, SheetInfo, 0, aColCount, aColPos, 0,
                                 aRowCount, aRowPos);
  // The tokens above are rewritten for a change on any sheet. The array's own range moves only
  // when the change is on the sheet that holds the formula.
  if (SheetInfo.InsSheet < 0 || SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  // Empty is -1, which no stored field equals, so all four fields move. Results past the sheet are
  // clamped to 0..MaxRow or 0..MaxCol, whereas TTableRecord refuses them.
  SetWord(Data, 0, static_cast<Word>(std::clamp(Moved(GetWord(Data, 0), aRowPos, aRowCount, -1), 0, TBaseRowColRecord::MaxRow)));
  SetWord(Data, 2, static_cast<Word>(std::clamp(Moved(GetWord(Data, 2), aRowPos, aRowCount, -1), 0, TBaseRowColRecord::MaxRow)));
  Data[4] = static_cast<Byte>(std::clamp(Moved(Data[4], aColPos, aColCount, -1), 0, TBaseRowColRecord::MaxCol));
  Data[5] = static_cast<Byte>(std::clamp(Moved(Data[5], aColPos, aColCount, -1), 0, TBaseRowColRecord::MaxCol));
}

void TArrayRecord::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  // With CopyContext the tokens take only the offsets. The range then moves by the same offsets,
  // bounded by MaxRow and MaxCol.
  ArrangeInsertRowsAndColsTokens(Data, 14, 14 + GetWord(Data, 12), true, CopyContext(), ColOffset, 0, 0, RowOffset, 0, 0);
  IncWordMax(Data, 0, RowOffset, TBaseRowColRecord::MaxRow);
  IncWordMax(Data, 2, RowOffset, TBaseRowColRecord::MaxRow);
  IncByteMax(Data, 4, ColOffset, TBaseRowColRecord::MaxCol);
  IncByteMax(Data, 5, ColOffset, TBaseRowColRecord::MaxCol);
}

// ---------------------------------------------------------------------------------------------
// TTableRecord

TTableRecord::TTableRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 16)) {
  // The low two option bits are ORed in; every other option bit stays as read.
  SetWord(Data, 6, static_cast<Word>(GetWord(Data, 6) | 0x0003));
}

void TTableRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColCount, Integer aColPos) {
  // The table's own range: growing past the sheet is refused.
  auto range = [](Integer v, Integer pos, Integer count, Integer max, Integer empty) {
    const Integer moved = Moved(v, pos, count, empty);
    if (moved != empty && (moved < 0 || moved > max)) RaiseXls(XlsMsg::TooManyEntries, {Int64{moved}, Int64{max}});
    return moved;
  };
  // A row field of 0xFFFF or a column field of 0xFF is unused and stays. For example, r1 100 with
  // aRowPos 50 and aRowCount 10 becomes 110.
  const Integer r1 = range(GetWord(Data, 0), aRowPos, aRowCount, TBaseRowColRecord::MaxRow, 0xFFFF);
  const Integer r2 = range(GetWord(Data, 2), aRowPos, aRowCount, TBaseRowColRecord::MaxRow, 0xFFFF);
  const Integer c1 = range(Data[4], aColPos, aColCount, TBaseRowColRecord::MaxCol, 0xFF);
  const Integer c2 = range(Data[5], aColPos, aColCount, TBaseRowColRecord::MaxCol, 0xFF);
  // All four bounds are computed and checked before any is written, so a refusal leaves the range
  // as it was.
  SetWord(Data, 0, static_cast<Word>(r1));
  SetWord(Data, 2, static_cast<Word>(r2));
  Data[4] = static_cast<Byte>(c1);
  Data[5] = static_cast<Byte>(c2);
  // An input cell pushed off the sheet becomes empty.
  for (size_t at : {size_t{8}, size_t{12}}) {
    const Integer row = Moved(GetWord(Data, at), aRowPos, aRowCount, 0xFFFF);
    const Integer col = Moved(GetWord(Data, at + 2), aColPos, aColCount, 0xFF);
    // Unlike the range, an input cell moved off the sheet is not refused; both its words become
    // 0xFFFF.
    if ((row != 0xFFFF && (row < 0 || row > TBaseRowColRecord::MaxRow)) || (col != 0xFF && (col < 0 || col > TBaseRowColRecord::MaxCol))) {
      SetWord(Data, at, 0xFFFF);
      SetWord(Data, at + 2, 0xFFFF);
      continue;
    }
    SetWord(Data, at, static_cast<Word>(row));
    SetWord(Data, at + 2, static_cast<Word>(col));
  }
}

// On a copy, every field, the input cells included, is refused when it moves outside the sheet.
// Unused fields stay as they are.
void TTableRecord::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  auto move = [](Integer v, Integer by, Integer max, Integer empty) {
    if (v == empty) return v;
    const Integer moved = v + by;
    if (moved < 0 || moved > max) RaiseXls(XlsMsg::TooManyEntries, {Int64{moved}, Int64{max}});
    return moved;
  };
  SetWord(Data, 0, static_cast<Word>(move(GetWord(Data, 0), RowOffset, TBaseRowColRecord::MaxRow, 0xFFFF)));
  SetWord(Data, 2, static_cast<Word>(move(GetWord(Data, 2), RowOffset, TBaseRowColRecord::MaxRow, 0xFFFF)));
  Data[4] = static_cast<Byte>(move(Data[4], ColOffset, TBaseRowColRecord::MaxCol, 0xFF));
  Data[5] = static_cast<Byte>(move(Data[5], ColOffset, TBaseRowColRecord::MaxCol, 0xFF));
  for (size_t at : {size_t{8}, size_t{12}}) {
    SetWord(Data, at, static_cast<Word>(move(GetWord(Data, at), RowOffset, TBaseRowColRecord::MaxRow, 0xFFFF)));
    SetWord(Data, at + 2, static_cast<Word>(move(GetWord(Data, at + 2), ColOffset, TBaseRowColRecord::MaxCol, 0xFF)));
  }
}

// ---------------------------------------------------------------------------------------------
// TShrFmlaRecord

TShrFmlaRecord::TShrFmlaRecord(Word aId, ArrayOfByte aData)
    : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 10)) {
  // The block's first row and first column are reported as the formula's place.
  CheckFormulaTokens(Data, 10, GetWord(Data, 8), GetWord(Data, 0), Data[4]);
}

// ---------------------------------------------------------------------------------------------
// TFormulaRecord

TFormulaRecord::TFormulaRecord(Word aId, ArrayOfByte aData)
    : TRecordOf(aId, RequireDataSize(aId, std::move(aData), FirstToken)) {
  if (static_cast<size_t>(FirstToken) + TokenLength() > Data.size()) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
  CheckFormulaTokens(Data, FirstToken, TokenLength(), Row(), Column());
  // A word other than 0xFFFF at 12 means bytes 6-13 hold a double. Otherwise byte 6 gives the kind
  // of result.
  if (GetWord(Data, 12) != 0xFFFF) {
    FormulaValue = Variant(GetDouble(Data, 6));
  } else {
    // Kind 0 is text, whose characters come later through SetFormulaValue. Kind 1 is a boolean in
    // byte 8, kind 2 an error code in byte 8, and kind 3 is empty.
    switch (Data[6]) {
      case 0: FormulaValue = Variant(WideString()); break;
      case 1: FormulaValue = Variant(Data[8] == 1); break;
      case 3:
        // An empty result carrying NoResultMark leaves FormulaValue with no value, which is how
        // ClearResult's output reads back.
        if (GetCardinal(Data, 8) != NoResultMark) FormulaValue = Variant(WideString());
        break;
      case 2: {
        // An error code is kept only when it converts to text and back to the same code. An
        // unknown code leaves no value.
        Byte code = Data[8];
        String text = ErrorCodeText(code);
        Byte back = 0;
        if (ErrorTextCode(text, back) && back == code) FormulaValue = Variant(text);
        break;
      }
      default: break;
    }
  }
  // Every loaded formula gets "calculate on load", whatever its options were.
  SetWord(Data, 14, static_cast<Word>(GetWord(Data, 14) | CalculateOnLoad));
}

TFormulaRecord::TFormulaRecord(const TFormulaRecord& Other) : TRecordOf(Other) {
  if (Other.FTableRecord) FTableRecord = std::make_unique<TTableRecord>(*Other.FTableRecord);
  if (Other.FArrayRecord) FArrayRecord = std::make_unique<TArrayRecord>(*Other.FArrayRecord);
  // The copy carries no cached result and is marked "calculate always", as ClearResult sets.
  ClearResult();
}

TFormulaRecord::~TFormulaRecord() = default;

std::unique_ptr<TFormulaRecord> TFormulaRecord::CreateFromData(bool Dates1904, const Variant& Value, Word XF,
                                                               Word Column, Word Row, Word DataSize) {
  // At least FirstToken bytes, so that the reading constructor accepts the buffer. The zeroed
  // bytes read as the number 0, which the statements below replace.
  ArrayOfByte data(std::max<size_t>(DataSize, FirstToken), 0);
  SetWord(data, 0, Row);
  SetWord(data, 2, Column);
  SetWord(data, 4, XF);
  auto record = std::make_unique<TFormulaRecord>(Id_, std::move(data));
  record->Data.resize(DataSize);
  record->FormulaValue = Variant();
  const Word kind = Value.VType();
  if (IsNumberKind(kind)) {
    double v = Value.AsDouble();
    // With a 1904-based workbook, a date's serial value is lowered by 1462. Other number kinds are
    // stored as given.
    if (kind == varDate && Dates1904) v -= 1462;
    SetDouble(record->Data, 6, v);
    record->FormulaValue = Variant(v);
  } else if (IsStringKind(kind)) {
    // Kind 0 with the 0xFFFF marker. The characters themselves are not stored here; StringData
    // writes them as a STRING record from FormulaValue.
    record->Data[6] = 0;
    SetWord(record->Data, 12, 0xFFFF);
    record->FormulaValue = Value;
  } else if (kind == varBoolean) {
    record->Data[6] = 1;
    record->Data[8] = Value.AsBoolean() ? 1 : 0;
    SetWord(record->Data, 12, 0xFFFF);
    record->FormulaValue = Value;
  } else {
    // Empty, null, error and every other kind lead here.
    record->ClearResult();  // no result yet: a spreadsheet calculates it on opening
  }
  return record;
}

void TFormulaRecord::SetTableRecord(std::unique_ptr<TTableRecord> aRecord) { FTableRecord = std::move(aRecord); }

void TFormulaRecord::SetArrayRecord(std::unique_ptr<TArrayRecord> aRecord) { FArrayRecord = std::move(aRecord); }

bool TFormulaRecord::IsExp(Cardinal& Key) const {
  // 27 bytes are the 22-byte fixed part plus a 5-byte token: the token byte, then a row word at 23
  // and a column word at 25. Row 4, column 2 gives Key 4 + 2 * 65536 = 131076.
  if (DataSize() != 27 || TokenLength() != 5 || Data[FirstToken] != 0x01) return false;
  Key = GetWord(Data, 23) + (static_cast<Cardinal>(GetWord(Data, 25)) << 16);
  return true;
}

template <class F>
void TFormulaRecord::Arranging(F&& Operation) {
  // Only ETokenException is translated, into FormulaNotSupported with the 1-based row and column
  // and the token byte; any other exception passes through.
  try {
    Operation();
  } catch (const ETokenException& e) {
    RaiseXls(XlsMsg::FormulaNotSupported, {Int64{Row() + 1}, Int64{Column() + 1}, Int64{e.Token}});
  }
}

// A shared formula is rewritten into each cell that uses it, relative to the cell. Tokens cut
// short cannot be rewritten, and the cell has no tokens of its own to keep in their place, so
// the file is refused here; a cell's own formula cut short loads as it was read, since nothing
// rewrites it until a change, which its walk on a copy refuses first.
void TFormulaRecord::MixShared(std::span<const Byte> SharedData) {
  // SharedData must hold the SHRFMLA's 10-byte fixed part. The rebuilt record, 20 + (size - 8)
  // bytes, must also fit a 16-bit length, so size + 12 may be at most 0xFFFF.
  if (SharedData.size() < 10 || SharedData.size() + 12 > 0xFFFF) RaiseXls(XlsMsg::ExcelInvalid);
  // The cell's first 20 bytes are kept: position, XF, result and options. The SHRFMLA's bytes from
  // 8 follow, so its cce lands at 20 and its tokens at 22.
  ArrayOfByte data(Data.begin(), Data.begin() + 20);
  data.insert(data.end(), SharedData.begin() + 8, SharedData.end());
  if (static_cast<size_t>(FirstToken) + GetWord(data, 20) > data.size()) RaiseXls(XlsMsg::ExcelInvalid);
  const Integer row = Row(), col = Column();
  // The tokens are rewritten on the local copy; Data is replaced only afterwards, so a refusal
  // leaves the cell as it was.
  Arranging([&] { ArrangeSharedTokens(data, FirstToken, FirstToken + GetWord(data, 20), col, row); });
  Data = std::move(data);
  // The cell now holds its own tokens, no longer a part of a shared formula.
  SetWord(Data, 14, static_cast<Word>(GetWord(Data, 14) & ~0x0008));
}

void TFormulaRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                              const TSheetInfo& SheetInfo) {
  // Taken before the tokens change, and applied only to the TABLE record's range.
  const bool ownSheet = SheetInfo.InsSheet >= 0 && SheetInfo.FormulaSheet == SheetInfo.InsSheet;
  // The ARRAY record is arranged inside Arranging so that its token errors name this cell. The
  // TABLE record raises its own error outside it.
  Arranging([&] {
    ArrangeInsertRowsAndColsTokens(Data, FirstToken, FirstToken + TokenLength(), true, SheetInfo, 0, aColCount,
                                   aColPos, 0, aRowCount, aRowPos);
    if (FArrayRecord) FArrayRecord->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
  });
  if (ownSheet && FTableRecord) FTableRecord->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColCount, aColPos);
  // The cell's own position moves last.
  TCellRecord::ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TFormulaRecord::ArrangeCopyRowsAndCols(Integer RowOffset, Integer ColOffset) {
  Arranging([&] {
    ArrangeInsertRowsAndColsTokens(Data, FirstToken, FirstToken + TokenLength(), true, CopyContext(), ColOffset, 0, 0,
                                   RowOffset, 0, 0);
    if (FArrayRecord) FArrayRecord->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
  });
  if (FTableRecord) FTableRecord->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
  TCellRecord::ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TFormulaRecord::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  Arranging([&] {
    ArrangeCopySheetTokens(Data, FirstToken, FirstToken + TokenLength(), SheetInfo);
    // The ARRAY record's tokens follow the copied sheet too; its range is left unchanged.
    if (FArrayRecord)
      ArrangeCopySheetTokens(FArrayRecord->Data, 14, 14 + GetWord(FArrayRecord->Data, 12), SheetInfo);
  });
}

void TFormulaRecord::ClearResult() {
  // Bytes 6-13 are zeroed, then kind 3, NoResultMark at 8 and the 0xFFFF marker at 12 are written.
  // The reading constructor maps this back to no value.
  for (size_t i = 6; i < 14; ++i) Data[i] = 0;
  Data[6] = 3;
  SetCardinal(Data, 8, NoResultMark);
  SetWord(Data, 12, 0xFFFF);
  SetWord(Data, 14, static_cast<Word>(GetWord(Data, 14) | AlwaysCalculate));
  SetCardinal(Data, 16, 0);
  FormulaValue = Variant();
}

ArrayOfByte TFormulaRecord::StringData() const {
  // Only a kind-0 text result whose FormulaValue is a string gives bytes. Numbers, booleans,
  // errors and cleared results write no STRING record.
  if (GetWord(Data, 12) != 0xFFFF || Data[6] != 0 || !FormulaValue.IsString()) return {};
  ArrayOfByte bytes;
  // The option byte sits at offset 2 of these bytes and is repeated by each CONTINUE in
  // SaveToStream.
  TExcelString(2, FormulaValue.AsWideString()).SaveToStream(bytes);
  return bytes;
}

Int64 TFormulaRecord::FixTotalSize(bool NeedsRecalc) const {
  // Records are always made on the heap as changeable objects; counting before a save is
  // where a recalculation drops the results that no longer hold.
  if (NeedsRecalc) const_cast<TFormulaRecord*>(this)->ClearResult();
  return TotalSize();
}

Integer TFormulaRecord::TotalSize() const {
  Integer size = TCellRecord::TotalSize();
  if (FArrayRecord) size += FArrayRecord->TotalSize();
  if (FTableRecord) size += FTableRecord->TotalSize();
  const ArrayOfByte text = StringData();
  if (!text.empty()) {
    // A 4-byte header for each record. For example, 10000 bytes of text give a STRING of 4 + 8219
    // and one CONTINUE of 4 + 1 + 1781, 10009 in all.
    size += 4 + static_cast<Integer>(std::min(text.size(), FirstStringPiece));
    for (size_t at = FirstStringPiece; at < text.size(); at += NextStringPiece)
      size += 4 + 1 + static_cast<Integer>(std::min(NextStringPiece, text.size() - at));
  }
  return size;
}

Integer TFormulaRecord::TotalSizeNoHeaders() const {
  Integer size = TCellRecord::TotalSizeNoHeaders();
  if (FArrayRecord) size += FArrayRecord->TotalSizeNoHeaders();
  if (FTableRecord) size += FTableRecord->TotalSizeNoHeaders();
  const ArrayOfByte text = StringData();
  if (!text.empty()) {
    // The same pieces without headers; the 10000-byte example gives 8219 + 1 + 1781 = 10001.
    size += static_cast<Integer>(std::min(text.size(), FirstStringPiece));
    for (size_t at = FirstStringPiece; at < text.size(); at += NextStringPiece)
      size += 1 + static_cast<Integer>(std::min(NextStringPiece, text.size() - at));
  }
  return size;
}

void TFormulaRecord::SaveToStream(TOle2File& Workbook) const {
  // FORMULA, then ARRAY, TABLE and STRING, the same records TotalSize counts.
  TCellRecord::SaveToStream(Workbook);
  if (FArrayRecord) FArrayRecord->SaveToStream(Workbook);
  if (FTableRecord) FTableRecord->SaveToStream(Workbook);
  const ArrayOfByte text = StringData();
  if (text.empty()) return;
  const size_t first = std::min(text.size(), FirstStringPiece);
  Workbook.WriteHeader(BiffFormulaId::STRING, static_cast<Word>(first));
  Workbook.WriteMem(text.data(), static_cast<Int64>(first));
  // Each CONTINUE starts again with the characters' option byte.
  const Byte options = text[2];
  for (size_t at = FirstStringPiece; at < text.size(); at += NextStringPiece) {
    const size_t n = std::min(NextStringPiece, text.size() - at);
    Workbook.WriteHeader(BiffId::CONTINUE, static_cast<Word>(n + 1));
    Workbook.WriteMem(&options, 1);
    Workbook.WriteMem(text.data() + at, static_cast<Int64>(n));
  }
}

// ---------------------------------------------------------------------------------------------
// TNameRecord

TNameRecord::TNameRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 14)) {
  // The tokens start after the variable-length name, so the check uses FirstToken.
  if (static_cast<size_t>(FirstToken()) + TokenLength() > Data.size()) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
  // A name whose formula holds a byte that is no token of the format is damaged.
  const Integer foreign = FirstForeignTokenByte(Data, static_cast<size_t>(FirstToken()), FirstToken() + size_t{TokenLength()});
  if (foreign >= 0) RaiseXls(XlsMsg::WorksheetNameInFormula, {WideToUtf8(Name()), Int64{foreign}});
}

Integer TNameRecord::FirstToken() const {
  // The name starts at 14 with an option byte. Its characters take 2 bytes each when bit 0 of that
  // byte is set, otherwise 1. A 5-character wide name puts the tokens at 25.
  if (Data.size() < 15) return 15;
  return 15 + Data[3] * ((Data[14] & 1) ? 2 : 1);
}

WideString TNameRecord::Name() const {
  Int64 length = 0;
  WideString text;
  DecodeStringAt(false, Data, 14, length, text, Data[3], true);
  return text;
}

// The stored 0 of a workbook-level name gives -1.
Integer TNameRecord::RangeSheet() const { return static_cast<Integer>(GetWord(Data, 8)) - 1; }

WideString TNameRecord::Formula(const TCellList* CellList) const {
  if (TokenLength() == 0) return WideString();
  // The tokens need their length in front of them.
  ArrayOfByte data(2);
  SetWord(data, 0, TokenLength());
  data.insert(data.end(), Data.begin() + FirstToken(), Data.end());
  return FormulaTokensToText(data, 2, CellList);
}

size_t TNameRecord::SingleReference(bool& IsArea) const {
  const size_t start = static_cast<size_t>(FirstToken());
  const Word size = TokenLength();
  if (size == 0 || start >= Data.size()) return 0;
  // Only a lone 11-byte area or 7-byte cell token qualifies. Past the token byte and a 2-byte
  // sheet word, it holds the row words, then the column words.
  const Byte base = TokenBase(Data[start]);
  if (base == 0x3B && size == 11) IsArea = true;
  else if (base == 0x3A && size == 7) IsArea = false;
  else return 0;
  return start + 3;
}

Integer TNameRecord::Field(Integer Index) const {
  bool area = false;
  const size_t at = SingleReference(area);
  if (at == 0) return -1;
  // For a single cell, indexes 0 and 1 both give its row, and 2 and 3 both give the low byte of
  // its column word.
  if (!area) return Index < 2 ? GetWord(Data, at) : GetWord(Data, at + 2) & 0xFF;
  const Word v = GetWord(Data, at + 2 * static_cast<size_t>(Index));
  return Index < 2 ? v : v & 0xFF;
}

Integer TNameRecord::GetR1() const { return Field(0); }
Integer TNameRecord::GetR2() const { return Field(1); }
Integer TNameRecord::GetC1() const { return Field(2); }
Integer TNameRecord::GetC2() const { return Field(3); }

Integer TNameRecord::RefersToSheet(const TGetSheet& GetSheet) const {
  bool area = false;
  const size_t at = SingleReference(area);
  if (at == 0 || !GetSheet) return -1;
  // The sheet word lies just before the fields, after the token byte.
  return GetSheet(GetWord(Data, at - 2));
}

void TNameRecord::SetField(Integer Index, Integer Value) {
  bool area = false;
  size_t at = SingleReference(area);
  if (at == 0) return;
  // The cell's row and column words are each duplicated, giving row, row, column, column, so all
  // four fields can then be set independently.
  if (!area) {
    // A single cell becomes an area of that cell first.
    const Word row = GetWord(Data, at), word = GetWord(Data, at + 2);
    const Byte insert[4] = {static_cast<Byte>(row), static_cast<Byte>(row >> 8), static_cast<Byte>(word),
                            static_cast<Byte>(word >> 8)};
    const Int64 grown = static_cast<Int64>(Data.size()) + 4;
    // The record grows by 4 bytes and must still fit a 16-bit length.
    if (grown > 0xFFFF) RaiseXls(XlsMsg::TooManyEntries, {grown, Int64{0xFFFF}});
    Data.insert(Data.begin() + static_cast<long>(at + 2), insert, insert + 2);
    Data.insert(Data.begin() + static_cast<long>(at + 6), insert + 2, insert + 4);
    // The token byte is bumped to the area form that SingleReference recognises. The cce at 4
    // grows by the same 4 bytes, turning the 7-byte reference into an 11-byte one.
    ++Data[at - 3];
    SetWord(Data, 4, static_cast<Word>(TokenLength() + 4));
  }
  const size_t field = at + 2 * static_cast<size_t>(Index);
  // Rows keep the low 16 bits of Value. Columns keep its low byte, which clears the upper byte of
  // that word.
  if (Index < 2) SetWord(Data, field, static_cast<Word>(Value));
  else SetWord(Data, field, static_cast<Word>(Value & 0xFF));
}

void TNameRecord::SetR1(Integer Value) { SetField(0, Value); }
void TNameRecord::SetR2(Integer Value) { SetField(1, Value); }
void TNameRecord::SetC1(Integer Value) { SetField(2, Value); }
void TNameRecord::SetC2(Integer Value) { SetField(3, Value); }

template <class F>
void TNameRecord::Arranging(F&& Operation) {
  try {
    Operation();
  } catch (const ETokenException& e) {
    // Token errors in a name are reported with the name instead of a cell position.
    RaiseXls(XlsMsg::WorksheetNameInFormula, {WideToUtf8(Name()), Int64{e.Token}});
  }
}

void TNameRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                           const TSheetInfo& SheetInfo) {
  const Integer first = FirstToken();
  Arranging([&] {
    ArrangeInsertRowsAndColsTokens(Data, first, first + TokenLength(), true, SheetInfo, 0, aColCount, aColPos, 0,
                                   aRowCount, aRowPos);
  });
}

TNameRecord* TNameRecord::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  const Integer first = FirstToken();
  Arranging([&] { ArrangeCopySheetTokens(Data, first, first + TokenLength(), SheetInfo); });
  // The copy becomes local to the new sheet; the stored value is 1-based.
  SetWord(Data, 8, static_cast<Word>(SheetInfo.InsSheet + 1));
  return this;
}

void TNameRecord::ArrangeInsertSheets(Integer FirstSheet, Integer Count) {
  const Integer sheet = RangeSheet();
  // Workbook-level names (-1) and names on sheets before FirstSheet keep their sheet. Others move
  // by Count, bounded by 65001.
  if (sheet < 0 || sheet < FirstSheet) return;
  IncWordMax(Data, 8, Count, 65001);
}

std::unique_ptr<TNameRecord> TNameRecord::CreateFromData(const TXlsNamedRange& Range, TCellList* CellList,
                                                         const TWorkbookGlobals& Globals, Integer DefaultSheet) {
  // Surrounding blanks are trimmed through a UTF-8 round trip; an all-blank formula gives no
  // tokens.
  const WideString formula = Utf8ToWide(Trim(WideToUtf8(Range.RangeFormula)));
  ArrayOfByte tokens;
  if (!formula.empty()) {
    const Integer sheet = Range.NameSheetIndex >= 0 ? Range.NameSheetIndex : DefaultSheet;
    // A sheet index outside the workbook parses with an empty sheet name.
    const WideString sheetName = sheet >= 0 && sheet < Globals.SheetCount() ? Globals.GetSheetName(sheet) : WideString();
    TParseString parser(formula, TFmReturnType::fmRef, sheetName, true, CellList);
    parser.Parse();
    // The parser's TotalSize counts a 2-byte length that CopyToPtrNoLen leaves out.
    tokens.resize(static_cast<size_t>(parser.TotalSize() - 2));
    parser.CopyToPtrNoLen(tokens, 0);
  }
  // The character count is stored in the single byte at 3, so longer names are refused.
  if (Range.Name.size() > 255) RaiseXls(XlsMsg::InvalidNamedRange, {WideToUtf8(Range.Name)});
  const TExcelString name(1, Range.Name);
  ArrayOfByte data(14, 0);
  SetWord(data, 0, static_cast<Word>(Range.OptionFlags));
  data[3] = static_cast<Byte>(Range.Name.size());
  SetWord(data, 4, static_cast<Word>(tokens.size()));
  if (Range.NameSheetIndex >= 0) {
    // A sheet-level name stores its 1-based sheet at 6 and 8; a workbook-level name leaves both 0.
    SetWord(data, 6, static_cast<Word>(Range.NameSheetIndex + 1));
    SetWord(data, 8, static_cast<Word>(Range.NameSheetIndex + 1));
  }
  // The name, with its option byte, is appended at 14, then the tokens. The constructor then
  // checks them as it does for a name read from a file.
  name.SaveToStream(data, false);
  data.insert(data.end(), tokens.begin(), tokens.end());
  return std::make_unique<TNameRecord>(BiffFormulaId::NAME, std::move(data));
}
