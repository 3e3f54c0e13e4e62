#include "xls/vavUWorkSheet.h"

#include <sstream>

#include "classlib/Bitmap.h"
#include "classlib/Resources.h"
#include "xls/resources/XlsTemplate.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffFormula.h"
#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffSST.h"

namespace {
// The most data one record holds in a file; longer data goes on in CONTINUE records.
constexpr Word MaxRecordDataSize = 8224;
constexpr Word IdWINDOW2 = 0x023E, IdCOLINFO = 0x007D, IdROW = 0x0208, IdMERGEDCELLS = 0x00E5, IdLABEL = 0x0204, IdRSTRING = 0x00D6;
}  // namespace

struct TWorkSheet::TLoadState {
  TBaseRecordList* Current = nullptr;
  // Where the last FORMULA record was placed. The cell store owns the record and may have
  // dropped it (a column past the last) or replaced it by a later cell, so its companions look
  // it up there rather than keep a pointer to it.
  bool FormulaSeen = false;
  Integer FormulaRow = 0, FormulaColumn = 0;
  // The shared formulas, expanded into their cells once the sheet is read.
  TShrFmlaRecordList ShrFmlas;
  Integer LastDefColWidth = 8;
  bool StandardWidthSeen = false;
};

TWorkSheet::TWorkSheet(TWorkbookGlobals* aWorkbookGlobals)
    : TSheet(aWorkbookGlobals),
      FDrawing(aWorkbookGlobals ? &aWorkbookGlobals->DrawingGroup() : nullptr),
      FCells(&aWorkbookGlobals->SST(), &FColumns, aWorkbookGlobals) {
  FPrintRecords = &FMiscRecords1;
}

namespace {
// Registered here, with the code that reads it, so every program holding the engine has it.
const bool TemplateRegistered = [] {
  RegisterRCDataResource(EmptyWorkbookResourceName, XlsEmptyWorkbookTemplate());
  return true;
}();
}  // namespace

String EmptyWorkbookTemplate() {
  String bytes;
  if (!FindRCDataResource(HInstance, EmptyWorkbookResourceName, bytes))
    throw EResNotFound(String("Resource ") + EmptyWorkbookResourceName + " not found");
  return bytes;
}

std::unique_ptr<TWorkSheet> TWorkSheet::CreateFromData(TWorkbookGlobals* aWorkbookGlobals, TSST* SST) {
  auto sheet = std::make_unique<TWorkSheet>(aWorkbookGlobals);
  sheet->LoadTemplateSheet(SST);
  // The template's sheet is its workbook's shown tab; a new one is selected through the
  // workbook's active sheet like any other.
  sheet->SetSelected(false);
  return sheet;
}

void TWorkSheet::LoadTemplateSheet(TSST* SST) {
  std::istringstream in(EmptyWorkbookTemplate());
  TOle2File file(in, false, EmptyWorkbookResourceName);
  file.SelectStream(String(XlsMsg::WorkbookStreamName));
  TRecordHeader header;
  ReadRecordHeader(file, header);
  // The globals are passed over, up to and including their EOF.
  while (ReadSectionRecord(file, header)->Id != BiffId::EOF_) {
  }
  if (header.Id != BiffId::BOF) RaiseXls(XlsMsg::ExcelInvalid);
  std::unique_ptr<TBaseRecord> first = ReadSectionRecord(file, header);
  LoadFromStream(file, header, std::unique_ptr<TBOFRecord>(static_cast<TBOFRecord*>(first.release())), SST);
}

void TWorkSheet::Clear() {
  TSheet::Clear();
  FRanges.Clear();
  FCells.Clear();
  FNotes.Clear();
  FColumns.Clear();
  FHLinks.Clear();
  FDrawing.Clear();
  FHPageBreaks.Clear();
  FVPageBreaks.Clear();
  FMiscRecords1.Clear();
  FMiscRecords2.Clear();
  FDefRowHeight = 255;
  FDefColWidth = 2930;
}

