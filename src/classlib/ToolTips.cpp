/*
 * Runs a tooltip control over a list of tools kept in FTools. Mouse messages of a tool's window
 * reach MouseOfTool either through the subclass AddTool installs for TTF_SUBCLASS tools or through
 * TTM_RELAYEVENT, and it tracks the hot tool and starts the show timer. WM_TIMER then shows the
 * tip through ShowTip (text, size, shape) or pops it through HideTip. FHotTool, FShownTool and
 * FPoppedTool are indices into FTools that every path reads and writes, and DeleteTool resets all
 * three because erasing shifts the indices. Paint draws the box or balloon, then the title line
 * and the wrapped text, sized by the same Measure that TipBounds uses.
 */
#include "classlib/ToolTips.h"

#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/Gdi.h"
#include "classlib/Graphics.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/WideText.h"
#include "classlib/WinApi.h"

namespace {

// Timer ids set on this window's own handle; WM_TIMER tells the two apart by its WParam.
constexpr uintptr_t kShowTimer = 1;
constexpr uintptr_t kPopTimer = 2;
// The balloon's inner margin, its stem's height and the offset of the stem from the box's
// left edge; the icon's size.
constexpr int kMargin = 8;
constexpr int kStem = 12;
constexpr int kStemOffset = 16;
constexpr int kIcon = 16;
// Text wider than this wraps, because Measure asks DT_CALCRECT with DT_WORDBREAK inside this
// width.
constexpr int kMaxTipWidth = 400;
// Measure and Paint both use these flags, so the measured rectangle is the one the text is drawn
// into; DT_NOPREFIX keeps an '&' literal.
constexpr uint32_t kTextFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;

// Treats the range from WM_MOUSEMOVE through WM_MBUTTONDBLCLK, moves and button messages, as mouse
// messages; anything outside it is ignored by the subclass hook.
bool IsMouseMessage(UINT Msg) { return Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK; }

// A null pointer gives an empty text, which ShowTip takes as nothing to show.
WideString TextOf(const char16_t* S) { return S != nullptr ? WideString(S) : WideString(); }

// The stem of a balloon below its box points up at the mouse; above it, down.
struct BalloonShape {
  TRect Box;
  TPoint StemTip, StemA, StemB;
};

// Example for a 100x60 client with StemDown: Box is (0,0,100,48), StemTip (8,59), StemA (16,47),
// StemB (28,47). The tip sits kStemOffset - 8 pixels from the left, which TipBounds places at the
// mouse's X.
BalloonShape ShapeIn(const TRect& Client, bool StemDown) {
  BalloonShape s;
  if (StemDown) {
    s.Box = Rect(0, 0, Client.Right, Client.Bottom - kStem);
    s.StemTip = Point(kStemOffset - 8, Client.Bottom - 1);
    s.StemA = Point(kStemOffset, s.Box.Bottom - 1);
    s.StemB = Point(kStemOffset + 12, s.Box.Bottom - 1);
  } else {
    s.Box = Rect(0, kStem, Client.Right, Client.Bottom);
    s.StemTip = Point(kStemOffset - 8, 0);
    s.StemA = Point(kStemOffset, kStem);
    s.StemB = Point(kStemOffset + 12, kStem);
  }
  return s;
}

// The standard icons, drawn small: information, warning, error.
void DrawTipIcon(TCanvas* C, int Icon, int X, int Y) {
  // Any icon other than info or warning gets the error fill.
  const TColor fill = Icon == TTI_INFO ? 0xD77800 : Icon == TTI_WARNING ? 0x00C8FF : 0x2020E0;
  C->Pen()->SetColor(fill);
  C->Brush()->SetColor(fill);
  // Warning is a triangle in the 16x16 cell; info and error are circles.
  if (Icon == TTI_WARNING) {
    C->Polygon({Point(X + 8, Y + 1), Point(X + 15, Y + 15), Point(X + 1, Y + 15)});
  } else {
    C->Ellipse(X + 1, Y + 1, X + 16, Y + 16);
  }
  const TColor mark = Icon == TTI_WARNING ? 0x000000 : 0xFFFFFF;
  C->Pen()->SetColor(mark);
  C->Brush()->SetColor(mark);
  // Error gets a 2-pixel cross, info a bar with a dot above it, and the warning an exclamation bar
  // with a dot below it. The pen width is set back to 1 because the same canvas draws the title
  // and text afterwards.
  if (Icon == TTI_ERROR) {
    C->Pen()->SetWidth(2);
    C->MoveTo(X + 5, Y + 5);
    C->LineTo(X + 12, Y + 12);
    C->MoveTo(X + 12, Y + 5);
    C->LineTo(X + 5, Y + 12);
    C->Pen()->SetWidth(1);
  } else if (Icon == TTI_INFO) {
    C->FillRect(Rect(X + 7, Y + 7, X + 10, Y + 13));
    C->FillRect(Rect(X + 7, Y + 4, X + 10, Y + 6));
  } else {
    C->FillRect(Rect(X + 7, Y + 6, X + 10, Y + 11));
    C->FillRect(Rect(X + 7, Y + 12, X + 10, Y + 14));
  }
}

}  // namespace

