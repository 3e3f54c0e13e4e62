// JPEG coding through libjpeg: round trips, settings, and damaged data refused cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "classlib/Graphics.h"
#include "support/MemoryHeadroom.h"

namespace {

// A test picture with smooth areas, hard edges and text.
std::unique_ptr<TBitmap> Scene(int w = 64, int h = 48) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  TCanvas* c = bmp->Canvas();
  // Each column x gets red x*255/w and blue 255 minus that, so at w = 64 column 32 is red 127 and
  // blue 128 (integer division). The background is a gradient with no flat area.
  for (int x = 0; x < w; ++x) {
    c->Pen()->SetColor(RGB(x * 255 / w, 128, 255 - x * 255 / w));
    c->MoveTo(x, 0);
    c->LineTo(x, h);
  }
  // The yellow ellipse spans 8..40 with centre (24, 24), and the navy rectangle spans x 44..60 and
  // y 10..38. Both add hard edges over the gradient, and the round-trip and stretch tests sample
  // inside them.
  c->Brush()->SetColor(clYellow);
  c->Ellipse(8, 8, 40, 40);
  c->Brush()->SetColor(clNavy);
  c->FillRect(Rect(44, 10, 60, 38));
  return bmp;
}

// Error summary over every channel of every pixel: mean is the average absolute difference, max
// the largest single one.
struct Difference {
  double mean = 0;
  int max = 0;
};

// Walks a's size only, so b must be at least as large. Each pixel adds three channel differences,
// so a 64 x 48 pair averages over 9216 values.
Difference Compare(TBitmap* a, TBitmap* b) {
  Difference d;
  long total = 0;
  int n = 0;
  for (int y = 0; y < a->Height(); ++y)
    for (int x = 0; x < a->Width(); ++x) {
      TColor p = a->Canvas()->Pixel(x, y), q = b->Canvas()->Pixel(x, y);
      for (int diff : {std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                       std::abs(GetBValue(p) - GetBValue(q))}) {
        total += diff;
        d.max = std::max(d.max, diff);
        ++n;
      }
    }
  d.mean = static_cast<double>(total) / n;
  return d;
}

// Builds a fresh Scene each call, so equal qualities encode the same input.
std::string Encoded(int quality = 90) {
  auto scene = Scene();
  TJPEGImage jpeg;
  jpeg.SetCompressionQuality(quality);
  jpeg.Assign(scene.get());
  return jpeg.SaveToBytes();
}

}  // namespace

TEST(Jpeg, EncodeDecodeRoundTripStaysCloseToTheOriginal) {
  // Smooth colour: small errors everywhere.
  TBitmap smooth(64, 48);
  // Red rises by 4 per column up to 252 and green by 5 per row up to 235. Neighbours differ
  // little, which keeps compression errors small.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) smooth.Canvas()->SetPixel(x, y, RGB(x * 4, y * 5, 128));
  for (int quality : {95, 75}) {
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(quality);
    jpeg.Assign(&smooth);
    std::string bytes = jpeg.SaveToBytes();
    // A real encoding is over a hundred bytes, and it starts with the JPEG start-of-image marker
    // 0xFF 0xD8.
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);

    TJPEGImage loaded;
    loaded.LoadFromBytes(bytes);
    EXPECT_EQ(loaded.Width(), 64);
    EXPECT_EQ(loaded.Height(), 48);
    TBitmap back;
    back.Assign(&loaded);
    Difference d = Compare(&smooth, &back);
    // The mean bound loosens from 1.0 at quality 95 to 2.0 at 75, while every channel must stay
    // within 11 at both.
    EXPECT_LT(d.mean, quality >= 95 ? 1.0 : 2.0) << quality;
    EXPECT_LT(d.max, 12) << quality;
  }
  // Hard edges blur, but flat areas keep their colour and nothing moves.
  auto scene = Scene();
  TJPEGImage jpeg;
  jpeg.Assign(scene.get());
  TJPEGImage loaded;
  loaded.LoadFromBytes(jpeg.SaveToBytes());
  TBitmap back;
  back.Assign(&loaded);
  // (52, 24) is inside the navy rectangle and (24, 24) is the ellipse's centre. Both are away from
  // edges, so their colours must survive within 8 per channel.
  for (TPoint p : {TPoint{52, 24}, TPoint{24, 24}}) {
    TColor want = scene->Canvas()->Pixel(p.X, p.Y), got = back.Canvas()->Pixel(p.X, p.Y);
    EXPECT_NEAR(GetRValue(got), GetRValue(want), 8);
    EXPECT_NEAR(GetGValue(got), GetGValue(want), 8);
    EXPECT_NEAR(GetBValue(got), GetBValue(want), 8);
  }
  EXPECT_LT(Compare(scene.get(), &back).mean, 8.0);
  // A lower quality must give fewer bytes.
  EXPECT_LT(Encoded(30).size(), Encoded(95).size());
}

