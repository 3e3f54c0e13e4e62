/*
 * Keeps sheets that are not worksheets as plain record lists. TSheetRecordsBase holds the shared
 * steps: clearing, saving (base head, then the records, then the base tail), relinking and
 * copying. The chart and unsupported loaders read records until FEOF. Each record that
 * PlaceBaseRecord does not take is appended to FRecords, and the BOF that opened the sheet is kept
 * once the loop ends. Copies go through CopyRecordsTo, which copies first and relinks second.
 */
#include "xls/vavUWbkChart.h"

#include "xls/vavUBiffRecordFactory.h"

void TSheetRecordsBase::Clear() {
  TSheet::Clear();
  FRecords.Clear();
}

void TSheetRecordsBase::SaveToStream(TOle2File& DataStream) {
  SaveBaseHead(DataStream);
  FRecords.SaveToStream(DataStream);
  SaveBaseTail(DataStream);
}

void TSheetRecordsBase::RelinkRecords() {
  // Old links are dropped first so that a relink never leaves links to records from an earlier
  // pass; null entries in the list are skipped.
  UnlinkRecords();
  for (Integer i = 0; i < FRecords.Count(); ++i)
    if (FRecords[i]) LinkRecord(FRecords[i]);
}

void TSheetRecordsBase::CopyRecordsTo(TSheetRecordsBase& Dest) const {
  CopyBaseTo(Dest);
  Dest.FRecords.CopyFrom(&FRecords);
  // Relinking after the copy makes Dest's links point at its own copied records, not at this
  // sheet's.
  Dest.RelinkRecords();
}

// ---------------------------------------------------------------------------------------------
// TWbkChart

void TWbkChart::Clear() {
  TSheetRecordsBase::Clear();
  RemainingData.reset();
}

void TWbkChart::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBOFRecord> First,
                               TSST* SST) {
  Clear();
  // Counts BEGIN/END nesting; only records at depth 0 (outside every BEGIN..END block) get linked.
  Integer depth = 0;
  while (!FEOF) {
    std::unique_ptr<TBaseRecord> r = ReadSectionRecord(DataStream, RecordHeader);
    if (depth == 0) LinkRecord(r.get());
    // Data chained to the EOF record is moved out before the record is placed or stored.
    if (r->Id == BiffId::EOF_ && r->Continue) RemainingData = std::move(r->Continue);
    // Records the base takes never reach FRecords and do not change the depth count.
    if (PlaceBaseRecord(r, SST)) continue;
    if (r->Id == 0x1033) ++depth;          // BEGIN
    else if (r->Id == 0x1034 && depth > 0) --depth;  // END
    CheckKeptWhole(*r);
    FRecords.Add(std::move(r));
  }
  // Taken last because Clear at the start of the load would otherwise drop it.
  FBOF = std::move(First);
}

std::unique_ptr<TSheet> TWbkChart::DoCopyTo() const {
  auto copy = std::make_unique<TWbkChart>(FWorkbookGlobals);
  CopyRecordsTo(*copy);
  return copy;
}

void TWbkChart::AddZoomRecord() {
  auto scl = TSCLRecord::CreateFromData(100);
  // FZoom is a non-owning pointer; the list owns the record, here at scale 100.
  FZoom = scl.get();
  FRecords.Add(std::move(scl));
}

// ---------------------------------------------------------------------------------------------
// TWbkUnsupportedSheet

void TWbkUnsupportedSheet::LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader,
                                          std::unique_ptr<TBOFRecord> First, TSST* SST) {
  Clear();
  while (!FEOF) {
    std::unique_ptr<TBaseRecord> r = ReadSectionRecord(DataStream, RecordHeader);
    LinkRecord(r.get());
    if (PlaceBaseRecord(r, SST)) continue;
    CheckKeptWhole(*r);
    FRecords.Add(std::move(r));
  }
  FBOF = std::move(First);
}

std::unique_ptr<TSheet> TWbkUnsupportedSheet::DoCopyTo() const {
  auto copy = std::make_unique<TWbkUnsupportedSheet>(FWorkbookGlobals);
  CopyRecordsTo(*copy);
  return copy;
}
