// The one rule every picture reader applies to the size a header declares, before its decoder
// allocates anything for the pixels: a few bytes must not claim gigabytes.
#pragma once

#include <cstdint>

// The most pixels a picture read from a file may have (8192 x 8192).
inline constexpr uint64_t kMostPicturePixels = 8192ull * 8192ull;

// Whether a header declaring Width x Height pixels may be decoded when the type's data of this
// size can describe at most MostPixels pixels.
bool PictureHeaderFits(int64_t Width, int64_t Height, uint64_t MostPixels = kMostPicturePixels);

// Raises EInvalidGraphic ("<Description> is not valid: ...") when the header does not fit.
void CheckPictureHeader(int64_t Width, int64_t Height, const char* Description,
                        uint64_t MostPixels = kMostPicturePixels);
