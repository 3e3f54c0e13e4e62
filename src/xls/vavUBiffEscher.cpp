/*
 * Loads, saves and edits the Escher drawing trees of a BIFF workbook: TDrawingGroup holds the
 * workbook-wide DggContainer and each TDrawing holds one sheet's DgContainer. Loading reads the
 * header of the top container, then feeds it chained records until it reports itself loaded; on a
 * sheet, each client-data atom pauses the load while the OBJ or TXO record after it is read.
 * Saving first plans where the tree is cut into records with a break list, then writes. A TDrawing
 * needs FDrawingGroup, because its records are built with the group's cache as well as its own;
 * FRecordCache holds the per-kind lists (anchors, shapes, object client data, pictures) that the
 * edit, lookup and row and column methods walk, and a null list there means no drawing is loaded.
 */
#include "xls/vavUBiffEscher.h"

#include <atomic>

#include "xls/vavUBiffClientData.h"
#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBreakList.h"
#include "xls/vavUEscherOtherRecords.h"
#include "xls/vavUSheetPositions.h"

namespace {

// The BIFF record ids the saved trees are cut into: the group tree into MSODRAWINGGROUP records, a
// sheet tree into MSODRAWING records.
constexpr Word IdMSODRAWINGGROUP = 0x00EB, IdMSODRAWING = 0x00EC;

// Bytes of the record chain left from aPos on.
bool UsedUp(const TBaseRecord* aRecord, Integer aPos) { return aPos >= aRecord->TotalSizeNoHeaders(); }

// Reads the top container's header from the first record.
template <class TCache>
std::unique_ptr<TEscherContainerRecord> ReadTopContainer(const TBaseRecord*& aRecord, Integer& aPos,
                                                         TEscherDwgGroupCache* aGroupCache, TCache* aCache) {
  // The first record must start with a container header; any other kind is refused as invalid.
  const TEscherRecordHeader head = ReadEscherHeader(aRecord, aPos);
  if (!TEscherRecord::IsContainer(head.Pre)) RaiseXls(XlsMsg::ExcelInvalid);
  std::unique_ptr<TEscherRecord> top = CreateEscherRecord(head, aGroupCache, aCache, nullptr);
  // IsContainer was checked above, so the created record is taken over as a container.
  return std::unique_ptr<TEscherContainerRecord>(static_cast<TEscherContainerRecord*>(top.release()));
}

// Plans the cut of a tree into BIFF records of the given id and answers the bytes written.
Int64 Plan(const TEscherRecord& Top, Word aId, TBreakList* BreakList) {
  // SplitRecords walks the tree, moving nextPos through the current record and adding each written
  // byte to realSize; nextDwg starts at the record id.
  Integer nextPos = 0;
  Int64 realSize = 0;
  Integer nextDwg = aId;
  Top.SplitRecords(nextPos, realSize, nextDwg, BreakList);
  // Closes the last record at the final position; with no break list only the size is counted, as
  // TotalSize does.
  if (BreakList) BreakList->Add(0, nextPos);
  return realSize;
}

void SaveTree(TOle2File& DataStream, TEscherRecord& Top, Word aId) {
  // The breaks are planned from the stream's current position, so Plan must run before
  // SaveToStream uses them to cut the output.
  TBreakList breaks(DataStream.Position());
  Plan(Top, aId, &breaks);
  Top.SaveToStream(DataStream, &breaks);
}

// Predicates for FindRec, choosing a child by its record class.
bool IsOPT(const TEscherRecord* r) { return dynamic_cast<const TEscherOPTRecord*>(r) != nullptr; }
bool IsSplitMenu(const TEscherRecord* r) { return dynamic_cast<const TEscherSplitMenuRecord*>(r) != nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TDrawingGroup

void TDrawingGroup::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                   std::unique_ptr<TBaseRecord> First) {
  // Only one drawing-group sequence is accepted per workbook.
  if (FDggContainer) RaiseXls(XlsMsg::ExcelInvalid);
  const TBaseRecord* at = First.get();
  Integer pos = 0;
  // The group tree has no per-sheet cache, so the empty cache fills that role.
  FDggContainer = ReadTopContainer(at, pos, &FRecordCache, &FEmptyCache);
  std::unique_ptr<TBaseRecord> current;
  // The container reads as far as the current record allows; when that record is used up, the next
  // one is read and must be another drawing-group record.
  while (!FDggContainer->Loaded()) {
    if (UsedUp(at, pos)) {
      current = ReadSectionRecord(DataStream, RecordHeader);
      if (!dynamic_cast<TDrawingGroupRecord*>(current.get())) RaiseXls(XlsMsg::ExcelInvalid);
      at = current.get();
      pos = 0;
    }
    FDggContainer->Load(at, pos);
  }
}

void TDrawingGroup::SaveToStream(TOle2File& DataStream) {
  // Nothing is written when no group tree was loaded or created.
  if (FDggContainer) SaveTree(DataStream, *FDggContainer, IdMSODRAWINGGROUP);
}

Int64 TDrawingGroup::TotalSize() const { return FDggContainer ? Plan(*FDggContainer, IdMSODRAWINGGROUP, nullptr) : 0; }

// Builds the group container when there is none, then adds the Dgg, BStore, OPT and split-menu
// children that are missing; Dgg and BStore are looked up through the cache, the other two by
// searching the container.
void TDrawingGroup::EnsureDwgGroup() {
  if (!FDggContainer)
    FDggContainer = std::make_unique<TEscherContainerRecord>(TEscherRecordHeader{0x000F, EscherId::DggContainer, 0},
                                                             &FRecordCache, &FEmptyCache, nullptr);
  TEscherContainerRecord* c = FDggContainer.get();
  if (!FRecordCache.Dgg) c->FContainedRecords.Add(TEscherDggRecord::CreateFromData(&FRecordCache, &FEmptyCache, c));
  if (!FRecordCache.BStore)
    c->FContainedRecords.Add(std::make_unique<TEscherBStoreRecord>(
        TEscherRecordHeader{0x002F, EscherId::BStoreContainer, 0}, &FRecordCache, &FEmptyCache, c));
  if (!c->FindRec(IsOPT)) c->FContainedRecords.Add(TEscherOPTRecord::GroupCreateFromData(&FRecordCache, &FEmptyCache, c));
  if (!c->FindRec(IsSplitMenu))
    c->FContainedRecords.Add(TEscherSplitMenuRecord::CreateFromData(&FRecordCache, &FEmptyCache, c));
}

// ---------------------------------------------------------------------------------------------
// TDrawing: life cycle, loading and saving

TDrawing::~TDrawing() {
  // Set before Clear, which keeps it, so the flag stays true while the tree is freed.
  FRecordCache.Destroying = true;
  Clear();
}

// Resets the object-id counters and the cached pointers; with WithLists false the lists stay null,
// which other methods take as "no drawing" and return early or build a new one.
void TDrawing::ResetCache(bool WithLists) {
  FRecordCache.MaxObjId = 0;
  FRecordCache.ObjIdsWrapped = false;
  FRecordCache.Dg = nullptr;
  FRecordCache.Solver = nullptr;
  FRecordCache.Patriarch = nullptr;
  FRecordCache.Anchor.reset();
  FRecordCache.Shape.reset();
  FRecordCache.Obj.reset();
  FRecordCache.Blip.reset();
  if (!WithLists) return;
  FRecordCache.Anchor = std::make_unique<TEscherAnchorCache>();
  FRecordCache.Shape = std::make_unique<TEscherShapeCache>();
  FRecordCache.Obj = std::make_unique<TEscherObjCache>();
  FRecordCache.Blip = std::make_unique<TEscherOPTCache>();
}

void TDrawing::Clear() {
  // The tree is freed before the lists and pointers it was using are reset.
  FDgContainer.reset();
  const bool destroying = FRecordCache.Destroying;
  ResetCache(false);
  FRecordCache.Destroying = destroying;
}

void TDrawing::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST* SST,
                              std::unique_ptr<TBaseRecord> First) {
  // A sheet drawing cannot be read without its group, whose cache its records use.
  if (!FDrawingGroup) RaiseXls(XlsMsg::AssertDrawingGroup);
  if (FDgContainer) RaiseXls(XlsMsg::ExcelInvalid);
  // Fresh lists, filled while the tree below is read.
  ResetCache(true);
  const TBaseRecord* at = First.get();
  Integer pos = 0;
  FDgContainer = ReadTopContainer(at, pos, &FDrawingGroup->FRecordCache, &FRecordCache);
  std::unique_ptr<TBaseRecord> current;
  while (true) {
    const TClientDataClass* type = nullptr;
    // WaitingClientData reports, and sets type, when a client-data atom has been read and its OBJ
    // or TXO record has not.
    const bool waiting = FDgContainer->WaitingClientData(type);
    // Finished only when the container is complete and no client data is still pending.
    if (FDgContainer->Loaded() && !waiting) break;
    if (!waiting) {
      if (UsedUp(at, pos)) {
        current = ReadSectionRecord(DataStream, RecordHeader);
        if (!dynamic_cast<TDrawingRecord*>(current.get())) RaiseXls(XlsMsg::ExcelInvalid);
        at = current.get();
        pos = 0;
      }
      FDgContainer->Load(at, pos);
      continue;
    }
    // The OBJ or TXO record of the atom that was just read.
    if (!UsedUp(at, pos)) RaiseXls(XlsMsg::ExcelInvalid);
    // The object record must be the one the waiting atom's type names, otherwise the drawing is
    // refused as unsupported.
    std::unique_ptr<TBaseRecord> record = ReadSectionRecord(DataStream, RecordHeader);
    if (record->Id != type->ObjRecord) RaiseXls(XlsMsg::UnsupportedDrawing);
    std::unique_ptr<TBaseClientData> data = type->Create();
    data->LoadFromStream(DataStream, RecordHeader, SST, std::move(record));
    TBaseClientData* loaded = data.get();
    FDgContainer->AssignClientData(std::move(data));
    // Leftover bytes carried by the object record are fed to the container before reading resumes
    // from the stream.
    if (loaded->RemainingData) {
      // Drawing bytes some writers keep in CONTINUE records after the OBJ or TXO record.
      at = loaded->RemainingData.get();
      pos = 0;
      FDgContainer->Load(at, pos);
    }
  }
  // The shapes are sorted after the whole tree is read, then the rule solver relinks its pointers.
  FRecordCache.Shape->Sort();
  if (FRecordCache.Solver) FRecordCache.Solver->FixPointers();
}

