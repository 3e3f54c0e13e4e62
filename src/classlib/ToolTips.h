// The window system's tooltip control: a small window on top of the others that shows a text
// (with a title and an icon) for a tool, a window whose mouse it watches. When the mouse rests
// over the tool for the initial delay the control asks the tool's window for the text through
// WM_NOTIFY (TTN_GETDISPINFOW) when the text is supplied on request, shows it at the mouse
// (TTN_SHOW), and hides it after the auto-pop delay, on a button press, when the mouse leaves
// the tool or on TTM_POP (TTN_POP). It is driven by the TTM_ messages below; the balloon style
// shows a rounded box with a stem pointing at the mouse.
#pragma once

#include <vector>

#include "classlib/HintWindow.h"
#include "classlib/Messages.h"

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_SETTITLEW = WM_USER + 33;
constexpr UINT TTM_POPUP = WM_USER + 34;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;

// Notification codes (NMHDR.code).
constexpr int TTN_FIRST = -520;
constexpr int TTN_GETDISPINFOW = TTN_FIRST - 10;
constexpr int TTN_SHOW = TTN_FIRST - 1;
constexpr int TTN_POP = TTN_FIRST - 2;

// Styles.
constexpr uint32_t TTS_ALWAYSTIP = 0x01;
constexpr uint32_t TTS_NOPREFIX = 0x02;
constexpr uint32_t TTS_BALLOON = 0x40;

// Tool flags.
constexpr UINT TTF_IDISHWND = 0x01;
constexpr UINT TTF_SUBCLASS = 0x10;

// TTM_SETDELAYTIME's WParam.
constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// The tool's text is asked for whenever it is shown.
inline char16_t* const LPSTR_TEXTCALLBACKW = reinterpret_cast<char16_t*>(static_cast<intptr_t>(-1));

// TTM_ADDTOOLW's and TTM_DELTOOLW's LParam.
struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr;    // the window that gets the notifications
  uintptr_t uId = 0;      // with TTF_IDISHWND: the tool's window
  TRect rect{};           // the tool's area in hwnd's client (without TTF_IDISHWND)
  const char16_t* lpszText = nullptr;
  LPARAM lParam = 0;
};

// TTN_GETDISPINFOW's notification: the receiver points lpszText at the text (or fills szText).
struct NMTTDISPINFOW {
  NMHDR hdr;
  char16_t* lpszText = nullptr;
  char16_t szText[80] = {};
  UINT uFlags = 0;
  LPARAM lParam = 0;
};

// TTM_RELAYEVENT's LParam: a mouse message of a tool's window.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class TToolTipWindow : public THintWindow {
 public:
  // Style: TTS_ flags.
  TToolTipWindow(TComponent* AOwner, uint32_t Style);
  ~TToolTipWindow() override;
  void WndProc(TMessage& Message) override;

  uint32_t Style() const { return FStyle; }
  // What is shown now (empty while hidden): title, text, TTI_ icon.
  const WideString& ShownTitle() const { return FShownTitle; }
  const WideString& ShownText() const { return FShownText; }
  int ShownIcon() const { return FShownIcon; }
  TColor TipTextColor() const { return FTextColor; }
  TColor TipBkColor() const { return FBkColor; }
  // Delays in milliseconds (TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW).
  int Delay(WPARAM Which) const;
  // 0 opaque .. 255 fully transparent, applied to the window on screen.
  void SetTransparency(uint8_t Value);
  uint8_t Transparency() const { return FTransparency; }

 protected:
  void Paint() override;

 private:
  struct Tool {
    TOOLINFOW Info;
    WideString Text;  // a text given when the tool was added
  };
  void AddTool(const TOOLINFOW* Info);
  void DeleteTool(const TOOLINFOW* Info);
  // A mouse message of a tool's window (subclassed or relayed).
  void MouseOfTool(HWND Wnd, UINT Msg, LPARAM LParam);
  int ToolAt(HWND Wnd, TPoint P) const;
  // Asks for the text and shows the tip for tool Index at the screen point; false when there
  // is no text.
  bool ShowTip(int Index, TPoint Screen);
  void HideTip(bool Notify);
  LRESULT NotifyTool(int Index, int Code, NMTTDISPINFOW* Info);
  void StartTimer(uintptr_t Id, int Millis);
  // Where the tip goes for the mouse at Screen (sets which way a balloon's stem points).
  TRect TipBounds(TPoint Screen);
  // The title line's height (0 without title and icon) and the text block's size.
  void Measure(int& TitleHeight, int& TextWidth, int& TextHeight) const;

  uint32_t FStyle;
  std::vector<Tool> FTools;
  bool FActive = true;
  int FDelays[4] = {0, 100, 5000, 500};  // automatic, reshow, auto-pop, initial
  TColor FTextColor = clNone;
  TColor FBkColor = clNone;
  WideString FTitle;
  int FIcon = 0;
  uint8_t FTransparency = 0;
  // The tool under the mouse (-1 none), the mouse there on the screen, and the tool whose tip
  // popped by itself (shown again only after the mouse left it or TTM_POP).
  int FHotTool = -1;
  TPoint FMouse{};
  int FPoppedTool = -1;
  int FShownTool = -1;
  WideString FShownTitle;
  WideString FShownText;
  int FShownIcon = 0;
  bool FStemDown = false;
};