void TWorkSheet::ClearValues() {
  const bool selected = Selected();
  // The code name ties the sheet to its module in a macro project: an emptied sheet keeps it.
  std::unique_ptr<TCodeNameRecord> codeName = std::move(FCodeName);
  Clear();
  LoadTemplateSheet(&FWorkbookGlobals->SST());
  if (codeName) FCodeName = std::move(codeName);
  SetSelected(selected);
}

void TWorkSheet::PlaceRecord(std::unique_ptr<TBaseRecord> aRecord, TLoadState& State, TOle2File* DataStream,
                             TRecordHeader* RecordHeader, TSST* SST) {
  const Word id = aRecord->Id;
  // Value cells and ROW records, nearly every record of a big sheet, go straight to the cell
  // store: the record factory gives each of these ids its own class, which no step below wants.
  switch (id) {
    case TLabelSSTRecord::Id_:
      static_cast<TLabelSSTRecord*>(aRecord.get())->AttachToSST(SST);
      [[fallthrough]];
    case BiffCellId::BLANK:
    case BiffCellId::BOOLERR:
    case BiffCellId::NUMBER:
    case BiffCellId::RK:
    case IdLABEL:
    case IdRSTRING: {
      // A text cell longer than one record may be (some writers make them) keeps its text as a
      // shared string, which the string table carries on in CONTINUE records.
      if ((id == IdLABEL || id == IdRSTRING) && aRecord->Data.size() > TBaseRecord::MaxDataSize && SST)
        aRecord = AsSharedString(*aRecord, SST);
      // A text cell whose text runs past its record and its CONTINUE records refuses the file
      // as it loads, rather than each time the cell is read.
      if (id == IdLABEL || id == IdRSTRING) static_cast<TCellRecord&>(*aRecord).GetValue();
      auto* cell = static_cast<TCellRecord*>(aRecord.release());
      FCells.AddCell(std::unique_ptr<TCellRecord>(cell), cell->Row());
      return;
    }
    case BiffCellId::MULBLANK:
    case BiffCellId::MULRK: FCells.AddMultipleCells(static_cast<TMultipleValueRecord&>(*aRecord)); return;
    case IdROW: FCells.AddRow(std::unique_ptr<TRowRecord>(static_cast<TRowRecord*>(aRecord.release()))); return;
    default: break;
  }
  if (id == IdWINDOW2) State.Current = &FMiscRecords2;
  LinkRecord(aRecord.get());
  if (auto* f = dynamic_cast<TFormulaRecord*>(aRecord.get())) {
    State.FormulaSeen = true;
    State.FormulaRow = f->Row();
    State.FormulaColumn = f->Column();
  }
  if (auto* d = dynamic_cast<TDefColWidthRecord*>(aRecord.get())) {
    if (!State.StandardWidthSeen || d->Width() != 8) {
      State.LastDefColWidth = d->Width();
      // A column's width is held in 16 bits: a default of 224 characters or more is kept at
      // the widest a column can be, so that the columns made with it keep the width it gives.
      FDefColWidth = std::min<Integer>(293 * Integer{d->Width()}, 0xFFFF);
    }
  } else if (auto* s = dynamic_cast<TStandardWidthRecord*>(aRecord.get())) {
    if (State.LastDefColWidth == 8) {
      State.StandardWidthSeen = true;
      FDefColWidth = s->Width();
    }
  } else if (auto* h = dynamic_cast<TDefRowHeightRecord*>(aRecord.get())) {
    FDefRowHeight = h->Height();
  }
  if (PlaceBaseRecord(aRecord, SST)) return;

  switch (id) {
    case BiffCarriedId::MSODRAWING:
      if (!DataStream || !RecordHeader) RaiseXls(XlsMsg::ExcelInvalid);
      FDrawing.LoadFromStream(*DataStream, *RecordHeader, SST, std::move(aRecord));
      return;
    case BiffCarriedId::NOTE: FNotes.AddRecord(std::move(aRecord)); return;
    case IdCOLINFO:
      FColumns.AddRecord(std::unique_ptr<TColInfoRecord>(static_cast<TColInfoRecord*>(aRecord.release())));
      return;
    case BiffCarriedId::CONDFMT: {
      auto entry = std::make_unique<TCondFmt>();
      if (DataStream && RecordHeader) entry->LoadFromStream(*DataStream, *RecordHeader, std::move(aRecord));
      else entry->LoadFromStream(std::move(aRecord));
      FRanges.Add(std::move(entry));
      return;
    }
    case IdMERGEDCELLS: {
      auto entry = std::make_unique<TMergedCells>();
      entry->LoadFromStream(std::move(aRecord));
      FRanges.Add(std::move(entry));
      return;
    }
    case BiffId::HLINK:
      FHLinks.Add(std::unique_ptr<THLinkRecord>(static_cast<THLinkRecord*>(aRecord.release())));
      return;
    case BiffId::SCREENTIP:
      // The reader lets a tip stand only right after its link.
      if (FHLinks.Count() > 0)
        FHLinks[FHLinks.Count() - 1]->AddHint(
            std::unique_ptr<TScreenTipRecord>(static_cast<TScreenTipRecord*>(aRecord.release())));
      return;
    case BiffId::SHRFMLA:
    case BiffId::ARRAY:
    case BiffId::TABLE:
    case BiffId::STRING: PlaceFormulaCompanion(std::move(aRecord), State); return;
    case BiffCarriedId::HPAGEBREAKS:
      FHPageBreaks.AddRecord(std::unique_ptr<THPageBreakRecord>(static_cast<THPageBreakRecord*>(aRecord.release())));
      return;
    case BiffCarriedId::VPAGEBREAKS:
      FVPageBreaks.AddRecord(std::unique_ptr<TVPageBreakRecord>(static_cast<TVPageBreakRecord*>(aRecord.release())));
      return;
    default: break;
  }
  if (auto* mul = dynamic_cast<TMultipleValueRecord*>(aRecord.get())) {
    FCells.AddMultipleCells(*mul);
    return;
  }
  if (auto* cell = dynamic_cast<TCellRecord*>(aRecord.get())) {
    const Integer row = cell->Row();
    aRecord.release();
    FCells.AddCell(std::unique_ptr<TCellRecord>(cell), row);
    return;
  }
  CheckKeptWhole(*aRecord);
  State.Current->Add(std::move(aRecord));
}

