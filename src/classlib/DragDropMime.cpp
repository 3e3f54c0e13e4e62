/*
 * Converts drag-and-drop data between a clipboard-style data object, which holds one byte block
 * per clipboard format, and Qt's QMimeData. TBlockDataObject keeps its blocks in a list keyed by
 * format and serves them through QueryGetData, GetData and a TBlockEnum of its formats;
 * TDragMimeData wraps an owned QMimeData. MimeFromDataObject walks a data object's enumerated
 * formats to fill the MIME data, and DataObjectFromMime goes the other way. Text, local files, web
 * addresses and rich text get their usual forms on each side, and any other named format travels
 * as a MIME type of kFormatPrefix plus its name, so it comes back under the same name.
 */
#include "classlib/DragDropMime.h"

#include <QMimeData>
#include <QUrl>

#include "classlib/SysUtils.h"

namespace {

constexpr CLIPFORMAT kText = 1;
constexpr CLIPFORMAT kUnicodeText = 13;
// MIME type for a clipboard format by name; the name follows the prefix and is registered again on
// the way back.
const char kFormatPrefix[] = "application/x-zorvan-format;name=";
// Size of the file-drop header DropFilesBlock writes (4 + 12 + 4 bytes), which is also the offset
// where the names begin.
constexpr uint32_t kDropFilesHeader = 20;
const char kRtfName[] = "Rich Text Format";
const char kUrlName[] = "UniformResourceLocator";

// String holds UTF-8 bytes on both sides of these two conversions.
QString ToQ(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
String FromQ(const QString& s) {
  const QByteArray utf8 = s.toUtf8();
  return String(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// Little-endian: 'A' (0x0041) becomes 0x41 then 0x00.
void Append16(String& block, char16_t c) {
  block += static_cast<char>(c & 0xFF);
  block += static_cast<char>(c >> 8);
}

void Append32(String& block, uint32_t v) {
  for (int i = 0; i < 4; ++i) block += static_cast<char>((v >> (8 * i)) & 0xFF);
}

String WideBlock(const QString& text) {
  String block;
  // QString's UTF-16 code units are written as they are, so characters outside the basic plane
  // stay surrogate pairs, followed by a zero terminator.
  for (QChar c : text) Append16(block, c.unicode());
  Append16(block, 0);
  return block;
}

QString WideText(const String& block) {
  QString text;
  // Reads little-endian pairs up to the first zero unit; a last odd byte is ignored.
  for (size_t p = 0; p + 1 < block.size(); p += 2) {
    const auto c = static_cast<char16_t>(static_cast<uint8_t>(block[p]) | static_cast<uint8_t>(block[p + 1]) << 8);
    if (c == 0) break;
    text += QChar(c);
  }
  return text;
}

// A file drop with wide names.
String DropFilesBlock(const QList<QUrl>& urls) {
  String block;
  // Header: the offset of the names, twelve zero bytes, then 1 marking the names as wide.
  Append32(block, kDropFilesHeader);
  block.append(12, '\0');
  Append32(block, 1);
  // Each path is written in UTF-16 with its own terminator, and one more terminator ends the list;
  // with no URLs the list is just that terminator.
  for (const QUrl& url : urls) {
    for (QChar c : url.toLocalFile()) Append16(block, c.unicode());
    Append16(block, 0);
  }
  Append16(block, 0);
  return block;
}

class TBlockEnum : public IEnumFORMATETC {
 public:
  TBlockEnum(std::vector<CLIPFORMAT> formats, size_t pos) : formats_(std::move(formats)), pos_(pos) {}
  HRESULT Next(uint32_t celt, FORMATETC* rgelt, uint32_t* fetched) override {
    uint32_t n = 0;
    // Fills up to celt entries from the current position, each a default FORMATETC with only the
    // format set; it returns S_FALSE when fewer than celt remain, and fetched may be null.
    while (n < celt && pos_ < formats_.size()) {
      rgelt[n] = FORMATETC();
      rgelt[n++].cfFormat = formats_[pos_++];
    }
    if (fetched) *fetched = n;
    return n == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(uint32_t celt) override {
    // Compared against the remaining count so a huge celt cannot overflow pos_; skipping past the
    // end leaves the enumerator at the end.
    if (celt > formats_.size() - pos_) {
      pos_ = formats_.size();
      return S_FALSE;
    }
    pos_ += celt;
    return S_OK;
  }
  HRESULT Reset() override {
    pos_ = 0;
    return S_OK;
  }
  HRESULT Clone(std::shared_ptr<IEnumFORMATETC>& e) override {
    // The clone copies the formats and the position, so the two advance separately.
    e = std::make_shared<TBlockEnum>(formats_, pos_);
    return S_OK;
  }

 private:
  std::vector<CLIPFORMAT> formats_;
  size_t pos_;
};

}  // namespace

// ---- TBlockDataObject ---------------------------------------------------------------------

void TBlockDataObject::Put(CLIPFORMAT Format, const String& Block) {
  // Each format has at most one block: a second Put replaces the first and keeps its place in the
  // order.
  for (auto& entry : FBlocks)
    if (entry.first == Format) {
      entry.second = Block;
      return;
    }
  FBlocks.emplace_back(Format, Block);
}

HRESULT TBlockDataObject::QueryGetData(const FORMATETC& formatetc) {
  // Only the content aspect in a global-memory medium is offered.
  if (formatetc.dwAspect != DVASPECT_CONTENT || formatetc.tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  for (const auto& entry : FBlocks)
    if (entry.first == formatetc.cfFormat) return S_OK;
  return DV_E_FORMATETC;
}

HRESULT TBlockDataObject::GetData(const FORMATETC& formatetcIn, STGMEDIUM& medium) {
  medium.tymed = 0;  // no data until a block is found
  medium.hGlobal.reset();
  if (QueryGetData(formatetcIn) != S_OK) return DV_E_FORMATETC;
  for (const auto& entry : FBlocks)
    if (entry.first == formatetcIn.cfFormat) {
      medium.tymed = TYMED_HGLOBAL;
      medium.hGlobal = entry.second;
    }
  return S_OK;
}

HRESULT TBlockDataObject::GetCanonicalFormatEtc(const FORMATETC&, FORMATETC& formatetcOut) {
  formatetcOut.ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TBlockDataObject::EnumFormatEtc(DWORD dwDirection, std::shared_ptr<IEnumFORMATETC>& enumFormatEtc) {
  // Only formats for reading are listed.
  if (dwDirection != DATADIR_GET) {
    enumFormatEtc = nullptr;
    return E_NOTIMPL;
  }
  std::vector<CLIPFORMAT> formats;
  // The enumerator gets its own copy of the format list, so later Put calls do not show in it.
  for (const auto& entry : FBlocks) formats.push_back(entry.first);
  enumFormatEtc = std::make_shared<TBlockEnum>(std::move(formats), 0);
  return S_OK;
}

HRESULT TBlockDataObject::EnumDAdvise(void*& enumAdvise) {
  enumAdvise = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---- TDragMimeData ------------------------------------------------------------------------

TDragMimeData::TDragMimeData() : FMime(std::make_unique<QMimeData>()) {}
TDragMimeData::~TDragMimeData() = default;

std::vector<String> TDragMimeData::Formats() const {
  std::vector<String> formats;
  for (const QString& f : FMime->formats()) formats.push_back(FromQ(f));
  return formats;
}

String TDragMimeData::Data(const String& MimeType) const {
  const QByteArray bytes = FMime->data(ToQ(MimeType));
  return String(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TDragMimeData::SetData(const String& MimeType, const String& Bytes) {
  FMime->setData(ToQ(MimeType), QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
}

// ---- Conversions --------------------------------------------------------------------------

std::unique_ptr<TDragMimeData> MimeFromDataObject(IDataObject* Data) {
  auto result = std::make_unique<TDragMimeData>();
  std::shared_ptr<IEnumFORMATETC> formats;
  // A null object, a failed enumeration or a missing enumerator gives empty MIME data.
  if (!Data || Data->EnumFormatEtc(DATADIR_GET, formats) != S_OK || !formats) return result;
  QMimeData& mime = *result->Mime();
  bool hasUnicode = false;
  FORMATETC fe;
  uint32_t fetched = 0;
  // Takes one format at a time; a format whose block cannot be got is skipped.
  while (formats->Next(1, &fe, &fetched) == S_OK && fetched == 1) {
    FORMATETC wanted = FORMATETC();
    wanted.cfFormat = fe.cfFormat;
    STGMEDIUM medium;
    if (Data->GetData(wanted, medium) != S_OK || !medium.hGlobal) continue;
    const String& block = *medium.hGlobal;
    // Wide text wins in either order: it replaces earlier byte text, and later byte text is
    // ignored once wide text is set.
    if (fe.cfFormat == kUnicodeText) {
      mime.setText(WideText(block));
      hasUnicode = true;
    } else if (fe.cfFormat == kText) {
      // Byte text ends at its first NUL (all of it if there is none) and is read as UTF-8.
      if (!hasUnicode) mime.setText(ToQ(block.substr(0, block.find('\0'))));
    } else {
      // Formats without a registered name are dropped; RTF is also given as text/rtf, cut at its
      // first NUL.
      const String name = ClipboardFormatName(fe.cfFormat);
      if (!name.empty())
        mime.setData(ToQ(kFormatPrefix + name), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
      // Rich text as other programs know it.
      if (SameText(name, kRtfName)) {
        const String rtf = block.substr(0, block.find('\0'));
        mime.setData(QStringLiteral("text/rtf"), QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
      }
    }
  }
  return result;
}

std::shared_ptr<TBlockDataObject> DataObjectFromMime(const QMimeData& Mime) {
  auto data = std::make_shared<TBlockDataObject>();
  if (Mime.hasText()) {
    const QString text = Mime.text();
    const String utf8 = FromQ(text);
    // Text goes out both as NUL-terminated UTF-8 bytes and as wide text.
    data->Put(kText, utf8 + '\0');
    data->Put(kUnicodeText, WideBlock(text));
  }
  QList<QUrl> files;
  QString web;
  // All local files go into one file-drop block; of the other URLs only the first is kept.
  for (const QUrl& url : Mime.urls()) {
    if (url.isLocalFile())
      files.push_back(url);
    else if (web.isEmpty())
      web = url.toString();
  }
  if (!files.isEmpty()) data->Put(CF_HDROP, DropFilesBlock(files));
  // A web address (from a browser) is a URL block, and its text when nothing else is text.
  if (!web.isEmpty()) {
    data->Put(RegisterClipboardFormat(kUrlName), FromQ(web) + '\0');
    if (!Mime.hasText()) {
      data->Put(kText, FromQ(web) + '\0');
      data->Put(kUnicodeText, WideBlock(web));
    }
  }
  // Rich text of other programs.
  for (const char* type : {"text/rtf", "application/rtf"}) {
    // text/rtf is preferred, and application/rtf is used only without it; a NUL is added to the
    // end.
    if (!Mime.hasFormat(QString::fromLatin1(type))) continue;
    const QByteArray bytes = Mime.data(QString::fromLatin1(type));
    data->Put(RegisterClipboardFormat(kRtfName), String(bytes.constData(), static_cast<size_t>(bytes.size())) + '\0');
    break;
  }
  const QString prefix = QString::fromLatin1(kFormatPrefix);
  // Runs after the fixed formats, and Put replaces by format, so a prefixed format whose name
  // registers to the same id as RTF or the URL format replaces the block built above.
  for (const QString& format : Mime.formats()) {
    if (!format.startsWith(prefix)) continue;
    const CLIPFORMAT id = RegisterClipboardFormat(FromQ(format.mid(prefix.size())));
    if (id == 0) continue;  // no id left for it
    const QByteArray bytes = Mime.data(format);
    data->Put(id, String(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  return data;
}

std::shared_ptr<TBlockDataObject> DataObjectFromMime(const TDragMimeData& Mime) { return DataObjectFromMime(*Mime.Mime()); }
