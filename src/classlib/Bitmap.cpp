/*
 * Holds a picture as a 32-bit RGB QImage with a canvas that paints onto it, and reads and writes
 * it as BMP bytes. Each access to the pixels first has the canvas release its painting handle, and
 * CreateHandle starts painting on the image again when the canvas is next used. Loading checks the
 * magic bytes, bounds the picture by what its data can describe, decodes with Qt, paints white
 * whatever the file leaves unwritten and keeps the file's bit count for saving. Named resource
 * painters fill a bitmap on request.
 */
#include "classlib/Bitmap.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <map>
#include <vector>
#include <mutex>

#include "classlib/GraphicsQt.h"
#include "classlib/PictureHeader.h"

class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* owner) : FOwner(owner) {}

 protected:
  void CreateHandle() override;

 private:
  TBitmap* FOwner;
};

struct TBitmap::Private {
  QImage image;
  std::unique_ptr<TBitmapCanvas> canvas;
};

// An empty bitmap has a null image, on which no painting is started.
void TBitmap::TBitmapCanvas::CreateHandle() {
  QImage& image = FOwner->d->image;
  if (!image.isNull()) StartOwnedPainting(&image);
}

// Going through Image() releases the canvas before the pixels are handed out.
QImage& BitmapImage(TBitmap* bitmap) { return bitmap->Image(); }
const QImage& BitmapImage(const TBitmap* bitmap) { return bitmap->Image(); }

namespace {

// Created on first use; a name registered again replaces its painter.
std::map<String, TBitmap::TResourcePainter>& Resources() {
  static std::map<String, TBitmap::TResourcePainter> resources;
  return resources;
}

}  // namespace

// The canvas keeps a raw pointer back to this bitmap, so it is made only once d exists.
TBitmap::TBitmap() : d(std::make_unique<Private>()) { d->canvas = std::make_unique<TBitmapCanvas>(this); }

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

// The canvas goes first, while the bitmap and its image are still whole.
TBitmap::~TBitmap() { d->canvas.reset(); }

QImage& TBitmap::Image() {
  d->canvas->ReleaseHandle();
  return d->image;
}

const QImage& TBitmap::Image() const {
  d->canvas->ReleaseHandle();
  return d->image;
}

// A null image leaves the bitmap empty; any other is converted to RGB32, the format SetSize
// creates.
void TBitmap::SetImage(const QImage& image) {
  d->canvas->ReleaseHandle();
  d->image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  Changed();
}

// A TBitmap source is copied deeply with its transparency settings and font; another graphic is
// drawn over white at its own size; a null source empties this bitmap.
void TBitmap::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    SetSize(0, 0);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    d->canvas->ReleaseHandle();
    // copy() gives this bitmap pixels of its own rather than ones shared with the source.
    d->image = bitmap->Image().copy();
    FPixelFormat = bitmap->FPixelFormat;
    FTransparentMode = bitmap->FTransparentMode;
    FTransparentColor = bitmap->FTransparentColor;
    TGraphic::SetTransparent(bitmap->Transparent());
    Canvas()->SetFont(bitmap->d->canvas->Font());
    Changed();
    return;
  }
  if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
    SetSize(graphic->Width(), graphic->Height());
    if (!graphic->Empty()) {
      Canvas()->Brush()->SetColor(clWhite);
      Canvas()->FillRect(Rect(0, 0, Width(), Height()));
      graphic->Draw(Canvas(), Rect(0, 0, Width(), Height()));
    }
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

TCanvas* TBitmap::Canvas() { return d->canvas.get(); }

// One 1x1 bitmap made on first call serves as a canvas for measuring.
TCanvas* MeasuringCanvas() {
  static TBitmap bitmap(1, 1);
  return bitmap.Canvas();
}

bool TBitmap::Empty() const { return d->image.isNull() || d->image.width() == 0 || d->image.height() == 0; }
int TBitmap::Width() const { return d->image.isNull() ? 0 : d->image.width(); }
int TBitmap::Height() const { return d->image.isNull() ? 0 : d->image.height(); }
void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

// Negative sizes count as 0, and either side 0 gives a null image: SetSize(-5, 10) leaves Width
// and Height both 0. Otherwise a white image of the new size takes the old pixels at its top-left
// unchanged, so growing adds white and shrinking crops.
void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  d->canvas->ReleaseHandle();
  if (width == 0 || height == 0) {
    d->image = QImage();
  } else {
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Qt::white);
    if (!d->image.isNull()) {
      QPainter p(&next);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, d->image);
    }
    d->image = std::move(next);
  }
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == FPixelFormat) return;
  FPixelFormat = format;
  Changed();
}

// In automatic mode the bottom-left pixel (0, Height - 1) is the transparent colour.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clDefault;
  return FromQRgb(Image().pixel(0, Height() - 1));
}