std::unique_ptr<TBaseRecord> TWorkSheet::AsSharedString(const TBaseRecord& aRecord, TSST* SST) {
  const auto& cell = static_cast<const TCellRecord&>(aRecord);
  std::unique_ptr<TLabelSSTRecord> label = TLabelSSTRecord::CreateFromData(cell.Row(), cell.Column(), cell.XF(), SST);
  if (auto* rich = dynamic_cast<const TRStringRecord*>(&aRecord)) label->SetAsRichString(rich->AsRichString());
  else label->SetAsString(static_cast<const TLabelRecord&>(aRecord).AsString());
  return label;
}

bool TWorkSheet::LoadNumbers(TOle2File& DataStream, TRecordHeader& RecordHeader, TLoadState& State, TSST* SST) {
  // Nearly every record of a big sheet of numbers; read without a record object. Larger
  // records than a file holds in one piece take the general way.
  const Word id = RecordHeader.Id, size = RecordHeader.Size;
  if ((id != BiffCellId::RK && id != BiffCellId::NUMBER && id != BiffCellId::MULRK) || size > MaxRecordDataSize)
    return false;
  if (RecordHeader.PastEnd || (size > 0 && DataStream.NextEof(size - 1))) RaiseXls(XlsMsg::ExcelInvalid);
  Byte data[MaxRecordDataSize];
  if (size > 0) DataStream.ReadMem(data, size);
  PeekRecordHeader(DataStream, RecordHeader);
  switch (RecordHeader.Id) {
    case BiffId::CONTINUE:
    case BiffId::TABLE:
    case BiffId::ARRAY:
    case BiffId::SCREENTIP:
    case BiffId::STRING: break;  // a chain or a companion: read as a record, which refuses a companion here
    default:
      if (FCells.AddNumbers(id, data, size)) return true;
  }
  PlaceRecord(ReadRecordTail(CreateRecord(id, ArrayOfByte(data, data + size), &FCells.CellList().Pool()), DataStream,
                             RecordHeader),
              State, &DataStream, &RecordHeader, SST);
  return true;
}

