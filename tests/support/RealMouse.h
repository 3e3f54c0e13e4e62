// More of a person's mouse for real-window tests: presses with keys held, drags, the right
// and middle buttons, and moving the pointer without a button. Client coordinates of the
// control; every routine fails the test (and does nothing) when the control has no visible view.
#pragma once

#include "classlib/Controls.h"

namespace RealWindows {

void ClickAt(TControl* Control, int X, int Y, TShiftState Shift);
void RightClickAt(TControl* Control, int X, int Y);
void MiddleClickAt(TControl* Control, int X, int Y);
void MoveMouse(TControl* Control, int X, int Y);
// MoveMouse that also puts the pointer itself there: the position GetCursorPos answers.
void PointAt(TControl* Control, int X, int Y);
// Presses the left button at (FromX, FromY), moves in a few steps to (ToX, ToY), lets go.
void Drag(TControl* Control, int FromX, int FromY, int ToX, int ToY);
// Whether the control's view shows a cursor picture of the program's own (not a standard one).
bool ShowsPictureCursor(TControl* Control);

// A drag in parts, to look at the screen on the way: the left button goes down at the point,
// MoveMouse then moves with it held, and it comes up at the point.
void PressAt(TControl* Control, int X, int Y);
void ReleaseAt(TControl* Control, int X, int Y);

}  // namespace RealWindows
