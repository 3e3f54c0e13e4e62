// Windows that float over all others while the mouse drags something: position markers, a
// dragged header, a picture of dragged cells. They have no frame, stay on top, never take the
// activation or the keyboard, and the mouse passes through them to the window below, so a drag
// goes on in the window where it began. Left and Top of such a window are screen coordinates.
#pragma once

#include <vector>

#include "classlib/Types.h"

class QWidget;
class TControl;

// The view of such a window for Control (its MakeView returns it), painted by the control.
// With an Outline (a polygon in client coordinates) the window shows only that shape.
QWidget* MakeFloatingView(TControl* Control, const std::vector<TPoint>& Outline = {});

// Shows or hides the window; its view is made the first time it is shown while the program
// shows windows.
void ShowFloating(TControl* Control, bool Show);
