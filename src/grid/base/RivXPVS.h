// Run-time binding of the visual-styles library. Each of the two binding units (RivXPVS for the
// grid and its editors, ATXPVS for the drop-downs) keeps its own binding. The library is the
// class library's layer over the platform's style: a binding is loaded when the platform
// information says the library is present, and then offers the entry points the looks ask for.
// Callers test Loaded (or the system version) before using an entry point.
#pragma once

#include <cstdint>
#include <functional>

#include "classlib/Types.h"
#include "classlib/UxTheme.h"

struct TXPVSBinding {
  bool Loaded = false;
  uintptr_t Handle = 0;
  std::function<bool()> IsThemeActive;
  // File, colour and size names of the style in use.
  std::function<void(String& FileName, String& ColorName, String& SizeName)> GetCurrentThemeName;
};

// Nothing when already loaded.
void BindThemeLibrary(TXPVSBinding& Binding);
void UnbindThemeLibrary(TXPVSBinding& Binding);

// The two units' bindings, bound when first asked for.
TXPVSBinding& RivXPVS();
TXPVSBinding& ATXPVS();

// Opens the theme class on the window, draws one part in a state over R and closes it again.
// False when no theme is active or the style cannot draw the part: the caller draws its
// classic form.
bool DrawThemePart(HWND Wnd, HDC DC, const String& ClassName, int PartId, int StateId, const TRect& R);
