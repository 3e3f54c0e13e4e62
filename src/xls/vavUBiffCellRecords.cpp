/*
 * Converts cell values to and from their BIFF byte forms and handles both sides of multi-cell
 * records. RK numbers go through TryEncode and are kept only when DecodeRK gives back the same
 * bits; error cells map codes to texts through one table. BLANK and RK cells join into MULBLANK
 * and MULRK through the CanJoinNext and SaveFirstMul, SaveMidMul and SaveLastMul hooks. MULBLANK
 * and MULRK are split back by ExtractOneRecord, one cell per call, until Eof.
 */
#include "xls/vavUBiffCellRecords.h"

#include <bit>
#include <typeinfo>
#include <cmath>
#include <cstring>

#include "classlib/SysUtils.h"

namespace {
struct TErrorCode {
  Byte Code;
  const char* Text;
};
constexpr TErrorCode ErrorCodes[] = {{0x00, XlsMsg::ErrNull}, {0x07, XlsMsg::ErrDiv0}, {0x0F, XlsMsg::ErrValue},
                                     {0x17, XlsMsg::ErrRef},  {0x1D, XlsMsg::ErrName}, {0x24, XlsMsg::ErrNum},
                                     {0x2A, XlsMsg::ErrNA}};

// Tries plain x (f = 0), then x times 100 (f = 1, the divide flag in bit 0). The float form needs
// the low 32 bits and the low two bits of the high word to be zero, e.g. 1.5 gives 0x3FF80000. The
// integer form takes a whole number within 30 signed bits, stored times 4 plus 2, e.g. 123456789
// gives 493827158.
bool TryEncode(double x, Cardinal& RK) {
  for (int f = 0; f <= 1; ++f) {
    const double v = static_cast<double>(static_cast<long double>(x) * (f ? 100.0L : 1.0L));
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const Cardinal high = static_cast<Cardinal>(bits >> 32);
    if (static_cast<Cardinal>(bits) == 0 && (high & 3) == 0) {
      RK = high + static_cast<Cardinal>(f);
      return true;
    }
    if (std::isfinite(v) && v == std::trunc(v) && v >= -536870912.0 && v <= 536870911.0) {
      RK = static_cast<Cardinal>(static_cast<int32_t>(v) * 4) + 2 + static_cast<Cardinal>(f);
      return true;
    }
  }
  return false;
}

void WriteCell6(TOle2File& Workbook, const TCellRecord& r, size_t count) {
  // XF (and RK) bytes of a cell inside a multi-cell record.
  Workbook.WriteMem(r.Data.data() + 4, static_cast<Int64>(count));
}
}  // namespace

// Returns the same vector, so the base constructor's parameter is move-constructed from the
// caller's data.
ArrayOfByte&& RequireDataSize(Word aId, ArrayOfByte&& aData, size_t aSize) {
  if (aData.size() < aSize) RaiseXls(XlsMsg::InvalidRecordId, {Int64{aId}});
  return std::move(aData);
}

double DecodeRK(Cardinal RK) {
  double v;
  if (RK & 2) {
    // The arithmetic shift keeps the sign: 0xFFFFFFFE decodes to -1.
    v = static_cast<double>(static_cast<int32_t>(RK) >> 2);
  } else {
    v = std::bit_cast<double>(static_cast<uint64_t>(RK & 0xFFFFFFFCu) << 32);
  }
  if (RK & 1) v /= 100.0;
  return v;
}

bool EncodeRK(double x, Cardinal& RK) {
  Cardinal rk;
  // Kept only when it reads back bit for bit: x * 100 may round to a whole number whose
  // hundredth is a neighbour of x, not x itself.
  if (!TryEncode(x, rk) || std::bit_cast<uint64_t>(DecodeRK(rk)) != std::bit_cast<uint64_t>(x)) return false;
  RK = rk;
  return true;
}

String ErrorCodeText(Byte Code) {
  for (const auto& e : ErrorCodes)
    if (e.Code == Code) return e.Text;
  return XlsMsg::ErrNull;
}

