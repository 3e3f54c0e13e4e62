/*
 * Reads the globals section of a BIFF workbook stream record by record until its EOF. It routes
 * each record into typed lists: the sheet list, defined names, XF, fonts, formats, shared strings,
 * external references and the drawing group. Every other record is kept in file order in
 * FMiscRecords, which also holds one marker for each of the font, format and XF lists. Raw
 * pointers to WINDOW1, 1904, BOOKBOOL, PRECISION and PALETTE records point into records that
 * FMiscRecords owns, so Clear resets them together with that list. LoadFromStream must run before
 * SaveToStream, which raises while the BOF or EOF is missing.
 */
#include "xls/vavUWorkbookGlobals.h"

#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffStrings.h"

namespace {
// Record ids compared against each record's Id while loading.
constexpr Word IdPALETTE = 0x0092, IdSTYLE = 0x0293, IdXF = 0x00E0, IdFONT = 0x0031, IdFORMAT = 0x041E,
               IdOBPROJ = 0x00D3, IdCODENAME = 0x01BA, IdSST = 0x00FC;

template <class T>
std::unique_ptr<T> As(std::unique_ptr<TBaseRecord>& r) {
  // Hands over ownership with an unchecked cast, leaving r empty; the caller must already know the
  // record's type from its id.
  return std::unique_ptr<T>(static_cast<T*>(r.release()));
}

// The text at CountAt of a number format or font name whose count claims more characters than
// the record holds (a damaged file) becomes the characters it does hold, as other readers take
// it: one wrong format or font name does not cost the user the whole workbook.
void KeepHeldText(TBaseRecord& aRecord, size_t CountAt, TStrLenLength CountSize) {
  ArrayOfByte& data = aRecord.Data;
  size_t at = CountAt + static_cast<size_t>(CountSize);
  // The options byte follows the count; with no byte left, 0 is assumed, which means 8-bit
  // characters and no extra blocks.
  const Byte options = at < data.size() ? data[at++] : 0;
  if (options & 0x08) at += 2;  // the count of rich-text runs
  if (options & 0x04) at += 4;  // the size of far-east data
  const size_t width = (options & 0x01) ? 2 : 1;
  WideString held;
  // Only whole characters are taken, so a trailing odd byte of 16-bit text is dropped.
  for (; at + width <= data.size(); at += width)
    held += width == 2 ? static_cast<char16_t>(GetWord(data, at)) : static_cast<char16_t>(data[at]);
  // The rebuilt count must fit its own width: a 1-byte count keeps at most 255 characters, a
  // 2-byte count at most 65535.
  const size_t longest = CountSize == 1 ? 255 : 65535;
  if (held.size() > longest) held.resize(longest);
  MendLoneSurrogates(held);
  // Cuts Data at the count, dropping the old count, options and text, so the rebuilt string can be
  // appended in their place.
  data.resize(CountAt);
  TExcelString(CountSize, held).SaveToStream(data, true);
  // The held text was read from Data alone, so any continuation of the old string is dropped with
  // it.
  aRecord.Continue.reset();
}

// Parses the string only as a check and discards the result; an Exception from the parse sends the
// record to KeepHeldText.
void ReadHeldText(TBaseRecord& aRecord, size_t CountAt, TStrLenLength CountSize) {
  try {
    const TBaseRecord* r = &aRecord;
    Integer ofs = static_cast<Integer>(CountAt);
    TExcelString(CountSize, r, ofs);
  } catch (const Exception&) {
    KeepHeldText(aRecord, CountAt, CountSize);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBoundSheetList

void TBoundSheetList::Clear() {
  FSheetNames.Clear();
  FBoundSheets.Clear();
}

void TBoundSheetList::Add(std::unique_ptr<TBoundSheetRecord> aRecord) {
  // Other writers may name two sheets alike but for letter case; such a file opens as it is.
  FSheetNames.Add(aRecord->SheetName(), true);
  FBoundSheets.Add(std::move(aRecord));
}

WideString TBoundSheetList::InsertSheet(Integer BeforeSheet, Word OptionFlags, const WideString& SheetName) {
  const WideString name = FSheetNames.AddUniqueName(SheetName);
  FBoundSheets.Insert(BeforeSheet, TBoundSheetRecord::CreateNew(OptionFlags, name));
  return name;
}

void TBoundSheetList::DeleteSheet(Integer SheetIndex) {
  // The name is removed first, because after Delete the same index would name the next sheet.
  FSheetNames.DeleteSheet(FBoundSheets.SheetName(SheetIndex));
  FBoundSheets.Delete(SheetIndex);
}

void TBoundSheetList::CheckIndex(Integer SheetIndex) const {
  // The error reports the valid range 0 to Count-1; with no sheets, that upper bound is -1.
  if (SheetIndex < 0 || SheetIndex >= FBoundSheets.Count())
    RaiseXls(XlsMsg::InvalidSheetNumber, {Int64{SheetIndex}, Int64{0}, Int64{FBoundSheets.Count() - 1}});
}

void TBoundSheetList::SaveRangeToStream(TOle2File& DataStream, Integer SheetIndex) const {
  CheckIndex(SheetIndex);
  FBoundSheets[SheetIndex]->SaveToStream(DataStream);
}

Int64 TBoundSheetList::TotalRangeSize(Integer SheetIndex) const {
  CheckIndex(SheetIndex);
  return FBoundSheets[SheetIndex]->TotalSize();
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

void TWorkbookGlobals::Clear() {
  // The cached record pointers are reset together with FMiscRecords, which owns the records they
  // point to.
  TBaseSection::Clear();
  FSST = TSST();
  FReferences.Clear();
  FBoundSheets.Clear();
  FMiscRecords.Clear();
  FNames.Clear();
  FDrawingGroup.Clear();
  FXF.Clear();
  FFonts.Clear();
  FFormats.Clear();
  FWindow1 = nullptr;
  F1904 = nullptr;
  FBookBool = nullptr;
  FPrecision = nullptr;
  FPaletteCache = nullptr;
  FPaletteIndex = 0;
  FHasMacro = false;
  FIsXltTemplate = false;
  FCodeName.clear();
}

void TWorkbookGlobals::AddMisc(std::unique_ptr<TBaseRecord> aRecord) {
  // The pointer stays valid only while FMiscRecords, which takes the record next, keeps it.
  if (auto* r = dynamic_cast<TWindow1Record*>(aRecord.get())) FWindow1 = r;
  else if (auto* r = dynamic_cast<T1904Record*>(aRecord.get())) F1904 = r;
  else if (auto* r = dynamic_cast<TBookBoolRecord*>(aRecord.get())) FBookBool = r;
  else if (auto* r = dynamic_cast<TPrecisionRecord*>(aRecord.get())) FPrecision = r;
  FMiscRecords.Add(std::move(aRecord));
}

void TWorkbookGlobals::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBOFRecord> First,
                                      TSST*) {
  // Clearing first keeps a reload from appending to the records of an earlier load.
  Clear();
  // Where the marker of the font, format and XF list stands among the other records (-1: none
  // yet). Each list gets exactly one: a list written twice, or not at all, would not match the
  // size counted for it, and every sheet offset after it would be wrong.
  Integer markers[3] = {-1, -1, -1};
  // List 0 is fonts, 1 formats and 2 XF; the first record of a kind places its marker at the
  // current end of FMiscRecords.
  const auto mark = [&](Integer List) {
    if (markers[List] >= 0) return;
    markers[List] = FMiscRecords.Count();
    if (List == 0) FMiscRecords.Add(TSubListRecord::CreateAndAssign(&FFonts));
    else if (List == 1) FMiscRecords.Add(TSubListRecord::CreateAndAssign(&FFormats));
    else FMiscRecords.Add(TSubListRecord::CreateAndAssign(&FXF));
  };
  while (true) {
    std::unique_ptr<TBaseRecord> r = ReadSectionRecord(DataStream, RecordHeader);
    const Word id = r->Id;
    if (id == IdXF) mark(2);
    if (id == IdFONT) mark(0);
    if (id == IdFORMAT) mark(1);
    if (id == IdPALETTE) FPaletteCache = static_cast<TPaletteRecord*>(r.get());
    // The slot where SetColorPalette inserts a new PALETTE follows the latest XF or STYLE record.
    if (id == IdXF || id == IdSTYLE) FPaletteIndex = FMiscRecords.Count();
    if (id == IdOBPROJ) FHasMacro = true;
    if (id == IdCODENAME) FCodeName = static_cast<TCodeNameRecord*>(r.get())->SheetName();
    // A BOF inside the globals section means the stream is malformed.
    if (id == BiffId::BOF) RaiseXls(XlsMsg::ExcelInvalid);
    // Mended here, once, rather than failing at every later lookup of a format or font.
    if (id == IdFORMAT) ReadHeldText(*r, 2, 2);
    // A font name's count is one byte and stands at offset 14.
    if (id == IdFONT) ReadHeldText(*r, 14, 1);

    // Ignored records are dropped only after the flags above were taken from them, so an ignored
    // OBPROJ still marks the book as having macros.
    if (dynamic_cast<TIgnoreRecord*>(r.get())) continue;
    switch (id) {
      case 0x0085: FBoundSheets.Add(As<TBoundSheetRecord>(r)); break;
      case BiffCarriedId::NAME: FNames.Add(As<TNameRecord>(r)); break;
      case IdXF: FXF.Add(As<TXFRecord>(r)); break;
      case IdFONT: FFonts.Add(As<TFontRecord>(r)); break;
      case IdFORMAT: FFormats.Add(As<TFormatRecord>(r)); break;
      case BiffId::EOF_: FEOF = As<TEOFRecord>(r); break;
      // The SST record's contents are copied into FSST; the record itself is released at the end
      // of this iteration.
      case IdSST: FSST.Load(*static_cast<TSSTRecord*>(r.get())); break;
      case BiffCarriedId::SUPBOOK: FReferences.AddSupBook(As<TSupBookRecord>(r)); break;
      case BiffCarriedId::EXTERNNAME: FReferences.AddExternName(As<TExternNameRecord>(r)); break;
      case BiffCarriedId::EXTERNSHEET: FReferences.AddExternRef(*r); break;
      // The drawing group takes the record and may read further records from the stream.
      case BiffCarriedId::MSODRAWINGGROUP: FDrawingGroup.LoadFromStream(DataStream, RecordHeader, std::move(r)); break;
      // Only the flag is kept; SaveToStream writes a new template record after the BOF.
      case 0x0060: FIsXltTemplate = true; break;
      default:
        CheckKeptWhole(*r);
        AddMisc(std::move(r));
        break;
    }
    // The EOF ends the section; it was stored above before the loop stops.
    if (id == BiffId::EOF_) break;
  }
  // A damaged or sparse file may lack one of the lists; records added to it later (a new
  // format, a font) must still be written, in the order FONT, FORMAT, XF.
  for (Integer list = 0; list < 3; ++list) {
    if (markers[list] >= 0) continue;
    // A missing list goes before the next list that is present; e.g. markers {5,-1,9} put the
    // format marker at 9 and give {5,9,10}.
    Integer at = FMiscRecords.Count();
    for (Integer next = list + 1; next < 3; ++next)
      if (markers[next] >= 0) {
        at = markers[next];
        break;
      }
    // If no later list is present, it goes right after the nearest earlier one, or at the end if
    // there is none.
    if (at == FMiscRecords.Count())
      for (Integer before = list - 1; before >= 0; --before)
        if (markers[before] >= 0) {
          at = markers[before] + 1;
          break;
        }
    std::unique_ptr<TSubListRecord> marker = list == 0   ? TSubListRecord::CreateAndAssign(&FFonts)
                                            : list == 1 ? TSubListRecord::CreateAndAssign(&FFormats)
                                                        : TSubListRecord::CreateAndAssign(&FXF);
    FMiscRecords.Insert(at, std::move(marker));
    // Every marker at or after the insert point moves one place, so it still points at its own
    // list.
    for (Integer& m : markers)
      if (m >= at) ++m;
    markers[list] = at;
    // The palette slot shifts the same way, keeping it beside the same record.
    if (FPaletteIndex >= at) ++FPaletteIndex;
  }
  FBOF = std::move(First);
}

Int64 TWorkbookGlobals::CommonSize() const {
  // Counts what both SaveToStream and SaveRangeToStream write, including the template record only
  // while the flag is set.
  return TBaseSection::TotalSize() + TTemplateRecord::GetSize(FIsXltTemplate) + FSST.TotalSize() +
         FReferences.TotalSize() + FMiscRecords.TotalSize() + FNames.TotalSize() + FXF.TotalSize() +
         FFonts.TotalSize() + FFormats.TotalSize();
}

Int64 TWorkbookGlobals::TotalSize() const {
  return CommonSize() + FBoundSheets.TotalSize() + FDrawingGroup.TotalSize();
}

Int64 TWorkbookGlobals::TotalRangeSize(Integer SheetIndex, const TXlsCellRange&) const {
  // The drawing group is left out here, just as SaveRangeToStream writes none.
  return CommonSize() + FBoundSheets.TotalRangeSize(SheetIndex);
}

void TWorkbookGlobals::SaveToStream(TOle2File& DataStream) {
  if (!FBOF || !FEOF) RaiseXls(XlsMsg::SectionNotLoaded);
  FBOF->SaveToStream(DataStream);
  if (FIsXltTemplate) TTemplateRecord::SaveNewRecord(DataStream);
  // The markers in FMiscRecords stand in for the font, format and XF lists, which are written at
  // those positions.
  FMiscRecords.SaveToStream(DataStream);
  FBoundSheets.SaveToStream(DataStream);
  FReferences.SaveToStream(DataStream);
  FNames.SaveToStream(DataStream);
  FDrawingGroup.SaveToStream(DataStream);
  FSST.SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

void TWorkbookGlobals::SaveRangeToStream(TOle2File& DataStream, Integer SheetIndex, const TXlsCellRange&) {
  if (!FBOF || !FEOF) RaiseXls(XlsMsg::SectionNotLoaded);
  FBOF->SaveToStream(DataStream);
  if (FIsXltTemplate) TTemplateRecord::SaveNewRecord(DataStream);
  FMiscRecords.SaveToStream(DataStream);
  FBoundSheets.SaveRangeToStream(DataStream, SheetIndex);
  FReferences.SaveToStream(DataStream);
  FNames.SaveToStream(DataStream);
  FSST.SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}

// ---------------------------------------------------------------------------------------------
// Workbook settings and the sheet list

void TWorkbookGlobals::SetActiveSheet(Integer Value) {
  // A book without WINDOW1 ignores this call; the index is cut to a Word.
  if (FWindow1) FWindow1->SetActiveSheet(static_cast<Word>(Value));
}

void TWorkbookGlobals::SetFirstSheetVisible(Integer Index) {
  if (FWindow1) FWindow1->SetFirstSheetVisible(static_cast<Word>(Index));
}

void TWorkbookGlobals::SetSheetName(Integer Index, const WideString& Name) {
  const WideString valid = TSheetNameList::MakeValidSheetName(Name);
  // A sheet without a name is a file other spreadsheet programs call damaged.
  if (valid.empty()) RaiseXls(XlsMsg::InvalidSheetName, {String()});
  // The old name is looked up before the BOUNDSHEET changes, so the name list is renamed from the
  // right entry.
  FBoundSheets.SheetNames().Rename(GetSheetName(Index), valid);
  FBoundSheets.BoundSheets().SetSheetName(Index, valid);
}

void TWorkbookGlobals::InsertSheets(Integer CopyFrom, Integer BeforeSheet, Word OptionFlags, const WideString& Name,
                                   Integer SheetCount) {
  for (Integer i = 0; i < SheetCount; ++i) FBoundSheets.InsertSheet(BeforeSheet, OptionFlags, Name);
  FReferences.InsertSheets(BeforeSheet, SheetCount);
  TSheetInfo info;
  // The source sheet shifts when it lies at or after the insert point; e.g. CopyFrom 2,
  // BeforeSheet 1, SheetCount 3 gives 5, while CopyFrom 0 stays 0. Here -1 means no source.
  info.FormulaSheet = CopyFrom < 0 ? -1 : CopyFrom < BeforeSheet ? CopyFrom : CopyFrom + SheetCount;
  info.GetSheet = GetSheetLookup();
  info.SetSheet = SetSheetLookup();
  FNames.InsertSheets(CopyFrom, BeforeSheet, SheetCount, info);
}

TGetSheet TWorkbookGlobals::GetSheetLookup() const {
  // The lambda captures this, so it must not outlive the workbook globals.
  return [this](Word aSheetRef) { return FReferences.GetSheet(aSheetRef); };
}

TGetSheet TWorkbookGlobals::SetSheetLookup() {
  return [this](Word aSheet) { return FReferences.SetSheet(aSheet); };
}

void TWorkbookGlobals::InsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer aRowCount,
                                                Integer FirstCol, Integer LastCol, Integer DestCol, Integer aColCount,
                                                const TSheetInfo& SheetInfo) {
  // The shift is the block size times the copies; e.g. rows 3 to 5 copied twice shift by 6 rows.
  FNames.ArrangeInsertRowsAndCols(DestRow, (LastRow - FirstRow + 1) * aRowCount, DestCol,
                                  (LastCol - FirstCol + 1) * aColCount, SheetInfo);
}

void TWorkbookGlobals::DeleteRowsAndCols(Integer aRow, Integer aRowCount, Integer aCol, Integer aColCount,
                                         const TSheetInfo& SheetInfo) {
  // Negative counts make the same arranging shrink the ranges.
  FNames.ArrangeInsertRowsAndCols(aRow, -aRowCount, aCol, -aColCount, SheetInfo);
}

void TWorkbookGlobals::DeleteSheets(Integer SheetIndex, Integer SheetCount) {
  if (FHasMacro) RaiseXls(XlsMsg::CantDeleteSheetWithMacros);
  // A workbook whose sheets left are all hidden can never be saved: such a delete is refused
  // before anything changes.
  bool visibleLeft = false;
  // Only sheets outside the deleted block count; the sum is taken in Int64 so a large SheetCount
  // cannot overflow.
  for (Integer i = 0; i < this->SheetCount() && !visibleLeft; ++i)
    visibleLeft = (i < SheetIndex || Int64{i} >= Int64{SheetIndex} + SheetCount) && GetSheetVisible(i) == TXlsSheetVisible::sv_Visible;
  if (!visibleLeft) RaiseXls(XlsMsg::NoVisibleSheets);
  // The count is clamped to the sheets that remain; e.g. 5 sheets, index 3 and count 10 delete 2.
  const Integer n = std::min(SheetCount, this->SheetCount() - SheetIndex);
  for (Integer i = 0; i < n; ++i) FBoundSheets.DeleteSheet(SheetIndex);
  FReferences.InsertSheets(SheetIndex, -n);
  FNames.DeleteSheets(SheetIndex, n);
}

// ---------------------------------------------------------------------------------------------
// Palette

Cardinal TWorkbookGlobals::GetColorPalette(Integer Index) const {
  // With no PALETTE, or an index past its end, the standard colour is returned.
  if (FPaletteCache && Index >= 0 && Index < FPaletteCache->Count()) return FPaletteCache->GetColor(Index);
  return StandardPaletteColor(Index);
}

void TWorkbookGlobals::SetColorPalette(Integer Index, Cardinal Color) {
  if (!FPaletteCache) {
    std::unique_ptr<TPaletteRecord> palette = TPaletteRecord::CreateStandard();
    FPaletteCache = palette.get();
    // A new palette starts from the standard colours, placed at the remembered slot, clamped to
    // the list's end.
    FMiscRecords.Insert(std::min(FPaletteIndex, FMiscRecords.Count()), std::move(palette));
  }
  const Integer before = FPaletteCache->TotalSize();
  // A shorter palette of another writer reads as the standard colours past its end; writing
  // one of those follows the same rule: the palette grows to the standard size first.
  if (Index >= FPaletteCache->Count() && Index < TPaletteRecord::StandardCount) FPaletteCache->GrowToStandard();
  FPaletteCache->SetColor(Index, Color);
  // The list's stored size is moved by the palette's growth, keeping TotalSize equal to what is
  // written.
  FMiscRecords.AdaptSize(FPaletteCache->TotalSize() - before);
}

// ---------------------------------------------------------------------------------------------
// Names

bool TWorkbookGlobals::IsValidRangeName(const WideString& Name, Integer& OptionFlags) {
  // A name holds 1 to 254 characters.
  if (Name.empty() || Name.size() > 254) return false;
  if (Name == u"R" || Name == u"r") return false;
  // Half of a surrogate pair is no character: a name holding one would be saved into a file
  // that other readers refuse to open.
  WideString mended = Name;
  // MendLoneSurrogates reports whether it changed anything; a change means a lone surrogate was
  // present.
  if (MendLoneSurrogates(mended)) return false;
  // Built-in names are a single character up to code 13; they are flagged and accepted before the
  // character checks.
  if (Name.size() == 1 && Name[0] <= 13) {
    OptionFlags |= 0x20;
    return true;
  }
  for (char16_t c : Name) {
    if (c <= 0x2F || (c >= 0x3A && c <= 0x3E) || c == 0x40 || c == u'[' || c == u']' || c == u'{' || c == u'}' ||
        c == u'~' || (c >= 0x7F && c <= 0xBF && c != 0xB5))
      return false;
  }
  // After the loop, this rejects only a leading digit or question mark.
  if (Name[0] < 0x41) return false;
  auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  auto allDigits = [&](size_t from) {
    for (size_t i = from; i < Name.size(); ++i)
      if (Name[i] < u'0' || Name[i] > u'9') return false;
    return true;
  };
  // A first character that is not an ASCII letter, such as an underscore or an accented letter,
  // cannot start a cell reference.
  if (!isLetter(Name[0])) return true;
  // Names that read as cell references (A1, AB12) are refused.
  if (Name.size() >= 2 && isLetter(Name[1])) return !(Name.size() >= 3 && allDigits(2));
  // One letter and then only digits are refused: A1 is refused, while A and A1B pass.
  return !(Name.size() >= 2 && allDigits(1));
}

TNameRecord* TWorkbookGlobals::GetName(Integer Sheet, const WideString& aName) const {
  const WideString wanted = UpperCaseText(aName);
  // Searching from the end makes the last matching NAME win; null entries are skipped.
  for (Integer i = FNames.Count() - 1; i >= 0; --i) {
    TNameRecord* name = FNames[i];
    if (name && name->RangeSheet() == Sheet && UpperCaseText(name->Name()) == wanted) return name;
  }
  return nullptr;
}

void TWorkbookGlobals::AddName(TXlsNamedRange& Range, TCellList* CellList, Integer DefaultSheet) {
  Integer flags = Range.OptionFlags;
  const bool valid = IsValidRangeName(Range.Name, flags);
  Range.OptionFlags = flags;
  const TNameRecord* existing = GetName(Range.NameSheetIndex, Range.Name);
  // An invalid name is still accepted when it replaces an existing one.
  if (!existing && !valid) RaiseXls(XlsMsg::InvalidNamedRange, {WideToUtf8(Range.Name)});
  std::unique_ptr<TNameRecord> record = TNameRecord::CreateFromData(Range, CellList, *this, DefaultSheet);
  for (Integer i = 0; i < FNames.Count(); ++i)
    if (FNames[i] == existing) {
      FNames.SetItem(i, std::move(record));
      return;
    }
  FNames.Add(std::move(record));
  CheckInternalNames(Range.OptionFlags);
}

void TWorkbookGlobals::CheckInternalNames(Integer OptionFlags) {
  // Adding a built-in name removes the COUNTRY record.
  if (OptionFlags & 0x20) DeleteCountry();
}

void TWorkbookGlobals::DeleteCountry() {
  // Searching from the end removes only the last COUNTRY record, if there is any.
  for (Integer i = FMiscRecords.Count() - 1; i >= 0; --i)
    if (FMiscRecords[i] && FMiscRecords[i]->Id == BiffCarriedId::COUNTRY) {
      FMiscRecords.Delete(i);
      return;
    }
}
