/*
 * Read and write window, zoom, width, header, margin, setup and printer-driver records at fixed
 * offsets of their data blocks. Setters clamp or reshape values where the stored form needs it.
 * The SaveToStream overrides patch a copy of the data, so the values held in memory stay as they
 * were read.
 */
#include "xls/vavUBiffOptionRecords.h"

#include <algorithm>

#include "xls/vavUBiffStrings.h"

// Resets the first visible tab to 0 and the selected-sheet count to 1.
void TWindow1Record::SetActiveSheet(Word Value) {
  SetWord(Data, 10, Value);
  SetWord(Data, 12, 0);
  SetWord(Data, 14, 1);
}

void TWindow1Record::SaveToStream(TOle2File& Workbook) const {
  ArrayOfByte data = Data;
  // Width and height are checked only when the data reaches them, and a 0 is written as 1.
  for (size_t pos : {size_t{4}, size_t{6}})
    if (data.size() >= pos + 2 && GetWord(data, pos) == 0) SetWord(data, pos, 1);
  SaveDataToStream(Workbook, data);
  SaveContinuesToStream(Workbook);
}

// A value of 5 is stored as 10 and 500 as 400.
void TWindow2Record::SetSheetZoom(Integer Value) { SetWord(Data, 12, static_cast<Word>(std::clamp(Value, 10, 400))); }

std::unique_ptr<TBaseRecord> TWindow2Record::DoCopyTo() const {
  auto copy = std::make_unique<TWindow2Record>(*this);
  // The selection bits are cleared only when the options word exists.
  if (copy->Data.size() >= 2) copy->SetSelected(false);
  return copy;
}

std::unique_ptr<TSCLRecord> TSCLRecord::CreateFromData(Integer aZoom) {
  auto record = std::make_unique<TSCLRecord>(0x00A0, ArrayOfByte(4, 0));
  record->SetZoom(aZoom);
  return record;
}

Integer TSCLRecord::Zoom() const {
  // Rounds numerator*100/denominator to nearest, with halves to even. For 1/3, q is 33 and r is 1,
  // so the result stays 33; for 3/8, q is 37 and r is 4, a half with q odd, so it becomes 38.
  Integer numerator = GetWord(Data, 0), denominator = GetWord(Data, 2);
  if (denominator == 0) return 100;
  Integer q = numerator * 100 / denominator, r = numerator * 100 % denominator;
  if (2 * r > denominator || (2 * r == denominator && (q & 1))) ++q;
  // Other programs show only 10..400 percent; a fraction past that is another writer's damage,
  // which would otherwise scale every size the grid takes from the sheet.
  return std::clamp(q, 10, 400);
}

// Storing percent over 100 makes Zoom read back the same value: 150 is stored as 150/100.
void TSCLRecord::SetZoom(Integer Value) {
  SetWord(Data, 0, static_cast<Word>(std::clamp(Value, 10, 400)));
  SetWord(Data, 2, 100);
}

void TDefColWidthRecord::SaveToStream(TOle2File& Workbook) const {
  ArrayOfByte data = Data;
  // A width of 300 is saved as 255.
  if (data.size() >= 2 && GetWord(data, 0) >= 256) SetWord(data, 0, 255);
  SaveDataToStream(Workbook, data);
  SaveContinuesToStream(Workbook);
}

WideString TPageHeaderFooterRecord::Text() const {
  // A record without data is not parsed.
  if (Data.empty()) return WideString();
  const TBaseRecord* record = this;
  Integer ofs = 0;
  return TExcelString(2, record, ofs).Value();
}

void TPageHeaderFooterRecord::SetText(const WideString& Value) {
  // Headers and footers have no CONTINUE records: a text past one record is refused as any
  // record past its size, before its 16-bit count could refuse it with another message.
  const Int64 needed = 3 + static_cast<Int64>(Value.size()) * (IsWide(Value) ? 2 : 1);
  if (needed > static_cast<Int64>(MaxDataSize)) RaiseXls(XlsMsg::TooManyEntries, {needed, static_cast<Int64>(MaxDataSize)});
  ArrayOfByte data;
  TExcelString(2, Value).SaveToStream(data);
  SetData(std::move(data));
}