void TDrawing::SaveToStream(TOle2File& DataStream) {
  if (FDgContainer) SaveTree(DataStream, *FDgContainer, IdMSODRAWING);
}

Int64 TDrawing::TotalSize() const { return FDgContainer ? Plan(*FDgContainer, IdMSODRAWING, nullptr) : 0; }

void TDrawing::CopyFrom(TDrawing& aDrawing, TWorkSheet* dSheet) {
  Clear();
  // Lists are made only if the source had them, so an empty source leaves this drawing empty too.
  ResetCache(aDrawing.FRecordCache.Anchor != nullptr);
  if (!aDrawing.FDgContainer) return;
  // The copied-to marks on the source are cleared before and after the copy, so a later copy
  // starts with none set.
  aDrawing.FDgContainer->ClearCopiedTo();
  std::unique_ptr<TEscherRecord> copy = aDrawing.FDgContainer->DoCopyTo(&FRecordCache, 0, 0, dSheet);
  FDgContainer.reset(static_cast<TEscherContainerRecord*>(copy.release()));
  aDrawing.FDgContainer->ClearCopiedTo();
  // The copied objects keep their ids; new ones go above them.
  FRecordCache.MaxObjId = aDrawing.FRecordCache.MaxObjId;
  FRecordCache.ObjIdsWrapped = aDrawing.FRecordCache.ObjIdsWrapped;
  if (FRecordCache.Shape) FRecordCache.Shape->Sort();
  // Keeps this solver's rule-id maximum at least as high as the source's.
  if (FRecordCache.Solver && aDrawing.FRecordCache.Solver)
    FRecordCache.Solver->CheckMax(aDrawing.FRecordCache.Solver->MaxRuleId);
}