// The handle is made at once, so SetTimer, KillTimer and the hwndFrom of notifications have a
// window before any tool is added.
TToolTipWindow::TToolTipWindow(TComponent* AOwner, uint32_t Style) : THintWindow(AOwner), FStyle(Style) {
  HandleNeeded();
}

// The subclass is removed with this object as its id, the same key AddTool used. Timers are killed
// only when a handle exists.
TToolTipWindow::~TToolTipWindow() {
  if (HandleAllocated()) {
    KillTimer(Handle(), kShowTimer);
    KillTimer(Handle(), kPopTimer);
  }
  for (const Tool& t : FTools) {
    const HWND watched = t.Info.uFlags & TTF_IDISHWND ? reinterpret_cast<HWND>(t.Info.uId) : t.Info.hwnd;
    RemoveWindowSubclass(watched, reinterpret_cast<uintptr_t>(this));
  }
}

// WParam is unsigned, so only values above TTDT_INITIAL fall outside the array and give 0.
int TToolTipWindow::Delay(WPARAM Which) const { return Which <= TTDT_INITIAL ? FDelays[Which] : 0; }

// 0 gives opacity 1.0 and 255 gives 0.0; 128 gives about 0.5. ShowTip applies it again when it
// creates the view later.
void TToolTipWindow::SetTransparency(uint8_t Value) {
  FTransparency = Value;
  if (View() != nullptr) View()->setWindowOpacity(1.0 - Value / 255.0);
}