// clDefault returns to automatic mode; any other colour fixes it.
void TBitmap::SetTransparentColor(TColor color) {
  FTransparentColor = color;
  FTransparentMode = color == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == FTransparentMode) return;
  FTransparentMode = mode;
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (Empty() || !canvas) return;
  TCanvas::Private* cd = TCanvasPainterAccess::Of(canvas);
  std::optional<QRgb> transparent;
  if (Transparent()) transparent = ToQColor(TransparentColor()).rgb();
  // Drawn on its own canvas, the bitmap draws from a copy of itself.
  QImage image = canvas == d->canvas.get() ? Image().copy() : Image();
  DrawImageOnCanvas(cd, cd->R(r).normalized(), image, image.rect(), canvas->CopyMode(), transparent);
}

namespace {

// The little-endian bit count at bytes 28-29: bytes 0x18, 0x00 give 24 and pf24bit; counts not
// listed and data under 30 bytes give pfDevice.
TPixelFormat BmpBitCountFormat(const std::string& data) {
  if (data.size() < 30) return pfDevice;
  int bits = static_cast<unsigned char>(data[28]) | (static_cast<unsigned char>(data[29]) << 8);
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
  }
}

// Least significant byte first: bytes 0x36, 0x00, 0x00, 0x00 read as 54.
uint32_t LittleEndian(const std::string& Data, size_t At, int Bytes) {
  uint32_t value = 0;
  for (int i = Bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(Data[At + static_cast<size_t>(i)]);
  return value;
}

// A run-length file writes only the pixels its codes reach: a stream cut short, an early end or
// a skip leaves the others as the decoder found the memory. Those are painted white. The walk
// follows the codes as the decoder does (rows from the bottom, x and y counted in pixels).
void WhitenUnwrittenRlePixels(const std::string& Data, uint32_t Offset, bool FourBits, QImage& Image) {
  // Indexed in the file's order, row 0 being the bottom row of the image.
  const int w = Image.width(), h = Image.height();
  std::vector<bool> written(static_cast<size_t>(w) * static_cast<size_t>(h), false);
  // Pixels past the right edge or above the top are not marked: x = w - 2 with n = 5 marks 2.
  auto mark = [&](int x, int y, int n) {
    for (int i = 0; i < n && x + i < w; ++i)
      if (y < h && x + i >= 0) written[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x + i)] = true;
  };
  size_t at = Offset;
  int x = 0, y = 0;
  // Stops when all rows are done or fewer than two bytes are left for a code.
  while (y < h && at + 1 < Data.size()) {
    const int count = static_cast<unsigned char>(Data[at]), code = static_cast<unsigned char>(Data[at + 1]);
    at += 2;
    if (count > 0) {  // a run of one value (two alternating nibbles)
      mark(x, y, count);
      x += count;
    } else if (code == 0) {  // end of line
      x = 0;
      ++y;
    } else if (code == 1) {  // end of picture
      break;
    } else if (code == 2) {  // skip right and up
      if (at + 1 >= Data.size()) break;
      x += static_cast<unsigned char>(Data[at]);
      y += static_cast<unsigned char>(Data[at + 1]);
      at += 2;
    } else {  // literal pixels, padded to an even byte count
      // The decoder reads only the pixels that fit in the row and takes the bytes after them as codes.
      const int fits = std::min(code, std::max(0, w - x));
      const size_t bytes = FourBits ? (static_cast<size_t>(fits) + 1) / 2 : static_cast<size_t>(fits);
      const size_t have = Data.size() - at;
      // A stream ending inside the literal marks only the pixels whose bytes are present: with
      // four bits and fits = 5, 3 bytes are needed, and if 2 remain, 4 pixels are marked.
      const int pixels = bytes <= have ? fits : static_cast<int>(FourBits ? have * 2 : have);
      mark(x, y, pixels);
      x += fits;
      // Literal bytes are padded to an even count: 3 bytes advance by 4.
      at += bytes + (bytes & 1);
    }
  }
  // Row 0 of the file is the image's last scanline.
  for (int row = 0; row < h; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(h - 1 - row));  // the file's rows run upwards
    for (int col = 0; col < w; ++col)
      if (!written[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)]) line[col] = qRgb(255, 255, 255);
  }
}

