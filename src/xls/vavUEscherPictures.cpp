// Pictures in the record tree: the OPT atom with its blip references and the blip store entries.
#include "xls/vavUEscherRecords.h"

#include <algorithm>
#include <cstring>

#include "xls/vavUEscherGraphToBSE.h"
#include "xls/vavUEscherRecordsBuild.h"

using namespace EscherBuild;

// ---------------------------------------------------------------------------------------------
// OPT: shape properties, with the picture references

TEscherOPTRecord::TEscherOPTRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // Unlike the anchor, an OPT atom outside an SP container is accepted; it is just not linked as
  // the shape's Opt.
  if (auto* shape = dynamic_cast<TEscherSpContainerRecord*>(aParent)) shape->Opt = this;
}

TEscherOPTRecord::~TEscherOPTRecord() {
  // Skipped while the drawing is torn down; otherwise each picture reference is given back: Users
  // drops, then Release lowers the stored count and may remove the entry from the store.
  if (DwgCache && !DwgCache->Destroying) {
    for (TEscherBSERecord* bse : BlipPtr) {
      if (bse) --bse->Users;
      TEscherBSERecord::Release(bse);
    }
    if (FRegistered && DwgCache->Blip) DwgCache->Blip->Remove(this);
  }
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(FParent);
  if (shape && shape->Opt == this) shape->Opt = nullptr;
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::GroupCreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                        TEscherDwgCache* aDwgCache,
                                                                        TEscherContainerRecord* aParent) {
  // The size argument is 6 bytes for each listed property (3 × 6 = 18), with no complex data after
  // the table; the note's 54 and the filter's 24 come the same way from 9 and 4 properties.
  auto r = std::make_unique<TEscherOPTRecord>(Header(0x0033, EscherId::OPT, 18), aDwgGroupCache, aDwgCache, aParent);
  r->SetBuiltData(Properties({{0x00BF, 0x00080008}, {0x0181, 0x08000009}, {0x01C0, 0x08000040}}));
  return r;
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataNote(TEscherDwgGroupCache* aDwgGroupCache,
                                                                       TEscherDwgCache* aDwgCache,
                                                                       TEscherContainerRecord* aParent) {
  auto r = std::make_unique<TEscherOPTRecord>(Header(0x0093, EscherId::OPT, 54), aDwgGroupCache, aDwgCache, aParent);
  r->SetBuiltData(Properties({{0x0080, 0},
                              {0x00BF, 0x00080008},
                              {0x0158, 0},
                              {0x0181, 0x08000050},
                              {0x0183, 0x08000050},
                              {0x01BF, 0x00110010},
                              {0x0201, 0},
                              {0x023F, 0x00030003},
                              {0x03BF, 0x000A0002}}));
  return r;
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataAutoFilter(TEscherDwgGroupCache* aDwgGroupCache,
                                                                             TEscherDwgCache* aDwgCache,
                                                                             TEscherContainerRecord* aParent) {
  auto r = std::make_unique<TEscherOPTRecord>(Header(0x0043, EscherId::OPT, 24), aDwgGroupCache, aDwgCache, aParent);
  r->SetBuiltData(
      Properties({{0x007F, 0x01040104}, {0x00BF, 0x00080008}, {0x01FF, 0x00080000}, {0x03BF, 0x00020000}}));
  return r;
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::CreateFromDataImg(const ByteArray& aPict, TXlsImgTypes aPicType,
                                                                      const String& aShapeName,
                                                                      TEscherDwgGroupCache* aDwgGroupCache,
                                                                      TEscherDwgCache* aDwgCache,
                                                                      TEscherContainerRecord* aParent) {
  const WideString name = WidenString(aShapeName);
  auto r = std::make_unique<TEscherOPTRecord>(Header(0x0043, EscherId::OPT, 0), aDwgGroupCache, aDwgCache, aParent);
  // The reference is taken before the atom is complete; a failure below gives it back.
  const Integer pos = r->AddBlip(aPict, aPicType);
  // The picture property holds the store position plus one, since AfterCreate subtracts one and
  // treats 0 as no picture. The complex name property's value is its byte length, two bytes per
  // UTF-16 unit plus a 2-byte terminator: a 3-character name gives 8.
  ArrayOfByte d = Properties({{0x4104, static_cast<Cardinal>(pos + 1)},
                              {0xC105, static_cast<Cardinal>(2 * name.size() + 2)},
                              {0x01BF, 0x00010000},
                              {0x03BF, 0x00080000}});
  // The name follows the property table as its complex data, low byte first.
  for (char16_t c : name) {
    d.push_back(static_cast<Byte>(c));
    d.push_back(static_cast<Byte>(c >> 8));
  }
  d.push_back(0);
  d.push_back(0);
  r->SetBuiltData(std::move(d));
  // AfterCreate counts the new reference in Users and BlipPtr and reads the shape name back.
  r->AfterCreate();
  return r;
}

void TEscherOPTRecord::AfterCreate() {
  if (!DwgCache || !DwgCache->Blip) return;
  // The table has Instance() entries of 6 bytes, a 2-byte property id and a 4-byte value; a table
  // running past the data is a loading error.
  const Integer count = Instance();
  Int64 complexSum = 0;
  for (Integer i = 0; i < count; ++i) {
    const size_t e = 6 * static_cast<size_t>(i);
    if (e + 6 > Data.size()) RaiseXls(XlsMsg::EscherLoading);
    const Word property = GetWord(Data, e);
    const Cardinal value = GetCardinal(Data, e + 2);
    // Ids with bit 0x4000 set and 0x8000 clear hold a 1-based store position. Values above
    // 0x7FFFFFFF are not looked up, so the cast to Integer cannot turn negative, and a lookup that
    // throws counts as not found.
    if ((property & 0xC000) == 0x4000 && value > 0 && DwgGroupCache) {
      TEscherBSERecord* bse = nullptr;
      if (DwgGroupCache->BStore && value <= 0x7FFFFFFF) try {
          bse = DwgGroupCache->BStore->BSE(static_cast<Integer>(value) - 1);
        } catch (const Exception&) {
        }
      // A reference to a picture the file does not hold (a damaged file) shows nothing and is
      // written as no picture: the rest of the workbook opens, and the stale number cannot come
      // to mean another picture once the store is renumbered on saving.
      if (!bse) {
        SetCardinal(Data, e + 2, 0);
        continue;
      }
      ++bse->Users;
      BlipPtr.push_back(bse);
      // BlipPos keeps where the value lies so SaveToStream can rewrite it; the atom joins the
      // drawing's blip list once, however many pictures it holds.
      BlipPos.push_back(static_cast<Integer>(e + 2));
      if (!FRegistered) {
        DwgCache->Blip->Add(this);
        FRegistered = true;
      }
    }
    if ((property & 0x3FFF) == 0x0380 && value >= 2) {
      // Complex data follows the table in property order, so the name starts after the table plus
      // all earlier complex bytes: 4 properties and one earlier 10-byte complex value put it at
      // 34.
      const Int64 at = 6 * Int64{count} + complexSum;
      const Int64 bytes = Int64{value} - 2;
      // A name running past the data leaves FShapeName as it was; the terminator counted in the
      // value is not read.
      if (at + bytes <= static_cast<Int64>(Data.size())) {
        FShapeName.clear();
        for (Int64 k = 0; k + 1 < bytes; k += 2)
          FShapeName += static_cast<char16_t>(Data[static_cast<size_t>(at + k)] | (Data[static_cast<size_t>(at + k + 1)] << 8));
      }
    }
    if (property & 0x8000) complexSum += value;
  }
}

TEscherClientAnchorRecord* TEscherOPTRecord::AnchorRecord() const {
  // Without a patriarch there is no anchor; the root found must be an SP container, and its
  // ClientAnchor may itself be null.
  if (!Patriarch()) return nullptr;
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(const_cast<TEscherOPTRecord*>(this)->FindRoot());
  return shape ? shape->ClientAnchor : nullptr;
}

TClientAnchor TEscherOPTRecord::GetAnchor() const {
  TEscherClientAnchorRecord* anchor = AnchorRecord();
  return anchor ? anchor->GetAnchor() : TClientAnchor{};
}

void TEscherOPTRecord::SetAnchor(const TClientAnchor& aAnchor, TWorkSheet* sSheet) {
  if (TEscherClientAnchorRecord* anchor = AnchorRecord()) anchor->SetAnchor(aAnchor, sSheet);
}

void TEscherOPTRecord::SaveToStream(TOle2File& DataStream, TBreakList* BreakList) {
  // Store positions can change before saving, so every reference is rewritten from its entry's
  // current BStorePos; BlipPtr and BlipPos must pair up or the save fails.
  if (BlipPtr.size() != BlipPos.size()) RaiseXls(XlsMsg::LogicalError);
  for (size_t i = 0; i < BlipPtr.size(); ++i)
    SetCardinal(Data, static_cast<size_t>(BlipPos[i]), static_cast<Cardinal>(BlipPtr[i]->BStorePos));
  TEscherDataRecord::SaveToStream(DataStream, BreakList);
}

std::unique_ptr<TEscherRecord> TEscherOPTRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs, Integer ColOfs,
                                                          TWorkSheet* dSheet) {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& opt = static_cast<TEscherOPTRecord&>(*copy);
  opt.FShapeName = FShapeName;
  // References are shared only when both drawings keep a blip list; each entry gains a stored
  // reference and a user, which the copy's destructor gives back. Otherwise the copy holds no
  // pointers and its data keeps the old values.
  if (DwgCache && DwgCache->Blip && !BlipPtr.empty() && NewDwgCache && NewDwgCache->Blip) {
    opt.BlipPtr = BlipPtr;
    opt.BlipPos = BlipPos;
    for (TEscherBSERecord* bse : BlipPtr) {
      bse->AddRef();
      ++bse->Users;
    }
    NewDwgCache->Blip->Add(&opt);
    opt.FRegistered = true;
  }
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Blip store entries

void TEscherBSERecord::AddRef() {
  // The stored reference count is the 4-byte value at offset 24; shorter data is left as is.
  if (Data.size() >= 28) SetCardinal(Data, 24, References() + 1);
}

void TEscherBSERecord::Release(TEscherBSERecord* aBSE) {
  if (!aBSE) return;
  const Cardinal refs = aBSE->References();
  // The count never drops below 0; the entry leaves its store only when no stored reference and no
  // user remain, and only if a store is known.
  if (refs > 0 && aBSE->Data.size() >= 28) SetCardinal(aBSE->Data, 24, refs - 1);
  if (aBSE->References() > 0 || aBSE->Users > 0) return;
  TEscherBStoreRecord* store = aBSE->DwgGroupCache ? aBSE->DwgGroupCache->BStore : nullptr;
  if (!store) return;
  const Integer i = store->FContainedRecords.IndexOf(aBSE);
  if (i >= 0) store->FContainedRecords.Delete(i);
}

void TEscherBSERecord::CopyFromData(const ArrayOfByte& BSEHeader, const TEscherRecordHeader& BlipHeader,
                                    const ArrayOfByte& BlipData) {
  // The record must hold the 36-byte BSE header, the 8-byte blip header and the blip data, and
  // TotalDataSize must already say so: 500 bytes of blip need 544.
  if (BSEHeader.size() != 36 || Int64{TotalDataSize} != 44 + static_cast<Int64>(BlipData.size()))
    RaiseXls(XlsMsg::LogicalError);
  ArrayOfByte d = BSEHeader;
  // The blip header is written low byte first: 2 bytes of Pre, 2 of Id, 4 of Size.
  const Byte head[8] = {static_cast<Byte>(BlipHeader.Pre),       static_cast<Byte>(BlipHeader.Pre >> 8),
                        static_cast<Byte>(BlipHeader.Id),        static_cast<Byte>(BlipHeader.Id >> 8),
                        static_cast<Byte>(BlipHeader.Size),      static_cast<Byte>(BlipHeader.Size >> 8),
                        static_cast<Byte>(BlipHeader.Size >> 16), static_cast<Byte>(BlipHeader.Size >> 24)};
  d.insert(d.end(), head, head + 8);
  d.insert(d.end(), BlipData.begin(), BlipData.end());
  SetBuiltData(std::move(d));
}

void TEscherBSERecord::SaveGraphicToStream(TStream& Stream, TXlsImgTypes& DataType) const {
  if (Data.empty()) RaiseXls(XlsMsg::EscherProcessing);
  // The picture kind comes from the first byte of the BSE header; any other value gives
  // xli_Unknown.
  switch (Data[0]) {
    case 2: DataType = TXlsImgTypes::xli_Emf; break;
    case 3: DataType = TXlsImgTypes::xli_Wmf; break;
    case 5: DataType = TXlsImgTypes::xli_Jpeg; break;
    case 6: DataType = TXlsImgTypes::xli_Png; break;
    case 7: DataType = TXlsImgTypes::xli_Bmp; break;
    default: DataType = TXlsImgTypes::xli_Unknown; break;
  }
  const bool tagged =
      DataType == TXlsImgTypes::xli_Jpeg || DataType == TXlsImgTypes::xli_Png || DataType == TXlsImgTypes::xli_Bmp;
  // Picture bytes start after the 44 bytes of the two headers and a prefix of 17 bytes for JPEG,
  // PNG and bitmaps, or 16 for the rest.
  const size_t start = 44 + (tagged ? 17 : 16);
  // A blip kept outside the record (in the delay stream) has no bytes here.
  if (Data.size() < start) RaiseXls(XlsMsg::EscherProcessing);
  if (DataType == TXlsImgTypes::xli_Bmp) {
    // The store keeps the bitmap without its file header; readers need its size and the
    // offset of the pixels, which follow the info header and the colour table.
    const Byte* dib = Data.data() + start;
    const size_t dibSize = Data.size() - start;
    auto dword = [&](size_t at) -> uint32_t {
      return at + 4 <= dibSize ? static_cast<uint32_t>(dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | dib[at + 3] << 24)
                               : 0;
    };
    // The info header's size is its first 4 bytes and the bit count the 2 at offset 14; fields
    // past the data read as 0.
    const uint32_t infoSize = dword(0);
    const uint32_t bitCount = dibSize >= 16 ? static_cast<uint32_t>(dib[14] | dib[15] << 8) : 0;
    uint64_t colours = infoSize >= 40 ? dword(32) : 0;
    // With a 40-byte info header the used-colour count sits at offset 32, and 0 with at most 8
    // bits means the full table: an 8-bit bitmap with count 0 has 256 entries of 4 bytes, so the
    // pixels start at 14 + 40 + 1024 = 1078.
    if (colours == 0 && bitCount >= 1 && bitCount <= 8) colours = 1ull << bitCount;
    uint64_t offset = 14ull + infoSize + colours * (infoSize >= 40 ? 4 : 3);
    if (infoSize == 40 && dword(16) == 3) offset += 12;  // the three colour masks
    const uint64_t fileSize = 14ull + dibSize;
    if (offset > fileSize) offset = fileSize;
    // The signature bytes, then the file size at offset 2 and the pixel offset at 10, low byte
    // first, with the 4 bytes between left 0.
    Byte fileHeader[14] = {'B', 'M'};
    for (int i = 0; i < 4; ++i) {
      fileHeader[2 + i] = static_cast<Byte>(fileSize >> (8 * i));
      fileHeader[10 + i] = static_cast<Byte>(offset >> (8 * i));
    }
    Stream.WriteBuffer(fileHeader, 14);
  }
  if (Data.size() > start) Stream.WriteBuffer(Data.data() + start, static_cast<Integer>(Data.size() - start));
}

Integer TEscherBSERecord::CompareRec(const TEscherRecord& aRecord) const {
  // Entries order by total size, then by the 16 bytes from offset 2, then by the first byte; the
  // store's sorted Find uses this, so an equal picture finds the entry already there. Non-BSE
  // records or short data fall back to the base comparisons.
  if (TotalDataSize != aRecord.TotalDataSize) return TotalDataSize < aRecord.TotalDataSize ? -1 : 1;
  const auto* other = dynamic_cast<const TEscherBSERecord*>(&aRecord);
  if (!other) return TEscherRecord::CompareRec(aRecord);
  if (Data.size() < 18 || other->Data.size() < 18) return TEscherDataRecord::CompareRec(aRecord);
  const int m = std::memcmp(Data.data() + 2, other->Data.data() + 2, 16);
  if (m != 0) return m < 0 ? -1 : 1;
  // The same bytes stored as two kinds of picture are two entries.
  return Data[0] == other->Data[0] ? 0 : (Data[0] < other->Data[0] ? -1 : 1);
}

// ---------------------------------------------------------------------------------------------
// Picture references of an OPT atom

Integer TEscherOPTRecord::AddBlip(const ByteArray& Data_, TXlsImgTypes DataType) {
  TEscherBStoreRecord* store = DwgGroupCache ? DwgGroupCache->BStore : nullptr;
  if (!store) RaiseXls(XlsMsg::AssertBStore);
  std::unique_ptr<TEscherBSERecord> bse = ConvertGraphicToBSE(Data_, DataType, DwgGroupCache, DwgCache);
  Integer pos = 0;
  // An equal stored entry is reused and the converted one dropped; otherwise it goes in at the
  // position Find returned, keeping the store sorted. Either way the entry gains one stored
  // reference and its 0-based position is returned; Users is counted by the caller.
  if (!store->FContainedRecords.Find(bse.get(), pos)) {
    bse->FParent = store;
    store->FContainedRecords.Insert(pos, std::move(bse));
    store->FContainedRecords.Sorted = true;
  }
  store->BSE(pos)->AddRef();
  return pos;
}

void TEscherOPTRecord::ChangeRef(TEscherBSERecord* aBSE) {
  // Only an atom with exactly one picture can switch. The new entry is referenced before the old
  // is released, and switching to the same entry returns early, so Release cannot remove the entry
  // being taken; BlipPos stays and SaveToStream writes the new position.
  if (BlipPtr.size() != 1) RaiseXls(XlsMsg::EscherProcessing);
  if (aBSE == BlipPtr[0]) return;
  aBSE->AddRef();
  ++aBSE->Users;
  TEscherBSERecord* old = BlipPtr[0];
  BlipPtr[0] = aBSE;
  --old->Users;
  TEscherBSERecord::Release(old);
}

void TEscherOPTRecord::ReplaceImg(const ByteArray& Data_, TXlsImgTypes DataType) {
  TEscherBStoreRecord* store = DwgGroupCache ? DwgGroupCache->BStore : nullptr;
  if (!store) RaiseXls(XlsMsg::AssertBStore);
  if (BlipPtr.size() != 1) RaiseXls(XlsMsg::EscherProcessing);
  std::unique_ptr<TEscherBSERecord> bse = ConvertGraphicToBSE(Data_, DataType, DwgGroupCache, DwgCache);
  Integer pos = 0;
  // Same lookup as AddBlip, but the references are taken by ChangeRef rather than here.
  if (!store->FContainedRecords.Find(bse.get(), pos)) {
    bse->FParent = store;
    store->FContainedRecords.Insert(pos, std::move(bse));
    store->FContainedRecords.Sorted = true;
  }
  TEscherBSERecord* target = store->BSE(pos);
  // A new entry nobody uses yet leaves again if the change fails.
  ChangeRef(target);
}

void TEscherOPTRecord::GetImageFromStream(TStream& Stream, TXlsImgTypes& DataType) const {
  // Only an atom with exactly one picture can give its image.
  if (BlipPtr.size() != 1) RaiseXls(XlsMsg::EscherProcessing);
  BlipPtr[0]->SaveGraphicToStream(Stream, DataType);
}
