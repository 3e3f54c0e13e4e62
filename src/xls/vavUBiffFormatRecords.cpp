/*
 * Builds and reads the FONT, FORMAT and XF records of the workbook globals, turning the
 * interface's fonts and cell formats into record bytes and back. TXFRecord::CreateFromFormat runs
 * the font-name, format-length and font-room checks first. It then registers the number format
 * through TFormatRecordList::AddFormat and the font through TFontRecordList::AddFont, each of
 * which reuses an equal entry before appending one, and packs the returned ids with alignment,
 * borders and fill into a 20-byte XF. Reading goes the other way: WbkFormat maps the stored font
 * index back to a list position, looks up the format text and unpacks the bit fields through the
 * TXFRecord accessors. Built-in number formats come from a fixed table by id, with ids 14 and 22
 * rebuilt from the system date order.
 */
#include "xls/vavUBiffFormatRecords.h"

#include <algorithm>

#include "classlib/SysUtils.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffStrings.h"

namespace {
// Indexed by built-in format id 0..49; an empty entry is an id with no built-in text. Entries 14
// and 22 are only used when the system short date format has no y, m or d.
const char16_t* const BuiltIn[50] = {
    u"",         u"0",           u"0.00",       u"#,##0",     u"#,##0.00",  u"", u"", u"", u"",
    u"0%",       u"0.00%",       u"0.00E+00",   u"?/?",       u"# ?\?/?\?",   u"mm/dd/YYYY",
    u"DD-MMM-YY", u"DD-MMM",     u"MMM-YY",     u"h:mm AM/PM", u"h:mm:ss AM/PM", u"hh:mm", u"hh:mm:ss",
    u"mm/dd/YYYY hh:mm", u"",    u"",           u"",          u"",          u"", u"", u"", u"", u"", u"", u"",
    u"",         u"",            u"",           u"#,##0 _$;-#,##0 _$", u"#,##0 _$;[Red]-#,##0 _$",
    u"#,##0.00 _$;-#,##0.00 _$", u"#,##0.00 _$;[Red]-#,##0.00 _$", u"", u"", u"", u"", u"mm:ss",
    u"[h]:mm:ss", u"mm:ss,0",    u"##0.0E+0",   u"@"};

// Colour numbers of side borders: 8 .. 64.
Integer SideColor(Integer index) { return std::clamp((index + 7) & 0x7F, 8, 64); }
// Unlike SideColor there is no clamp: the sum only wraps into 7 bits, so 121 gives 128 & 0x7F = 0.
Integer Color7(Integer index) { return (index + 7) & 0x7F; }

// WbkFont reads these same codes back; fu_None and any other value are written as 0.
Byte UnderlineCode(TWbkUnderline u) {
  switch (u) {
    case TWbkUnderline::fu_Single: return 1;
    case TWbkUnderline::fu_Double: return 2;
    case TWbkUnderline::fu_SingleAccounting: return 0x21;
    case TWbkUnderline::fu_DoubleAccounting: return 0x22;
    default: return 0;
  }
}

// The number an enumeration value is stored as.
template <typename E>
Cardinal Code(E e) {
  // Used to pack enumeration values into XF bit fields, so each value must fit the field's width.
  return static_cast<Cardinal>(e);
}
}  // namespace

// Ids outside 0..49 answer an empty string instead of reading past the table.
WideString BuiltInFormat(Integer id) {
  if (id < 0 || id >= 50) return WideString();
  // The first y, m or d found in the system short date format sets the order. For example,
  // "dd/MM/yyyy" with separator '/' gives "dd/mm/YYYY", and id 22 then appends " hh:mm" using the
  // time separator.
  if (id == 14 || id == 22) {
    const String& shortDate = FormatSettings.ShortDateFormat;
    const WideString sep(1, static_cast<char16_t>(FormatSettings.DateSeparator));
    WideString s;
    for (char c : shortDate) {
      // Setting bit 0x20 lower-cases ASCII letters, so 'Y' and 'y' both match.
      char l = static_cast<char>(c | 0x20);
      if (l == 'y') s = u"YYYY" + sep + u"mm" + sep + u"dd";
      else if (l == 'm') s = u"mm" + sep + u"dd" + sep + u"YYYY";
      else if (l == 'd') s = u"dd" + sep + u"mm" + sep + u"YYYY";
      if (!s.empty()) break;
    }
    // A short date format without y, m or d falls back to the fixed table entry.
    if (s.empty()) return BuiltIn[id];
    if (id == 22) s += u" hh" + WideString(1, static_cast<char16_t>(FormatSettings.TimeSeparator)) + u"mm";
    return s;
  }
  return BuiltIn[id];
}