// ---------------------------------------------------------------------------------------------
// Shapes

const ByteArray& TDrawing::EmptyBitmap() {
  // A 1 by 1, one-bit bitmap: a 40-byte header, two palette entries at offset 40, and pixel bits
  // left at zero.
  static const ByteArray bitmap = [] {
    ByteArray b(54, 0);
    SetCardinal(b, 0, 40);    // header size
    SetCardinal(b, 4, 1);     // width
    SetCardinal(b, 8, 1);     // height
    SetWord(b, 12, 1);        // planes
    SetWord(b, 14, 1);        // bits per pixel
    SetCardinal(b, 24, 2834); // pixels per metre
    SetCardinal(b, 28, 2834);
    const Byte palette[8] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::copy(palette, palette + 8, b.begin() + 40);
    return b;
  }();
  return bitmap;
}

// Builds an empty sheet tree: the Dg record, then a patriarch group whose first shape holds a
// zeroed 16-byte Spgr and an SP record; GetNewDgIdAndCluster on the group's Dgg supplies the
// drawing id and its first shape id.
void TDrawing::CreateBasicDrawing() {
  if (!FDrawingGroup) RaiseXls(XlsMsg::AssertDrawingGroup);
  TEscherDggRecord* dgg = FDrawingGroup->FRecordCache.Dgg;
  if (!dgg) RaiseXls(XlsMsg::EscherLoading);
  // Any old tree is dropped and new lists are started before the records are built against them.
  FDgContainer.reset();
  ResetCache(true);
  TEscherDwgGroupCache* group = &FDrawingGroup->FRecordCache;
  auto container = std::make_unique<TEscherContainerRecord>(TEscherRecordHeader{0x000F, EscherId::DgContainer, 0},
                                                            group, &FRecordCache, nullptr);
  Cardinal dgId = 0, first = 0;
  dgg->GetNewDgIdAndCluster(dgId, first);
  container->FContainedRecords.Add(
      TEscherDgRecord::CreateFromData(0, first, dgId, group, &FRecordCache, container.get()));
  auto patriarch = std::make_unique<TEscherSpgrContainerRecord>(TEscherRecordHeader{0x000F, EscherId::SpgrContainer, 0},
                                                                group, &FRecordCache, container.get());
  auto groupShape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, EscherId::SpContainer, 0},
                                                               group, &FRecordCache, patriarch.get());
  auto spgr = std::make_unique<TEscherDataRecord>(TEscherRecordHeader{0x0001, EscherId::Spgr, 16}, group, &FRecordCache,
                                                  groupShape.get());
  spgr->Data.assign(16, 0);
  spgr->LoadedDataSize = 16;
  groupShape->FContainedRecords.Add(std::move(spgr));
  // ResetCache cleared FRecordCache.Dg, so this relies on the Dg record added above having filled
  // it.
  groupShape->FContainedRecords.Add(TEscherSPRecord::CreateFromData(0x0002, FRecordCache.Dg->IncMaxShapeId(), 0x0005,
                                                                    group, &FRecordCache, groupShape.get()));
  patriarch->FContainedRecords.Add(std::move(groupShape));
  container->FContainedRecords.Add(std::move(patriarch));
  FDgContainer = std::move(container);
}

