/*
 * Rewrites, in place, the reference operands of a parsed formula's tokens for four cases: inserted
 * or deleted rows and columns, a copy by an offset, a copied sheet, or a shared formula expanded
 * for one cell. Each public entry fills a TArrange and runs one TWalker over the bytes from
 * FirstToken to EndOffset. Run sizes every token through TokenOperandBytes, refuses tokens it
 * cannot move, and hands reference tokens to the cell, area, companion, name and 3-D handlers. A
 * reference pushed off the sheet or into deleted cells becomes its "#REF!" token form, while an
 * array or table reference that cannot move raises. FirstForeignTokenByte only scans and changes
 * nothing.
 */
#include "xls/vavUBiffTokenArray.h"

#include <algorithm>

#include "xls/vavUBiffBaseRecordLists.h"
#include "xls/vavUBiffTokenSizes.h"
#include "xls/vavUWbkMessages.h"

namespace {


// What one walk does: counts and positions of inserted (deleted) rows and columns, offsets of
// copies, a sheet copy, and the cell a shared formula is expanded for (-1: none).
struct TArrange {
  // A negative count is a deletion: RowCount -3 at RowPos 5 removes rows 5 to 7.
  Integer RowPos = 0, RowCount = 0, ColPos = 0, ColCount = 0;
  Integer RowOffset = 0, ColOffset = 0;
  // When true, the offsets move only the relative parts of a reference; when false, absolute parts
  // move too.
  bool RelativeOnly = true;
  bool SheetCopy = false;
  Integer BaseRow = -1, BaseCol = -1;
};

[[noreturn]] void TokenError(Byte Token) {
  throw ETokenException(FormatXlsMessage(XlsMsg::TokenNotSupported, {Int64{Token}}), Token);
}

// A value moved by Count at Pos; false when it lay in deleted cells or falls off the sheet.
bool MoveBy(Integer& Value, Integer Pos, Integer Count, Integer Limit) {
  // Example: with Pos 5 and Count -3 the deleted band is 5..7, so Value 6 fails and Value 9
  // becomes 6. Inserting 2 at 5 turns 5 into 7. Callers pass only values at or after Pos.
  if (Count < 0 && Value >= Pos && Value <= Pos - Count - 1) return false;
  Value += Count;
  return Value >= 0 && Value <= Limit;
}

bool Offset(Integer& Value, Integer By, Integer Limit) {
  Value += By;
  return Value >= 0 && Value <= Limit;
}

// One axis of an area (rows, or columns): Limit as last value marks a whole column (row).
bool MoveSpan(Integer& First, Integer& Last, Integer Pos, Integer Count, Integer Limit) {
  // For an insertion, a last value equal to Limit is left alone so that a whole column stays
  // whole. Example: rows 3..10 with 2 rows inserted at 5 become 3..12.
  if (Count >= 0) {
    bool ok = true;
    if (First >= Pos) ok = MoveBy(First, Pos, Count, Limit);
    if (Last >= Pos && Last != Limit) ok = MoveBy(Last, Pos, Count, Limit) && ok;
    return ok;
  }
  const Integer n = -Count;
  const Integer bandEnd = Pos + n - 1;
  if (Last < Pos) return true;
  if (First < Pos) {
    // Example: rows 3..10 with rows 5..7 deleted give Last 10 - min(3, 6), so the area becomes
    // 3..7.
    if (Last != Limit) Last -= std::min(n, Last - Pos + 1);
    return true;
  }
  // An area lying wholly inside the deleted band has nothing left and fails.
  if (Last <= bandEnd) return false;
  // Example: rows 6..12 with rows 5..7 deleted become 5..9.
  First = First <= bandEnd ? Pos : First - n;
  if (Last != Limit) Last -= n;
  return true;
}

class TWalker {
 public:
  TWalker(ArrayOfByte& aData, Integer FirstToken, Integer EndOffset, const TSheetInfo& aInfo, const TArrange& aArrange)
      : Data(aData), Info(aInfo), A(aArrange) {
    if (FirstToken < 0 || EndOffset < FirstToken || static_cast<size_t>(EndOffset) > Data.size())
      RaiseXls(XlsMsg::ReadingRecord);
    Pos = static_cast<size_t>(FirstToken);
    End = static_cast<size_t>(EndOffset);
  }

  void Run();

