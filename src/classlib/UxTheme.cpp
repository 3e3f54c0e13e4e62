/*
 * Answers theme drawing calls with the Qt style. OpenThemeData maps a class name to one of five
 * classes and returns a new TThemeData as the handle. DrawThemeBackground turns the logical
 * rectangle into a device one and hands it, with the part and state ids turned into style option
 * states, to a per-class drawer. CloseThemeData deletes the handle, so calls go open, draw any
 * number of times, close. A part a class does not cover returns false and draws nothing.
 */
#include "classlib/UxTheme.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "classlib/Canvas.h"
#include "classlib/PlatformInfo.h"
#include "classlib/SysUtils.h"

enum class TThemeClass { Button, ComboBox, Spin, Header, Progress };

struct TThemeData {
  TThemeClass Class;
};

namespace {

// Without a QApplication the Fusion style is made once and kept for the life of the process; the
// palette then comes from that style too.
QStyle* Style() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return QApplication::style();
  static QStyle* fallback = QStyleFactory::create("Fusion");
  return fallback;
}

QPalette Palette() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) return QApplication::palette();
  return Style()->standardPalette();
}

// The option state of the common four-state rule: 1 normal, 2 hot, 3 pressed, 4 disabled.
QStyle::State FourStates(int StateId) {
  // State 4 drops State_Enabled, 2 adds hover and 3 adds sunken; any other value draws as plain
  // enabled.
  QStyle::State s = QStyle::State_Active;
  if (StateId != 4) s |= QStyle::State_Enabled;
  if (StateId == 2) s |= QStyle::State_MouseOver;
  if (StateId == 3) s |= QStyle::State_Sunken;
  return s;
}

void InitOption(QStyleOption& Option, const QRect& R, QStyle::State State) {
  Option.rect = R;
  Option.state = State;
  Option.palette = Palette();
  // Styles read the colour group the option's palette is set to.
  Option.palette.setCurrentColorGroup((State & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled);
  Option.direction = Qt::LeftToRight;  // a right-to-left canvas mirrors what is drawn
}

// A pressed button face is drawn a shade darker than the style's own sunken bevel so that the
// state shows in styles that only move the content.
void DrawButtonPanel(QPainter* P, const QRect& R, QStyle::State State) {
  QStyleOptionButton o;
  InitOption(o, R, State);
  // A sunken button is also marked State_On.
  if (State & QStyle::State_Sunken) o.state |= QStyle::State_On;
  Style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, P, nullptr);
}

void DrawArrow(QPainter* P, const QRect& R, QStyle::PrimitiveElement Arrow, QStyle::State State) {
  QStyleOption o;
  InitOption(o, R, State);
  Style()->drawPrimitive(Arrow, &o, P, nullptr);
}

bool DrawButtonClass(QPainter* P, const QRect& R, int PartId, int StateId) {
  switch (PartId) {
    case BP_PUSHBUTTON:
      // A defaulted push button is drawn as normal.
      DrawButtonPanel(P, R, FourStates(StateId == PBS_DEFAULTED ? PBS_NORMAL : StateId));
      return true;
    case BP_RADIOBUTTON:
    case BP_CHECKBOX: {
      // Check states run 1-4 unchecked, 5-8 checked and 9-12 mixed (check boxes only), each group
      // through normal, hot, pressed and disabled. Example: 7 gives (6 % 4) + 1 = 3, pressed, in
      // group 1, checked.
      if (StateId < 1 || StateId > (PartId == BP_CHECKBOX ? 12 : 8)) return false;
      QStyleOptionButton o;
      InitOption(o, R, FourStates((StateId - 1) % 4 + 1));
      const int group = (StateId - 1) / 4;
      o.state |= group == 0 ? QStyle::State_Off : group == 1 ? QStyle::State_On : QStyle::State_NoChange;
      Style()->drawPrimitive(PartId == BP_CHECKBOX ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                             &o, P, nullptr);
      return true;
    }
  }
  return false;
}

bool DrawHeaderClass(QPainter* P, const QRect& R, int PartId, int StateId) {
  // The left and right item parts get the style's beginning and end section positions; the other
  // parts in the range get the middle position.
  if (PartId < HP_HEADERITEM || PartId > HP_HEADERITEMRIGHT) return false;
  QStyleOptionHeader o;
  InitOption(o, R, FourStates(StateId));
  o.state |= QStyle::State_Raised | QStyle::State_Horizontal;
  o.orientation = Qt::Horizontal;
  o.position = PartId == HP_HEADERITEMLEFT    ? QStyleOptionHeader::Beginning
               : PartId == HP_HEADERITEMRIGHT ? QStyleOptionHeader::End
                                              : QStyleOptionHeader::Middle;
  Style()->drawControl(QStyle::CE_HeaderSection, &o, P, nullptr);
  // The style draws a header section the same in every state; hot and pressed are shown as the
  // style's hover and pressed tints over it.
  if (StateId == HIS_HOT || StateId == HIS_PRESSED) {
    QColor tint = o.palette.color(QPalette::Highlight);
    // Pressed is tinted more strongly than hot.
    tint.setAlpha(StateId == HIS_HOT ? 40 : 90);
    P->fillRect(R.adjusted(1, 1, -1, -1), tint);
  }
  return true;
}