std::unique_ptr<TEscherSpContainerRecord> TDrawing::NewShape() {
  // The new shape is parented to the patriarch but not yet added; AddShape adds it.
  if (!FRecordCache.Patriarch) RaiseXls(XlsMsg::EscherLoading);
  return std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, EscherId::SpContainer, 0},
                                                    &FDrawingGroup->FRecordCache, &FRecordCache,
                                                    FRecordCache.Patriarch);
}

void TDrawing::AddShape(std::unique_ptr<TEscherSpContainerRecord> Shape) {
  // Expects a patriarch, as NewShape does, so the two are used as a pair.
  FRecordCache.Patriarch->FContainedRecords.Add(std::move(Shape));
}

void TDrawing::RemoveShape(TEscherRecord* aRecord) {
  TEscherSpgrContainerRecord* patriarch = FRecordCache.Patriarch;
  if (!patriarch) RaiseXls(XlsMsg::EscherLoading);
  // Any record inside a shape is mapped to its top-level shape; null, or a record not found under
  // the patriarch, gives -1 and nothing is removed.
  TEscherRecord* root = aRecord ? aRecord->FindRoot() : nullptr;
  const Integer i = patriarch->FContainedRecords.IndexOf(root);
  if (i >= 0) patriarch->FContainedRecords.Delete(i);
}

namespace {

TClientAnchor AnchorOf(const TImageProperties& p, Word Flag) {
  // Keeps the low 16 bits: a column of 0x10005 is stored as 5.
  auto low = [](Integer v) { return static_cast<Word>(v & 0xFFFF); };
  return TClientAnchor{Flag,        low(p.Col1), low(p.dx1), low(p.Row1), low(p.dy1),
                       low(p.Col2), low(p.dx2),  low(p.Row2), low(p.dy2)};
}

}  // namespace

