// Drag and drop through the window system (XDND on X11): a view passes the drags that reach
// it to the drop target registered for its window, and a drag of the program runs as the
// window system's drag of the data object's MIME data.
#pragma once

#include "classlib/OleDragDrop.h"

class QWidget;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;
class TControl;

namespace DragDrop {

void Enter(TControl* Control, QDragEnterEvent* Event);
void Move(TControl* Control, QDragMoveEvent* Event);
void Leave(TControl* Control, QDragLeaveEvent* Event);
void Drop(TControl* Control, QDropEvent* Event);

// Runs the drag until the button is let go or Escape is pressed; the drop source hears of
// the keys and of the target's answers as it would from the platform's drag loop.
HRESULT RunDrag(IDataObject* DataObj, IDropSource* DropSource, DWORD OkEffects, DWORD& Effect);

}  // namespace DragDrop
