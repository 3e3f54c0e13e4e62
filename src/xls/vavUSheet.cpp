/*
 * Keeps the records every sheet section shares: the BOF and EOF that open and close it, an
 * optional code name, the dimensions read at load, and raw pointers to view and print records that
 * other lists own. While loading, PlaceBaseRecord keeps the records this class owns and hands back
 * the rest, and LinkRecord points the fields at the records it recognizes. Clear and UnlinkRecords
 * drop those pointers together with the contents. Saving comes in two halves: SaveBaseHead writes
 * the BOF, the section body follows, and SaveBaseTail writes the code name and EOF.
 */
#include "xls/vavUSheet.h"

#include "xls/vavUBiffRecordFactory.h"
#include "xls/vavUBiffSST.h"

// Each field only points into a record owned elsewhere, so each is nulled here; otherwise it could
// outlive the record it points to.
void TSheet::UnlinkRecords() {
  FWindow2 = nullptr;
  FPageHeader = nullptr;
  FPageFooter = nullptr;
  FPrintGridLines = nullptr;
  FLeftMargin = FRightMargin = FTopMargin = FBottomMargin = nullptr;
  FSetup = nullptr;
  FPrinterDriverSettings = nullptr;
  FWSBool = nullptr;
  FHCenter = FVCenter = nullptr;
  FZoom = nullptr;
  FGuts = nullptr;
  FPane = nullptr;
  FAutoFilterInfo = nullptr;
  FRefMode = nullptr;
}

// The base contents go first, then the pointers into them; the code name is freed and the
// dimensions go back to a default record.
void TSheet::Clear() {
  TBaseSection::Clear();
  UnlinkRecords();
  FCodeName.reset();
  OriginalDimensions = TDimensionsRec();
}

// The code name record, when there is one, is added to the base section's size.
Int64 TSheet::SheetBaseSize() const { return TBaseSection::TotalSize() + (FCodeName ? FCodeName->TotalSize() : 0); }

Int64 TSheet::TotalSize() const { return FixTotalSize(false); }

// An existing code name record is renamed in place, and a new one is made only when none exists,
// so a sheet never holds two.
void TSheet::SetCodeName(const WideString& Name) {
  if (FCodeName) FCodeName->SetSheetName(Name);
  else FCodeName = TCodeNameRecord::CreateNew(Name);
}

void TSheet::LinkRecord(TBaseRecord* aRecord) {
  // A record dropped at load (kept but never written) keeps its id, not its class.
  if (dynamic_cast<TIgnoreRecord*>(aRecord)) return;
  // Each id sets exactly one field, so a later record with the same id replaces the earlier link;
  // an id not listed here leaves every field unchanged.
  switch (aRecord->Id) {
    case 0x023E: FWindow2 = static_cast<TWindow2Record*>(aRecord); break;
    case 0x0014: FPageHeader = static_cast<TPageHeaderRecord*>(aRecord); break;
    case 0x0015: FPageFooter = static_cast<TPageFooterRecord*>(aRecord); break;
    case 0x002B: FPrintGridLines = static_cast<TPrintGridLinesRecord*>(aRecord); break;
    // All four sides share TMarginRecord, and only the id tells which side a record is.
    case 0x0026: FLeftMargin = static_cast<TMarginRecord*>(aRecord); break;
    case 0x0027: FRightMargin = static_cast<TMarginRecord*>(aRecord); break;
    case 0x0028: FTopMargin = static_cast<TMarginRecord*>(aRecord); break;
    case 0x0029: FBottomMargin = static_cast<TMarginRecord*>(aRecord); break;
    case 0x00A1: FSetup = static_cast<TSetupRecord*>(aRecord); break;
    case 0x004D: FPrinterDriverSettings = static_cast<TPlsRecord*>(aRecord); break;
    case 0x0081: FWSBool = static_cast<TWsBoolRecord*>(aRecord); break;
    case 0x0083: FHCenter = static_cast<TPrintCenteredRecord*>(aRecord); break;
    case 0x0084: FVCenter = static_cast<TPrintCenteredRecord*>(aRecord); break;
    case 0x00A0: FZoom = static_cast<TSCLRecord*>(aRecord); break;
    case 0x0080: FGuts = static_cast<TGutsRecord*>(aRecord); break;
    case 0x0041: FPane = static_cast<TPaneRecord*>(aRecord); break;
    case 0x009D: FAutoFilterInfo = static_cast<TAutoFilterInfoRecord*>(aRecord); break;
    case 0x000F: FRefMode = static_cast<TRefModeRecord*>(aRecord); break;
    default: break;
  }
}

// BOF and EOF are deep-copied through DoCopyTo, so Dest owns its own copies; when one is missing
// here, Dest keeps what it had. The code name and the linked records are not copied.
void TSheet::CopyBaseTo(TSheet& Dest) const {
  if (FBOF) Dest.FBOF.reset(static_cast<TBOFRecord*>(FBOF->DoCopyTo().release()));
  if (FEOF) Dest.FEOF.reset(static_cast<TEOFRecord*>(FEOF->DoCopyTo().release()));
  Dest.OriginalDimensions = OriginalDimensions;
}

// Returns true when the record was used up (kept here or freed), leaving aRecord empty; on false
// the caller still owns it and must place it.
bool TSheet::PlaceBaseRecord(std::unique_ptr<TBaseRecord>& aRecord, TSST* SST) {
  const Word id = aRecord->Id;
  if (id == BiffId::BOF) RaiseXls(XlsMsg::ExcelInvalid);
  // Label records are tied to the string table before any other test, so one handed back to the
  // caller already has its table.
  if (auto* label = dynamic_cast<TLabelSSTRecord*>(aRecord.get())) label->AttachToSST(SST);
  if (dynamic_cast<TIgnoreRecord*>(aRecord.get())) {
    aRecord.reset();
    return true;
  }
  // Only the dimensions' value is remembered; the record itself is freed.
  if (auto* dim = dynamic_cast<TDimensionsRecord*>(aRecord.get())) {
    OriginalDimensions = dim->Dim();
    aRecord.reset();
    return true;
  }
  if (id == BiffId::EOF_) {
    FEOF.reset(static_cast<TEOFRecord*>(aRecord.release()));
    return true;
  }
  // The id and the class must both match; a record with this id but of another class goes back to
  // the caller.
  if (id == 0x01BA && dynamic_cast<TCodeNameRecord*>(aRecord.get())) {
    FCodeName.reset(static_cast<TCodeNameRecord*>(aRecord.release()));
    return true;
  }
  return false;
}

// Both ends are checked before anything is written, so a section without its EOF fails before its
// BOF reaches the stream.
void TSheet::SaveBaseHead(TOle2File& DataStream) const {
  if (!FBOF || !FEOF) RaiseXls(XlsMsg::SectionNotLoaded);
  FBOF->SaveToStream(DataStream);
}

// FEOF is used without a check, so SaveBaseHead, which refuses a missing EOF, must run first.
void TSheet::SaveBaseTail(TOle2File& DataStream) const {
  if (FCodeName) FCodeName->SaveToStream(DataStream);
  FEOF->SaveToStream(DataStream);
}
