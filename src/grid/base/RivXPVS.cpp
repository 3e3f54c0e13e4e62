/*
 * Binds the visual-styles entry points at run time and draws single themed parts. BindThemeLibrary
 * fills a binding only when the platform information reports the library. RivXPVS and ATXPVS each
 * hold their own static binding, bound on the first call. DrawThemePart opens, draws and closes a
 * theme on every call.
 */
#include "grid/base/RivXPVS.h"

#include "classlib/PlatformInfo.h"

void BindThemeLibrary(TXPVSBinding& Binding) {
  if (Binding.Loaded) return;
  if (!PlatformInfo().ThemeLibraryPresent) {
    // Without the library the binding goes back to its defaults: Loaded is false and both
    // functions are empty.
    Binding = TXPVSBinding();
    return;
  }
  Binding.Loaded = true;
  Binding.Handle = 1;
  Binding.IsThemeActive = [] { return IsThemeActive(); };
  Binding.GetCurrentThemeName = [](String& FileName, String& ColorName, String& SizeName) {
    FileName.clear();
    ColorName = PlatformInfo().ThemeColorName;
    SizeName.clear();
  };
}

void UnbindThemeLibrary(TXPVSBinding& Binding) {
  if (Binding.Loaded) Binding = TXPVSBinding();
}

TXPVSBinding& RivXPVS() {
  static TXPVSBinding binding = [] {
    TXPVSBinding b;
    BindThemeLibrary(b);
    return b;
  }();
  return binding;
}

TXPVSBinding& ATXPVS() {
  static TXPVSBinding binding = [] {
    TXPVSBinding b;
    BindThemeLibrary(b);
    return b;
  }();
  return binding;
}

bool DrawThemePart(HWND Wnd, HDC DC, const String& ClassName, int PartId, int StateId, const TRect& R) {
  HTHEME theme = OpenThemeData(Wnd, ClassName);
  if (theme == nullptr) return false;
  const bool drawn = DrawThemeBackground(theme, DC, PartId, StateId, R);
  CloseThemeData(theme);
  return drawn;
}
