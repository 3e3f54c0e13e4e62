/*
 * Keeps one process-wide TPlatformInfo in a function-local static. PlatformInfo reads it,
 * SetPlatformInfo overwrites it whole, and ResetPlatformInfo puts the struct's defaults back.
 */
#include "classlib/PlatformInfo.h"

namespace {

TPlatformInfo& Current() {
  static TPlatformInfo info;
  return info;
}

}  // namespace

const TPlatformInfo& PlatformInfo() { return Current(); }
void SetPlatformInfo(const TPlatformInfo& Info) { Current() = Info; }
void ResetPlatformInfo() { Current() = TPlatformInfo(); }

TPlatformInfo ThemedPlatformInfo() {
  TPlatformInfo info;
  info.WindowsMajor = 5;
  info.WindowsMinor = 1;
  info.ComCtlMajorVersion = 6;
  info.ThemeLibraryPresent = true;
  info.ThemeActive = true;
  return info;
}
