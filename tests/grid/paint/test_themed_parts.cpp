// Themed parts of the grid: drawn through the platform's style while themes are on, in their
// classic form while they are off, and each state of a part drawn differently.
#include <cstdio>
#include <set>

#include "PaintFixture.h"
#include "classlib/PlatformInfo.h"
#include "classlib/Messages.h"
#include "classlib/Forms.h"
#include "classlib/UxTheme.h"
#include "support/ChildProcess.h"

namespace {

using namespace gridpaint;

class ThemedParts : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    grid_->SetDefaultColWidth(56);
    grid_->SetDefaultRowHeight(22);
    grid_->SetOptions(grid_->Options() + goEditing);
    grid_->OnCanEditCell = [this](TObject*, int ARow, int, bool& CanEdit) { CanEdit = ARow != disabledRow_; };
  }
  void TearDown() override { ResetPlatformInfo(); }
  static void Themes(bool On) {
    SetPlatformInfo(On ? ThemedPlatformInfo() : TPlatformInfo());
  }
  // The pixels of a cell as painted.
  std::vector<TColor> Look(int ACol, int ARow) {
    Paint();
    std::vector<TColor> px;
    const TRect r = grid_->CellRect(ACol, ARow);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) px.push_back(At(x, y));
    return px;
  }
  int disabledRow_ = -1;
};

// The themed branch runs only with themes on: then it looks different from the classic form,
// and with themes off it looks exactly like it.
TEST_F(ThemedParts, ThemedBranchesRunOnlyWhileThemesAreOn) {
  grid_->ControlLook()->SetProgressXP(true);
  grid_->AddCheckBox(1, 1, true, false);
  grid_->AddRadioButton(2, 1, true);
  grid_->AddButton(3, 1, 40, 16, "Go", haCenter, vaCenter);
  grid_->AddProgress(4, 1, 0x00C000, 0xFFFFFF);
  grid_->SetCells(4, 1, "60");
  struct Part {
    int col;
    RivGrid::TControlStyle style;
    const char* what;
  } parts[] = {{1, RivGrid::csTheme, "check box"},
               {2, RivGrid::csTheme, "radio button"},
               {3, RivGrid::csClassic, "button"},
               {4, RivGrid::csTheme, "progress bar"}};
  for (const Part& p : parts) {
    grid_->ControlLook()->SetControlStyle(p.style);
    Themes(false);
    const std::vector<TColor> off = Look(p.col, 1);
    grid_->ControlLook()->SetControlStyle(RivGrid::csClassic);
    const std::vector<TColor> classic = Look(p.col, 1);
    grid_->ControlLook()->SetControlStyle(p.style);
    Themes(true);
    EXPECT_NE(Look(p.col, 1), off) << p.what;
    if (p.style == RivGrid::csTheme && p.col != 4) {
      EXPECT_EQ(off, classic) << p.what << ": themes off draw it classic";
    }
  }
}

TEST_F(ThemedParts, ThemedStatesLookDifferent) {
  Themes(true);
  grid_->ControlLook()->SetControlStyle(RivGrid::csTheme);
  // Check boxes: checked, unchecked, grayed, and checked in a cell that cannot be edited.
  grid_->AddCheckBox(1, 1, true, false);
  grid_->AddCheckBox(1, 2, false, false);
  grid_->AddCheckBox(1, 3, true, false);
  grid_->GetCellGraphic(1, 3)->CellAngle = 1;
  grid_->AddCheckBox(1, 4, true, false);
  // Buttons: up, pressed, disabled.
  grid_->AddButton(2, 1, 40, 16, "Go", haCenter, vaCenter);
  grid_->AddButton(2, 2, 40, 16, "Go", haCenter, vaCenter);
  grid_->GetCellGraphic(2, 2)->CellBoolean = true;
  grid_->AddButton(2, 4, 40, 16, "Go", haCenter, vaCenter);
  // Radio buttons: on, off, on disabled.
  grid_->AddRadioButton(3, 1, true);
  grid_->AddRadioButton(3, 2, false);
  grid_->AddRadioButton(3, 4, true);
  disabledRow_ = 4;
  for (int col : {1, 2, 3}) {
    std::set<std::vector<TColor>> looks;
    int n = 0;
    for (int row : {1, 2, 3, 4}) {
      if (grid_->GetCellGraphic(col, row) == nullptr) continue;
      looks.insert(Look(col, row));
      ++n;
    }
    EXPECT_EQ(static_cast<int>(looks.size()), n) << "column " << col;
  }
}

