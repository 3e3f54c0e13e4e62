#include "xls/vavUBiffPictures.h"

#include "classlib/Bitmap.h"
#include "classlib/Jpeg.h"

void PictureFromXlsImage(TStream* Stream, TXlsImgTypes ImageType, TPicture* Picture, bool& Handled,
                         TJPEGScale Scale) {
  Handled = false;
  if (ImageType == TXlsImgTypes::xli_Jpeg) {
    TJPEGImage jpeg;
    jpeg.SetPerformance(jpBestQuality);
    jpeg.SetScale(Scale);
    jpeg.LoadFromBytes(Stream->ReadAll());
    Picture->SetGraphic(&jpeg);
    Handled = true;
  } else if (ImageType == TXlsImgTypes::xli_Bmp) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(Stream->ReadAll());
    Picture->SetGraphic(&bitmap);
    Handled = true;
  }
}

TJPEGScale JpegScaleFor(Int64 Width, Int64 Height, Int64 ShownWidth, Int64 ShownHeight) {
  // The decoder rounds a scaled side up.
  for (TJPEGScale scale : {jsEighth, jsQuarter, jsHalf}) {
    const Int64 by = Int64{1} << static_cast<int>(scale);
    if ((Width + by - 1) / by >= ShownWidth && (Height + by - 1) / by >= ShownHeight) return scale;
  }
  return jsFullSize;
}

namespace {
Int64 Big16(const std::string& b, size_t at) {
  return (static_cast<Byte>(b[at]) << 8) | static_cast<Byte>(b[at + 1]);
}
Int64 Little(const std::string& b, size_t at, int bytes) {
  Int64 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<Byte>(b[at + static_cast<size_t>(i)]);
  return v;
}
}  // namespace

bool DeclaredImageSize(const std::string& Bytes, Int64& Width, Int64& Height) {
  const size_t n = Bytes.size();
  // JPEG: the first start-of-frame marker (C0..CF but C4, C8, CC) gives height, then width.
  // Markers are found as the decoder finds them: bytes up to the next FF are skipped, so are FF
  // fill bytes and FF 00; a scan or the end before a frame gives no size.
  if (n >= 4 && static_cast<Byte>(Bytes[0]) == 0xFF && static_cast<Byte>(Bytes[1]) == 0xD8) {
    size_t p = 2;
    for (;;) {
      while (p < n && static_cast<Byte>(Bytes[p]) != 0xFF) ++p;
      while (p < n && static_cast<Byte>(Bytes[p]) == 0xFF) ++p;
      if (p >= n) return false;
      const Byte marker = static_cast<Byte>(Bytes[p++]);
      if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
      if (marker == 0xD9 || marker == 0xDA || p + 2 > n) return false;
      const size_t length = static_cast<size_t>(Big16(Bytes, p));
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        if (p + 7 > n) return false;
        Height = Big16(Bytes, p + 3);
        Width = Big16(Bytes, p + 5);
        return true;
      }
      if (length < 2) return false;
      p += length;
    }
  }
  // PNG: the IHDR chunk right after the signature.
  if (n >= 24 && Bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    Width = (Big16(Bytes, 16) << 16) | Big16(Bytes, 18);
    Height = (Big16(Bytes, 20) << 16) | Big16(Bytes, 22);
    return true;
  }
  // BMP: the core header gives 16-bit sizes, the later headers 32-bit ones (height signed).
  if (n >= 26 && Bytes[0] == 'B' && Bytes[1] == 'M') {
    if (Little(Bytes, 14, 4) == 12) {
      Width = Little(Bytes, 18, 2);
      Height = Little(Bytes, 20, 2);
    } else {
      Width = static_cast<int32_t>(Little(Bytes, 18, 4));
      Height = static_cast<int32_t>(Little(Bytes, 22, 4));
    }
    if (Width < 0) Width = -Width;
    if (Height < 0) Height = -Height;
    return true;
  }
  return false;
}