void TDrawing::AddImage(const ByteArray& Data, TXlsImgTypes DataType, const TImageProperties& Properties,
                        TWbkAnchorType AnchorType, TWorkSheet* sSheet) {
  // Empty data stands for an empty picture: the 1 by 1 bitmap, stored as BMP.
  const ByteArray& data = Data.empty() ? EmptyBitmap() : Data;
  const TXlsImgTypes type = Data.empty() ? TXlsImgTypes::xli_Bmp : DataType;
  // Checked first, so that a picture that cannot be stored leaves the drawing as it was.
  if (!FDrawingGroup) RaiseXls(XlsMsg::AssertDrawingGroup);
  if (!FDrawingGroup->FRecordCache.BStore) RaiseXls(XlsMsg::AssertBStore);
  // Only JPEG, PNG and BMP are accepted; any other type raises the message named for WMF.
  if (type != TXlsImgTypes::xli_Jpeg && type != TXlsImgTypes::xli_Png && type != TXlsImgTypes::xli_Bmp)
    RaiseXls(XlsMsg::WmfNeedsPng);
  // A drawing that was never created, or was cleared, gets a new basic tree first.
  if (!FDgContainer || !FRecordCache.Anchor) CreateBasicDrawing();
  TEscherDwgGroupCache* group = &FDrawingGroup->FRecordCache;
  std::unique_ptr<TEscherSpContainerRecord> shape = NewShape();
  TEscherSpContainerRecord* s = shape.get();
  s->FContainedRecords.Add(
      TEscherSPRecord::CreateFromData(0x04B2, FRecordCache.Dg->IncMaxShapeId(), 0x0A00, group, &FRecordCache, s));
  s->FContainedRecords.Add(
      TEscherOPTRecord::CreateFromDataImg(data, type, Properties.FileName, group, &FRecordCache, s));
  // Anchor flag: 0 for move and resize, 3 for neither, 2 for the remaining types.
  const Word flag = AnchorType == TWbkAnchorType::at_MoveAndResize           ? 0
                    : AnchorType == TWbkAnchorType::at_DontMoveAndDontResize ? 3
                                                                             : 2;
  s->FContainedRecords.Add(
      TEscherClientAnchorRecord::CreateFromData(AnchorOf(Properties, flag), sSheet, group, &FRecordCache, s));
  auto clientData = TEscherClientDataRecord::CreateFromData(group, &FRecordCache, s);
  // After ReserveObjId, MaxObjId is the id given to the new object.
  ReserveObjId(FRecordCache);
  clientData->ClientData = VAvObj::CreateEmptyImg(FRecordCache.MaxObjId);
  s->FContainedRecords.Add(std::move(clientData));
  AddShape(std::move(shape));
}

// Unlike AddImage, makes sure the group's standard children exist first; the comment shape is
// anchored with flag 3 and gets an empty note object and a TXO text box.
TEscherClientDataRecord* TDrawing::AddNewComment(const TImageProperties& Properties, TWorkSheet* sSheet) {
  if (!FDrawingGroup) RaiseXls(XlsMsg::AssertDrawingGroup);
  FDrawingGroup->EnsureDwgGroup();
  if (!FDgContainer || !FRecordCache.Anchor) CreateBasicDrawing();
  TEscherDwgGroupCache* group = &FDrawingGroup->FRecordCache;
  std::unique_ptr<TEscherSpContainerRecord> shape = NewShape();
  TEscherSpContainerRecord* s = shape.get();
  s->FContainedRecords.Add(
      TEscherSPRecord::CreateFromData(0x0CA2, FRecordCache.Dg->IncMaxShapeId(), 0x0A00, group, &FRecordCache, s));
  s->FContainedRecords.Add(TEscherOPTRecord::CreateFromDataNote(group, &FRecordCache, s));
  s->FContainedRecords.Add(
      TEscherClientAnchorRecord::CreateFromData(AnchorOf(Properties, 3), sSheet, group, &FRecordCache, s));
  auto clientData = TEscherClientDataRecord::CreateFromData(group, &FRecordCache, s);
  ReserveObjId(FRecordCache);
  clientData->ClientData = VAvObj::CreateEmptyNote(FRecordCache.MaxObjId);
  // The pointer returned is owned by the shape tree once the shape is added.
  TEscherClientDataRecord* result = clientData.get();
  s->FContainedRecords.Add(std::move(clientData));
  auto textBox = TEscherClientTextBoxRecord::CreateFromData(group, &FRecordCache, s);
  textBox->ClientData = TTXO::CreateFromData();
  s->FContainedRecords.Add(std::move(textBox));
  AddShape(std::move(shape));
  return result;
}

// Adds one filter-arrow shape per column from Col1 to Col2, each anchored over one cell: Row 0,
// Col1 2, Col2 3 gives two shapes, spanning columns 2 to 3 and 3 to 4, rows 0 to 1.
void TDrawing::AddAutoFilter(Integer Row, Integer Col1, Integer Col2, TWorkSheet* sSheet) {
  // A reversed column range adds nothing.
  if (Col2 < Col1) return;
  if (!FDrawingGroup) RaiseXls(XlsMsg::AssertDrawingGroup);
  for (Integer col = Col1; col <= Col2; ++col) {
    FDrawingGroup->EnsureDwgGroup();
    if (!FDgContainer || !FRecordCache.Anchor) CreateBasicDrawing();
    TEscherDwgGroupCache* group = &FDrawingGroup->FRecordCache;
    std::unique_ptr<TEscherSpContainerRecord> shape = NewShape();
    TEscherSpContainerRecord* s = shape.get();
    s->FContainedRecords.Add(
        TEscherSPRecord::CreateFromData(0x0C92, FRecordCache.Dg->IncMaxShapeId(), 0x0A00, group, &FRecordCache, s));
    s->FContainedRecords.Add(TEscherOPTRecord::CreateFromDataAutoFilter(group, &FRecordCache, s));
    const TClientAnchor anchor{1, static_cast<Word>(col), 0, static_cast<Word>(Row), 0, static_cast<Word>(col + 1), 0,
                               static_cast<Word>(Row + 1), 0};
    s->FContainedRecords.Add(TEscherClientAnchorRecord::CreateFromData(anchor, sSheet, group, &FRecordCache, s));
    auto clientData = TEscherClientDataRecord::CreateFromData(group, &FRecordCache, s);
    ReserveObjId(FRecordCache);
    clientData->ClientData = VAvObj::CreateEmptyAutoFilter(FRecordCache.MaxObjId);
    s->FContainedRecords.Add(std::move(clientData));
    AddShape(std::move(shape));
  }
}

