// A data grid on a shown form, driven by the window messages the window system sends for the
// keyboard and the mouse.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Exposes protected grid state to the tests with using-declarations, and records the repaints the
// grid asks for.
class TInteractionGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  using TRivErodovOzar::FGridState;
  using TRivErodovOzar::FHotFixedCell;
  using TRivErodovOzar::FMousePos;
  using TRivErodovOzar::FMoveSelection;
  using TRivErodovOzar::FPanMark;
  using TRivErodovOzar::FSelectionClick;
  using TRivErodovOzar::InitOrigColSizes;
  using TRivErodovOzar::PrevSizeX;
  using TRivErodovOzar::PrevSizeY;
  using TRivErodovOzar::SelectCell;
  // The areas the grid asks its window to repaint, where the window shows them.
  std::vector<TRect> Repainted;
  void InvalidateArea(const TRect& R) override {
    // The rectangle is recorded first and then passed to the base class, so the repaint still
    // takes place.
    Repainted.push_back(R);
    TRivErodovOzar::InvalidateArea(R);
  }
  // Whole repaints asked for while no update block holds them back.
  int WholeRepaints = 0;
  void Invalidate() override {
    // Calls made while UpdateCount is above zero are passed on but not counted.
    if (UpdateCount() == 0) ++WholeRepaints;
    TRivErodovOzar::Invalidate();
  }
};

class InteractionGridTest : public ::testing::Test {
 protected:
  // Each test gets a shown 640 by 420 form holding a focused 600 by 360 grid of 8 columns and 40
  // rows, with cell (2, 2) focused. Every cell holds "col:row", so cell (3, 5) reads "3:5" and a
  // cell's text tells where it came from.
  void SetUp() override {
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(0, 0, 640, 420);
    grid = New<TInteractionGrid>(form_.get());
    grid->SetBounds(0, 0, 600, 360);
    grid->SetColCount(8);
    grid->SetRowCount(40);
    grid->SetParent(form_.get());
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    form_->Show();
    grid->SetFocus();
    grid->FocusCell(2, 2);
  }
  void TearDown() override {
    // The modifier keys are released first so that no later test sees them held down.
    SetKeyDown(VK_SHIFT, false);
    SetKeyDown(VK_CONTROL, false);
    form_.reset();
    // Messages left by destroying the form are handled here, before the hooks are cleared.
    Application->ProcessMessages();
    Application->Hooks.Shell = nullptr;
    Application->Hooks.ShellRequests.clear();
  }

  void Press(Word Vk, TShiftState Shift = TShiftState()) {
    // The modifier state holds only for this key-down and key-up pair and is released after it.
    SetKeyDown(VK_SHIFT, Shift.Contains(ssShift));
    SetKeyDown(VK_CONTROL, Shift.Contains(ssCtrl));
    grid->Perform(WM_KEYDOWN, Vk, 0);
    grid->Perform(WM_KEYUP, Vk, 0);
    SetKeyDown(VK_SHIFT, false);
    SetKeyDown(VK_CONTROL, false);
  }
  // Builds the wParam of a mouse message: the button flags plus MK_SHIFT or MK_CONTROL for the
  // shift state.
  static WPARAM Keys(TShiftState Shift, WPARAM Buttons) {
    WPARAM k = Buttons;
    if (Shift.Contains(ssShift)) k |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
    return k;
  }
  void Down(int X, int Y, TShiftState Shift = TShiftState()) {
    // A move comes before the press so the grid's pointer position already matches the press
    // point.
    grid->Perform(WM_MOUSEMOVE, Keys(Shift, 0), MakeLParam(X, Y));
    grid->Perform(WM_LBUTTONDOWN, Keys(Shift, MK_LBUTTON), MakeLParam(X, Y));
  }
  void MoveTo(int X, int Y, bool Held) { grid->Perform(WM_MOUSEMOVE, Held ? MK_LBUTTON : 0, MakeLParam(X, Y)); }
  void Up(int X, int Y, TShiftState Shift = TShiftState()) {
    grid->Perform(WM_LBUTTONUP, Keys(Shift, 0), MakeLParam(X, Y));
  }
  void ClickAt(int X, int Y, TShiftState Shift = TShiftState()) {
    Down(X, Y, Shift);
    Up(X, Y, Shift);
  }
  void ClickCell(int ACol, int ARow, TShiftState Shift = TShiftState()) {
    const TRect r = grid->CellRect(ACol, ARow);
    ClickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, Shift);
  }
  // A wheel turn of Notches (negative: towards the user, down the grid) over the grid.
  void WheelTurn(int Notches, TShiftState Shift = TShiftState()) {
    const TPoint at = grid->ClientToScreen(TPoint{100, 100});
    // WHEEL_DELTA is one notch. For -2 notches the value is -240, which becomes 0xFF10 in the high
    // word of wParam; the point is in screen coordinates.
    const auto delta = static_cast<uint16_t>(static_cast<int16_t>(Notches * WHEEL_DELTA));
    grid->Perform(WM_MOUSEWHEEL, (static_cast<WPARAM>(delta) << 16) | Keys(Shift, 0), MakeLParam(at.X, at.Y));
  }
  TGridRect Sel() const { return grid->Selection(); }

  std::unique_ptr<TForm> form_;
  // The grid is created with form_ as its owner and is never deleted by the fixture itself.
  TInteractionGrid* grid = nullptr;
};

}  // namespace
