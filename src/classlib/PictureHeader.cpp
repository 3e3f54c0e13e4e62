/*
 * Checks the width and height a picture header declares against a pixel limit before any decoding,
 * and raises EInvalidGraphic with the declared size when they do not fit. CheckPictureHeader tests
 * twice so the message can tell a size refused for its data from one refused outright.
 */
#include "classlib/PictureHeader.h"

#include <algorithm>

#include "classlib/Exceptions.h"
#include "classlib/SysUtils.h"

// For example, Held 1,000 gives 65,536 and Held 10^9 gives 67,108,864; anything in between comes
// back unchanged.
uint64_t DataMostPixels(uint64_t Held) { return std::clamp(Held, kSmallPicturePixels, kMostPicturePixels); }

bool PictureHeaderFits(int64_t Width, int64_t Height, uint64_t MostPixels) {
  if (Width <= 0 || Height <= 0) return false;
  // A caller's larger limit is cut to 8192 x 8192.
  const uint64_t most = std::min(MostPixels, kMostPicturePixels);
  // Divided, not multiplied: two 32-bit sides do not overflow, nor does anything larger.
  return static_cast<uint64_t>(Width) <= most / static_cast<uint64_t>(Height);
}

void CheckPictureHeader(int64_t Width, int64_t Height, const char* Description, uint64_t MostPixels) {
  if (PictureHeaderFits(Width, Height, MostPixels)) return;
  const String declared = String(Description) + " is not valid: its header declares " + IntToStr(Width) + " x " +
                         IntToStr(Height) + " pixels";
  // The second check uses the general limit only: if that passes, the data behind the header was
  // what refused it.
  if (PictureHeaderFits(Width, Height)) throw EInvalidGraphic(declared + ", more than its data can hold");
  throw EInvalidGraphic(declared);
}