void TDrawing::RemoveAutoFilter() {
  if (!FRecordCache.Obj) return;
  if (!FRecordCache.Patriarch) RaiseXls(XlsMsg::EscherLoading);
  // Walks backwards because each removal shortens the list; the check below skips indexes past the
  // end if one removal took more than one entry.
  for (Integer i = FRecordCache.Obj->Count() - 1; i >= 0; --i) {
    if (i >= FRecordCache.Obj->Count()) continue;
    auto* data = static_cast<TEscherClientDataRecord*>((*FRecordCache.Obj)[i]);
    auto* obj = dynamic_cast<VAvObj*>(data->ClientData.get());
    if (obj && obj->IsFilterArrow()) RemoveShape(data);
  }
}

namespace {
// Counts the object entries visited by FindObjId and ObjIdIndex; relaxed ordering, as the value is
// only a count.
std::atomic<Int64> ObjectsExamined{0};
}  // namespace

Int64 DrawingObjectsExamined() { return ObjectsExamined.load(std::memory_order_relaxed); }

// A linear scan of the object list that returns the first entry with a VAvObj object whose id
// matches, or null.
TEscherClientDataRecord* TDrawing::FindObjId(Word ObjId) const {
  if (!FRecordCache.Obj) return nullptr;
  for (Integer i = 0; i < FRecordCache.Obj->Count(); ++i) {
    ObjectsExamined.fetch_add(1, std::memory_order_relaxed);
    auto* data = static_cast<TEscherClientDataRecord*>((*FRecordCache.Obj)[i]);
    if (dynamic_cast<VAvObj*>(data->ClientData.get()) && data->ClientData->ObjectId() == ObjId) return data;
  }
  return nullptr;
}

// Builds an id map in one pass, for callers that would otherwise call FindObjId many times.
TObjIdIndex TDrawing::ObjIdIndex() const {
  TObjIdIndex index;
  for (Integer i = 0; FRecordCache.Obj && i < FRecordCache.Obj->Count(); ++i) {
    ObjectsExamined.fetch_add(1, std::memory_order_relaxed);
    auto* data = static_cast<TEscherClientDataRecord*>((*FRecordCache.Obj)[i]);
    if (dynamic_cast<VAvObj*>(data->ClientData.get())) index.emplace(data->ClientData->ObjectId(), data);
  }
  return index;
}

bool TDrawing::HasClientData(const TEscherClientDataRecord* aRecord) const {
  return aRecord && FRecordCache.Obj && FRecordCache.Obj->IndexOf(aRecord) >= 0;
}

// ---------------------------------------------------------------------------------------------
// Pictures

TEscherOPTRecord* TDrawing::Picture(Integer i) const {
  // Indexes outside 0 to DrawingCount()-1 raise; the picture list holds OPT records.
  if (i < 0 || i >= DrawingCount()) RaiseXls(XlsMsg::AssertIndex);
  return static_cast<TEscherOPTRecord*>((*FRecordCache.Blip)[i]);
}

TClientAnchor TDrawing::GetAnchor(Integer i) const { return Picture(i)->GetAnchor(); }

void TDrawing::SetAnchor(Integer i, const TClientAnchor& aAnchor, TWorkSheet* sSheet) {
  Picture(i)->SetAnchor(aAnchor, sSheet);
}

void TDrawing::GetDrawingFromStream(Integer i, TStream& Data, TXlsImgTypes& DataType) const {
  Picture(i)->GetImageFromStream(Data, DataType);
}

WideString TDrawing::PictureName(Integer i) const { return Picture(i)->FShapeName; }