void TWorkSheet::PlaceFormulaCompanion(std::unique_ptr<TBaseRecord> aRecord, TLoadState& State) {
  if (!State.FormulaSeen) RaiseXls(XlsMsg::ExcelInvalid);
  if (aRecord->Id == BiffId::SHRFMLA) {
    std::unique_ptr<TShrFmlaRecord> shared(static_cast<TShrFmlaRecord*>(aRecord.release()));
    shared->Key = static_cast<Cardinal>(State.FormulaRow) + (static_cast<Cardinal>(State.FormulaColumn) << 16);
    State.ShrFmlas.Add(std::move(shared));
    return;
  }
  TFormulaRecord* formula = nullptr;
  Integer index = 0;
  if (TCellRecordList* row = FCells.CellList().RowList(State.FormulaRow))
    if (row->Find(State.FormulaColumn, index)) {
      // A damaged file may hold earlier cells at the same place; the formula is the last.
      while (index + 1 < row->Count() && row->ColumnAt(index + 1) == State.FormulaColumn) ++index;
      formula = dynamic_cast<TFormulaRecord*>((*row)[index]);
    }
  // The formula was dropped with its cell: what belongs to it goes too.
  if (!formula) return;
  switch (aRecord->Id) {
    case BiffId::ARRAY:
      formula->SetArrayRecord(std::unique_ptr<TArrayRecord>(static_cast<TArrayRecord*>(aRecord.release())));
      return;
    case BiffId::TABLE:
      formula->SetTableRecord(std::unique_ptr<TTableRecord>(static_cast<TTableRecord*>(aRecord.release())));
      return;
    default: formula->SetFormulaValue(Variant(static_cast<TStringRecord*>(aRecord.get())->Value())); return;
  }
}

void TWorkSheet::FinishLoad(TLoadState& State) {
  CheckLoadedCells();
  FNotes.FixDwgIds(&FDrawing);
  FCells.CellList().FixFormulas(State.ShrFmlas);
  FDrawing.SaveObjectCoords(this);
  State.ShrFmlas.Clear();
  FCells.FixRows();
}

void TWorkSheet::CheckLoadedCells() {
  // Two cells of a damaged file at one place: the later one stays, as other readers take it;
  // kept both, an edit would change one and a save would carry the other along.
  // A format index past the workbook's formats reads as the default format: saved as it
  // stood, it makes the file unreadable for other readers.
  const Integer formats = FWorkbookGlobals ? FWorkbookGlobals->XF().Count() : 0;
  const Word defaultXF = formats > 15 ? 15 : 0;
  TCellList& cells = FCells.CellList();
  for (Integer r = cells.NextRow(0); r < cells.Count(); r = cells.NextRow(r + 1)) {
    TCellRecordList* row = cells.RowList(r);
    if (row->Count() == 0) continue;
    row->Sort();
    for (Integer i = row->Count() - 1; i >= 0; --i) {
      if (i + 1 < row->Count() && row->ColumnAt(i) == row->ColumnAt(i + 1)) {
        row->Delete(i);
        continue;
      }
      if (row->XFAt(i) >= formats) row->SetXFAt(i, defaultXF);
    }
  }
}

void TWorkSheet::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  FCells.ArrangeInsertSheet(SheetInfo);
  FDrawing.ArrangeCopySheet(SheetInfo);
}

void TWorkSheet::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBOFRecord> First,
                                TSST* SST) {
  Clear();
  TLoadState state;
  state.Current = &FMiscRecords1;
  TCellRecordPool& pool = FCells.CellList().Pool();
  while (!FEOF)
    if (!LoadNumbers(DataStream, RecordHeader, state, SST))
      PlaceRecord(ReadSectionRecord(DataStream, RecordHeader, &pool), state, &DataStream, &RecordHeader, SST);
  FinishLoad(state);
  FBOF = std::move(First);
}

