// The client data of drawing shapes: VAvObj owns a shape's OBJ record (with the sub-stream of
// an embedded chart or the IMDATA record of a picture), TTXO a text box's TXO record with its
// text and formatting runs in CONTINUE records.
#pragma once

#include "xls/vavUBiffBaseClientData.h"
#include "xls/vavUBiffBaseRecordLists.h"
#include "xls/vavUBiffChart.h"
#include "xls/vavUWbkMessages.h"

class VAvObj : public TBaseClientData {
 public:
  VAvObj() = default;
  // A new OBJ record from one of the templates below, with the id above MaxId.
  static std::unique_ptr<VAvObj> CreateEmpty(Word& MaxId, std::span<const Byte> Template);
  static std::unique_ptr<VAvObj> CreateEmptyImg(Word& MaxId);
  static std::unique_ptr<VAvObj> CreateEmptyNote(Word& MaxId);
  static std::unique_ptr<VAvObj> CreateEmptyAutoFilter(Word& MaxId);
  static const TClientDataClass Class;

  Word ObjectId() const override;
  void SetObjectId(Word Value) override;
  void ArrangeId(Word& MaxId) override;
  void Clear() override;
  std::unique_ptr<TBaseClientData> CopyTo() const override;
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST* SST,
                      std::unique_ptr<TBaseRecord> First) override;
  void SaveToStream(TOle2File& DataStream) const override;
  Int64 TotalSize() const override;
  // An embedded chart's series follow the cells and sheets they refer to; other objects have
  // nothing to arrange.
  void ArrangeCopyRowsAndCols(Integer RowOfs, Integer ColOfs) override;
  void ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos, Integer aColCount,
                                const TSheetInfo& SheetInfo) override;
  void ArrangeCopySheet(const TSheetInfo& SheetInfo) override;

  bool IsFilterArrow() const;
  Word ObjectType() const;
  const TObjRecord* ObjRecord() const { return FObjRecord.get(); }
  const TChartRecordList* Chart() const { return FChart.get(); }

  bool HasPictFmla = false;

 private:
  // Walks the sub-records of the OBJ record; drawing bytes found after them become
  // RemainingData.
  void ScanSubRecords(TBaseRecord& First);

  std::unique_ptr<TObjRecord> FObjRecord;
  // The embedded chart's records from its BOF to its EOF, kept as read.
  std::unique_ptr<TChartRecordList> FChart;
  std::unique_ptr<TBaseRecord> FImData;
};

class TTXO : public TBaseClientData {
 public:
  TTXO() = default;
  // An empty text box: option word 0x0212, no text.
  static std::unique_ptr<TTXO> CreateFromData();
  static const TClientDataClass Class;

  void Clear() override;
  std::unique_ptr<TBaseClientData> CopyTo() const override;
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, TSST* SST,
                      std::unique_ptr<TBaseRecord> First) override;
  void SaveToStream(TOle2File& DataStream) const override;
  Int64 TotalSize() const override;
  void ArrangeInsertRowsAndCols(Integer, Integer, Integer, Integer, const TSheetInfo&) override {}
  void ArrangeCopySheet(const TSheetInfo&) override {}

  void ReadTextAndRuns(WideString& Text, TRTFRunList& Runs);
  WideString Text();
  // Texts longer than one CONTINUE record holds go on in further ones, each with its own
  // option byte, as the reader takes them. Spreadsheets keep at most 32,767 characters of a
  // text box (LibreOffice drops the rest): a longer text is refused (CheckTextLength) rather
  // than cut by a reader.
  void WriteText(const WideString& Value);
  static constexpr Integer MaxTextLength = 32767;
  static void CheckTextLength(const WideString& Value);
  const TTXORecord* TXORecord() const { return FTXO.get(); }

 private:
  std::unique_ptr<TTXORecord> FTXO;
};