// The picture's row is the first row of its anchor.
Integer TDrawing::PictureRow(Integer i) const { return Picture(i)->GetAnchor().Row1; }

void TDrawing::DeleteImage(Integer i) {
  // Without a picture list nothing is deleted; otherwise the whole shape holding the picture is
  // removed.
  if (!FRecordCache.Blip) return;
  TEscherOPTRecord* opt = Picture(i);
  RemoveShape(opt);
}

// Replaces the image with the 1 by 1 bitmap instead of removing the shape.
void TDrawing::ClearImage(Integer i) { Picture(i)->ReplaceImg(EmptyBitmap(), TXlsImgTypes::xli_Bmp); }

void TDrawing::AssignDrawing(Integer i, const ByteArray& Data, TXlsImgTypes DataType) {
  if (Data.empty()) ClearImage(i);
  else Picture(i)->ReplaceImg(Data, DataType);
}

// ---------------------------------------------------------------------------------------------
// Rows and columns

void TDrawing::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                        TWorkSheet* dSheet, const TSheetInfo& SheetInfo) {
  // Held for the whole call, so every anchor moves against the same sheet positions.
  const TSheetPositionsScope positions(dSheet);
  // Anchors move only when FormulaSheet equals InsSheet; each client-data object is told in every
  // case.
  if (FRecordCache.Anchor && SheetInfo.FormulaSheet == SheetInfo.InsSheet)
    FRecordCache.Anchor->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, dSheet, false, SheetInfo);
  if (FRecordCache.Obj)
    for (Integer i = 0; i < FRecordCache.Obj->Count(); ++i) {
      auto* data = static_cast<TEscherClientDataRecord*>((*FRecordCache.Obj)[i]);
      if (data->ClientData) data->ClientData->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
    }
}

void TDrawing::DeleteRows(Integer aRow, Integer aCount, TWorkSheet* dSheet, const TSheetInfo& SheetInfo) {
  if (!FRecordCache.Anchor) return;
  // Removes, last to first, the shapes whose anchors AllowDelete over the deleted rows and all
  // columns, then shifts the rest up: aRow 4 and aCount 2 delete rows 4 to 5 and shift by -2 from
  // row 4.
  for (Integer i = FRecordCache.Anchor->Count() - 1; i >= 0; --i) {
    if (i >= FRecordCache.Anchor->Count()) continue;
    auto* anchor = static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i]);
    if (anchor->AllowDelete(aRow, aRow + aCount - 1, 0, 256)) RemoveShape(anchor);
  }
  ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, dSheet, SheetInfo);
}

void TDrawing::DeleteCols(Integer aCol, Integer aCount, TWorkSheet* dSheet, const TSheetInfo& SheetInfo) {
  if (!FRecordCache.Anchor) return;
  // Same as DeleteRows with the axes swapped: all rows, the deleted columns, then a negative
  // column shift.
  for (Integer i = FRecordCache.Anchor->Count() - 1; i >= 0; --i) {
    if (i >= FRecordCache.Anchor->Count()) continue;
    auto* anchor = static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i]);
    if (anchor->AllowDelete(0, 65536, aCol, aCol + aCount - 1)) RemoveShape(anchor);
  }
  ArrangeInsertRowsAndCols(0, 0, aCol, -aCount, dSheet, SheetInfo);
}

void TDrawing::InsertAndCopyRowsAndCols(Integer FirstRow, Integer LastRow, Integer DestRow, Integer RowCount,
                                        Integer FirstCol, Integer LastCol, Integer DestCol, Integer ColCount,
                                        const TSheetInfo& SheetInfo, TWorkSheet* dSheet) {
  if (!FDgContainer || !FRecordCache.Anchor) return;
  // The shapes are moved, then copied, by one set of sizes: none changes meanwhile.
  const TSheetPositionsScope positions(dSheet);
  // The block is inserted RowCount or ColCount times: rows 3 to 5 with RowCount 2 give rowBlock 3
  // and insRows 6.
  const Integer rowBlock = LastRow - FirstRow + 1, colBlock = LastCol - FirstCol + 1;
  const Integer insRows = RowCount * rowBlock, insCols = ColCount * colBlock;
  ArrangeInsertRowsAndCols(DestRow, insRows, DestCol, insCols, dSheet, SheetInfo);

  // Copies of the shapes lying wholly in the source block, along one axis.
  auto copyBlock = [&](Integer count, Integer first, Integer last, Integer dest, Integer block, Integer ins, bool rows) {
    // The source block moved by the insertion only if it lay at or after the destination: first
    // 10, last 12, dest 5, ins 6 give rows 16 to 18.
    const Integer s1 = first < dest ? first : first + ins;
    const Integer s2 = first < dest ? last : last + ins;
    for (Integer k = 0; k < count; ++k) {
      // The k-th copy lands k blocks past the destination.
      const Integer target = dest + k * block;
      FDgContainer->ClearCopiedTo();
      // The count is taken before the pass, so anchors added during it are not visited.
      const Integer anchors = FRecordCache.Anchor->Count();
      for (Integer i = 0; i < anchors; ++i) {
        auto* anchor = static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i]);
        const bool inside = rows ? anchor->AllowCopy(s1, s2, 0, 256) : anchor->AllowCopy(0, 65536, s1, s2);
        // The offset is target minus the source start, along the copied axis only.
        if (inside) anchor->CopyDwg(rows ? target - s1 : 0, rows ? 0 : target - s1, dSheet);
      }
      if (FRecordCache.Solver) FRecordCache.Solver->ArrangeCopyRowsAndCols(dSheet);
    }
  };
  if (RowCount > 0) copyBlock(RowCount, FirstRow, LastRow, DestRow, rowBlock, insRows, true);
  if (ColCount > 0) copyBlock(ColCount, FirstCol, LastCol, DestCol, colBlock, insCols, false);
  // Leaves no copied-to marks behind for later copies.
  FDgContainer->ClearCopiedTo();
}