bool DrawProgressClass(QPainter* P, const QRect& R, int PartId, int StateId) {
  QStyleOptionProgressBar o;
  // State 0 is drawn as normal. The bar is always full (100 of 100) with no text, so the chunk
  // fills whatever rectangle the caller gives.
  InitOption(o, R, FourStates(StateId == 0 ? 1 : StateId));
  o.minimum = 0;
  o.maximum = 100;
  o.progress = 100;
  o.textVisible = false;
  // The vertical parts clear State_Horizontal.
  if (PartId == PP_BARVERT || PartId == PP_CHUNKVERT) o.state &= ~QStyle::State_Horizontal;
  else o.state |= QStyle::State_Horizontal;
  switch (PartId) {
    case PP_BAR:
    case PP_BARVERT: Style()->drawControl(QStyle::CE_ProgressBarGroove, &o, P, nullptr); return true;
    case PP_CHUNK:
    case PP_CHUNKVERT: Style()->drawControl(QStyle::CE_ProgressBarContents, &o, P, nullptr); return true;
  }
  return false;
}

}  // namespace

bool IsThemeActive() { return PlatformInfo().ThemeLibraryPresent && PlatformInfo().ThemeActive; }

// The window is not used, and class names match whatever their case. An inactive theme or an
// unknown name gives null; the caller frees a handle with CloseThemeData.
HTHEME OpenThemeData(HWND, const String& ClassList) {
  if (!IsThemeActive()) return nullptr;
  const String name = LowerCase(ClassList);
  TThemeClass c;
  if (name == "button") c = TThemeClass::Button;
  else if (name == "combobox") c = TThemeClass::ComboBox;
  else if (name == "spin") c = TThemeClass::Spin;
  else if (name == "header") c = TThemeClass::Header;
  else if (name == "progress") c = TThemeClass::Progress;
  else return nullptr;
  return new TThemeData{c};
}

void CloseThemeData(HTHEME Theme) { delete Theme; }

bool DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect& R) {
  // A null handle or DC, or an empty or inverted rectangle, returns false before anything is
  // painted.
  if (Theme == nullptr || DC == nullptr || R.Right <= R.Left || R.Bottom <= R.Top) return false;
  QPainter* p = DC->Painter();
  if (p == nullptr) return false;
  // The device rectangle may come out flipped, so its corners are ordered. QRect's corners are
  // inclusive, hence the -1: device (10,20,30,40) gives 20x20 from (10,20) to (29,39).
  const TRect d = DC->LPtoDP(R);
  const QRect rect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                   QPoint(std::max(d.Left, d.Right) - 1, std::max(d.Top, d.Bottom) - 1));
  // Saving and restoring leaves the caller's painter as it was, including the antialiasing turned
  // off here.
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  bool drawn = false;
  switch (Theme->Class) {
    case TThemeClass::Button: drawn = DrawButtonClass(p, rect, PartId, StateId); break;
    case TThemeClass::ComboBox:
      // Only the drop-down button is drawn: a panel, then an arrow over the same rectangle.
      if (PartId == CP_DROPDOWNBUTTON) {
        DrawButtonPanel(p, rect, FourStates(StateId));
        DrawArrow(p, rect, QStyle::PE_IndicatorArrowDown, FourStates(StateId));
        drawn = true;
      }
      break;
    case TThemeClass::Spin: {
      // arrows[PartId - 1] picks the arrow by part number, in the order up, down, right, left.
      static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                        QStyle::PE_IndicatorArrowRight, QStyle::PE_IndicatorArrowLeft};
      if (PartId >= SPNP_UP && PartId <= SPNP_DOWNHORZ) {
        DrawButtonPanel(p, rect, FourStates(StateId));
        DrawArrow(p, rect, arrows[PartId - 1], FourStates(StateId));
        drawn = true;
      }
      break;
    }
    case TThemeClass::Header: drawn = DrawHeaderClass(p, rect, PartId, StateId); break;
    case TThemeClass::Progress: drawn = DrawProgressClass(p, rect, PartId, StateId); break;
  }
  p->restore();
  return drawn;
}