 private:
  // A token whose operands run past EndOffset raises instead of being read or changed beyond the
  // formula.
  void Need(size_t Size) const {
    if (Pos + Size > End) RaiseXls(XlsMsg::ReadingRecord);
  }
  // The "#REF!" form of the reference token at Pos.
  void ToError();
  // The sheet a reference points to, and whether it is the sheet being changed.
  bool OnChangedSheet(Integer Target) const { return Info.InsSheet >= 0 && Target == Info.InsSheet; }
  Integer Sheet3d();
  void CellReference(size_t At, bool OnSheet);
  void AreaReference(size_t At, bool OnSheet);
  void CompanionReference();
  void NameReference(size_t At);

  ArrayOfByte& Data;
  const TSheetInfo& Info;
  const TArrange& A;
  size_t Pos = 0, End = 0;
};

void TWalker::ToError() {
  Byte& t = Data[Pos];
  // Masking keeps the low five bits and sets class 0x20, so every class of one token maps to the
  // same case. Adding to t rather than base keeps the class bits: 0x44 becomes 0x4A. Tokens
  // already in error form stay as they are.
  const Byte base = static_cast<Byte>((t & 0x1F) | 0x20);
  switch (base) {
    case 0x24:
    case 0x25: t = static_cast<Byte>(t + 6); break;
    case 0x3A:
    case 0x3B: t = static_cast<Byte>(t + 2); break;
    case 0x2A:
    case 0x2B:
    case 0x3C:
    case 0x3D: break;
    default: TokenError(t);
  }
}

Integer TWalker::Sheet3d() {
  const size_t at = Pos + 1;
  const Word externSheet = GetWord(Data, at);
  // Without GetSheet, the reference is taken to be on the formula's own sheet.
  const Integer target = Info.GetSheet ? Info.GetSheet(externSheet) : Info.FormulaSheet;
  // On a sheet copy, a 3-D reference to the formula's own sheet is pointed at InsSheet through
  // SetSheet. The original target is still returned for OnChangedSheet to test.
  if (A.SheetCopy && target == Info.FormulaSheet && target >= 0 && Info.SetSheet)
    SetWord(Data, at, static_cast<Word>(Info.SetSheet(static_cast<Word>(Info.InsSheet))));
  return target;
}

void TWalker::CellReference(size_t At, bool OnSheet) {
  Integer row = GetWord(Data, At);
  const Word word = GetWord(Data, At + 2);
  // The column is the low byte, bit 15 marks a relative row and bit 14 a relative column. The high
  // byte is written back unchanged.
  Integer col = word & 0xFF;
  const bool relRow = (word & 0x8000) != 0, relCol = (word & 0x4000) != 0;
  bool ok = true;
  // Insertions and deletions move references only on the changed sheet, while the offsets below
  // apply on every sheet.
  if (OnSheet) {
    if (row >= A.RowPos) ok = MoveBy(row, A.RowPos, A.RowCount, TBaseRowColRecord::MaxRow) && ok;
    if (col >= A.ColPos) ok = MoveBy(col, A.ColPos, A.ColCount, TBaseRowColRecord::MaxCol) && ok;
  }
  if (!A.RelativeOnly || relRow) ok = Offset(row, A.RowOffset, TBaseRowColRecord::MaxRow) && ok;
  if (!A.RelativeOnly || relCol) ok = Offset(col, A.ColOffset, TBaseRowColRecord::MaxCol) && ok;
  // If any part fails, the whole reference becomes an error and no moved value is written.
  if (!ok) {
    ToError();
    return;
  }
  if (A.BaseRow >= 0) {
    // For a shared formula the relative parts are signed offsets from the base cell, so the sum
    // wraps. A stored row of 0xFFFF with BaseRow 10 gives 9, and a stored column of 0xFF with
    // BaseCol 5 gives 4.
    if (relRow) row = (row + A.BaseRow) & 0xFFFF;
    if (relCol) col = (col + A.BaseCol) & 0xFF;
  }
  SetWord(Data, At, static_cast<Word>(row));
  SetWord(Data, At + 2, static_cast<Word>((word & 0xFF00) | col));
}

void TWalker::AreaReference(size_t At, bool OnSheet) {
  Integer r1 = GetWord(Data, At), r2 = GetWord(Data, At + 2);
  const Word w1 = GetWord(Data, At + 4), w2 = GetWord(Data, At + 6);
  Integer c1 = w1 & 0xFF, c2 = w2 & 0xFF;
  bool ok = true;
  if (OnSheet) {
    ok = MoveSpan(r1, r2, A.RowPos, A.RowCount, TBaseRowColRecord::MaxRow) && ok;
    // Columns follow the same rules as rows, deletions included.
    ok = MoveSpan(c1, c2, A.ColPos, A.ColCount, TBaseRowColRecord::MaxCol) && ok;
  }
  // Each corner is offset by its own relative bits. One corner falling off the sheet fails the
  // whole area.
  auto offset = [&](Integer& v, bool relative, Integer by, Integer limit) {
    if (!A.RelativeOnly || relative) ok = Offset(v, by, limit) && ok;
  };
  offset(r1, (w1 & 0x8000) != 0, A.RowOffset, TBaseRowColRecord::MaxRow);
  offset(r2, (w2 & 0x8000) != 0, A.RowOffset, TBaseRowColRecord::MaxRow);
  offset(c1, (w1 & 0x4000) != 0, A.ColOffset, TBaseRowColRecord::MaxCol);
  offset(c2, (w2 & 0x4000) != 0, A.ColOffset, TBaseRowColRecord::MaxCol);
  if (!ok) {
    ToError();
    return;
  }
  if (A.BaseRow >= 0) {
    if (w1 & 0x8000) r1 = (r1 + A.BaseRow) & 0xFFFF;
    if (w2 & 0x8000) r2 = (r2 + A.BaseRow) & 0xFFFF;
    if (w1 & 0x4000) c1 = (c1 + A.BaseCol) & 0xFF;
    if (w2 & 0x4000) c2 = (c2 + A.BaseCol) & 0xFF;
  }
  SetWord(Data, At, static_cast<Word>(r1));
  SetWord(Data, At + 2, static_cast<Word>(r2));
  SetWord(Data, At + 4, static_cast<Word>((w1 & 0xFF00) | c1));
  SetWord(Data, At + 6, static_cast<Word>((w2 & 0xFF00) | c2));
}

void TWalker::CompanionReference() {
  // Array and table references move with their cell; they have no "#REF!" form.
  if (Info.FormulaSheet != Info.InsSheet || A.SheetCopy || A.BaseRow > 0 || A.BaseCol > 0) return;
  // The master cell's row sits at Pos+1 and its column at Pos+3. Both are moved and offset with no
  // relative bits consulted.
  Integer row = GetWord(Data, Pos + 1), col = GetWord(Data, Pos + 3);
  bool ok = true;
  if (row >= A.RowPos) ok = MoveBy(row, A.RowPos, A.RowCount, TBaseRowColRecord::MaxRow) && ok;
  ok = Offset(row, A.RowOffset, TBaseRowColRecord::MaxRow) && ok;
  if (col >= A.ColPos) ok = MoveBy(col, A.ColPos, A.ColCount, TBaseRowColRecord::MaxCol) && ok;
  ok = Offset(col, A.ColOffset, TBaseRowColRecord::MaxCol) && ok;
  // With no error form, a master cell pushed off the sheet refuses the change by raising.
  if (!ok) TokenError(Data[Pos]);
  SetWord(Data, Pos + 1, static_cast<Word>(row));
  SetWord(Data, Pos + 3, static_cast<Word>(col));
}

void TWalker::NameReference(size_t At) {
  const TNameRecordList* names = Info.Names;
  // Names are changed only on a sheet copy. The stored index is 1-based, and an index of 0 or past
  // the list is left alone.
  if (!A.SheetCopy || !names) return;
  const Integer index = GetWord(Data, At) - 1;
  if (index < 0 || index >= names->Count()) return;
  const TNameRecord* name = (*names)[index];
  const Integer sheet = name->RangeSheet();
  // Only names scoped to the formula's sheet, or global ones (-1), are re-pointed.
  if (sheet != Info.FormulaSheet && sheet != -1) return;
  const WideString text = UpperCaseText(name->Name());
  // The first name scoped to InsSheet with the same text, compared case-insensitively, takes over.
  // When none exists, the index stays.
  for (Integer i = 0; i < names->Count(); ++i)
    if ((*names)[i]->RangeSheet() == Info.InsSheet && UpperCaseText((*names)[i]->Name()) == text) {
      SetWord(Data, At, static_cast<Word>(i + 1));
      return;
    }
}

// The tokens the walk moves or steps over. The memory tokens, the value and array forms of
// ptgMemFunc and the extended tokens are not among them: a change that would have to move a
// formula holding one is refused.
bool Arranged(Byte Token) {
  switch (TokenBase(Token)) {
    case 0x26: case 0x27: case 0x28: case 0x2E: case 0x2F: return false;
    case 0x29: return Token == 0x29;
    default: {
      const TTokenOperands kind = TokenSize(Token).Operands;
      return kind != TTokenOperands::NoToken && kind != TTokenOperands::Extended;
    }
  }
}

void TWalker::Run() {
  while (Pos < End) {
    const Byte token = Data[Pos];
    if (!Arranged(token)) TokenError(token);
    const std::optional<size_t> operands = TokenOperandBytes(Data, Pos, End);
    if (!operands) RaiseXls(XlsMsg::ReadingRecord);
    // Size is at least 1, so Pos always advances and the loop ends.
    const size_t size = 1 + *operands;
    Need(size);
    switch (TokenBase(token)) {
      case 0x01:
      case 0x02: CompanionReference(); break;
      case 0x23: NameReference(Pos + 1); break;
      case 0x2C:
      case 0x2D:
        // Tokens 0x2C and 0x2D are rewritten only while a shared formula is expanded. Subtracting
        // 8 gives 0x24 or 0x25 with the class bits kept, for example 0x4C to 0x44, and the
        // handlers then add the base cell.
        if (A.BaseRow < 0) break;
        Data[Pos] = static_cast<Byte>(token - 8);
        if (TokenBase(token) == 0x2C) CellReference(Pos + 1, OnChangedSheet(Info.FormulaSheet));
        else AreaReference(Pos + 1, OnChangedSheet(Info.FormulaSheet));
        break;
      case 0x24: CellReference(Pos + 1, OnChangedSheet(Info.FormulaSheet)); break;
      case 0x25: AreaReference(Pos + 1, OnChangedSheet(Info.FormulaSheet)); break;
      // For 0x39, the name index sits 2 bytes further on than for 0x23.
      case 0x39: NameReference(Pos + 3); break;
      // 3-D forms carry a 2-byte sheet index at Pos+1, so their coordinates start at Pos+3.
      case 0x3A: CellReference(Pos + 3, OnChangedSheet(Sheet3d())); break;
      case 0x3B: AreaReference(Pos + 3, OnChangedSheet(Sheet3d())); break;
      case 0x3C:
      // These error forms have no coordinates to move; only their sheet may be re-pointed.
      case 0x3D: Sheet3d(); break;
      default: break;  // nothing to move
    }
    Pos += size;
  }
}

void Walk(ArrayOfByte& Data, Integer FirstToken, Integer EndOffset, const TSheetInfo& Info, const TArrange& A) {
  TWalker(Data, FirstToken, EndOffset, Info, A).Run();
}

}  // namespace

