// What the workbook engine's fuzz targets share: a workbook opened from bytes (a compound file,
// or a record stream put into the empty workbook's compound file), and the work done on what
// loaded: every cell and formula read, the pictures and comments of each sheet, a save and a
// second load of what was saved, and rows, columns and a sheet copied before another save.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "classlib/Resources.h"
#include "classlib/Streams.h"
#include "xls/vavUOle2Impl.h"
#include "xls/vavBiffAdapter.h"

namespace xlsfuzz {

inline bool IsCompoundFile(const uint8_t* Data, size_t Size) {
  static const Byte signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return Size >= 8 && std::equal(signature, signature + 8, Data);
}

// The empty workbook's compound file with Stream as its "Workbook" stream.
inline std::string CompoundWith(const std::string& Stream) {
  static const std::string empty = [] {
    auto book = std::make_unique<TXLSFile>(nullptr);
    book->Connect();
    book->NewFile(1);
    TMemoryStream saved;
    book->Save(false, "", nullptr, nullptr, &saved);
    return std::string(saved.Bytes().begin(), saved.Bytes().end());
  }();
  std::istringstream in(empty);
  std::ostringstream out;
  TOle2File file(in);
  file.PrepareForWrite(out, u"Workbook");
  file.WriteMem(Stream.data(), static_cast<Int64>(Stream.size()));
  file.Close();
  return out.str();
}

inline std::unique_ptr<TXLSFile> Open(const std::string& Compound) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  TMemoryStream in;
  in.WriteBuffer(Compound.data(), static_cast<Integer>(Compound.size()));
  in.SetPosition(0);
  book->LoadFromStream(&in);
  return book;
}

inline std::string Save(TXLSFile& Book) {
  TMemoryStream out;
  Book.Save(false, "", nullptr, nullptr, &out);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

// Reads what a sheet holds the way the bridge does; a damaged part fails with the engine's error.
inline void ReadSheet(TXLSFile& Book) {
  const Integer rows = std::min(Book.MaxRow(), 2000);
  for (Integer r = 1; r <= rows; ++r) {
    for (Integer i = 1; i <= Book.ColIndexCount(r) && i <= 300; ++i) {
      const Integer c = Book.ColByIndex(r, i);
      try {
        Book.GetCellValueX(r, c);
        Book.GetCellFormula(r, c);
        Book.GetCellFormat(r, c);
      } catch (const Exception&) {
      }
    }
    try {
      for (Integer k = 0; k < Book.GetCommentsCount(r) && k < 50; ++k) Book.GetCellComment(r, k);
      for (Integer k = 0; k < Book.GetPicturesCount(r) && k < 50; ++k) {
        TMemoryStream pic;
        TXlsImgTypes type;
        TClientAnchor anchor;
        Book.GetPicture(r, k, &pic, type, anchor);
      }
    } catch (const Exception&) {
    }
  }
}

// Loads, reads every sheet, saves, loads what was saved and reads it again. Errors of the
// engine end the run quietly; anything else reaches the fuzzer.
inline void Exercise(const std::string& Compound) {
  std::string saved;
  try {
    auto book = Open(Compound);
    for (Integer s = 1; s <= book->SheetCount(); ++s) {
      book->SetActiveSheet(s);
      ReadSheet(*book);
    }
    saved = Save(*book);
  } catch (const Exception&) {
    return;
  }
  try {
    auto again = Open(saved);
    for (Integer s = 1; s <= again->SheetCount(); ++s) {
      again->SetActiveSheet(s);
      ReadSheet(*again);
    }
  } catch (const Exception&) {
  }
  // Rows copied, inserted and deleted and a sheet copied on what loaded: every formula, name,
  // anchor and chart series is arranged, then the workbook is saved and loaded once more.
  try {
    auto book = Open(Compound);
    if (book->SheetCount() < 1) return;
    book->SetActiveSheet(1);
    book->InsertAndCopyRows(1, 2, 4, 2, false);
    book->DeleteRows(2, 3);
    book->InsertAndCopyCols(1, 1, 3, 1, false);
    book->InsertAndCopySheets(1, 1, 1);
    auto edited = Open(Save(*book));
    for (Integer s = 1; s <= edited->SheetCount(); ++s) {
      edited->SetActiveSheet(s);
      ReadSheet(*edited);
    }
  } catch (const Exception&) {
  }
}

}  // namespace xlsfuzz