void TMarginRecord::SetValue(Double aValue) {
  // Only a record of exactly 8 bytes is written to.
  if (Data.size() != 8) RaiseXls("Error in Margin Record");
  SetDouble(Data, 0, aValue);
}

TSetupRec TSetupRecord::GetValue() const {
  TSetupRec r;
  r.PaperSize = GetWord(Data, 0);
  r.Scale = GetWord(Data, 2);
  r.PageStart = GetWord(Data, 4);
  r.FitWidth = GetWord(Data, 6);
  r.FitHeight = GetWord(Data, 8);
  r.GrBit = GetWord(Data, 10);
  r.Resolution = GetWord(Data, 12);
  r.VResolution = GetWord(Data, 14);
  r.HeaderMargin = GetDouble(Data, 16);
  r.FooterMargin = GetDouble(Data, 24);
  r.Copies = GetWord(Data, 32);
  return r;
}

void TSetupRecord::SetValue(const TSetupRec& r) {
  // The size is checked before any field is written, so a record of the wrong size is left
  // unchanged.
  if (Data.size() != 34) RaiseXls("Error in Setup Record");
  SetWord(Data, 0, r.PaperSize);
  SetWord(Data, 2, r.Scale);
  SetWord(Data, 4, r.PageStart);
  SetWord(Data, 6, r.FitWidth);
  SetWord(Data, 8, r.FitHeight);
  SetWord(Data, 10, r.GrBit);
  SetWord(Data, 12, r.Resolution);
  SetWord(Data, 14, r.VResolution);
  SetDouble(Data, 16, r.HeaderMargin);
  SetDouble(Data, 24, r.FooterMargin);
  SetWord(Data, 32, r.Copies);
}

// While NoPrinterData is set, the stored bytes are ignored and Default is returned.
Word TSetupRecord::PrinterField(size_t Pos, Word Default) const {
  return (PrintOptions() & NoPrinterData) ? Default : GetWord(Data, Pos);
}

// Clearing NoPrinterData makes all printer fields read as stored, not only the one written.
void TSetupRecord::SetPrinterField(size_t Pos, Word Value) {
  SetWord(Data, Pos, Value);
  SetPrintOptions(PrintOptions() & ~NoPrinterData);
}

std::unique_ptr<TPlsRecord> TPlsRecord::CreateFromData(const TPrinterDriverSettings& aPrinterData) {
  // Starts empty; SetPrinterData sizes the data.
  auto record = std::make_unique<TPlsRecord>(0x004D, ArrayOfByte());
  record->SetPrinterData(aPrinterData);
  return record;
}

TPrinterDriverSettings TPlsRecord::GetPrinterData() const {
  TPrinterDriverSettings settings;
  settings.OperatingEnviroment = GetWord(Data, 0);
  // The driver bytes are everything after the 2-byte environment word.
  settings.Data.assign(Data.begin() + 2, Data.end());
  return settings;
}

void TPlsRecord::SetPrinterData(const TPrinterDriverSettings& Value) {
  // Written as one record: more than a record holds would make the workbook unsavable.
  if (Value.Data.size() + 2 > MaxDataSize)
    RaiseXls(XlsMsg::TooManyEntries, {Int64(Value.Data.size() + 2), Int64(MaxDataSize)});
  // The data is reallocated zero-filled only when its size changes; otherwise it is overwritten in
  // place.
  if (Data.size() != Value.Data.size() + 2) Data.assign(Value.Data.size() + 2, 0);
  SetWord(Data, 0, Value.OperatingEnviroment);
  std::copy(Value.Data.begin(), Value.Data.end(), Data.begin() + 2);
}