// ---------------------------------------------------------------------------------------------
// FONT

TFontRecord::TFontRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 14)) {}

void TFontRecord::CheckName(const WideString& aName) {
  // The name's count is a single byte, so 255 characters is the most it can state.
  constexpr Int64 longest = 255;
  if (static_cast<Int64>(aName.size()) > longest)
    RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(aName.size()), longest});
}

std::unique_ptr<TFontRecord> TFontRecord::CreateFromWbkFont(const TWbkFont& aFont) {
  CheckName(aFont.Name);
  ArrayOfByte data(14, 0);
  // Stored as given, in the units Height() answers, with no conversion.
  SetWord(data, 0, static_cast<Word>(aFont.Size20));
  const bool italic = aFont.Style.Contains(flsItalic), strikeOut = aFont.Style.Contains(flsStrikeOut);
  // Bit 1 is italic and bit 3 is strike-out; WbkFont tests the same masks.
  SetWord(data, 2, static_cast<Word>((italic ? 0x02 : 0) | (strikeOut ? 0x08 : 0)));
  // The interface index is shifted by 7 here, and WbkFont subtracts 7 again.
  SetWord(data, 4, static_cast<Word>(aFont.ColorIndex + 7));
  // Only weight 700 reads back as bold in WbkFont.
  SetWord(data, 6, aFont.Style.Contains(flsBold) ? 700 : 400);
  // When both styles are set, subscript wins: it is tested first.
  SetWord(data, 8, aFont.Style.Contains(flsSubscript) ? 2 : aFont.Style.Contains(flsSuperscript) ? 1 : 0);
  data[10] = UnderlineCode(aFont.Underline);
  data[11] = aFont.Family;
  data[12] = aFont.CharSet;
  // The name follows the 14 fixed bytes, at the offset where Name() reads it.
  TExcelString(1, aFont.Name).SaveToStream(data, true);
  return std::make_unique<TFontRecord>(Id_, std::move(data));
}

WideString TFontRecord::Name() const {
  const TBaseRecord* r = this;
  Integer ofs = 14;
  return TExcelString(1, r, ofs).Value();
}

TWbkFont TFontRecord::WbkFont() const {
  TWbkFont f;
  f.Name = Name();
  f.Size20 = Height();
  f.ColorIndex = GetWord(Data, 4) - 7;
  const Word options = GetWord(Data, 2);
  f.Style = {};
  if (options & 0x02) f.Style += flsItalic;
  // Any weight other than exactly 700, such as 600, loads as not bold.
  if (GetWord(Data, 6) == 700) f.Style += flsBold;
  if (options & 0x08) f.Style += flsStrikeOut;
  const Word esc = GetWord(Data, 8);
  if (esc == 1) f.Style += flsSuperscript;
  else if (esc == 2) f.Style += flsSubscript;
  switch (Data[10]) {
    case 1: f.Underline = TWbkUnderline::fu_Single; break;
    case 2: f.Underline = TWbkUnderline::fu_Double; break;
    case 0x21: f.Underline = TWbkUnderline::fu_SingleAccounting; break;
    case 0x22: f.Underline = TWbkUnderline::fu_DoubleAccounting; break;
    default: f.Underline = TWbkUnderline::fu_None; break;
  }
  f.Family = Data[11];
  f.CharSet = Data[12];
  return f;
}

namespace {
// The font index an XF stores for a list index: 4 is skipped.
Integer StoredFontIndex(Integer ListIndex) { return ListIndex > 3 ? ListIndex + 1 : ListIndex; }
}  // namespace

// Compares whole record bytes, name included, so fonts differing in any field are distinct; null
// entries are skipped and -1 means none.
Integer TFontRecordList::FindFont(const ArrayOfByte& aData) const {
  for (Integer i = 0; i < Count(); ++i)
    if ((*this)[i] && (*this)[i]->Data == aData) return i;
  return -1;
}

void TFontRecordList::CheckRoomForNew() const {
  // Count() is the list index the new font would get; it is checked in stored form, so index 4
  // counts as 5.
  const Integer stored = StoredFontIndex(Count());
  if (stored > 0xFFFF) RaiseXls(XlsMsg::TooManyEntries, {Int64{stored}, Int64{0xFFFF}});
}