// TTM_ messages are handled here and return without reaching THintWindow; every other message goes
// to the base class.
void TToolTipWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case TTM_ACTIVATE:
      // Both MouseOfTool and ShowTip check FActive, so once deactivated no new tip appears; one
      // already shown is hidden with TTN_POP.
      FActive = Message.WParam != 0;
      if (!FActive) HideTip(true);
      return;
    case TTM_SETDELAYTIME: {
      // The low word, signed: -1 gives the delay back its default.
      const int value = static_cast<int16_t>(Message.LParam & 0xFFFF);
      const int initial = value < 0 ? 500 : value;
      // TTDT_AUTOMATIC derives all three delays from one value. With 400 it gives initial 400,
      // auto-pop 4000 and reshow 80; with -1 it gives 500, 5000 and 100, the header's defaults.
      switch (Message.WParam) {
        case TTDT_AUTOMATIC:
          FDelays[TTDT_INITIAL] = initial;
          FDelays[TTDT_AUTOPOP] = initial * 10;
          FDelays[TTDT_RESHOW] = initial / 5;
          break;
        case TTDT_INITIAL: FDelays[TTDT_INITIAL] = initial; break;
        case TTDT_AUTOPOP: FDelays[TTDT_AUTOPOP] = value < 0 ? 5000 : value; break;
        case TTDT_RESHOW: FDelays[TTDT_RESHOW] = value < 0 ? 100 : value; break;
        default: break;
      }
      return;
    }
    case TTM_RELAYEVENT:
      // A null LParam is ignored; a relayed message takes the same path as one caught by the
      // subclass.
      if (const auto* msg = reinterpret_cast<const MSG*>(Message.LParam))
        MouseOfTool(msg->hwnd, msg->message, msg->lParam);
      return;
    case TTM_GETTOOLCOUNT:
      Message.Result = static_cast<LRESULT>(FTools.size());
      return;
    case TTM_SETTIPBKCOLOR:
      // The colour shows on the next paint; clNone makes Paint fall back to the system info
      // colours.
      FBkColor = static_cast<TColor>(Message.WParam);
      Invalidate();
      return;
    case TTM_SETTIPTEXTCOLOR:
      FTextColor = static_cast<TColor>(Message.WParam);
      Invalidate();
      return;
    case TTM_POP:
      HideTip(true);
      // Forgetting the popped tool lets that tool's tip show again.
      FPoppedTool = -1;
      // With the mouse still over a tool the tip comes back once it rests, with whatever the
      // tool's window then answers.
      if (FHotTool >= 0 && FActive) StartTimer(kShowTimer, FDelays[TTDT_INITIAL]);
      return;
    case TTM_POPUP:
      // Shows at once at the last mouse position without waiting for a delay; ShowTip still
      // refuses when the control is inactive or the tool has no text.
      if (FHotTool >= 0) ShowTip(FHotTool, FMouse);
      return;
    case TTM_SETTITLEW:
      // Icons above 3 become 0 (none). A tip already shown keeps its old title and icon, because
      // ShowTip copies them only when it shows.
      FIcon = Message.WParam <= 3 ? static_cast<int>(Message.WParam) : 0;
      // The title is at most 100 characters.
      FTitle = TextOf(reinterpret_cast<const char16_t*>(Message.LParam)).substr(0, 100);
      Message.Result = 1;
      return;
    case TTM_ADDTOOLW:
      AddTool(reinterpret_cast<const TOOLINFOW*>(Message.LParam));
      // Result is 1 even when LParam is null and nothing was added.
      Message.Result = 1;
      return;
    case TTM_DELTOOLW:
      DeleteTool(reinterpret_cast<const TOOLINFOW*>(Message.LParam));
      return;
    case WM_TIMER:
      // Killing the timer at its first tick makes each timer fire once.
      KillTimer(Handle(), Message.WParam);
      // A show tick that comes while a tip is already up, or after the mouse left every tool, does
      // nothing.
      if (Message.WParam == kShowTimer && FHotTool >= 0 && FShownTool < 0) {
        ShowTip(FHotTool, FMouse);
      } else if (Message.WParam == kPopTimer && FShownTool >= 0) {
        // Shown again only once the mouse has left the tool (or the owner pops it).
        const int popped = FShownTool;
        HideTip(true);
        FPoppedTool = popped;
      }
      return;
    default:
      THintWindow::WndProc(Message);
  }
}

// Duplicates are not checked: the same hwnd and uId added twice gives two entries, and DeleteTool
// removes only the first. A callback tool keeps an empty Text and its marker in Info.lpszText.
void TToolTipWindow::AddTool(const TOOLINFOW* Info) {
  if (Info == nullptr) return;
  Tool t{*Info, {}};
  if (Info->lpszText != LPSTR_TEXTCALLBACKW) t.Text = TextOf(Info->lpszText);
  FTools.push_back(t);
  // With TTF_IDISHWND the tool's own window (uId) is watched, otherwise hwnd; leave messages are
  // forwarded as well as mouse messages.
  if (Info->uFlags & TTF_SUBCLASS) {
    const HWND watched = Info->uFlags & TTF_IDISHWND ? reinterpret_cast<HWND>(Info->uId) : Info->hwnd;
    SetWindowSubclass(watched, reinterpret_cast<uintptr_t>(this), [this](HWND Wnd, const TMessage& M) {
      if (IsMouseMessage(M.Msg) || M.Msg == WM_MOUSELEAVE || M.Msg == CM_MOUSELEAVE) MouseOfTool(Wnd, M.Msg, M.LParam);
    });
  }
}