void ArrangeInsertRowsAndColsTokens(ArrayOfByte& Data, Integer FirstToken, Integer EndOffset, bool RelativeOnly,
                                    const TSheetInfo& SheetInfo, Integer ColOffset, Integer ColCount, Integer ColPos,
                                    Integer RowOffset, Integer RowCount, Integer RowPos) {
  TArrange a;
  a.RowPos = RowPos;
  a.RowCount = RowCount;
  a.ColPos = ColPos;
  a.ColCount = ColCount;
  a.RowOffset = RowOffset;
  a.ColOffset = ColOffset;
  a.RelativeOnly = RelativeOnly;
  // The row and column parameters arrive in the order column offset, count, position, then row
  // offset, count, position.
  Walk(Data, FirstToken, EndOffset, SheetInfo, a);
}

void ArrangeCopySheetTokens(ArrayOfByte& Data, Integer FirstToken, Integer EndOffset, const TSheetInfo& SheetInfo) {
  TArrange a;
  // All counts and offsets stay 0, so only sheets and names are re-pointed.
  a.SheetCopy = true;
  Walk(Data, FirstToken, EndOffset, SheetInfo, a);
}

void ArrangeSharedTokens(ArrayOfByte& Data, Integer FirstToken, Integer EndOffset, Integer Column, Integer Row) {
  TArrange a;
  a.BaseRow = Row;
  a.BaseCol = Column;
  TSheetInfo info;
  // With both sheets 0, every plain reference counts as on the changed sheet. Zero counts and
  // offsets only range-check it before the base cell is added.
  info.InsSheet = 0;
  info.FormulaSheet = 0;
  Walk(Data, FirstToken, EndOffset, info, a);
}

Integer FirstForeignTokenByte(std::span<const Byte> Data, size_t FirstToken, size_t EndOffset) {
  // The scan stops at the end of Data even when EndOffset lies beyond it.
  const size_t end = std::min(EndOffset, Data.size());
  size_t pos = FirstToken;
  while (pos < end) {
    const Byte token = Data[pos];
    const TTokenOperands kind = TokenSize(token).Operands;
    // The token byte itself is returned, so any value from 0 to 255 is told apart from -1.
    if (kind == TTokenOperands::NoToken) return token;
    // The scan stops at an extended token, so an unknown byte after one is not reported.
    if (kind == TTokenOperands::Extended) return -1;
    const std::optional<size_t> operands = TokenOperandBytes(Data, pos, end);
    if (!operands) return -1;
    pos += 1 + *operands;
  }
  return -1;
}
