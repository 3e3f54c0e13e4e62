/*
 * Keeps a registry of numbered cursor pictures, each with a painter and a hot spot, and turns
 * cursor ids into Qt cursors, either for one control's view or for the whole application.
 * ShowControlCursor looks up positive ids in the registry and paints the picture again on every
 * call. Zero, negative and unregistered ids fall back to a standard Qt shape or to the view's own
 * cursor. ShowScreenCursor keeps at most one application override of its own on Qt's stack.
 */
#include "classlib/Cursors.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>
#include <map>

#include "classlib/Bitmap.h"

namespace {

struct TCursorResource {
  TCursorPainter Painter;
  int HotX = 0;
  int HotY = 0;
};

// A function-local static, so the map exists on first use whichever registration runs first at
// start-up.
std::map<int, TCursorResource>& CursorResources() {
  static std::map<int, TCursorResource> resources;
  return resources;
}

// Several TCursor values share one shape: crHourGlass and crSQLWait both wait. Any value not
// listed, crArrow included, gives the arrow.
Qt::CursorShape StandardShape(int Id) {
  switch (Id) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

void RegisterCursorResource(int Id, TCursorPainter Painter, int HotX, int HotY) {
  // Registering an id again replaces its earlier painter and hot spot.
  CursorResources()[Id] = TCursorResource{std::move(Painter), HotX, HotY};
}

bool CursorResourceExists(int Id) { return CursorResources().count(Id) > 0; }

void ShowScreenCursor(int Id) {
  // Records whether this function has pushed an override, so each call pops its own before pushing
  // another; without it overrides would pile up and crDefault would not remove them.
  static bool overridden = false;
  if (QGuiApplication::instance() == nullptr) return;
  if (overridden) QGuiApplication::restoreOverrideCursor();
  overridden = Id != crDefault;
  if (overridden) QGuiApplication::setOverrideCursor(QCursor(StandardShape(Id)));
}

void ShowControlCursor(TControl* Control, int Id) {
  QWidget* view = Control != nullptr ? Control->View() : nullptr;
  if (view == nullptr) return;
  // Only positive ids are looked up; zero and negative ones go straight to the standard shapes.
  auto it = Id > 0 ? CursorResources().find(Id) : CursorResources().end();
  if (it == CursorResources().end()) {
    if (Id == crDefault || Id > 0) view->unsetCursor();
    else view->setCursor(QCursor(StandardShape(Id)));
    return;
  }
  // The picture is painted anew on each call, so a painter's drawing may change between calls.
  TBitmap picture;
  picture.SetSize(32, 32);
  it->second.Painter(&picture);
  QPixmap pixmap = QPixmap::fromImage(picture.Image());
  // Pixels of exactly (255, 0, 255) become see-through in the mask.
  pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
  view->setCursor(QCursor(pixmap, it->second.HotX, it->second.HotY));
}
