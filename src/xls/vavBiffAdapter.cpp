// TXLSFile: life cycle, opening a workbook, new workbooks from the built-in template, saving.
#include <cstdint>
#include <sstream>

#include "classlib/AvailableMemory.h"
#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"

namespace {

constexpr uint64_t kLoadBytesPerFileByte = 6;
// Worded as the program's other readers word a file past its limit.
constexpr const char* kTooLargeToLoad = "Cannot open file \"%s\": it is larger than the memory available can load.";

std::string ReadRest(TStream& Stream) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const Integer n = Stream.Read(buffer, static_cast<Integer>(sizeof buffer));
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// The bytes of a compound file, refused by its first eight bytes when they are not the
// compound-file signature: a large file of another kind is not read whole to find that out.
std::string ReadCompoundBytes(TStream& Stream, const String& FileName) {
  char head[8];
  const Integer got = Stream.Read(head, static_cast<Integer>(sizeof head));
  if (got < static_cast<Integer>(sizeof head) ||
      !std::equal(TOle2Header::FileSignature.begin(), TOle2Header::FileSignature.end(), head,
                  [](Byte a, char b) { return a == static_cast<Byte>(b); })) {
    if (FileName.empty()) RaiseXls(XlsMsg::ExcelInvalid);
    RaiseXls(XlsMsg::FileInvalid, {FileName});
  }
  // Loading holds the file, the workbook stream taken from it and the records read from that,
  // each about the file's size: a file whose load the memory available cannot hold is refused
  // before the rest of it is read.
  const Int64 rest = Stream.Size() - Stream.Position();
  if (rest > 0 && static_cast<uint64_t>(rest) > AvailableMemory() / kLoadBytesPerFileByte)
    throw EWorkbookTooLarge(FormatXlsMessage(kTooLargeToLoad, {FileName.empty() ? String("stream") : FileName}));
  return std::string(head, sizeof head) + ReadRest(Stream);
}

}  // namespace

TXLSFile::TXLSFile(TBiffAdapter* aAdapter, bool aAllowOverwritingFiles)
    : AllowOverwritingFiles(aAllowOverwritingFiles), FAdapter(aAdapter) {}

TXLSFile::~TXLSFile() = default;

TWorkbook& TXLSFile::Workbook() const {
  if (!FWorkbook) RaiseXls(XlsMsg::NoOpenFile);
  return *FWorkbook;
}

void TXLSFile::Connect() { FWorkbook = std::make_unique<TWorkbook>(); }

void TXLSFile::Disconnect() { FWorkbook.reset(); }

void TXLSFile::CloseFile() {}

void TXLSFile::OpenFile(const String& FileName) { OpenFileAndOrSearch(FileName, false); }

void TXLSFile::OpenFileAndSearch(const String& FileName) { OpenFileAndOrSearch(FileName, true); }

void TXLSFile::OpenFileAndOrSearch(const String& FileName, bool Search) {
  if (FAdapter && FAdapter->TemplateStore()) {
    ByteArray bytes;
    FAdapter->TemplateStore()->StoredFileBytes(FileName, bytes);
    LoadFromCompoundBytes(std::string(bytes.begin(), bytes.end()), FileName);
    return;
  }
  const String name = Search && FAdapter ? SearchFile(FAdapter->BasePathToOpen, FileName) : FileName;
  std::string bytes;
  {
    TFileStream file(name, fmOpenRead | fmShareDenyNone);
    bytes = ReadCompoundBytes(file, name);
  }
  LoadFromCompoundBytes(bytes, name);
}

void TXLSFile::LoadFromStream(TStream* Stream) { LoadFromCompoundBytes(ReadCompoundBytes(*Stream, String()), String()); }

void TXLSFile::LoadFromCompoundBytes(const std::string& Bytes, const String& FileName) {
  TWorkbook& workbook = Workbook();
  std::istringstream in(Bytes);
  std::ostringstream others;
  // A load that fails leaves an empty workbook and no other streams rather than part of the
  // file beside the streams of an earlier one: a save then fails instead of writing a mix.
  FOtherStreams.clear();
  try {
    TOle2File reader(in, true, FileName);
    if (reader.NotXls97) reader.RaiseFileInvalid();
    reader.SelectStream(String(XlsMsg::WorkbookStreamName));
    workbook.LoadFromStream(reader);
    // A copy of the file with an empty "Workbook": the other streams a save writes back.
    reader.PrepareForWrite(others, Utf8ToWide(XlsMsg::WorkbookStreamName));
    reader.Close();
  } catch (...) {
    FWorkbook = std::make_unique<TWorkbook>();
    FActiveSheet = 0;
    RowPictures.reset();
    throw;
  }
  FOtherStreams = others.str();
  FActiveSheet = workbook.ActiveSheet() + 1;
  IsFileModified = false;
  RowPictures.reset();
}

void TXLSFile::NewFile(Integer SheetCount) {
  LoadFromCompoundBytes(EmptyWorkbookTemplate(), TemplateResourceName);
  InsertAndCopySheets(-1, 2, SheetCount - 1);
}

void TXLSFile::WriteXls(std::ostream& Out) {
  // Nothing loaded, or a load that failed.
  if (FOtherStreams.empty()) RaiseXls(XlsMsg::SectionNotLoaded);
  std::istringstream in(FOtherStreams);
  TOle2File writer(in);
  writer.PrepareForWrite(Out, Utf8ToWide(XlsMsg::WorkbookStreamName));
  Workbook().SaveToStream(writer, IsFileModified);
  writer.Close();
}

void TXLSFile::Save(bool, const String& FileName, TOnGetFileNameEvent OnGetFileName,
                    TOnGetOutStreamEvent OnGetOutStream, TStream* DataStream) {
  using enum TExcelSaveFormatNative;
  for (TExcelSaveFormatNative format : {snXLS, snCSVComma, snCSVSemiColon, snTabDelimited}) {
    if (FAdapter ? FAdapter->SaveFormat.count(format) == 0 : format != snXLS) continue;
    const Integer formatNumber = static_cast<Integer>(format);
    String name = FileName;
    TStream* target = DataStream;
    if (!target && OnGetOutStream) OnGetOutStream(this, formatNumber, target);
    // A handler that gives no stream leaves the file name, which an existing file must not
    // silently lose to.
    if (!target) {
      if (OnGetFileName) OnGetFileName(this, formatNumber, name);
      if (!AllowOverwritingFiles && FileExists(name)) RaiseXls(XlsMsg::CantWriteFile, {name});
    }
    // Text output is an empty hook.
    if (format != snXLS) continue;
    std::ostringstream out;
    WriteXls(out);
    const std::string bytes = out.str();
    if (target) {
      target->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    } else {
      // Written whole or not at all: a failed save leaves no half-written file behind.
      TMemoryStream whole;
      whole.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
      whole.SaveToFile(name);
    }
  }
}

std::unique_ptr<TExcelFile> TBiffAdapter::GetWorkbook() {
  return std::make_unique<TXLSFile>(this, AllowOverwritingFiles);
}

void TBiffAdapter::SetTemplateStore(TXlsBaseTemplateStore* Value) {
  if (Value == FTemplateStore) return;
  if (FTemplateStore != nullptr) FTemplateStore->RemoveFreeNotification(this);
  FTemplateStore = Value;
  if (FTemplateStore != nullptr) FTemplateStore->FreeNotification(this);
}

void TBiffAdapter::Notification(TComponent* AComponent, TOperation Operation) {
  TExcelAdapter::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTemplateStore) FTemplateStore = nullptr;
}
