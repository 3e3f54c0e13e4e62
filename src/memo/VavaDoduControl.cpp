/*
 * Hosts a TVavaDodu in a control of the class library. A nested display class answers the memo's
 * requests with the painting canvas, a separate measuring canvas, the system caret and the
 * control's scroll bars. The constructor links the memo to that display and lays it out at once.
 * Keys, typed characters, clicks, wheel and scroll-bar messages become memo operations. Printing
 * puts a TCanvasMemoDisplay on the printer's canvas in place of that display until EndPrinting
 * frees it and repaints.
 */
#include "memo/VavaDoduControl.h"

#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/Caret.h"
#include "classlib/Printers.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "memo/DoduSupportNavigator.h"
#include "memo/MemoCanvasDisplay.h"

namespace {

String Utf8Of(const char16_t* Text, int Count) { return WideToUtf8(WideString(Text, static_cast<size_t>(Count))); }

}  // namespace

// The memo's display: the control's canvas (its painter while painting, a measuring canvas in
// the same font otherwise), the system caret, the control's scroll bars and GetTickCount.
class TVavaDoduControl::TDisplay : public TMemoDisplay {
 public:
  explicit TDisplay(TVavaDoduControl* Control) : c(Control) {}

  // The style always goes to the measuring canvas and also to the painting canvas when there is
  // one, so measured widths and drawn glyphs use the same style.
  void SelectFont(Byte Style) override {
    TFontStyles styles = MemoFontStyles(Style);
    c->FMeasure->Font()->SetStyle(styles);
    if (c->Canvas() != nullptr) c->Canvas()->Font()->SetStyle(styles);
  }
  int TextWidth(const char16_t* Text, int Count) override {
    return Count <= 0 ? 0 : c->FMeasure->TextWidth(Utf8Of(Text, Count));
  }
  int FontHeight() override { return c->FMeasure->GetTextMetrics().tmHeight; }
  void DrawText(int X, int Y, const char16_t* Text, int Count, TColor Foreground, TColor Background) override {
    TCanvas* canvas = c->Canvas();
    if (canvas == nullptr) return;
    String text = Utf8Of(Text, Count);
    if (Background != clNone) {
      canvas->Brush()->SetColor(Background);
      // The fill is as wide as the measuring canvas finds the text and as tall as the memo's
      // LineHeight.
      canvas->FillRect(Bounds(X, Y, c->FMeasure->TextWidth(text), c->FMemo->LineHeight));
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(Foreground);
    canvas->TextOut(X, Y, text);
  }
  void FillRect(const TRect& R, TColor Color) override {
    if (c->Canvas() == nullptr) return;
    c->Canvas()->Brush()->SetColor(Color);
    c->Canvas()->FillRect(R);
  }
  int ClientWidth() override { return c->ClientRect().Width(); }
  int ClientHeight() override { return c->ClientRect().Height(); }
  bool Focused() override { return c->Focused(); }
  void InvalidateRect(const TRect& R) override { c->InvalidateArea(R); }
  void Invalidate() override { c->Invalidate(); }
  // Our pixels are drawn from the memo at every paint: moving them is repainting them.
  void ScrollWindow(int, int, const TRect& R) override { c->InvalidateArea(R); }
  void UpdateWindow() override { c->Update(); }
  void CreateCaret(int Width, int Height) override { ::CreateCaret(c->Handle(), Width, Height); }
  void DestroyCaret() override {
    if (GetCaretOwnerIsControl()) ::DestroyCaret();
  }
  void ShowCaret() override { ::ShowCaret(c->Handle()); }
  void SetCaretPos(int X, int Y) override {
    if (GetCaretOwnerIsControl()) ::SetCaretPos(X, Y);
  }
  // The memo counts a range as the platform's bars do (the thumb's last place is Max - Page +
  // 1); the class library's bars count the thumb's places.
  void SetScrollRange(int Bar, int Max, int Page) override {
    // For example, Max 99 with Page 20 passes 80. A Page below 1 counts as 1, and a negative
    // result is held at 0.
    c->FBars.SetRange(Bar, std::max(0, Max - std::max(Page, 1) + 1), Page);
  }
  void SetScrollPos(int Bar, int Pos) override { c->FBars.SetPosition(Bar, Pos); }
  // Only a real change of visibility calls Relayout, so a bar already in the wanted state does not
  // start a new layout round.
  void ShowScrollBar(int Bar, bool Show) override {
    if (c->FBars.Visible(Bar) == Show) return;
    c->FBars.SetVisible(Bar, Show);
    c->Relayout();
  }
  Cardinal TickCount() override { return GetTickCount(); }

 private:
  // The caret is the desktop's single one: only its owner moves or destroys it.
  bool GetCaretOwnerIsControl() const { return c->Focused(); }

  TVavaDoduControl* c;
};

TVavaDoduControl::TVavaDoduControl(TComponent* AOwner)
    : TCustomControl(AOwner), FMeasure(std::make_unique<TCanvas>()), FBars(this) {
  TabStop = true;
  Cursor = crIBeam;
  ParentFont = false;
  Font()->SetName("Courier New");
  Font()->SetSize(10);
  SetColor(clWindow);
  // The measuring canvas shares the control's font, so widths are taken outside painting in the
  // same face and size.
  FMeasure->SetFont(Font());
  FDisplay = std::make_unique<TDisplay>(this);
  // The memo has no owner component; the unique_ptr frees it.
  FMemo = std::make_unique<TVavaDodu>(nullptr);
  FMemo->Display = FDisplay.get();
  // Display must be set before this call, because DisplayResized returns at once without one.
  FMemo->DisplayResized();
}

TVavaDoduControl::~TVavaDoduControl() {
  // The caret is destroyed only while this control has focus, because only then is it the
  // control's.
  if (Focused()) ::DestroyCaret();
  FMemo->Display = nullptr;
  // The memo is freed here, while FBars still exists; members are destroyed in reverse order, and
  // FBars is declared after FMemo.
  FMemo.reset();
}

void TVavaDoduControl::BeginPrinting(TPrinter* APrinter) {
  // The printer display's client is the whole page, and its font is the control's font.
  FPrintDisplay = std::make_unique<TCanvasMemoDisplay>(APrinter->Canvas(), Font(), APrinter->PageWidth(),
                                                       APrinter->PageHeight());
  FMemo->BeginPrinting(FPrintDisplay.get(), APrinter->PageWidth());
}

void TVavaDoduControl::EndPrinting() {
  FMemo->EndPrinting();
  // The printer display is freed only after the memo has stopped laying out on it.
  FPrintDisplay.reset();
  Invalidate();
}

TRect TVavaDoduControl::ClientRect() const { return FBars.ClientArea(Width(), Height()); }

void TVavaDoduControl::Relayout() {
  // Showing one bar may show or hide the other: the layout settles within a few rounds.
  if (FLayoutDepth > 0) {
    FLayoutAgain = true;
    return;
  }
  ++FLayoutDepth;
  // At most four rounds run, even if the bars keep switching; the state after the last round
  // stands.
  for (int round = 0; round < 4; ++round) {
    FLayoutAgain = false;
    FMeasure->SetFont(Font());
    FMemo->DisplayResized();
    if (!FLayoutAgain) break;
  }
  --FLayoutDepth;
  Invalidate();
}

void TVavaDoduControl::Resize() {
  Relayout();
  TCustomControl::Resize();
}

void TVavaDoduControl::UpdateView() {
  TCustomControl::UpdateView();
  FBars.Apply();
}

void TVavaDoduControl::Paint() {
  // The painting canvas gets the control's font at each paint, and SelectFont then changes only
  // its style.
  Canvas()->SetFont(Font());
  // The whole client area: only the lines on screen are drawn, and the canvas's clip box is
  // not reliable under every window system.
  FMemo->Paint(ClientRect());
}

String TVavaDoduControl::GetText() const { return WideToUtf8(FMemo->GetText()); }

void TVavaDoduControl::TextChanged() {
  FMemo->SetText(Utf8ToWide(FText));
  Invalidate();
  TCustomControl::TextChanged();
}

void TVavaDoduControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const bool ctrl = Shift.Contains(ssCtrl);
  TVavaDodu& memo = *FMemo;
  // A page is one line fewer than fits on screen: a 400-pixel client with 16-pixel lines gives
  // 400/16 - 1 = 24. It is at least 1, and a LineHeight of 0 counts as 1.
  const int page = std::max(1, ClientRect().Height() / std::max(memo.LineHeight, 1) - 1);
  switch (Key) {
    case VK_LEFT: memo.MoveCaretHorizontally(false, ctrl); break;
    case VK_RIGHT: memo.MoveCaretHorizontally(true, ctrl); break;
    case VK_UP: memo.MoveCaretVertically(-1); break;
    case VK_DOWN: memo.MoveCaretVertically(1); break;
    case VK_PRIOR: memo.MoveCaretVertically(-page); break;
    case VK_NEXT: memo.MoveCaretVertically(page); break;
    case VK_HOME: ctrl ? memo.MoveCaretToTextEdge(false) : memo.MoveCaretToLineEdge(false); break;
    case VK_END: ctrl ? memo.MoveCaretToTextEdge(true) : memo.MoveCaretToLineEdge(true); break;
    case VK_DELETE: memo.DeleteForward(); break;
    case 'M':
      // Without Ctrl, M returns with Key unchanged and is left to the base handling.
      if (!ctrl) return;
      memo.ToggleSectionAtCaret();
      Invalidate();
      break;
    default: return;
  }
  // Handled keys are set to 0; every unhandled key has already returned with Key unchanged.
  Key = 0;
}

