// TScrollBar: a scroll bar control of its own (not the bars along a window's edges). A
// person's use of it is first offered to its parent as WM_VSCROLL / WM_HSCROLL with the
// control's handle in LParam (SB_* in the low word of WParam, the thumb's position above it);
// a parent that answers non-zero has handled it, otherwise the bar moves itself: lines by
// SmallChange, pages by LargeChange, the thumb to where it was dragged, OnScroll having the
// last word.
#pragma once

#include <functional>

#include "classlib/Controls.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  // How many positions one screen shows: the thumb's share of the track.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  // Kept within Min .. Max - PageSize + 1 (Max when the page is empty).
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  // Raises EInvalidOperation "Scroll bar property out of range" when AMax < AMin.
  void SetParams(int APosition, int AMin, int AMax);
  int SmallChange = 1;
  int LargeChange = 1;

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  // A scroll request as a person makes it: offered to the parent, else the bar's own move.
  void ScrollRequest(Word Code, int Pos);
  void WndProc(TMessage& Message) override;
  void UpdateView() override;
  // Draws the bar as it looks, at its size, with its top-left corner at (X, Y) of the canvas.
  void PaintTo(TCanvas* Canvas, int X, int Y);

 protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  QWidget* MakeView(QWidget* ParentView) override;

 private:
  int LastPosition() const;
  void DoScroll(Word Code, int Pos);

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPageSize = 0;
  int FPosition = 0;
};