// The list-view look's header cells: normal, hot under the mouse, pressed while a button is
// held over them.
TEST_F(ThemedParts, ListViewHeaderShowsHotAndPressed) {
  grid_->SetLook(glListView);
  for (bool on : {false, true}) {
    Themes(on);
    const std::vector<TColor> normal = Look(2, 0);
    const TRect r = grid_->CellRect(2, 0);
    const LPARAM at = MakeLParam(static_cast<Word>(r.Left + 10), static_cast<Word>(r.Top + 5));
    grid_->Perform(WM_MOUSEMOVE, 0, at);
    const std::vector<TColor> hot = Look(2, 0);
    grid_->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    const std::vector<TColor> pressed = Look(2, 0);
    grid_->Perform(WM_LBUTTONUP, 0, at);
    if (on) {
      EXPECT_NE(normal, hot);
      EXPECT_NE(hot, pressed);
      EXPECT_NE(normal, pressed);
    } else {
      EXPECT_EQ(normal, hot) << "the classic header has no hot look";
    }
    grid_->Perform(WM_MOUSEMOVE, 0, MakeLParam(150, 100));
  }
}

// Drop-down and spin buttons shown in every cell that has them.
TEST_F(ThemedParts, AlwaysVisibleComboAndSpinButtonsFollowTheTheme) {
  grid_->ControlLook()->SetDropDownAlwaysVisible(true);
  grid_->ControlLook()->SetSpinButtonsAlwaysVisible(true);
  grid_->OnHasComboBox = [](TObject*, int ACol, int, bool& Has) { Has = ACol == 1; };
  grid_->OnHasSpinEdit = [](TObject*, int ACol, int, bool& Has) { Has = ACol == 2; };
  disabledRow_ = 2;
  for (int col : {1, 2}) {
    Themes(false);
    const std::vector<TColor> classic = Look(col, 1);
    Themes(true);
    const std::vector<TColor> themed = Look(col, 1);
    EXPECT_NE(classic, themed) << "column " << col;
    EXPECT_NE(themed, Look(col, 2)) << "column " << col << ": disabled";
  }
}

// The soft look's outer border: grey classic, XP blue themed.
TEST_F(ThemedParts, LookBorderTakesTheThemedColour) {
  grid_->SetLook(glSoft);
  for (bool on : {false, true}) {
    Themes(on);
    grid_->DrawLookBorder();
    EXPECT_EQ(grid_->LastLookBorder().Color, on ? 0xB99D7F : 0x808080);
  }
}

// The outline is drawn over the window's frame, around a client area painted exactly as alone.
TEST_F(ThemedParts, LookBorderIsDrawnOverTheWindowFrame) {
  struct TCase {
    bool themed;
    TFormBorderStyle border;
    bool flat;
    TColor outline;  // clNone: no look border
  } cases[] = {
      {true, bsSingle, false, 0xB99D7F},
      {false, bsSingle, false, 0x808080},
      {true, bsNone, false, clNone},
      {true, bsSingle, true, clNone},
  };
  for (const TCase& c : cases) {
    Themes(c.themed);
    grid_->BorderStyle = c.border;
    grid_->SetFlat(c.flat);
    grid_->SetBounds(0, 0, 304, 204);
    const int w = grid_->Width(), h = grid_->Height();
    const int edge = c.border == bsSingle ? 2 : 0;
    Paint();
    const TRect cell = grid_->CellRect(2, 2);
    const TColor inClient = At(cell.Left + 5, cell.Top + 5);
    TBitmap window(w, h);
    grid_->PaintWindowTo(window.Canvas());
    auto px = [&window](int x, int y) { return window.Canvas()->Pixel(x, y); };
    const std::string what = std::to_string(c.themed) + "/" + std::to_string(c.border) + "/" + std::to_string(c.flat);
    EXPECT_EQ(px(cell.Left + 5 + edge, cell.Top + 5 + edge), inClient) << what;
    const TPoint outline[] = {{1, 1}, {w / 2, 1}, {w - 2, 1}, {w - 2, h / 2}, {w - 2, h - 2}, {w / 2, h - 2}, {1, h - 2}, {1, h / 2}};
    for (const TPoint& p : outline) {
      if (c.outline != clNone) {
        EXPECT_EQ(px(p.X, p.Y), c.outline) << what << " at " << p.X << "," << p.Y;
      } else {
        EXPECT_NE(px(p.X, p.Y), 0xB99D7F) << what << " at " << p.X << "," << p.Y;
      }
    }
    if (c.outline != clNone) {
      EXPECT_EQ(px(0, h / 2), ColorToRGB(parent_->Color())) << what << ": outside, the parent's colour";
    }
    if (c.flat) {
      EXPECT_EQ(px(0, h / 2), ColorToRGB(clBtnShadow)) << "the frame itself stays";
    }
  }
}