TEST(Jpeg, GrayscaleEncodesShadesOfGrey) {
  auto scene = Scene();
  TJPEGImage jpeg;
  jpeg.SetGrayscale(true);
  jpeg.Assign(scene.get());
  TJPEGImage loaded;
  loaded.LoadFromBytes(jpeg.SaveToBytes());
  TBitmap back;
  // AssignTo from the JPEG fills the bitmap, the converse of back.Assign above.
  loaded.AssignTo(&back);
  // Samples every fifth column of every seventh row. A decoded grayscale picture must give exactly
  // equal red, green and blue.
  for (int y = 0; y < back.Height(); y += 7)
    for (int x = 0; x < back.Width(); x += 5) {
      TColor p = back.Canvas()->Pixel(x, y);
      EXPECT_EQ(GetRValue(p), GetGValue(p));
      EXPECT_EQ(GetGValue(p), GetBValue(p));
    }
}

TEST(Jpeg, LoadedDataIsSavedUnchangedUntilAnEncodingSettingChanges) {
  std::string bytes = Encoded(80);
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(bytes);
  // Saving straight after a load returns the loaded bytes unchanged.
  EXPECT_EQ(jpeg.SaveToBytes(), bytes);
  // A new quality makes the next save re-encode, and 20 after 80 must shrink the data.
  jpeg.SetCompressionQuality(20);
  std::string again = jpeg.SaveToBytes();
  EXPECT_NE(again, bytes);
  EXPECT_LT(again.size(), bytes.size());
  // The progressive result is only checked to load with the original width.
  jpeg.SetProgressiveEncoding(true);
  TJPEGImage progressive;
  progressive.LoadFromBytes(jpeg.SaveToBytes());
  EXPECT_EQ(progressive.Width(), 64);
}

TEST(Jpeg, ScaledDecodingDividesTheSize) {
  TJPEGImage jpeg;
  // The scale is set before loading, so decoding itself shrinks the picture: a quarter of 64 x 48
  // is 16 x 12.
  jpeg.SetScale(jsQuarter);
  jpeg.LoadFromBytes(Encoded());
  EXPECT_EQ(jpeg.Width(), 16);
  EXPECT_EQ(jpeg.Height(), 12);
}

TEST(Jpeg, DamagedDataRaisesAndLeavesThePictureAsItWas) {
  const std::string good = Encoded();
  // A fixed seed gives the same noise and scrambling on every run.
  std::mt19937 random(12345);
  std::string noise(2000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  std::string corrupt = good;
  // Scramble the entropy-coded data after the headers (keep the end marker).
  for (size_t i = good.size() / 2; i < good.size() - 2; i += 3) corrupt[i] = static_cast<char>(random() & 0xFF);
  std::string headerOnly = good.substr(0, 20);

  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"random bytes", noise},
      {"truncated to half", good.substr(0, good.size() / 2)},
      {"truncated before the end marker", good.substr(0, good.size() - 2)},
      {"header only", headerOnly},
      {"scrambled entropy data", corrupt},
      {"random bytes after a start marker", std::string("\xFF\xD8\xFF", 3) + noise},
  };
  TJPEGImage jpeg;
  // jpeg holds the good picture first, so each failing load can be shown to leave it in place.
  jpeg.LoadFromBytes(good);
  for (const Case& c : cases) {
    // Every case must raise EJPEG. Afterwards the width and the saved bytes must still be the good
    // picture's, so a failed load replaces nothing.
    EXPECT_THROW(jpeg.LoadFromBytes(c.data), EJPEG) << c.what;
    EXPECT_EQ(jpeg.Width(), 64) << c.what;
    EXPECT_EQ(jpeg.SaveToBytes(), good) << c.what;
  }
  // The error carries libjpeg's reason.
  try {
    jpeg.LoadFromBytes(noise);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message.find("JPEG"), String::npos);
  }
  // The codec stays usable after errors.
  TJPEGImage fresh;
  // A new object still decodes the good data after the failures above.
  fresh.LoadFromBytes(good);
  EXPECT_EQ(fresh.Height(), 48);
}

TEST(Jpeg, EncodingNothingRaises) {
  TJpegPixels none;
  // A default TJpegPixels carries no pixels, and encoding it raises.
  EXPECT_THROW(EncodeJpeg(none, 90), EJPEG);
  TJPEGImage empty;
  EXPECT_TRUE(empty.Empty());
  // An empty image saves as an empty string instead of raising.
  EXPECT_EQ(empty.SaveToBytes(), "");
}

