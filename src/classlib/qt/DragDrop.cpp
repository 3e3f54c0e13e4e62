#include "classlib/qt/DragDrop.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "classlib/Controls.h"
#include "classlib/DragDropMime.h"
#include "classlib/qt/Views.h"

namespace DragDrop {
namespace {

// The data of the drag over a view, as a data object, from its entering until it leaves or
// drops.
std::shared_ptr<IDataObject>& Current() {
  static std::shared_ptr<IDataObject> data;
  return data;
}

std::shared_ptr<IDropTarget> TargetOf(TControl* Control) {
  auto* win = dynamic_cast<TWinControl*>(Control);
  if (win == nullptr || !win->HandleAllocated()) return nullptr;
  return DropTargetOf(win->Handle());
}

DWORD KeysOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods) {
  DWORD keys = 0;
  if (Buttons & Qt::LeftButton) keys |= MK_LBUTTON_DRAG;
  if (Mods & Qt::ControlModifier) keys |= MK_CONTROL_DRAG;
  return keys;
}

DWORD EffectsOf(Qt::DropActions Actions) {
  DWORD effects = DROPEFFECT_NONE;
  if (Actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (Actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  return effects;
}

Qt::DropAction ActionOf(DWORD Effect) {
  if (Effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (Effect & DROPEFFECT_COPY) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

TPoint ScreenPoint(TControl* Control, const QPointF& Pos) {
  const int edge = Control->ClientEdgeWidth();
  const QPoint p = Pos.toPoint() - QPoint(edge, edge);
  return Control->ClientToScreen(TPoint{p.x(), p.y()});
}

// Answers the window system with the target's effect.
void Answer(QDropEvent* Event, DWORD Effect) {
  const Qt::DropAction action = ActionOf(Effect);
  if (action == Qt::IgnoreAction) {
    Event->ignore();
    return;
  }
  Event->setDropAction(action);
  Event->accept();
}

}  // namespace

void Enter(TControl* Control, QDragEnterEvent* Event) {
  std::shared_ptr<IDropTarget> target = TargetOf(Control);
  if (!target) {
    Event->ignore();
    return;
  }
  Current() = DataObjectFromMime(*Event->mimeData());
  DWORD effect = EffectsOf(Event->possibleActions());
  target->DragEnter(Current().get(), KeysOf(Event->buttons(), Event->modifiers()),
                    ScreenPoint(Control, Event->position()), effect);
  // Entering is accepted whenever the data is: the place inside the window decides later.
  if (effect == DROPEFFECT_NONE) {
    Event->ignore();
    return;
  }
  Event->setDropAction(ActionOf(effect));
  Event->accept();
}

void Move(TControl* Control, QDragMoveEvent* Event) {
  std::shared_ptr<IDropTarget> target = TargetOf(Control);
  if (!target) {
    Event->ignore();
    return;
  }
  DWORD effect = EffectsOf(Event->possibleActions());
  target->DragOver(KeysOf(Event->buttons(), Event->modifiers()), ScreenPoint(Control, Event->position()), effect);
  Answer(Event, effect);
}

void Leave(TControl* Control, QDragLeaveEvent* Event) {
  if (std::shared_ptr<IDropTarget> target = TargetOf(Control)) target->DragLeave();
  Current().reset();
  Event->accept();
}

void Drop(TControl* Control, QDropEvent* Event) {
  std::shared_ptr<IDropTarget> target = TargetOf(Control);
  if (!target) {
    Event->ignore();
    return;
  }
  std::shared_ptr<IDataObject> data = DataObjectFromMime(*Event->mimeData());
  Current().reset();
  DWORD effect = EffectsOf(Event->possibleActions());
  target->Drop(data.get(), KeysOf(Event->buttons(), Event->modifiers()), ScreenPoint(Control, Event->position()),
               effect);
  Answer(Event, effect);
}

HRESULT RunDrag(IDataObject* DataObj, IDropSource* DropSource, DWORD OkEffects, DWORD& Effect) {
  Effect = DROPEFFECT_NONE;
  QObject* source = QApplication::widgetAt(QCursor::pos());
  if (source == nullptr) source = QApplication::activeWindow();
  if (source == nullptr) source = qApp;
  std::unique_ptr<TDragMimeData> mime = MimeFromDataObject(DataObj);
  auto* drag = new QDrag(source);  // freed by the window system's drag
  // The drag owns the MIME data from here on.
  drag->setMimeData(mime->Release());
  QObject::connect(drag, &QDrag::actionChanged,
                   [DropSource](Qt::DropAction action) { DropSource->GiveFeedback(EffectsOf(action)); });
  // The source follows the drag while it runs (a window showing the dragged cells moves).
  QTimer follow;
  QObject::connect(&follow, &QTimer::timeout, [DropSource] { DropSource->QueryContinueDrag(false, MK_LBUTTON_DRAG); });
  follow.start(30);
  Qt::DropActions allowed;
  if (OkEffects & DROPEFFECT_COPY) allowed |= Qt::CopyAction;
  if (OkEffects & DROPEFFECT_MOVE) allowed |= Qt::MoveAction;
  const Qt::DropAction result =
      drag->exec(allowed, (OkEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction);
  follow.stop();
  // The drag is not freed here: the target may still ask for the data after the drop, and
  // the window system's drag frees it when it is done.
  if (result == Qt::IgnoreAction) {
    DropSource->GiveFeedback(DROPEFFECT_NONE);
    DropSource->QueryContinueDrag(true, 0);
    return DRAGDROP_S_CANCEL;
  }
  Effect = EffectsOf(result);
  DropSource->QueryContinueDrag(false, 0);
  return DRAGDROP_S_DROP;
}

}  // namespace DragDrop