// The decoder leaves the rows a file cut short lacks as it found the memory. Rows of an
// uncompressed file past its end are painted white, the colour of a new bitmap.
void WhitenMissingRows(const std::string& Data, QImage& Image) {
  // A 12-byte header holds 16-bit sizes and no compression field; one of 40 bytes or more holds
  // signed 32-bit sizes and the compression; other headers are left as decoded.
  if (Data.size() < 30) return;
  const uint32_t offset = LittleEndian(Data, 10, 4);
  const uint32_t headerSize = LittleEndian(Data, 14, 4);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (headerSize == 12) {
    width = LittleEndian(Data, 18, 2);
    height = LittleEndian(Data, 20, 2);
    bits = LittleEndian(Data, 24, 2);
  } else if (headerSize >= 40 && Data.size() >= 34) {
    width = static_cast<int32_t>(LittleEndian(Data, 18, 4));
    height = static_cast<int32_t>(LittleEndian(Data, 22, 4));
    bits = LittleEndian(Data, 28, 2);
    compression = LittleEndian(Data, 30, 4);
  } else {
    return;
  }
  constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
  // Run-length data is checked pixel by pixel, and only when its size matches the decoded image.
  if ((compression == kRle8 || compression == kRle4) && width == Image.width() && height == Image.height()) {
    WhitenUnwrittenRlePixels(Data, offset, compression == kRle4, Image);
    return;
  }
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return;
  // A positive height stores rows bottom-up, a negative one top-down.
  const bool bottomUp = height > 0;
  height = bottomUp ? height : -height;
  if (width != Image.width() || height != Image.height() || bits == 0) return;
  // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words, 32
  // bytes.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  // Only whole rows count: 100 bytes after the offset hold 3 rows of 32 bytes.
  const uint64_t present = Data.size() > offset ? (Data.size() - offset) / rowBytes : 0;
  if (present >= static_cast<uint64_t>(height)) return;
  const int missing = static_cast<int>(height - static_cast<int64_t>(present));
  QPainter p(&Image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // A bottom-up file ends with the image's top rows, so those are filled from y = 0; a top-down
  // file lacks the bottom rows. Example: height 10, 3 rows present and bottom-up gives image rows
  // 0 to 6 white.
  p.fillRect(0, bottomUp ? 0 : Image.height() - missing, Image.width(), missing, Qt::white);
}

// The most pixels a bitmap file's data can describe, from its header's bit count and
// compression: uncompressed rows hold 8 / bits pixels a byte; a run-length code of two bytes
// paints at most 255 pixels. Codes that skip or end early leave pixels unwritten (white), which
// a file may do for a small picture but not for millions of pixels it holds no data for.
uint64_t BmpMostPixels(const std::string& Data) {
  if (Data.size() < 30) return DataMostPixels(0);
  const uint32_t offset = LittleEndian(Data, 10, 4);
  const uint32_t headerSize = LittleEndian(Data, 14, 4);
  uint32_t bits = 0, compression = 0;
  if (headerSize == 12) {
    bits = LittleEndian(Data, 24, 2);
  } else if (Data.size() >= 34) {
    bits = LittleEndian(Data, 28, 2);
    compression = LittleEndian(Data, 30, 4);
  }
  const uint64_t dataBytes = Data.size() > offset ? Data.size() - offset : 0;
  constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
  // Example: 1000 data bytes hold 500 codes, at most 127500 pixels.
  if (compression == kRle8 || compression == kRle4) return DataMostPixels(dataBytes / 2 * 255);
  if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields)
    return DataMostPixels(dataBytes * 8 / std::max<uint32_t>(bits, 1));
  // Compressed otherwise (a PNG or JPEG inside): no more than those formats describe.
  return DataMostPixels(dataBytes * kDeflateMostPixelsPerByte);
}

}  // namespace

// The bitmap is left as it was until Qt decodes the data: a wrong magic, a header over the bound
// or a failed read throws first.
void TBitmap::LoadFromBytes(const std::string& data) {
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
  QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  const uint64_t most = BmpMostPixels(data);
  // The declared size is checked before decoding, so no buffer is allocated for a picture the data
  // cannot fill.
  if (const QSize declared = reader.size(); declared.isValid())
    CheckPictureHeader(declared.width(), declared.height(), "Bitmap image", most);
  SetReaderAllocationLimit(most);
  QImage image = reader.read();
  if (image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  d->canvas->ReleaseHandle();
  image = image.convertToFormat(QImage::Format_RGB32);
  // Whitening comes after the conversion, since the run-length walk writes 32-bit pixels straight
  // into the scanlines.
  WhitenMissingRows(data, image);
  d->image = std::move(image);
  FPixelFormat = BmpBitCountFormat(data);
  Changed();
}

// An empty bitmap gives no bytes rather than a file. pf4bit is written as 8-bit indexed and any
// format not named as 24-bit RGB.
std::string TBitmap::SaveToBytes() const {
  if (Empty()) return std::string();
  QImage image = Image();
  switch (FPixelFormat) {
    case pf1bit: image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither); break;
    case pf4bit:
    case pf8bit: image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither); break;
    case pf32bit: image = image.convertToFormat(QImage::Format_ARGB32); break;
    default: image = image.convertToFormat(QImage::Format_RGB888); break;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(image)) throw EInvalidGraphic("Bitmap image is not valid");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TBitmap::RegisterResource(const String& name, TResourcePainter painter) { Resources()[name] = std::move(painter); }

// An unknown name throws EResNotFound; the painter then fills this bitmap and Changed follows it.
void TBitmap::LoadFromResourceName(const String& name) {
  auto it = Resources().find(name);
  if (it == Resources().end()) throw EResNotFound("Resource " + name + " not found");
  it->second(this);
  Changed();
}