void TFontRecordList::CheckRoomFor(const TWbkFont& aFont) const {
  // A throw-away record is built only to compare its bytes with the list, which stays unchanged.
  if (FindFont(TFontRecord::CreateFromWbkFont(aFont)->Data) < 0) CheckRoomForNew();
}

Integer TFontRecordList::AddFont(const TWbkFont& aFont) {
  auto font = TFontRecord::CreateFromWbkFont(aFont);
  // Reusing an equal font means no room check is needed, even when the list is full.
  Integer index = FindFont(font->Data);
  if (index < 0) {
    CheckRoomForNew();
    index = Add(std::move(font));
  }
  // Example: the fifth font, at list index 4, is returned as 5.
  return StoredFontIndex(index);
}

// ---------------------------------------------------------------------------------------------
// FORMAT

TFormatRecord::TFormatRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 2)) {}

void TFormatRecord::CheckFormat(const WideString& Fmt) {
  // The id, the count and the option byte, then the characters: one byte each, or two when
  // one of them is past 255.
  const Int64 room = static_cast<Int64>(MaxDataSize) - 5;
  const Int64 longest = IsWide(Fmt) ? room / 2 : room;
  if (static_cast<Int64>(Fmt.size()) > longest) RaiseXls(XlsMsg::TooManyEntries, {static_cast<Int64>(Fmt.size()), longest});
}

std::unique_ptr<TFormatRecord> TFormatRecord::CreateFromData(const WideString& Fmt, Word NewID) {
  CheckFormat(Fmt);
  ArrayOfByte data(2, 0);
  SetWord(data, 0, NewID);
  TExcelString(2, Fmt).SaveToStream(data, true);
  return std::make_unique<TFormatRecord>(Id_, std::move(data));
}

WideString TFormatRecord::Value() const {
  const TBaseRecord* r = this;
  Integer ofs = 2;
  return TExcelString(2, r, ofs).Value();
}

void TFormatRecordList::Sort() {
  // Stable, so records with equal ids keep their order; null entries sort as -1, ahead of all ids.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    return (a ? a->FormatId() : -1) < (b ? b->FormatId() : -1);
  });
  Sorted = true;
}

// Not const: a search on an unsorted list reorders FItems first.
bool TFormatRecordList::Find(Integer aId, Integer& Index) {
  if (!Sorted) Sort();
  Integer lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    Integer mid = lo + (hi - lo) / 2;
    const TFormatRecord* r = FItems[static_cast<size_t>(mid)].get();
    Integer id = r ? r->FormatId() : -1;
    if (id == aId) {
      Index = mid;
      return true;
    }
    if (id < aId) lo = mid + 1;
    else hi = mid - 1;
  }
  // On a miss lo is the insertion point: with ids 10, 20, 30 a search for 25 leaves Index 2.
  Index = lo;
  return false;
}

Integer TFormatRecordList::AddFormat(const WideString& Fmt) {
  // A record with the exact text wins first, even over a built-in id that has the same text.
  for (const auto& r : FItems)
    if (r && r->Value() == Fmt) return r->FormatId();
  // A built-in id that a FORMAT record of the workbook redefines reads as that record's text.
  Integer at = 0;
  // Find here can sort FItems as a side effect.
  for (Integer id = 0; id < 50; ++id)
    if (BuiltInFormat(id) == Fmt && !Find(id, at)) return id;
  // The new id is one past the highest record id, but never below 164. For example, records with
  // ids 164 and 170 give 171.
  Integer newId = 164;
  for (const auto& r : FItems)
    if (r) newId = std::max<Integer>(newId, r->FormatId() + 1);
  // Refused before the list is touched: a refusal leaves it (and what it saves) as it was.
  if (newId > 0xFFFF) RaiseXls(XlsMsg::TooManyEntries, {Int64{newId}, Int64{0xFFFF}});
  if (!Sorted) Sort();
  Add(TFormatRecord::CreateFromData(Fmt, static_cast<Word>(newId)));
  return newId;
}

WideString TFormatRecordList::GetFormat(Integer aId) const {
  // A linear scan rather than Find, because Find can sort and this method is const.
  for (const auto& r : FItems)
    if (r && r->FormatId() == aId) return r->Value();
  return BuiltInFormat(aId);
}

// ---------------------------------------------------------------------------------------------
// XF

TXFRecord::TXFRecord(Word aId, ArrayOfByte aData) : TRecordOf(aId, RequireDataSize(aId, std::move(aData), 20)) {}