TEST(Jpeg, DrawsOntoACanvasStretched) {
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(Encoded(95));
  TBitmap target(128, 96);
  // Stretching 64 x 48 onto 128 x 96 doubles every coordinate, so the navy point (52, 24) lands at
  // (104, 48). Navy shows as low red and high blue.
  target.Canvas()->StretchDraw(Rect(0, 0, 128, 96), &jpeg);
  TColor navy = target.Canvas()->Pixel(52 * 2, 24 * 2);
  EXPECT_LT(GetRValue(navy), 40);
  EXPECT_GT(GetBValue(navy), 90);
}

namespace {

// A whole small JPEG whose frame header is patched to declare Width x Height.
std::string DeclaringSize(const std::string& Jpeg, int Width, int Height) {
  std::string bytes = Jpeg;
  // Starts at 2, past the start-of-image marker. It looks for 0xFF followed by 0xC0 (baseline
  // frame) or 0xC2 (progressive frame). After the two marker bytes, two length bytes and one
  // precision byte, i+5..i+6 hold the height and i+7..i+8 the width, both big-endian; 65500 stores
  // as 255, 220. The test i + 9 < size keeps i+8 in range, and only the first frame header is
  // patched.
  for (size_t i = 2; i + 9 < bytes.size(); ++i) {
    const auto marker = static_cast<unsigned char>(bytes[i + 1]);
    if (static_cast<unsigned char>(bytes[i]) != 0xFF || (marker != 0xC0 && marker != 0xC2)) continue;
    bytes[i + 5] = static_cast<char>(Height >> 8);
    bytes[i + 6] = static_cast<char>(Height & 0xFF);
    bytes[i + 7] = static_cast<char>(Width >> 8);
    bytes[i + 8] = static_cast<char>(Width & 0xFF);
    return bytes;
  }
  // With no frame header found the test fails, but the bytes still come back unpatched.
  ADD_FAILURE() << "no frame header";
  return bytes;
}

std::string SmallJpeg(bool Progressive) {
  TJpegPixels pixels;
  pixels.width = pixels.height = 8;
  // 8 x 8 pixels at three bytes each, every byte the same value.
  pixels.pixels.assign(8 * 8 * 3, '\x40');
  return EncodeJpeg(pixels, 50, false, Progressive);
}

}  // namespace

// The decoder allocates for the declared size at its start (every coefficient of multi-scan
// data): a header larger than a picture may be is refused before that, baseline or progressive,
// and a header within the budget still decodes.
TEST(Jpeg, HeadersDeclaringHugeSizesAreRefusedBeforeDecoding) {
  TJPEGImage jpeg;
  jpeg.LoadFromBytes(Encoded());
  // Each declared size is tried with a baseline and a progressive frame.
  for (bool progressive : {false, true})
    for (auto [w, h] : {std::pair{65500, 65500}, std::pair{20000, 20000}, std::pair{8193, 8192}}) {
      const std::string huge = DeclaringSize(SmallJpeg(progressive), w, h);
      try {
        jpeg.LoadFromBytes(huge);
        ADD_FAILURE() << w << " x " << h << " loaded";
      } catch (const EJPEG& e) {
        // The refusal must quote the declared size as "w x h", and jpeg must keep its 64-wide
        // picture.
        EXPECT_NE(e.Message.find(std::to_string(w) + " x " + std::to_string(h)), String::npos) << e.Message;
      }
      EXPECT_EQ(jpeg.Width(), 64);
    }
  // The same small progressive data, unpatched, still decodes at its real width.
  EXPECT_EQ(DecodeJpeg(SmallJpeg(true)).width, 8);
}

// The same header costs next to nothing: with the process held to 10 MB more address space than
// it has, the header is what is refused, not an allocation.
TEST(Jpeg, AHugeHeaderIsRefusedWithinTenMegabytes) {
  // Skipped when the memory-headroom helper reports it cannot run here.
  if (memoryheadroom::Unavailable()) GTEST_SKIP() << "the sanitizers reserve address space of their own";
  const std::string huge = DeclaringSize(SmallJpeg(true), 65500, 65500);
  // 10u << 20 is 10485760 bytes. The lambda returns 0 when the refusal names the size, 2 for any
  // other EJPEG, and 1 when the load succeeds.
  EXPECT_WITHIN_MEMORY(10u << 20, [&huge] {
    try {
      TJPEGImage jpeg;
      jpeg.LoadFromBytes(huge);
    } catch (const EJPEG& e) {
      // Refused for its header, not for memory running out.
      return e.Message.find("65500 x 65500") != String::npos ? 0 : 2;
    }
    return 1;
  });
}
