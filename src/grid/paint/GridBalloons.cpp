// Cell balloons: the grid's balloon tooltip, made while Balloon.Enable is set, and the answers
// to its requests for the text of the cell under the mouse (through WM_NOTIFY).
#include "classlib/RichEdit.h"
#include "classlib/ToolTips.h"
#include "classlib/WideText.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/RivErodovOzar.h"

namespace {

constexpr int DTN_DATETIMECHANGE = -759;
constexpr size_t kMaxBalloonText = 2048;
constexpr size_t kMaxBalloonTitle = 100;

// A text longer than Max units keeps its first Max - 3 and ends in "...". A character of two
// units is kept or dropped whole: half of it would show as a broken character.
void CutWithEllipsis(WideString& W, size_t Max) {
  if (W.size() <= Max) return;
  size_t keep = Max - 3;
  if (keep > 0 && W[keep - 1] >= 0xD800 && W[keep - 1] <= 0xDBFF) --keep;
  W.resize(keep);
  W.append(3, u'.');
}

// What a balloon shows of a cell text: tabs as blanks, without leading line breaks and tabs,
// at most 2048 characters (a longer one ends in "...").
WideString BalloonText(const String& Text) {
  WideString w = Utf8ToWide(Text);
  size_t first = 0;
  while (first < w.size() && (w[first] == u'\r' || w[first] == u'\n' || w[first] == u'\t')) ++first;
  w.erase(0, first);
  for (char16_t& ch : w)
    if (ch == u'\t') ch = u' ';
  CutWithEllipsis(w, kMaxBalloonText);
  return w;
}

WideString BalloonTitle(const String& Title) {
  WideString w = Utf8ToWide(Title);
  CutWithEllipsis(w, kMaxBalloonTitle);
  return w;
}

// The platform's date-time picker change notification.
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  uint32_t dwFlags = 0;
  TSystemTime st{};
};

}  // namespace

void TRivErodovOzar::BalloonInit() {
  if (FBalloonInitialized || IsDesigning()) return;
  FBalloonInitialized = true;
  auto* tip = new TToolTipWindow(this, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  FHToolTip = tip->Handle();
  TOOLINFOW tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Handle();
  tool.uId = reinterpret_cast<uintptr_t>(Handle());
  tool.rect = ClientRect();
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessage(FHToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  FBalloonTitleBuffer = u"ToolTipText";
  SendMessage(FHToolTip, TTM_SETTITLEW, 3, reinterpret_cast<LPARAM>(FBalloonTitleBuffer.c_str()));
  const TBalloonSettings& b = *FBalloon;
  if (b.InitialDelay != -1) SendMessage(FHToolTip, TTM_SETDELAYTIME, TTDT_INITIAL, b.InitialDelay);
  if (b.ReshowDelay != -1) SendMessage(FHToolTip, TTM_SETDELAYTIME, TTDT_RESHOW, b.ReshowDelay);
  if (b.AutoHideDelay != -1) SendMessage(FHToolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, b.AutoHideDelay);
  if (b.Transparency != 0) tip->SetTransparency(b.Transparency);
}

void TRivErodovOzar::BalloonDone() {
  // Removed whenever it was made: switching Enable off must not leave a tooltip behind.
  if (!FBalloonInitialized) return;
  FBalloonInitialized = false;
  delete dynamic_cast<TToolTipWindow*>(FindControl(FHToolTip));
  FHToolTip = nullptr;
  FLastBalloonPos = Point(-1, -1);
}

void TRivErodovOzar::PopBalloonOffCell(int X, int Y) {
  if (!FBalloon->Enable() || FLastBalloonPos.X < 0) return;
  int col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (col == FLastBalloonPos.X && row == FLastBalloonPos.Y) return;
  SendMessage(FHToolTip, TTM_POP, 0, 0);
  FLastBalloonPos = Point(-1, -1);
}

void TRivErodovOzar::HandleNotifyMessage(TMessage& Message) {
  const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
  if (header == nullptr) {
    TBaseGrid::WndProc(Message);
    return;
  }
  switch (header->code) {
    case DTN_DATETIMECHANGE: {
      if (OnDateTimeChange) {
        const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(header);
        const TSystemTime& st = change->st;
        const TDateTime date = st.Year == 0 || st.Month == 0 || st.Day == 0 ? 0 : EncodeDate(st.Year, st.Month, st.Day);
        OnDateTimeChange(this, Col(), Row(), date);
      }
      break;
    }
    case TTN_GETDISPINFOW: {
      if (!FBalloon->Enable()) break;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(Message.LParam);
      int col = -1, row = -1;
      if (FMouseInside) MouseToCell(FMousePos.X, FMousePos.Y, col, row);
      String text, title = " ";
      TBalloonIcon icon = biInfo;
      if (col >= 0 && row >= 0 && col < ColCount() && row < RowCount()) {
        const int RCol = RealColIndex(col);
        // A search's highlight is no part of the text: neither its tags nor the references it
        // wrote for the text's own angles show.
        text = UntaggedCells(RCol, row);
        const int kind = CellTextKind(text, true);
        if (kind == 1) {
          text = HTMLToPlainText(text);
        } else if (kind == 2 && RichEdit() != nullptr) {
          CellToRich(RCol, row, RichEdit());
          text = RichEdit()->Text();
        } else if (kind == 5) {
          text = WideToUtf8(DecodeWideText(text));
        }
        String cellTitle, cellText;
        TBalloonIcon cellIcon = biInfo;
        if (IsBalloon(RCol, row, cellTitle, cellText, cellIcon)) {
          title = cellTitle;
          text = cellText;
          icon = cellIcon;
        }
        if (OnCellBalloon) OnCellBalloon(this, RCol, row, title, text, icon);
        FLastBalloonPos = Point(col, row);
      }
      FBalloonTextBuffer = BalloonText(text);
      info->lpszText = FBalloonTextBuffer.data();
      FBalloonTitleBuffer = BalloonTitle(title);
      const TBalloonSettings& b = *FBalloon;
      if (b.TextColor != clNone) SendMessage(FHToolTip, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(b.TextColor), 0);
      if (b.BackgroundColor != clNone)
        SendMessage(FHToolTip, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(b.BackgroundColor), 0);
      SendMessage(FHToolTip, TTM_SETTITLEW, static_cast<WPARAM>(icon),
                  reinterpret_cast<LPARAM>(FBalloonTitleBuffer.c_str()));
      return;
    }
    case TTN_SHOW:
    case TTN_POP:
      return;
    default:
      break;
  }
  TBaseGrid::WndProc(Message);
}