std::unique_ptr<TXFRecord> TXFRecord::CreateFromFormat(const TWbkFormat& Fmt, TFontRecordList& FontList,
                                                       TFormatRecordList& FormatList) {
  // All three checks only read, so a refusal here leaves both lists as they were.
  TFontRecord::CheckName(Fmt.Font.Name);
  TFormatRecord::CheckFormat(Fmt.Format);
  FontList.CheckRoomFor(Fmt.Font);
  ArrayOfByte d(20, 0);
  // The number format first: it is the one that can still be refused (no id left), and then
  // the font list must not have grown.
  SetWord(d, 2, static_cast<Word>(FormatList.AddFormat(Fmt.Format)));
  SetWord(d, 0, static_cast<Word>(FontList.AddFont(Fmt.Font)));
  SetWord(d, 4, static_cast<Word>((Fmt.Locked ? 1 : 0) + (Fmt.Hidden ? 2 : 0)));
  // Byte 6 holds the horizontal alignment in bits 0-2, wrap in bit 3 and the vertical alignment in
  // bits 4-6; the rotation fills byte 7. For example, codes 2 and 1 with wrap and rotation 90 give
  // 2 + 8 + 16 + 90 * 256 = 23066.
  SetWord(d, 6, static_cast<Word>(Code(Fmt.HAlignment) + (Fmt.WrapText ? 8 : 0) + Code(Fmt.VAlignment) * 16 +
                                  Fmt.Rotation * 256));
  // Bits 0-3 hold the indent, so an indent of 17 is stored as 1; bit 4 holds shrink-to-fit.
  SetWord(d, 8, static_cast<Word>((Fmt.Indent & 15) + (Fmt.ShrinkToFit ? 16 : 0) + 0xFC00));
  const TWbkBorders& b = Fmt.Borders;
  // Four 4-bit styles: left, right, top and bottom, from the low bits up.
  SetWord(d, 10, static_cast<Word>(Code(b.Left.Style) + Code(b.Right.Style) * 16 + Code(b.Top.Style) * 256 +
                                   Code(b.Bottom.Style) * 4096));
  // Left colour in bits 0-6, right in bits 7-13 and the diagonal direction in bits 14-15, matching
  // DiagonalStyle().
  SetWord(d, 12, static_cast<Word>(SideColor(b.Left.ColorIndex) + SideColor(b.Right.ColorIndex) * 128 +
                                   Code(b.DiagonalStyle) * 16384));
  // A 32-bit field: top colour in bits 0-6, bottom in bits 7-13, diagonal colour from bit 14,
  // diagonal line style from bit 21 and the fill pattern from bit 26. The pattern is stored minus
  // 1, and WbkFormat adds 1 back.
  const uint64_t word = static_cast<uint64_t>(SideColor(b.Top.ColorIndex)) +
                        static_cast<uint64_t>(SideColor(b.Bottom.ColorIndex)) * 128 +
                        static_cast<uint64_t>(Color7(b.Diagonal.ColorIndex)) * 16384 +
                        static_cast<uint64_t>(Code(b.Diagonal.Style)) * (1u << 21) +
                        static_cast<uint64_t>(static_cast<uint32_t>((Fmt.FillPattern.Pattern & 63) - 1)) * (1u << 26);
  SetCardinal(d, 14, static_cast<Cardinal>(word));
  // Foreground colour in bits 0-6 and background in bits 7-13; CellFgColorIndex and
  // CellBgColorIndex subtract the 7 again.
  SetWord(d, 18, static_cast<Word>(Color7(Fmt.FillPattern.FgColorIndex) + Color7(Fmt.FillPattern.BgColorIndex) * 128));
  return std::make_unique<TXFRecord>(Id_, std::move(d));
}

Integer TXFRecord::GetActualFontIndex(const TFontRecordList& FontList) const {
  Integer index = FontIndex();
  // Undoes StoredFontIndex: stored 5 maps back to list index 4.
  if (index > 3) --index;
  // Falls back to 0, which is still out of range on an empty list; callers check against Count()
  // before indexing.
  return index < FontList.Count() ? index : 0;
}