void TToolTipWindow::DeleteTool(const TOOLINFOW* Info) {
  if (Info == nullptr) return;
  for (size_t i = 0; i < FTools.size(); ++i) {
    // Tools match on hwnd and uId alone.
    if (FTools[i].Info.hwnd != Info->hwnd || FTools[i].Info.uId != Info->uId) continue;
    if (FShownTool == static_cast<int>(i)) HideTip(true);
    FTools.erase(FTools.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing shifts the indices of later tools, so every stored index is dropped rather than
    // adjusted.
    FHotTool = FShownTool = FPoppedTool = -1;
    return;
  }
}

// P is in Wnd's client coordinates, and the first match in the order tools were added wins. A
// TTF_IDISHWND tool covers its window's whole client area, but only when FindControl finds that
// window; a rect tool tests rect in hwnd's client.
int TToolTipWindow::ToolAt(HWND Wnd, TPoint P) const {
  for (size_t i = 0; i < FTools.size(); ++i) {
    const TOOLINFOW& info = FTools[i].Info;
    if (info.uFlags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(info.uId) != Wnd) continue;
      const TWinControl* tool = FindControl(Wnd);
      if (tool != nullptr && tool->ClientRect().Contains(P)) return static_cast<int>(i);
    } else if (info.hwnd == Wnd && info.rect.Contains(P)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TToolTipWindow::MouseOfTool(HWND Wnd, UINT Msg, LPARAM LParam) {
  // Only moves locate a tool; presses and leaves take -1.
  const int index = Msg == WM_MOUSEMOVE ? ToolAt(Wnd, Point(SmallIntLo(LParam), SmallIntHi(LParam))) : -1;
  if (Msg != WM_MOUSEMOVE) {
    KillTimer(Handle(), kShowTimer);
    const int hot = FHotTool;
    HideTip(true);
    // A press keeps the tip away until the mouse leaves; leaving forgets the tool.
    const bool left = Msg == WM_MOUSELEAVE || Msg == CM_MOUSELEAVE;
    // Example: a press while over tool 2 sets FPoppedTool to 2, and later moves over tool 2 then
    // stop at the check below without starting a timer, until the mouse goes off it or onto
    // another tool.
    FPoppedTool = left ? -1 : hot;
    if (left) FHotTool = -1;
    return;
  }
  // The mouse is in the watched window but over none of its tools.
  if (index < 0) {
    KillTimer(Handle(), kShowTimer);
    HideTip(true);
    FHotTool = FPoppedTool = -1;
    return;
  }
  // FMouse stays in screen coordinates for TipBounds; when FindControl finds no control it keeps
  // its last value.
  if (const TWinControl* tool = FindControl(Wnd))
    FMouse = tool->ClientToScreen(Point(SmallIntLo(LParam), SmallIntHi(LParam)));
  if (index != FPoppedTool) FPoppedTool = -1;
  FHotTool = index;
  // Moving within the tool already shown neither restarts the timer nor moves the tip, so the tip
  // does not follow the mouse.
  if (index == FShownTool || index == FPoppedTool || !FActive) return;
  if (FShownTool >= 0) {
    // Moving to another tool: its tip follows after the short reshow delay.
    HideTip(true);
    StartTimer(kShowTimer, FDelays[TTDT_RESHOW]);
    return;
  }
  // The mouse has to rest for the initial delay; every move starts it again.
  StartTimer(kShowTimer, FDelays[TTDT_INITIAL]);
}

// A delay of 0 or less still runs through a 1 ms timer.
void TToolTipWindow::StartTimer(uintptr_t Id, int Millis) { SetTimer(Handle(), Id, static_cast<UINT>(std::max(1, Millis))); }

// Sends WM_NOTIFY to the tool's hwnd and returns its answer; Index must be valid, which callers
// check. Without Info a local structure carries only the header and lParam.
LRESULT TToolTipWindow::NotifyTool(int Index, int Code, NMTTDISPINFOW* Info) {
  const TOOLINFOW& tool = FTools[static_cast<size_t>(Index)].Info;
  NMTTDISPINFOW plain;
  NMTTDISPINFOW* info = Info != nullptr ? Info : &plain;
  info->hdr.hwndFrom = Handle();
  info->hdr.idFrom = tool.uId;
  info->hdr.code = Code;
  info->lParam = tool.lParam;
  return SendMessage(tool.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.uId), reinterpret_cast<LPARAM>(info));
}

bool TToolTipWindow::ShowTip(int Index, TPoint Screen) {
  if (!FActive || Index < 0 || Index >= static_cast<int>(FTools.size())) return false;
  WideString text = FTools[static_cast<size_t>(Index)].Text;
  if (FTools[static_cast<size_t>(Index)].Info.lpszText == LPSTR_TEXTCALLBACKW) {
    NMTTDISPINFOW info;
    // The receiver may point lpszText at its text or fill szText. When it does neither, the text
    // is empty and no tip is shown.
    NotifyTool(Index, TTN_GETDISPINFOW, &info);
    text = TextOf(info.lpszText != nullptr ? info.lpszText : info.szText);
  }
  // No text leaves FShownTool unchanged and starts no timer, so the next chance comes with the
  // next move.
  if (text.empty()) return false;
  FShownTool = Index;
  FShownText = text;
  // Measure and Paint read these copies, so a later TTM_SETTITLEW leaves a tip on screen
  // unchanged.
  FShownTitle = FTitle;
  FShownIcon = FIcon;
  NotifyTool(Index, TTN_SHOW, nullptr);
  SetCaption(WideToUtf8(text));
  // TipBounds sets FStemDown, which the mask below reads through ShapeIn, and SetBounds must come
  // before ClientRect is read.
  const TRect bounds = TipBounds(Screen);
  SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  // A view is made only when views are enabled; without one the shown state is still kept.
  if (View() == nullptr && Application->ViewsEnabled()) CreateView(nullptr);
  if (QWidget* view = View()) {
    if (FTransparency != 0) view->setWindowOpacity(1.0 - FTransparency / 255.0);
    if (FStyle & TTS_BALLOON) {
      // Only the box and the stem are part of the window.
      const BalloonShape s = ShapeIn(ClientRect(), FStemDown);
      QRegion region(s.Box.Left, s.Box.Top, s.Box.Width(), s.Box.Height());
      const QPolygon stem({QPoint(s.StemTip.X, s.StemTip.Y), QPoint(s.StemA.X, s.StemA.Y), QPoint(s.StemB.X, s.StemB.Y)});
      view->setMask(region.united(QRegion(stem)));
    } else {
      view->clearMask();
    }
  }
  SetVisible(true);
  Invalidate();
  // Starts the auto-pop timer, whose tick hides the tip and marks its tool popped.
  StartTimer(kPopTimer, FDelays[TTDT_AUTOPOP]);
  return true;
}

// Does nothing when no tip is shown, so a second call sends no second TTN_POP. The notification
// goes only to an index still inside FTools.
void TToolTipWindow::HideTip(bool Notify) {
  if (FShownTool < 0) return;
  const int index = FShownTool;
  FShownTool = -1;
  FShownText.clear();
  FShownTitle.clear();
  FShownIcon = 0;
  KillTimer(Handle(), kPopTimer);
  SetVisible(false);
  if (Notify && index < static_cast<int>(FTools.size())) NotifyTool(index, TTN_POP, nullptr);
}

// A 1x1 bitmap gives a canvas with the tip's font just to measure. Example: text 300x30, a title
// 120 wide and 15 high, and an icon give TitleHeight max(16, 15) + 4 = 20 and TextWidth max(300,
// 120 + 16 + 4) = 300.
void TToolTipWindow::Measure(int& TitleHeight, int& TextWidth, int& TextHeight) const {
  TBitmap measure(1, 1);
  TCanvas* c = measure.Canvas();
  c->Font()->Assign(Font());
  TRect r = Rect(0, 0, kMaxTipWidth, 0);
  c->DrawText(WideToUtf8(FShownText), r, kTextFormat | DT_CALCRECT);
  TextWidth = r.Width();
  TextHeight = r.Height();
  TitleHeight = 0;
  if (FShownTitle.empty() && FShownIcon == 0) return;
  c->Font()->SetStyle(c->Font()->Style() + fsBold);
  const TSize title = c->TextExtent(WideToUtf8(FShownTitle));
  TitleHeight = std::max(FShownIcon != 0 ? kIcon : 0, title.cy) + 4;
  TextWidth = std::max(TextWidth, title.cx + (FShownIcon != 0 ? kIcon + 4 : 0));
}

// Example for a balloon with text 200x30 and no title: width 216 and height 30 + 16 - 4 + 12 = 54.
// With the mouse at (500, 1000) and the work area ending at 1040, the stem points down, top is 947
// and left is 492, so the stem tip at client (8, 53) lands on the mouse.
TRect TToolTipWindow::TipBounds(TPoint Screen) {
  int titleHeight = 0, textWidth = 0, textHeight = 0;
  Measure(titleHeight, textWidth, textHeight);
  const TRect area = MonitorWorkAreaFromPoint(Screen);
  if (!(FStyle & TTS_BALLOON)) {
    // A plain tip stands below the mouse pointer.
    const int width = textWidth + 8, height = titleHeight + textHeight + 6;
    // A plain tip is kept inside the work area's right and left edges and goes above the mouse
    // when there is no room 20 pixels below it.
    int left = std::min(Screen.X, area.Right - width), top = Screen.Y + 20;
    if (top + height > area.Bottom) top = Screen.Y - height - 2;
    return Bounds(std::max(area.Left, left), top, width, height);
  }
  // A balloon is at least kStemOffset + 20 wide so that its stem fits.
  const int width = std::max(textWidth + 2 * kMargin, kStemOffset + 20);
  const int height = titleHeight + textHeight + 2 * kMargin - 4 + kStem;
  // The stem's tip stands at the mouse; the box below it, or above it when there is no room.
  FStemDown = Screen.Y + height > area.Bottom;
  int left = Screen.X - (kStemOffset - 8);
  left = std::max(area.Left, std::min(left, area.Right - width));
  const int top = FStemDown ? Screen.Y - height + 1 : Screen.Y;
  return Bounds(left, top, width, height);
}

// Paint calls Measure again because the sizes are not stored, and the text rectangle takes the
// measured width so it wraps as it was measured. With no canvas it draws nothing.
void TToolTipWindow::Paint() {
  TCanvas* c = Canvas();
  if (c == nullptr) return;
  const TRect client = ClientRect();
  const TColor back = FBkColor != clNone ? FBkColor : clInfoBk;
  const TColor fore = FTextColor != clNone ? FTextColor : clInfoText;
  TRect box = client;
  c->Brush()->SetStyle(bsSolid);
  if (FStyle & TTS_BALLOON) {
    const BalloonShape s = ShapeIn(client, FStemDown);
    box = s.Box;
    c->Brush()->SetColor(back);
    c->FillRect(client);
    c->Pen()->SetColor(fore);
    c->Pen()->SetWidth(1);
    c->RoundRect(box.Left, box.Top, box.Right, box.Bottom, 10, 10);
    // The stem is filled with the background and outlined in the text colour; the line below
    // erases the border between stem and box.
    c->Polygon({s.StemTip, s.StemA, s.StemB});
    // The stem opens into the box.
    c->Pen()->SetColor(back);
    c->MoveTo(s.StemA.X + 1, s.StemA.Y);
    c->LineTo(s.StemB.X, s.StemB.Y);
  } else {
    c->Brush()->SetColor(back);
    c->FillRect(client);
    c->Brush()->SetColor(fore);
    c->FrameRect(client);
  }
  // The text draws over the filled background without painting a box of its own.
  c->SetBkMode(TRANSPARENT);
  c->Font()->Assign(Font());
  c->Font()->SetColor(fore);
  const int inner = FStyle & TTS_BALLOON ? kMargin : 4;
  int top = box.Top + (FStyle & TTS_BALLOON ? kMargin - 2 : 3);
  int titleHeight = 0, textWidth = 0, textHeight = 0;
  Measure(titleHeight, textWidth, textHeight);
  if (titleHeight > 0) {
    int x = box.Left + inner;
    if (FShownIcon != 0) {
      DrawTipIcon(c, FShownIcon, x, top);
      x += kIcon + 4;
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle(c->Font()->Style() + fsBold);
    // The bold title is centred against the icon's height; a font taller than the icon starts at
    // the top.
    c->TextOut(x, top + std::max(0, (kIcon - c->TextHeight("Ag")) / 2), WideToUtf8(FShownTitle));
    // Bold comes off again so the body text is drawn regular.
    c->Font()->SetStyle(c->Font()->Style() - fsBold);
    top += titleHeight;
  }
  TRect text = Rect(box.Left + inner, top, box.Left + inner + textWidth, top + textHeight);
  c->DrawText(WideToUtf8(FShownText), text, kTextFormat);
}
