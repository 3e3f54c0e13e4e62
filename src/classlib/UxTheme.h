// The visual-styles calls the looks are written against, answered by the platform's widget
// style: a theme class ("button", "combobox", "spin", "header", "progress") opened on a window
// gives a handle whose parts draw in the style's look for the state asked for. Themes count as
// active when the platform information says so (PlatformInfo); with themes off OpenThemeData
// gives no handle and callers draw their classic look.
#pragma once

#include "classlib/Messages.h"
#include "classlib/Types.h"

class TCanvas;
using HDC = TCanvas*;

struct TThemeData;
using HTHEME = TThemeData*;

// Button class.
constexpr int BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3;
constexpr int PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5;
constexpr int RBS_UNCHECKEDNORMAL = 1, RBS_UNCHECKEDHOT = 2, RBS_UNCHECKEDPRESSED = 3, RBS_UNCHECKEDDISABLED = 4,
              RBS_CHECKEDNORMAL = 5, RBS_CHECKEDHOT = 6, RBS_CHECKEDPRESSED = 7, RBS_CHECKEDDISABLED = 8;
constexpr int CBS_UNCHECKEDNORMAL = 1, CBS_UNCHECKEDDISABLED = 4, CBS_CHECKEDNORMAL = 5, CBS_CHECKEDDISABLED = 8,
              CBS_MIXEDNORMAL = 9, CBS_MIXEDDISABLED = 12;
// Combo box class.
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4;
// Spin class.
constexpr int SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4;
// Header class.
constexpr int HP_HEADERITEM = 1, HP_HEADERITEMLEFT = 2, HP_HEADERITEMRIGHT = 3;
constexpr int HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3;
// Progress class.
constexpr int PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4;

// A visual style is active.
bool IsThemeActive();
// The theme of a class for a window; nullptr when themes are off or the class is unknown.
HTHEME OpenThemeData(HWND Wnd, const String& ClassList);
void CloseThemeData(HTHEME Theme);
// Draws a part in a state over R (logical units of the canvas). False for a handle or part
// the style cannot draw.
bool DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect& R);
