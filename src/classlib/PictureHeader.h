// The one rule every picture reader applies to the size a header declares, before its decoder
// allocates anything for the pixels: a few bytes must not claim gigabytes.
#pragma once

#include <cstdint>

// The most pixels a picture read from a file may have (8192 x 8192).
inline constexpr uint64_t kMostPicturePixels = 8192ull * 8192ull;

// A picture of at most this many pixels (256 x 256) is decoded whatever its data holds: it
// costs less than its check would save, and a short file's missing pixels come out white.
inline constexpr uint64_t kSmallPicturePixels = 256 * 256;

// Most pixels per byte of compressed data. A JPEG's entropy-coded data spends at least one bit
// on every 8 x 8 block of its full-size component (64 pixels), and a component sampled in one
// direction only halves that: 1,024 pixels per byte of the file bounds every honest JPEG.
// Deflate (PNG) expands a byte into at most 1,032, each of at most 8 pixels.
inline constexpr uint64_t kJpegMostPixelsPerByte = 1024;
inline constexpr uint64_t kDeflateMostPixelsPerByte = 1032 * 8;

// The most pixels a picture whose data can describe Held pixels may declare: Held, but never
// less than kSmallPicturePixels nor more than kMostPicturePixels.
uint64_t DataMostPixels(uint64_t Held);

// Whether a header declaring Width x Height pixels may be decoded when the type's data of this
// size can describe at most MostPixels pixels.
bool PictureHeaderFits(int64_t Width, int64_t Height, uint64_t MostPixels = kMostPicturePixels);

// Raises EInvalidGraphic ("<Description> is not valid: ...") when the header does not fit; the
// message names the declared size and, when the size is refused for the data behind it, says so.
void CheckPictureHeader(int64_t Width, int64_t Height, const char* Description,
                        uint64_t MostPixels = kMostPicturePixels);
