// What the program may ask the operating system about its version and its visual styles. The
// default answers describe a classic, unthemed system (the fixed look that repeatable tests
// compare pixels against). A program started through TApplication::Initialize draws its
// controls with a widget style, which counts as a themed desktop: it answers ThemedPlatformInfo.
#pragma once

#include "classlib/Types.h"

struct TPlatformInfo {
  // The system's version (5.1 and later have visual styles).
  int WindowsMajor = 5;
  int WindowsMinor = 0;
  // Major file version of the common-controls library; 0xFFFFFFFF when it cannot be read.
  Cardinal ComCtlMajorVersion = 5;
  // The system library exports the locale call that came with version 6.
  bool HasGetLocaleInfoEx = false;
  // The visual-styles library can be loaded, a visual style is active, and the colour name
  // of the style in use ("NormalColor", "HomeStead", "Metallic", ...).
  bool ThemeLibraryPresent = false;
  bool ThemeActive = false;
  String ThemeColorName;
};

const TPlatformInfo& PlatformInfo();
void SetPlatformInfo(const TPlatformInfo& Info);
// Back to the classic, unthemed answers.
void ResetPlatformInfo();
// A themed desktop: visual styles on and version-6 common controls on a system of the first
// version that has them (5.1). The widget style names no colour scheme.
TPlatformInfo ThemedPlatformInfo();