// Which outlines the window gets: the two rings with FitCellsInGrid, one look-coloured outer
// ring without it (only with common controls 6), none for looks without a border or while an
// update block is open.
TEST_F(ThemedParts, LookBorderRingsFollowTheLookTheFitAndTheLock) {
  parent_->SetColor(0x00FF00);
  const TColor xp = 0xB99D7F;
  struct TCase {
    TGridLook look;
    bool fit;
    Cardinal comctl;
    bool locked;
    TColor ring0, ring1;  // clNone: no look or parent colour on that ring
  } cases[] = {
      {glSoft, true, 6, false, 0x00FF00, xp},   {glOffice2007, true, 6, false, 0x00FF00, xp},
      {glSoft, false, 6, false, xp, clNone},    {glSoft, false, 5, false, clNone, clNone},
      {glStandard, true, 6, false, clNone, clNone}, {glClassic, true, 6, false, clNone, clNone},
      {glCustom, true, 6, false, clNone, clNone},   {glSoft, true, 6, true, clNone, clNone},
  };
  for (const TCase& c : cases) {
    Themes(true);
    TPlatformInfo info = PlatformInfo();
    info.ComCtlMajorVersion = c.comctl;
    SetPlatformInfo(info);
    grid_->SetLook(c.look);
    grid_->FitCellsInGrid = c.fit;
    grid_->SetBounds(0, 0, 304, 204);
    if (c.locked) grid_->BeginUpdate();
    TBitmap window(304, 204);
    grid_->PaintWindowTo(window.Canvas());
    if (c.locked) grid_->EndUpdate();
    const int w = grid_->Width(), h = grid_->Height();
    // Pixels of ring k in the colour, and the ring's length.
    auto ring = [&](int k, TColor color) {
      int n = 0, all = 0;
      auto at = [&](int x, int y) { ++all; n += window.Canvas()->Pixel(x, y) == color; };
      for (int x = k; x < w - k; ++x) at(x, k), at(x, h - 1 - k);
      for (int y = k + 1; y < h - 1 - k; ++y) at(k, y), at(w - 1 - k, y);
      return std::pair{n, all};
    };
    const std::string what = std::to_string(c.look) + "/" + std::to_string(c.fit) + "/" +
                             std::to_string(c.comctl) + "/" + std::to_string(c.locked);
    for (int k = 0; k < 2; ++k) {
      const TColor want = k == 0 ? c.ring0 : c.ring1;
      if (want != clNone) {
        const auto [n, all] = ring(k, want);
        EXPECT_EQ(n, all) << what << " ring " << k;
      } else {
        EXPECT_EQ(ring(k, xp).first, 0) << what << " ring " << k;
        EXPECT_EQ(ring(k, 0x00FF00).first, 0) << what << " ring " << k;
      }
    }
  }
}

// The running program counts as a themed desktop: started as the program starts, a grid draws
// its csTheme check box through the style, and back on the classic answers it draws it classic.
int ThemedStartSession(int argc, char** argv) {
  Application->Initialize(argc, argv);
  {
    std::unique_ptr<TPanel> parent(New<TPanel>(nullptr));
    parent->SetBounds(0, 0, 200, 100);
    auto* grid = New<TRivErodovOzar>(parent.get());
    grid->SetParent(parent.get());
    grid->SetBounds(0, 0, 200, 100);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->ControlLook()->SetControlStyle(RivGrid::csTheme);
    grid->AddCheckBox(1, 1, true, false);
    auto look = [&] {
      TBitmap b(200, 100);
      grid->PaintTo(b.Canvas());
      std::vector<TColor> px;
      const TRect r = grid->CellRect(1, 1);
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) px.push_back(b.Canvas()->Pixel(x, y));
      return px;
    };
    printf("themes active: %s\n", IsThemeActive() ? "yes" : "no");
    const std::vector<TColor> started = look();
    ResetPlatformInfo();
    const std::vector<TColor> classic = look();
    grid->ControlLook()->SetControlStyle(RivGrid::csClassic);
    printf("started look: %s\n", started == classic ? "classic" : "themed");
    printf("classic answers: %s\n", look() == classic ? "classic" : "themed");
  }
  Application->Finalize();
  return 0;
}

const bool themedStartRegistered = ChildProcess::Register("themed-start", ThemedStartSession);

TEST(ThemedProgram, StartsThemedAndDrawsClassicOnTheClassicAnswers) {
  ASSERT_TRUE(themedStartRegistered);
  const ChildProcess::Outcome result = ChildProcess::Run("themed-start", {"QT_QPA_PLATFORM=offscreen"}, 60000);
  ASSERT_TRUE(result.Exited && result.ExitStatus == 0) << ChildProcess::Describe(result);
  EXPECT_NE(result.Output.find("themes active: yes"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("started look: themed"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("classic answers: classic"), std::string::npos) << result.Output;
}

}  // namespace