void TVavaDoduControl::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // The byte is taken as unsigned, so UTF-8 lead and continuation bytes (0x80 and above) pass the
  // c >= 32 test below.
  unsigned char c = static_cast<unsigned char>(Key);
  if (c == 0) return;
  Key = 0;
  TVavaDodu& memo = *FMemo;
  if (c == 8) {
    // Bytes of a half-typed character are dropped before deleting.
    FTypedChar.Clear();
    memo.Backspace();
  } else if (c == 13) {
    // InsertText treats the CR as a paragraph break.
    memo.InsertText(u"\r");
  } else if (c == 9) {
    memo.InsertText(u"\t");
  } else if (c >= 32 && c != 127) {
    // Characters arrive one UTF-8 byte at a time: one goes in when its last byte is in.
    String whole;
    // Add returns false until the last byte of a character is in; DEL and other control codes are
    // swallowed without insertion.
    if (FTypedChar.Add(static_cast<char>(c), whole)) memo.InsertText(Utf8ToWide(whole));
  }
}

void TVavaDoduControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) FMemo->MoveCaretToPoint(X, Y);
}

void TVavaDoduControl::Scroll(bool Vertical, Word Code, int Thumb) {
  TVavaDodu& memo = *FMemo;
  const TRect client = ClientRect();
  const int step = Vertical ? memo.LineHeight : memo.CharWidth;
  // A page step is the client size less one step, and at least one step.
  const int page = std::max(step, (Vertical ? client.Height() : client.Width()) - step);
  const int extent = Vertical ? memo.Store.VisibleLines * memo.LineHeight + memo.TopMargin
                              : memo.WidestLine + memo.LeftMargin + memo.RightMargin;
  // last is the largest offset. For example, 100 visible lines of 16 pixels, TopMargin 0 and a
  // 400-pixel client give 1600 - 400 = 1200. The horizontal case subtracts the memo's TextWidth
  // rather than the client width.
  const int last = std::max(0, extent - (Vertical ? client.Height() : memo.TextWidth));
  int offset = Vertical ? memo.VOffset : memo.HOffset;
  switch (Code) {
    case SB_LINEUP: offset -= step; break;
    case SB_LINEDOWN: offset += step; break;
    case SB_PAGEUP: offset -= page; break;
    case SB_PAGEDOWN: offset += page; break;
    case SB_THUMBTRACK:
    // The bar's thumb counts in scaled units; multiplying by VScale or HScale turns it back into
    // pixels.
    case SB_THUMBPOSITION: offset = Thumb * (Vertical ? memo.VScale : memo.HScale); break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = last; break;
    default: return;
  }
  // Every result is held within 0 .. last, and speed 0 scrolls at once.
  offset = std::clamp(offset, 0, last);
  if (Vertical)
    memo.ScrollTo(offset, memo.HOffset, 0);
  else
    memo.ScrollTo(memo.VOffset, offset, 0);
}

void TVavaDoduControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Asking for arrows, characters and tab keeps the dialog from using them for navigation.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
      return;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The low word carries the scroll code and the high word the thumb position.
      Scroll(Message.Msg == WM_VSCROLL, static_cast<Word>(Message.WParam & 0xFFFF),
             static_cast<int>((Message.WParam >> 16) & 0xFFFF));
      Message.Result = 0;
      return;
    case WM_MOUSEWHEEL: {
      // The high word is read as signed 16 bits. Each WHEEL_DELTA notch scrolls three lines, and a
      // positive delta scrolls up; for example, -240 gives 2 notches and 6 line steps down.
      // Remainders of less than a notch are dropped.
      int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      int notches = delta / WHEEL_DELTA;
      for (int i = 0; i < 3 * std::abs(notches); ++i) Scroll(true, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      Message.Result = 1;
      return;
    }
    case WM_SETFOCUS:
      TCustomControl::WndProc(Message);
      // The caret is built again after the base handling, because losing focus destroyed it.
      FMemo->UpdateCaret(true);
      return;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      TCustomControl::WndProc(Message);
      return;
    default:
      TCustomControl::WndProc(Message);
  }
}