TWbkFormat TXFRecord::WbkFormat(const TFontRecordList& FontList, const TFormatRecordList& FormatList) const {
  TWbkFormat f;
  const Integer font = GetActualFontIndex(FontList);
  if (font < FontList.Count() && FontList[font]) f.Font = FontList[font]->WbkFont();
  TWbkBorders& b = f.Borders;
  b.Left.Style = GetBorderStyle(10, 0);
  b.Right.Style = GetBorderStyle(10, 4);
  b.Top.Style = GetBorderStyle(11, 0);
  b.Bottom.Style = GetBorderStyle(11, 4);
  b.Left.ColorIndex = GetBorderColorIndex(12, 0);
  b.Right.ColorIndex = GetBorderColorIndex(12, 7);
  b.Top.ColorIndex = GetBorderColorIndex(14, 0);
  b.Bottom.ColorIndex = GetBorderColorIndex(14, 7);
  b.Diagonal.Style = GetBorderStyleExt(14, 21);
  b.Diagonal.ColorIndex = GetBorderColorIndexExt(14, 14);
  b.DiagonalStyle = DiagonalStyle();
  f.Format = FormatList.GetFormat(FormatIndex());
  f.FillPattern.Pattern = static_cast<TWbkPatternStyle>(CellPattern() + 1);
  f.FillPattern.FgColorIndex = CellFgColorIndex();
  f.FillPattern.BgColorIndex = CellBgColorIndex();
  f.HAlignment = HAlign();
  f.VAlignment = VAlign();
  FillMisc(f.Locked, f.Hidden, f.Parent, f.WrapText, f.ShrinkToFit, f.Rotation, f.Indent);
  return f;
}

void TXFRecord::FillMisc(bool& Locked, bool& Hidden, Integer& Parent, bool& aWrapText, bool& ShrinkToFit,
                         Byte& aRotation, Byte& Indent) const {
  const Word prot = GetWord(Data, 4);
  Locked = (prot & 1) != 0;
  Hidden = (prot & 2) != 0;
  // The parent's XF number is kept shifted left by 4, not divided down.
  Parent = prot & 0xFFF0;
  aWrapText = WrapText();
  ShrinkToFit = (Data[8] & 0x10) != 0;
  aRotation = Rotation();
  Indent = static_cast<Byte>(Data[8] & 0x0F);
}

void TXFRecord::FillUsedColors(std::vector<bool>& UsedColors, const TFontRecordList& FontList) const {
  auto mark = [&](Integer index) {
    if (index >= 0 && index < static_cast<Integer>(UsedColors.size())) UsedColors[static_cast<size_t>(index)] = true;
  };
  constexpr TWbkBorderStyle none = TWbkBorderStyle::fbs_None;
  // A border colour counts as used only when that side has a style.
  if (GetBorderStyle(10, 0) != none) mark(GetBorderColorIndex(12, 0));
  if (GetBorderStyle(10, 4) != none) mark(GetBorderColorIndex(12, 7));
  if (GetBorderStyle(11, 0) != none) mark(GetBorderColorIndex(14, 0));
  if (GetBorderStyle(11, 4) != none) mark(GetBorderColorIndex(14, 7));
  if (GetBorderStyleExt(14, 21) != none) mark(GetBorderColorIndexExt(14, 14));
  // Pattern 0 uses no fill colours, and pattern 1 uses only the foreground.
  if (CellPattern() != 0) {
    mark(CellFgColorIndex());
    if (CellPattern() != 1) mark(CellBgColorIndex());
  }
  const Integer font = GetActualFontIndex(FontList);
  // The font's colour is read straight from bytes 4-5, minus the 7 that CreateFromWbkFont added.
  if (font < FontList.Count() && FontList[font]) mark(GetWord(FontList[font]->Data, 4) - 7);
}

void TXFRecordList::CheckIndex(Integer Index, Integer Highest) const {
  // On an empty list last is -1, so every index is refused.
  const Integer last = std::min(Count() - 1, Highest);
  if (Index < 0 || Index > last) RaiseXls(XlsMsg::IndexOutOfRange, {Int64{Index}, String("XF"), Int64{0}, Int64{last}});
}

bool TXFRecordList::FindFormat(const TXFRecord& XF, Integer& Index) const {
  for (Integer i = 0; i < Count(); ++i) {
    const TXFRecord* r = (*this)[i];
    // A stored XF shorter than the given one cannot match: it is never read past its end.
    if (r && r->Data.size() >= XF.Data.size() && std::equal(XF.Data.begin(), XF.Data.end(), r->Data.begin())) {
      Index = i;
      return true;
    }
  }
  Index = -1;
  return false;
}

std::vector<bool> TXFRecordList::GetUsedColors(Integer ColorCount, const TFontRecordList& FontList) const {
  // A negative ColorCount gives an empty vector, so mark() records nothing.
  std::vector<bool> used(static_cast<size_t>(std::max(0, ColorCount)), false);
  for (const auto& r : FItems)
    if (r) r->FillUsedColors(used, FontList);
  return used;
}