// Raises before copying when the rules after the copy would exceed MaxRules: 10 rules with 2 tied
// to shapes in the row block and RowCount 3 give 10 + 2 × 3 = 16.
void TDrawing::CheckRulesCopied(Integer FirstRow, Integer LastRow, Integer RowCount, Integer FirstCol, Integer LastCol,
                                Integer ColCount) const {
  TEscherSolverContainerRecord* solver = FRecordCache.Solver;
  if (!solver || !FRecordCache.Anchor) return;
  // The rules whose own shape lies wholly in a block are copied with it.
  auto copiedWith = [&](Integer r1, Integer r2, Integer c1, Integer c2) {
    std::vector<TEscherRecord*> roots;
    for (Integer i = 0; i < FRecordCache.Anchor->Count(); ++i) {
      auto* anchor = static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i]);
      if (anchor->AllowCopy(r1, r2, c1, c2)) roots.push_back(anchor->FindRoot());
    }
    Int64 count = 0;
    for (Integer i = 0; i < solver->FContainedRecords.Count(); ++i) {
      auto* rule = dynamic_cast<TRuleRecord*>(solver->FContainedRecords[i]);
      // A rule counts when its owner shape's top-level shape is one of the shapes copied.
      TEscherSPRecord* owner = rule ? rule->OwnerShape() : nullptr;
      if (owner && std::find(roots.begin(), roots.end(), owner->FindRoot()) != roots.end()) ++count;
    }
    return count;
  };
  // The count starts from the rules that exist now.
  Int64 total = solver->FContainedRecords.Count();
  if (RowCount > 0) total += copiedWith(FirstRow, LastRow, 0, 256) * RowCount;
  // The column copies also take the row copies that lie in the column block.
  if (ColCount > 0)
    total += (copiedWith(0, 65536, FirstCol, LastCol) +
              (RowCount > 0 ? copiedWith(FirstRow, LastRow, FirstCol, LastCol) * RowCount : 0)) *
             ColCount;
  if (total > TEscherSolverContainerRecord::MaxRules)
    RaiseXls(XlsMsg::TooManyEntries, {total, Int64{TEscherSolverContainerRecord::MaxRules}});
}

void TDrawing::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  // Only the object client data is told of the sheet copy.
  if (FRecordCache.Obj) FRecordCache.Obj->ArrangeCopySheet(SheetInfo);
}

void TDrawing::SaveObjectCoords(TWorkSheet* sSheet) {
  if (!FRecordCache.Patriarch || !FRecordCache.Anchor) return;
  const TSheetPositionsScope positions(sSheet);
  // Each anchor records its coordinates against the source sheet's positions, held for the whole
  // loop.
  for (Integer i = FRecordCache.Anchor->Count() - 1; i >= 0; --i)
    static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i])->SaveObjectCoords(sSheet);
}

void TDrawing::RestoreObjectCoords(TWorkSheet* dSheet) {
  if (!FRecordCache.Patriarch || !FRecordCache.Anchor) return;
  const TSheetPositionsScope positions(dSheet);
  // Each anchor takes its coordinates back against the destination sheet's positions.
  for (Integer i = FRecordCache.Anchor->Count() - 1; i >= 0; --i)
    static_cast<TEscherClientAnchorRecord*>((*FRecordCache.Anchor)[i])->RestoreObjectCoords(dSheet);
}