bool ErrorTextCode(const String& Text, Byte& Code) {
  for (const auto& e : ErrorCodes)
    if (Text == e.Text) {
      Code = e.Code;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------------------
// BLANK

bool TBlankRecord::CanJoinNext(const TCellRecord* NextRecord, Integer MaxCol) const {
  // typeid equality joins only exact BLANK cells, not derived classes; columns must also be
  // consecutive and within MaxCol.
  return NextRecord && typeid(*NextRecord) == typeid(TBlankRecord) && NextRecord->Column() == Column() + 1 &&
         NextRecord->Column() <= MaxCol;
}

void TBlankRecord::SaveFirstMul(TOle2File& Workbook, Word JoinedRecordSize) const {
  // E.g. three blanks sized by TotalSizeFirst, Mid and Last come to 10 + 2 + 4 = 16; less the 4
  // header bytes that gives 12: row, column, three XFs and the last column.
  Workbook.WriteHeader(BiffCellId::MULBLANK, static_cast<Word>(JoinedRecordSize - 4));
  Workbook.WriteMem(Data.data(), 6);
}

void TBlankRecord::SaveMidMul(TOle2File& Workbook) const { WriteCell6(Workbook, *this, 2); }

void TBlankRecord::SaveLastMul(TOle2File& Workbook) const {
  WriteCell6(Workbook, *this, 2);
  Workbook.Write16(Column());
}

// ---------------------------------------------------------------------------------------------
// BOOLERR

Variant TBoolErrRecord::GetValue() const {
  if (Data.at(7) != 0) return Variant(ErrorCodeText(Data.at(6)));
  return Variant(Data.at(6) != 0);
}

void TBoolErrRecord::SetValue(const Variant& Value) {
  if (Value.IsString()) {
    Byte code = 0;
    if (!ErrorTextCode(Value.AsString(), code)) RaiseXls(XlsMsg::InvalidErrorCode, {Value.AsString()});
    Data.at(7) = 1;
    Data.at(6) = code;
  } else if (Value.VType() == varBoolean) {
    Data.at(7) = 0;
    Data.at(6) = Value.AsBoolean() ? 1 : 0;
  } else if (Value.IsNull()) {
    RaiseXls(XlsMsg::InvalidCellValue, {String()});
  } else {
    RaiseXls(XlsMsg::InvalidCellValue, {VarToStr(Value)});
  }
}

// ---------------------------------------------------------------------------------------------
// RK

void TRKRecord::SetValue(const Variant& Value) {
  // E.g. 0.1 has no RK form as it is, but 10.0 does, giving 0x40240001.
  const double x = Value.AsDouble();
  Cardinal rk;
  if (!EncodeRK(x, rk)) RaiseXls(XlsMsg::InvalidCellValue, {FloatToStr(x)});
  SetCardinal(Data, 6, rk);
}

bool TRKRecord::CanJoinNext(const TCellRecord* NextRecord, Integer MaxCol) const {
  return NextRecord && typeid(*NextRecord) == typeid(TRKRecord) && NextRecord->Column() == Column() + 1 &&
         NextRecord->Column() <= MaxCol;
}

void TRKRecord::SaveFirstMul(TOle2File& Workbook, Word JoinedRecordSize) const {
  // Three RK cells give 14 + 6 + 8 = 28 bytes, written as size 24.
  Workbook.WriteHeader(BiffCellId::MULRK, static_cast<Word>(JoinedRecordSize - 4));
  // Row, column, and the first cell's XF and RK value.
  Workbook.WriteMem(Data.data(), 10);
}

void TRKRecord::SaveMidMul(TOle2File& Workbook) const { WriteCell6(Workbook, *this, 6); }

void TRKRecord::SaveLastMul(TOle2File& Workbook) const {
  WriteCell6(Workbook, *this, 6);
  Workbook.Write16(Column());
}

// ---------------------------------------------------------------------------------------------
// MULBLANK, MULRK

std::unique_ptr<TCellRecord> TMulBlankRecord::ExtractOneRecord(TCellRecordPool* Pool) {
  if (Eof()) return nullptr;
  // E.g. first column 3 in a 12-byte MULBLANK gives cells at columns 3, 4 and 5; Eof turns true
  // when 6 + 2 * 3 reaches 12.
  const Integer col = FirstColumn() + CurrentCol;
  // A run from the file that would pass the last column stops there.
  if (col > TBaseRowColRecord::MaxCol) {
    // Setting CurrentCol to the data size makes Eof true, so the rest of the run is dropped.
    CurrentCol = static_cast<Integer>(Data.size());
    return nullptr;
  }
  auto r = TCellRecord::CreateFromData<TBlankRecord>(BiffCellId::BLANK, 6, Row(), static_cast<Word>(col),
                                                     GetWord(Data, 4 + 2 * static_cast<size_t>(CurrentCol)), Pool);
  ++CurrentCol;
  return r;
}

std::unique_ptr<TCellRecord> TMulRKRecord::ExtractOneRecord(TCellRecordPool* Pool) {
  if (Eof()) return nullptr;
  const Integer col = FirstColumn() + CurrentCol;
  if (col > TBaseRowColRecord::MaxCol) {
    CurrentCol = static_cast<Integer>(Data.size());
    return nullptr;
  }
  auto r = TCellRecord::CreateFromData<TRKRecord>(BiffCellId::RK, 10, Row(), static_cast<Word>(col), 0, Pool);
  // The 6-byte XF and RK pair overwrites the zero XF written by CreateFromData.
  std::memcpy(r->Data.data() + 4, Data.data() + 4 + 6 * static_cast<size_t>(CurrentCol), 6);
  ++CurrentCol;
  return r;
}