void TWorkSheet::SaveToStream(TOle2File& DataStream) {
  SaveBaseHead(DataStream);
  if (FGuts && FGuts->RecalcNeeded) {
    FCells.RowList().CalcGuts(*FGuts);
    FColumns.CalcGuts(*FGuts);
    FGuts->RecalcNeeded = false;
  }
  FMiscRecords1.SaveToStream(DataStream);
  FHPageBreaks.SaveToStream(DataStream);
  FVPageBreaks.SaveToStream(DataStream);
  FColumns.SaveToStream(DataStream);
  FCells.SaveToStream(DataStream);
  FDrawing.SaveToStream(DataStream);
  FNotes.SaveToStream(DataStream);
  FMiscRecords2.SaveToStream(DataStream);
  FRanges.SaveToStream(DataStream);
  FHLinks.SaveToStream(DataStream);
  SaveBaseTail(DataStream);
}

void TWorkSheet::SaveRangeToStream(TOle2File& DataStream, Integer, const TXlsCellRange& CellRange) {
  SaveBaseHead(DataStream);
  FMiscRecords1.SaveToStream(DataStream);
  FHPageBreaks.SaveRangeToStream(DataStream, CellRange);
  FVPageBreaks.SaveRangeToStream(DataStream, CellRange);
  FColumns.SaveRangeToStream(DataStream, CellRange);
  FCells.SaveRangeToStream(DataStream, CellRange);
  FNotes.SaveRangeToStream(DataStream, CellRange);
  FMiscRecords2.SaveToStream(DataStream);
  FRanges.SaveRangeToStream(DataStream, CellRange);
  FHLinks.SaveRangeToStream(DataStream, CellRange);
  SaveBaseTail(DataStream);
}

Int64 TWorkSheet::FixTotalSize(bool NeedsRecalc) const {
  return FMiscRecords1.TotalSize() + SheetBaseSize() + FHPageBreaks.TotalSize() + FVPageBreaks.TotalSize() +
         FCells.FixTotalSize(NeedsRecalc) + FRanges.TotalSize() + FDrawing.TotalSize() + FMiscRecords2.TotalSize() +
         FNotes.TotalSize() + FColumns.TotalSize() + FHLinks.TotalSize();
}

Int64 TWorkSheet::TotalRangeSize(Integer, const TXlsCellRange& CellRange) const {
  return SheetBaseSize() + FMiscRecords1.TotalSize() + FMiscRecords2.TotalSize() +
         FCells.TotalRangeSize(CellRange) + FRanges.TotalRangeSize(CellRange) + FNotes.TotalRangeSize(CellRange) +
         FColumns.TotalRangeSize(CellRange) + FHPageBreaks.TotalRangeSize(CellRange) +
         FVPageBreaks.TotalRangeSize(CellRange) + FHLinks.TotalRangeSize(CellRange);
}

void TWorkSheet::RelinkRecords() {
  UnlinkRecords();
  for (const TBaseRecordList* list : {&FMiscRecords1, &FMiscRecords2})
    for (Integer i = 0; i < list->Count(); ++i)
      if ((*list)[i]) LinkRecord((*list)[i]);
}

std::unique_ptr<TSheet> TWorkSheet::DoCopyTo() const {
  auto copy = std::make_unique<TWorkSheet>(FWorkbookGlobals);
  CopyBaseTo(*copy);
  copy->FMiscRecords1.CopyFrom(&FMiscRecords1);
  copy->FMiscRecords2.CopyFrom(&FMiscRecords2);
  copy->FHPageBreaks.CopyFrom(&FHPageBreaks);
  copy->FVPageBreaks.CopyFrom(&FVPageBreaks);
  copy->FCells.CopyFrom(FCells);
  copy->FRanges.CopyFrom(FRanges);
  copy->FColumns.CopyFrom(FColumns);
  copy->FDefColWidth = FDefColWidth;
  copy->FDefRowHeight = FDefRowHeight;
  // The drawing once the copy has its row heights and column widths: a shape that keeps its
  // place or size is placed by them, and an empty sheet's sizes would move it. Before the
  // notes, which link to its shapes (new shape ids, same object ids).
  copy->FDrawing.CopyFrom(const_cast<TDrawing&>(FDrawing), copy.get());
  copy->FHLinks.CopyFrom(FHLinks);
  copy->FNotes.CopyFrom(FNotes);
  copy->FNotes.FixDwgIds(&copy->FDrawing);
  copy->RelinkRecords();
  return copy;
}
