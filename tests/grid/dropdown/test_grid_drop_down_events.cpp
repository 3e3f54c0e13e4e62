// The inner grid's events reach the grid drop-down's OnGrid... events: a sample of them raised
// on the grid after an opening, with the arguments and the answers passed both ways.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/paint/BalloonSettings.h"

namespace {

using namespace RivCustomGridDropDown;

// One forwarded event: the handler it assigns on the drop-down before an opening, and the call on
// the inner grid after it that must reach that handler exactly once.
struct ForwardCase {
  const char* Name;
  // Assigns the drop-down's event; its handler counts the calls and answers.
  std::function<void(TCustomRivGridDropDown* DropDown, int& Calls)> Listen;
  // Raises the grid's event and checks the answer that came back.
  std::function<void(TCustomRivGridDropDown* DropDown, TRivColGrid* Grid)> Raise;
};

// Each Raise calls the grid's event directly, not through user input, so what arrives is only what
// the forwarding passes; answers come back through the reference arguments and are checked in
// Raise.
const ForwardCase kCases[] = {
    {"AnchorClick",
     [](TCustomRivGridDropDown* d, int& n) {
       // While this handler runs the pop-up form must report BlockActivate, and after Raise
       // returns it must report it no longer, so the forwarding sets the block only around the
       // call.
       d->OnGridAnchorClick = [d, &n](TObject*, int ARow, int ACol, const String& Anchor, bool& AutoHandle) {
         // A dialog opened here must not close the pop-up.
         EXPECT_TRUE(d->DropDownForm()->BlockActivate());
         EXPECT_EQ(ARow, 1);
         EXPECT_EQ(ACol, 0);
         EXPECT_EQ(Anchor, "http://x");
         // Raise starts with true and expects false back, which shows the flag is passed by
         // reference both ways.
         AutoHandle = false;
         ++n;
       };
     },
     [](TCustomRivGridDropDown* d, TRivColGrid* g) {
       bool autoHandle = true;
       g->OnAnchorClick(g, 1, 0, "http://x", autoHandle);
       EXPECT_FALSE(autoHandle);
       // The block is lifted again once the forwarded call has returned.
       EXPECT_FALSE(d->DropDownForm()->BlockActivate());
     }},
    {"EllipsClick",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridEllipsClick = [d, &n](TObject*, int, int, String& S) {
         EXPECT_TRUE(d->DropDownForm()->BlockActivate());
         // Raise passes "text" and expects "text!", so the string the handler changes is the
         // grid's own.
         S += "!";
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       String s = "text";
       g->OnEllipsClick(g, 0, 1, s);
       EXPECT_EQ(s, "text!");
     }},
    {"ColumnSizing",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridColumnSizing = [&n](TObject*, int ACol, int ColumnSize) {
         EXPECT_EQ(ACol, 2);
         EXPECT_EQ(ColumnSize, 57);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnColumnSizing(g, 2, 57); }},
    {"GetCellColor",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridGetCellColor = [&n](TObject*, int, int, TGridDrawState, TBrush* ABrush, TFont*) {
         // The handler colours the brush the grid passed in; Raise reads the colour from that same
         // brush.
         ABrush->SetColor(clRed);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       TBrush brush;
       TFont font;
       g->OnGetCellColor(g, 1, 0, TGridDrawState{}, &brush, &font);
       EXPECT_EQ(brush.Color(), clRed);
     }},
    {"GetDiplText",
     [](TCustomRivGridDropDown* d, int& n) {
       // The grid raises OnGetDisplText and the drop-down's OnGridGetDiplText answers: "a" becomes
       // "<a>".
       d->OnGridGetDiplText = [&n](TObject*, int, int, String& Value) {
         Value = "<" + Value + ">";
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       String v = "a";
       g->OnGetDisplText(g, 0, 1, v);
       EXPECT_EQ(v, "<a>");
     }},
    {"MouseMove",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridMouseMove = [&n](TObject*, TShiftState, int X, int Y) {
         EXPECT_EQ(X, 5);
         EXPECT_EQ(Y, 6);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnMouseMove(g, TShiftState{}, 5, 6); }},
    {"TopLeftChanged",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridTopLeftChanged = [d, &n](TObject* Sender) {
         // The grid g raises the event, yet the handler must see the drop-down as Sender.
         EXPECT_EQ(Sender, d) << "the drop-down is the Sender";
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnTopLeftChanged(g); }},
    {"CanDeleteRow",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridCanDeleteRow = [&n](TObject*, int ARow, bool& CanDelete) {
         // Raise asks about row 1, so the answer that comes back is false.
         CanDelete = ARow != 1;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       bool can = true;
       g->OnCanDeleteRow(g, 1, can);
       EXPECT_FALSE(can);
     }},
    {"InsertRow",
     [](TCustomRivGridDropDown* d, int& n) {
       // Raised as the grid's OnAutoInsertRow, it arrives in OnGridInsertRow with the row
       // unchanged.
       d->OnGridInsertRow = [&n](TObject*, int ARow) {
         EXPECT_EQ(ARow, 3);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnAutoInsertRow(g, 3); }},
    {"ColumnMoved",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridColumnMoved = [&n](TObject*, int FromIndex, int ToIndex) {
         EXPECT_EQ(FromIndex, 0);
         EXPECT_EQ(ToIndex, 1);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnColumnMoved(g, 0, 1); }},
    {"RowMove",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridRowMove = [&n](TObject*, int ARow, bool& Allow) {
         // Row 2 is refused, and Raise asks about row 2, so false must come back; the three cases
         // after it work the same way with rows 3, 1 and 4.
         Allow = ARow != 2;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       bool allow = true;
       g->OnRowMove(g, 2, allow);
       EXPECT_FALSE(allow);
     }},
    {"RowMoving",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridRowMoving = [&n](TObject*, int ARow, bool& Allow) {
         Allow = ARow != 3;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       bool allow = true;
       g->OnRowMoving(g, 3, allow);
       EXPECT_FALSE(allow);
     }},
    {"ColumnMove",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridColumnMove = [&n](TObject*, int ACol, bool& Allow) {
         Allow = ACol != 1;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       bool allow = true;
       g->OnColumnMove(g, 1, allow);
       EXPECT_FALSE(allow);
     }},
    {"ColumnMoving",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridColumnMoving = [&n](TObject*, int ACol, bool& Allow) {
         Allow = ACol != 4;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       bool allow = true;
       g->OnColumnMoving(g, 4, allow);
       EXPECT_FALSE(allow);
     }},
    {"CellBalloon",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridCellBalloon = [&n](TObject*, int ACol, int ARow, String& ATitle, String& AText, TBalloonIcon& AIcon) {
         EXPECT_EQ(ACol, 0);
         EXPECT_EQ(ARow, 1);
         ATitle = "Title";
         AText += "?";
         AIcon = biWarning;
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       // Each of the three arguments starts with a value the handler must replace or extend: " "
       // becomes "Title", "one" becomes "one?", biInfo becomes biWarning.
       String title = " ", text = "one";
       TBalloonIcon icon = biInfo;
       g->OnCellBalloon(g, 0, 1, title, text, icon);
       EXPECT_EQ(title, "Title");
       EXPECT_EQ(text, "one?");
       EXPECT_EQ(icon, biWarning);
     }},
    {"ScrollHint",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridScrollHint = [&n](TObject*, int ARow, String& hintstr) {
         hintstr = "Row " + IntToStr(ARow);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       String hint;
       g->OnScrollHint(g, 7, hint);
       EXPECT_EQ(hint, "Row 7");
     }},
    {"CheckBoxClick",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridCheckBoxClick = [&n](TObject*, int, int, bool State) {
         EXPECT_TRUE(State);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) { g->OnCheckBoxClick(g, 0, 1, true); }},
    {"CustomCellDraw",
     [](TCustomRivGridDropDown* d, int& n) {
       d->OnGridCustomCellDraw = [&n](TObject*, TCanvas*, int, int, TGridDrawState, TRect ARect, bool) {
         EXPECT_EQ(ARect.Right, 40);
         ++n;
       };
     },
     [](TCustomRivGridDropDown*, TRivColGrid* g) {
       // An assertion rather than an expectation, so an unconnected event is never called.
       ASSERT_TRUE(g->OnCustomCellDraw) << "connected because it was assigned before the opening";
       g->OnCustomCellDraw(g, g->Canvas(), 0, 1, TGridDrawState{}, Rect(0, 0, 40, 20), false);
     }},
};

// One drop-down with one column and one item; each case is checked in turn during a single
// opening.
TEST(GridDropDownEvents, TheInnerGridsEventsArePassedOnWithTheirArgumentsAndAnswers) {
  // A fixed 1024 by 768 screen for the pop-up to be placed on; it is reset only after the inner
  // scope has destroyed the form.
  TScreenMetrics screen;
  screen.Width = 1024;
  screen.Height = 768;
  screen.WorkArea = Rect(0, 0, 1024, 768);
  SetScreenMetrics(screen);
  {
    std::unique_ptr<TForm> form{New<TForm>(nullptr)};
    form->SetBounds(50, 50, 400, 300);
    auto* dd = New<TCustomRivGridDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetBounds(10, 10, 200, 24);
    dd->Columns()->Add();
    dd->Items()->Add()->Text()->Add("one");
    form->Show();

    // Custom drawing is connected only for a handler assigned at the opening.
    dd->ShowDropDown();
    // At the first opening no custom-draw handler is assigned, so the grid's event stays unset.
    EXPECT_FALSE(dd->RivColGrid()->OnCustomCellDraw);
    dd->HideDropDown(true);

    // One call counter per case, all zero.
    int calls[std::size(kCases)] = {};
    // Every handler is assigned before the second opening, which is what connects custom drawing
    // for its case.
    for (size_t i = 0; i < std::size(kCases); ++i) kCases[i].Listen(dd, calls[i]);
    dd->ShowDropDown();
    ASSERT_TRUE(dd->DropDownForm()->Visible());
    for (size_t i = 0; i < std::size(kCases); ++i) {
      SCOPED_TRACE(kCases[i].Name);
      // The grid may ask some of them itself while others are raised.
      calls[i] = 0;
      kCases[i].Raise(dd, dd->RivColGrid());
      // Exactly one call means the event was forwarded once and not twice.
      EXPECT_EQ(calls[i], 1);
    }
  }
  // Restores the default screen now that the form is gone.
  SetScreenMetrics(std::nullopt);
}

// The first mouse move over the inner grid after each opening switches its balloon hints off
// and on again, so they start afresh; later moves and a grid without balloons leave them alone.
TEST(GridDropDownEvents, TheFirstMoveAfterAnOpeningReArmsTheGridsBalloons) {
  // Same fixed screen as the test above, reset after the form is destroyed.
  TScreenMetrics screen;
  screen.Width = 1024;
  screen.Height = 768;
  screen.WorkArea = Rect(0, 0, 1024, 768);
  SetScreenMetrics(screen);
  {
    std::unique_ptr<TForm> form{New<TForm>(nullptr)};
    form->SetBounds(50, 50, 400, 300);
    auto* dd = New<TCustomRivGridDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetBounds(10, 10, 200, 24);
    dd->Columns()->Add();
    dd->Items()->Add()->Text()->Add("one");
    form->Show();
    // The same drop-down is opened once with balloons on and once with them off.
    for (const bool enabled : {true, false}) {
      SCOPED_TRACE(enabled);
      dd->ShowDropDown();
      TRivColGrid* g = dd->RivColGrid();
      // Balloons are set after the opening and before the first mouse move, which is the move that
      // re-arms them.
      g->Balloon()->SetEnable(enabled);
      std::vector<bool> changes;
      // The previous change handler is kept, called from the new one and put back afterwards, so
      // the grid's own reaction to the switch still runs.
      const TNotifyEvent before = g->Balloon()->OnEnableChange;
      g->Balloon()->OnEnableChange = [&, before](TObject* Sender) {
        changes.push_back(g->Balloon()->Enable());
        if (before) before(Sender);
      };
      // Two moves: only the first after the opening may switch the balloons; the second must leave
      // them alone.
      g->OnMouseMove(g, TShiftState{}, 5, 6);
      g->OnMouseMove(g, TShiftState{}, 7, 6);
      // With balloons on the first move switches them off and then on, giving false then true;
      // with them off nothing changes.
      EXPECT_EQ(changes, enabled ? (std::vector<bool>{false, true}) : std::vector<bool>{});
      // Either way the balloons end in the state they had before the moves.
      EXPECT_EQ(g->Balloon()->Enable(), enabled);
      g->Balloon()->OnEnableChange = before;
      // Closing lets the next opening count as new, so its first move re-arms again.
      dd->HideDropDown(true);
    }
  }
  SetScreenMetrics(std::nullopt);
}

}  // namespace
