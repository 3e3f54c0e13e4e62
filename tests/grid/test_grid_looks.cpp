// The grid's looks: the Look presets and their names, the office and desktop styles, the older
// colour schemes, following the office theme, the control look and the outer border.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Registry.h"
#include "grid/dropdowns/RivTimePickerDropDown.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Builds an unparented 4 x 4 grid owned by a unique_ptr, so each test starts from a new grid's
// values and frees it at its end; with no parent or shown form, most tests here read stored
// colours rather than painted pixels.
std::unique_ptr<TRivErodovOzar> NewGrid() {
  std::unique_ptr<TRivErodovOzar> g(New<TRivErodovOzar>(nullptr));
  g->SetColCount(4);
  g->SetRowCount(4);
  return g;
}

// clBtnFace turned into its RGB value once; the grid stores gradient colours as RGB values (the
// control look test below writes clBtnFace and reads back this value), so expectations compare
// against it rather than against the system colour constant.
const TColor kFace = ColorToRGB(clBtnFace);

// A new grid reports glXP and its gradient, yet the control look's FixedGradientFrom stays clNone
// and its hover colour is white, while an explicit SetLook(glXP) in the next test stores 0xCFD0D1
// there; so construction sets these values itself and does not go through the look setter.
TEST(GridLooks, ANewGridShowsTheXPLookWithoutRunningItsSetter) {
  auto g = NewGrid();
  EXPECT_EQ(g->Look(), glXP);
  EXPECT_EQ(g->VAVGradientFrom(), 0xFFFFFF);
  EXPECT_EQ(g->VAVGradientTo(), kFace);
  EXPECT_EQ(g->VAVGradientMirrorFrom(), clNone);
  EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), clNone);
  EXPECT_EQ(g->ControlLook()->FixedGradientHoverFrom(), 0xFFFFFF);
  EXPECT_EQ(g->ControlLook()->ControlStyle(), RivGrid::csTheme);
  EXPECT_EQ(g->ControlLook()->CheckSize(), 15);
}

// Each look sets the colours it owns; going back to glXP restores the new grid's colours.
TEST(GridLooks, EveryLookSwitchesItsColoursAndBack) {
  // One row per look, holding the value each colour the look writes must take; a mirrorFrom of
  // clNone means the look sets no mirror gradient.
  struct TCase {
    TGridLook look;
    TColor from, to, mirrorFrom, selection, selectionText, active, fixedLine, gridLine, footer;
    TGridSelectionStyle selStyle;
  };
  const TCase cases[] = {
      {glStandard, kFace, clNone, clNone, clHighlight, clHighlightText, 0x808080, 0x808080, 0xC0C0C0, clBtnFace, ssDefault},
      {glSoft, kFace, clNone, clNone, clHighlight, clHighlightText, 0x808080, 0x808080, 0xC0C0C0, clBtnFace, ssDefault},
      {glClassic, kFace, clNone, clNone, clHighlight, clHighlightText, 0x808080, 0x808080, 0xC0C0C0, clBtnFace, ssDefault},
      {glVAV, 0xFFFFFF, 0xC0C0C0, clNone, 0xEACAB6, 0x000000, 0xEACAB6, 0x808080, 0xC0C0C0, 0xFFFFFF, ssDefault},
      {glListView, 0xFFFFFF, kFace, clNone, clHighlight, clHighlightText, 0x808080, 0x808080, 0xC0C0C0, clBtnFace,
       ssDefault},
      {glVista, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xEACAB6, 0x000000, 0xFDF8F1, 0xD4D2D1, 0xECECF0, 0xFFFFFF, ssVista},
      {glWin7, 0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xEACAB6, 0x000000, 0xFCEBDC, 0xD4D2D1, 0xECECF0, 0xFDFCFA, ssWin7},
      {glOffice2007, 0xFBF9F6, 0xE8DBD2, clNone, 0x5EC1F1, 0x000000, 0x9DD8F9, 0xD1BBA4, 0xF1EDEB, 0xFBF9F6,
       ssOffice2007},
  };
  // A fresh grid per case keeps one look's colours from leaking into the next; each case then
  // switches back to glXP and checks the XP values return, including two control-look colours that
  // only the explicit XP switch writes.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.look);
    auto g = NewGrid();
    g->SetLook(c.look);
    EXPECT_EQ(g->Look(), c.look);
    EXPECT_EQ(g->VAVGradientFrom(), c.from);
    EXPECT_EQ(g->VAVGradientTo(), c.to);
    EXPECT_EQ(g->VAVGradientMirrorFrom(), c.mirrorFrom);
    EXPECT_EQ(g->SelectionColor, c.selection);
    EXPECT_EQ(g->SelectionTextColor, c.selectionText);
    EXPECT_EQ(g->ActiveCellColor(), c.active);
    EXPECT_EQ(g->GridFixedLineColor(), c.fixedLine);
    EXPECT_EQ(g->GridLineColor(), c.gridLine);
    EXPECT_EQ(g->SearchFooter()->Color(), c.footer);
    EXPECT_EQ(g->SelectionStyle(), c.selStyle);
    // Switching to glXP from another look runs the full XP setting; the next test shows that
    // setting glXP while the grid already has it writes nothing.
    g->SetLook(glXP);
    EXPECT_EQ(g->VAVGradientFrom(), 0xFFFFFF);
    EXPECT_EQ(g->VAVGradientTo(), kFace);
    EXPECT_EQ(g->VAVGradientMirrorFrom(), clNone);
    EXPECT_EQ(g->SelectionColor, 0xEACAB6);
    EXPECT_EQ(g->SelectionTextColor, 0x000000);
    EXPECT_EQ(g->GridLineColor(), 0xC0C0C0);
    EXPECT_EQ(g->GridFixedLineColor(), 0x808080);
    EXPECT_EQ(g->SelectionStyle(), ssDefault);
    EXPECT_EQ(g->ControlLook()->FixedGradientHoverFrom(), 0xCFD0D1);
    EXPECT_EQ(g->ControlLook()->FixedGradientDownMirrorTo(), 0x627376);
  }
}

// Setting the look the grid already has, or glCustom, leaves every colour as it is: the
// hand-edited gradient and selection colours survive both calls, and VAVGradientTo keeps the new
// grid's kFace.
TEST(GridLooks, TheCurrentLookAndglCustomLeaveHandEditedColours) {
  auto g = NewGrid();
  g->SetVAVGradientFrom(0x123456);
  g->SelectionColor = 0x00FF00;
  g->SetLook(glXP);
  EXPECT_EQ(g->VAVGradientFrom(), 0x123456);
  g->SetLook(glCustom);
  EXPECT_EQ(g->VAVGradientFrom(), 0x123456);
  EXPECT_EQ(g->VAVGradientTo(), kFace);
  EXPECT_EQ(g->SelectionColor, 0x00FF00);
}

// Exposes the protected SetLoading so the test can put the grid in the state it has while its
// stored properties are read.
class TLoadingGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  using TRivErodovOzar::SetLoading;
};

// While loading, switching from glStandard to glXP runs only the resets: VAVGradientFrom ends as
// clNone, neither glStandard's kFace nor XP's white, and the selection colour set by hand is not
// overwritten.
TEST(GridLooks, WhileLoadingOnlyTheResetsRun) {
  std::unique_ptr<TLoadingGrid> g(New<TLoadingGrid>(nullptr));
  g->SetLook(glStandard);
  g->SelectionColor = 0x00FF00;
  g->SetLoading(true);
  g->SetLook(glXP);
  g->SetLoading(false);
  EXPECT_EQ(g->VAVGradientFrom(), clNone);
  EXPECT_EQ(g->SelectionColor, 0x00FF00);
}

// Each named look yields its identifier and its display name; for glCustom both functions leave
// the output string untouched, which the "kept" value surviving both calls shows.
TEST(GridLooks, LookNamesAndDisplayNames) {
  const struct {
    TGridLook look;
    const char* name;
    const char* display;
  } cases[] = {{glStandard, "glStandard", "Standard"}, {glSoft, "glSoft", "Soft"},
               {glClassic, "glClassic", "Classic"},    {glVAV, "glVAV", "VAV"},
               {glXP, "glXP", "Windows XP"},           {glListView, "glListView", "ListView"},
               {glVista, "glVista", "Windows Vista"},  {glWin7, "glWin7", "Windows 7"},
               {glOffice2007, "glOffice2007", "Office2007"}};
  for (const auto& c : cases) {
    String name, display;
    TRivErodovOzar::GetLookName(c.look, name);
    TRivErodovOzar::GetLookDisplayName(c.look, display);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(display, c.display);
  }
  String kept = "kept";
  TRivErodovOzar::GetLookName(glCustom, kept);
  TRivErodovOzar::GetLookDisplayName(glCustom, kept);
  EXPECT_EQ(kept, "kept");
}

TEST(GridLooks, LooksWithoutAnOfficeStyleGiveThePickersTheXPStyle) {
  auto g = NewGrid();
  // Reads the component style of the grid's seven drop-down editors in a fixed order, so one
  // vector comparison checks them all at once.
  auto pickerStyles = [&] {
    std::vector<TVAVStyle> styles;
    for (TRivCustomDropDown* p : std::initializer_list<TRivCustomDropDown*>{
             g->EditColorPicker, g->EditImagePicker, g->EditGridPicker, g->EditDetailPicker, g->EditTimePicker,
             g->EditCalculator, g->EditMemo})
      styles.push_back(p->GetComponentStyle());
    return styles;
  };
  const std::vector<TVAVStyle> xp(7, tsWindowsXP), luna(7, tsOffice2007Luna);
  EXPECT_EQ(pickerStyles(), xp) << "a new grid's pickers";
  g->SetComponentStyle(tsOffice2007Luna);
  ASSERT_EQ(pickerStyles(), luna);
  // A look without an office style, here glStandard, puts every editor back to the XP style;
  // glCustom below leaves the Luna style in place.
  g->SetLook(glStandard);
  EXPECT_EQ(pickerStyles(), xp);
  g->SetComponentStyle(tsOffice2007Luna);
  g->SetLook(glCustom);
  EXPECT_EQ(pickerStyles(), luna) << "a custom look changes nothing";
  // While designing, SetComponentStyle still moves the grid's own Style to gsWindows7 but the
  // editors keep theirs; designing is switched off again before the grid is freed.
  g->SetDesigning(true);
  g->SetComponentStyle(tsWindows7);
  EXPECT_EQ(pickerStyles(), luna) << "a grid being designed keeps its editors' style";
  EXPECT_EQ(g->Style(), gsWindows7);
  g->SetDesigning(false);
}

// A grid hands its look to its editors: the time editor's watch takes the look's colours and
// keeps the shape and sizes its user gave it, in the settings and in the pop-up's watch.
TEST(GridLooks, TheGridsLookKeepsTheTimeEditorsWatchSettings) {
  auto g = NewGrid();
  TWatchAppearance* watch = g->EditTimePicker->WatchAppearance();
  // Border width, shape and size are set once, before any style; each style in the loop may change
  // only the watch's colours.
  watch->SetBorderWidth(9);
  watch->SetShape(wsRect);
  watch->SetSize(77);
  for (TVAVStyle look : {tsWindows7, tsOffice2003Blue, tsOffice2010Black}) {
    SCOPED_TRACE(static_cast<int>(look));
    g->SetComponentStyle(look);
    EXPECT_EQ(g->EditTimePicker->GetComponentStyle(), look);
    EXPECT_EQ(watch->BorderWidth(), 9);
    EXPECT_EQ(watch->Shape(), wsRect);
    EXPECT_EQ(watch->Size(), 77);
    // Showing the drop-down creates the pop-up's watch, whose appearance must match the editor's
    // settings, its border colour included; the drop-down is hidden again before the next style is
    // applied.
    g->EditTimePicker->ShowDropDown();
    ASSERT_NE(g->EditTimePicker->Watch(), nullptr);
    TWatchAppearance* shown = g->EditTimePicker->Watch()->Appearance();
    EXPECT_EQ(shown->Shape(), wsRect);
    EXPECT_EQ(shown->BorderWidth(), 9);
    EXPECT_EQ(shown->BorderColor(), watch->BorderColor());
    g->EditTimePicker->HideDropDown(true);
  }
  // After the loop the Windows 7 style is applied again and writes its own border colour into the
  // editor's watch settings.
  g->SetComponentStyle(tsWindows7);
  EXPECT_EQ(watch->BorderColor(), 0xFBD6B8) << "the look's colour";
}

// Each component style sets the grid's Style to the same value, a look and the gradient, active
// cell and line colours; Office 2003 and XP styles keep glXP, the 2007 and 2010 ones switch to
// glOffice2007.
TEST(GridStyles, EachStyleSetsItsLookGradientAndLines) {
  struct TCase {
    TRivGridStyle style;
    TGridLook look;
    TColor from, to, active, gridLine, fixedLine;
  };
  const TCase cases[] = {
      {gsOffice2003Blue, glXP, 0xFCE1CB, 0xE0A57D, 0x94E6FB, 0xC0C0C0, 0x808080},
      {gsOffice2003Silver, glXP, 0xECE2E1, 0xB39698, 0x94E6FB, 0xC0C0C0, 0x808080},
      {gsOffice2003Olive, glXP, 0xCFF0EA, 0x8CC0B1, 0x94E6FB, 0xC0C0C0, 0x808080},
      {gsOffice2003Classic, glXP, 0xFFFFFF, 0xCCD4D8, 0xD8D5D4, 0xC0C0C0, 0x808080},
      {gsOffice2007Luna, glOffice2007, 0xFBF9F6, 0xE8DBD2, 0x9DD8F9, 0xF1EDEB, 0xD1BBA4},
      {gsOffice2007Obsidian, glOffice2007, 0xF7F7F7, 0xDEDEDE, 0x9DD8F9, 0xE5D7D0, 0x808080},
      {gsWindowsXP, glXP, kFace, kFace, clBtnFace, 0xC0C0C0, 0x808080},
      {gsWhidbey, glXP, 0xFFFFFF, kFace, 0x94E6FB, 0xC0C0C0, 0x808080},
      {gsOffice2007Silver, glOffice2007, 0xF3F3F1, 0xCAC9C8, 0x99CCFF, 0xE5D7D0, 0x808080},
      {gsWindowsVista, glVista, 0xFFFFFF, 0xFFFFFF, 0xFDF8F1, 0xECECF0, 0xD4D2D1},
      {gsWindows7, glWin7, 0xFDFCFA, 0xFAF0E6, 0xFCEBDC, 0xECECF0, 0xD4D2D1},
      {gsOffice2010Blue, glOffice2007, 0xF5E7DA, 0xF5E7DA, 0x5BD5FF, 0xC0C0C0, 0xC7B0A0},
      {gsOffice2010Silver, glOffice2007, 0xE8E3DF, 0xE8E3DF, 0x5BD5FF, 0xC0C0C0, 0xBAB5B1},
      {gsOffice2010Black, glOffice2007, 0x6A6A6A, 0x6A6A6A, 0x5BD5FF, 0xC0C0C0, 0x444444},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.style);
    auto g = NewGrid();
    // The cast relies on the two style enumerations sharing values for every style in the table,
    // which the Style check right after confirms.
    g->SetComponentStyle(static_cast<TVAVStyle>(c.style));
    EXPECT_EQ(g->Style(), c.style);
    EXPECT_EQ(g->Look(), c.look);
    EXPECT_EQ(g->VAVGradientFrom(), c.from);
    EXPECT_EQ(g->VAVGradientTo(), c.to);
    EXPECT_EQ(g->ActiveCellColor(), c.active);
    EXPECT_EQ(g->GridLineColor(), c.gridLine);
    EXPECT_EQ(g->GridFixedLineColor(), c.fixedLine);
  }
  auto g = NewGrid();
  // gsTerminal is set through SetStyle directly and is only checked for switching the grid to
  // glStandard.
  g->SetStyle(gsTerminal);
  EXPECT_EQ(g->Look(), glStandard);
}

// Silver and Obsidian take Luna's hover colours and selection style only when their look write
// switched the grid to glOffice2007.
TEST(GridStyles, Office2007VariantsDependOnTheLookBefore) {
  // On a new glXP grid, Obsidian's look write changes the look to glOffice2007, so Luna's hover
  // colour and the ssOffice2007 selection style come with it, and no mirror gradient is set.
  auto fresh = NewGrid();
  fresh->SetStyle(gsOffice2007Obsidian);
  EXPECT_EQ(fresh->ControlLook()->FixedGradientHoverFrom(), 0xE4E2DF);
  EXPECT_EQ(fresh->SelectionStyle(), ssOffice2007);
  EXPECT_EQ(fresh->VAVGradientMirrorFrom(), clNone);

  // Here the grid is already glOffice2007, so Silver's look write changes nothing: the hand-set
  // hover and mirror colours stay, the search footer's ColorTo follows the mirror colour, and the
  // selection style stays ssDefault while Silver's selection colour is still written.
  auto g = NewGrid();
  g->SetLook(glOffice2007);
  g->ControlLook()->SetFixedGradientHoverFrom(0x010203);
  g->SetVAVGradientMirrorTo(0x040506);
  g->SetStyle(gsOffice2007Silver);
  EXPECT_EQ(g->ControlLook()->FixedGradientHoverFrom(), 0x010203);
  EXPECT_EQ(g->VAVGradientMirrorTo(), 0x040506);
  EXPECT_EQ(g->SearchFooter()->ColorTo(), 0x040506);
  EXPECT_EQ(g->SelectionStyle(), ssDefault);
  EXPECT_EQ(g->SelectionColor, 0x95C7F5);
}

// gsCustom resets only the selection colours, the selection style and the sort header colour; the
// hand-set gradient stays and the look remains glXP.
TEST(GridStyles, CustomOnlyResetsTheSelectionAndSortHeader) {
  auto g = NewGrid();
  g->SelectionColor = 0x00FF00;
  g->SelectionTextColor = 0x0000FF;
  g->SetSelectionStyle(ssWin7);
  g->SortSettings()->SetHeaderColor(0x112233);
  g->SetVAVGradientFrom(0x123456);
  g->SetStyle(gsCustom);
  EXPECT_EQ(g->SelectionColor, clHighlight);
  EXPECT_EQ(g->SelectionTextColor, clHighlightText);
  EXPECT_EQ(g->SelectionStyle(), ssDefault);
  EXPECT_EQ(g->SortSettings()->HeaderColor(), clNone);
  EXPECT_EQ(g->VAVGradientFrom(), 0x123456);
  EXPECT_EQ(g->Look(), glXP);
}

// The older schemes write the gradient, the control look's FixedGradientFrom, the active cell
// colour and the footer's ColorTo; the look stays glXP and the selection colour set by hand
// survives. xpNone clears FixedGradientFrom to clNone and makes the active cell white.
TEST(GridStyles, OlderSchemesSetGradientActiveAndFooterOnly) {
  struct TCase {
    TXPColorScheme scheme;
    TColor from, to, mirrorFrom, clFrom, active, footerTo;
  };
  const TCase cases[] = {
      {xpBlue, 0xFCE1CB, 0xE0A57D, clNone, 0xFCE1CB, 0x94E6FB, 0xE0A57D},
      {xpGreen, 0xCFF0EA, 0x8CC0B1, clNone, 0xCFF0EA, 0x94E6FB, 0x8CC0B1},
      {xpGray, 0xECE2E1, 0xB39698, clNone, 0xECE2E1, 0x94E6FB, 0xB39698},
      {vistaAero, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xFFFFFF, 0x94E6FB, 0xB39698},
      {xpNone, 0xFFFFFF, kFace, clNone, clNone, 0xFFFFFF, 0xFFD9B3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scheme);
    auto g = NewGrid();
    g->SelectionColor = 0x00FF00;
    g->SetTheme(c.scheme);
    EXPECT_EQ(g->VAVGradientFrom(), c.from);
    EXPECT_EQ(g->VAVGradientTo(), c.to);
    EXPECT_EQ(g->VAVGradientMirrorFrom(), c.mirrorFrom);
    EXPECT_EQ(g->ControlLook()->FixedGradientFrom(), c.clFrom);
    EXPECT_EQ(g->ActiveCellColor(), c.active);
    EXPECT_EQ(g->SearchFooter()->ColorTo(), c.footerTo);
    EXPECT_EQ(g->Look(), glXP);
    EXPECT_EQ(g->SelectionColor, 0x00FF00);
  }
}

// Counts every Invalidate call while still passing it on, so a test can tell whether a setter
// asked for a repaint.
class TRepaintCountingGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  void Invalidate() override {
    ++Repaints;
    TRivErodovOzar::Invalidate();
  }
  int Repaints = 0;
};

// The older schemes only store their colours; the grid shows them at its next paint.
TEST(GridStyles, OlderSchemesDoNotRepaint) {
  std::unique_ptr<TRepaintCountingGrid> g(New<TRepaintCountingGrid>(nullptr));
  for (TXPColorScheme scheme : {xpNone, xpBlue, xpGreen, xpGray, vistaAero}) {
    // The counter is reset per scheme so each SetTheme is judged alone.
    g->Repaints = 0;
    g->SetTheme(scheme);
    EXPECT_EQ(g->Repaints, 0) << scheme;
  }
  // After the last scheme the active cell's from and to colours are both stored, though none of
  // the calls repainted.
  EXPECT_EQ(g->ActiveCellColor(), 0x94E6FB);
  EXPECT_EQ(g->ActiveCellColorTo(), 0x1595EE);
}

// ControlLook writes are passed on to the grid's own colours: a plain gradient colour of clNone is
// not passed on, a mirror colour always is, and a system colour arrives as its RGB value.
TEST(ControlLook, GradientWritesReachTheGridOnlyAsTheyShould) {
  auto g = NewGrid();
  TControlLook* cl = g->ControlLook();
  cl->SetFixedGradientFrom(0x111111);
  EXPECT_EQ(g->VAVGradientFrom(), 0x111111);
  cl->SetFixedGradientFrom(clNone);
  EXPECT_EQ(g->VAVGradientFrom(), 0x111111) << "clNone leaves the grid's colour";
  cl->SetFixedGradientMirrorFrom(0x222222);
  EXPECT_EQ(g->VAVGradientMirrorFrom(), 0x222222);
  cl->SetFixedGradientMirrorFrom(clNone);
  EXPECT_EQ(g->VAVGradientMirrorFrom(), clNone) << "a mirror colour always passes on";
  cl->SetFixedGradientTo(clBtnFace);
  EXPECT_EQ(g->VAVGradientTo(), kFace) << "the grid keeps RGB values";
}

// Assign copies the stored colours, the check size and the control style, but not the
// FixedDropDownButton and FlatButton flags; the target grid's own gradient stays as before, since
// Assign only stores into the control look.
TEST(ControlLook, AssignCopiesStoredColoursAndSkipsTheFlags) {
  auto a = NewGrid();
  auto b = NewGrid();
  TControlLook* src = a->ControlLook();
  src->SetFixedGradientFrom(0x101010);
  src->SetFixedGradientMirrorTo(0x202020);
  src->SetFixedGradientDownBorder(0x303030);
  src->SetCheckSize(20);
  src->SetControlStyle(RivGrid::csFlat);
  src->SetFixedDropDownButton(true);
  src->SetFlatButton(true);
  const TColor gridFrom = b->VAVGradientFrom();
  b->ControlLook()->Assign(src);
  TControlLook* dst = b->ControlLook();
  EXPECT_EQ(dst->FixedGradientFrom(), 0x101010);
  EXPECT_EQ(dst->FixedGradientMirrorTo(), 0x202020);
  EXPECT_EQ(dst->FixedGradientDownBorder(), 0x303030);
  EXPECT_EQ(dst->CheckSize(), 20);
  EXPECT_EQ(dst->ControlStyle(), RivGrid::csFlat);
  EXPECT_FALSE(dst->FixedDropDownButton());
  EXPECT_FALSE(dst->FlatButton());
  EXPECT_EQ(b->VAVGradientFrom(), gridFrom) << "stored only";
}

// Points the registry class at a temporary INI file, removed before and after each test, so every
// test starts with no stored theme value and leaves none behind.
class FollowTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::filesystem::temp_directory_path() / "zorvan_grid_follow_theme.ini";
    std::filesystem::remove(store_);
    TRegistry::SetStoreFileName(store_.string());
  }
  void TearDown() override {
    TRegistry::SetStoreFileName("");
    std::filesystem::remove(store_);
  }
  // OpenKey is asked to create the key when it is missing; if it fails, the ASSERT ends this
  // helper and marks the test as failed.
  static void WriteTheme(int value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Office\\12.0\\Common", true));
    reg.WriteInteger("Theme", value);
  }
  std::filesystem::path store_;
};

// With no stored theme, FollowOfficeTheme keeps glXP. Stored value 2 gives gsOffice2007Silver and
// glOffice2007. The same stored value read a second time applies nothing, so the hand-set Office
// 2003 Blue gradient stays.
TEST_F(FollowTheme, AnUnknownThemeIsRecordedSoTheNextKnownOneApplies) {
  auto g = NewGrid();
  g->FollowOfficeTheme();
  EXPECT_EQ(g->Look(), glXP);
  WriteTheme(2);
  g->FollowOfficeTheme();
  EXPECT_EQ(g->Style(), gsOffice2007Silver);
  EXPECT_EQ(g->Look(), glOffice2007);
  g->SetStyle(gsOffice2003Blue);
  g->FollowOfficeTheme();
  EXPECT_EQ(g->VAVGradientFrom(), 0xFCE1CB) << "the same theme again applies nothing";
}

// DrawLookBorder records what it drew in LastLookBorder. A non-flat glXP grid of 100 x 50 gets one
// outline from (1,1) to (98,48) in 0x808080; a flat grid, glStandard, or FitCellsInGrid off draw
// nothing.
TEST(LookBorder, OnlyBorderedLooksWithoutFlatDrawIt) {
  auto g = NewGrid();
  g->SetBounds(0, 0, 100, 50);
  g->DrawLookBorder();
  ASSERT_EQ(g->LastLookBorder().Outlines.size(), 1u);
  EXPECT_EQ(g->LastLookBorder().Outlines[0], Rect(1, 1, 98, 48));
  EXPECT_EQ(g->LastLookBorder().Color, 0x808080);
  g->SetFlat(true);
  g->DrawLookBorder();
  EXPECT_TRUE(g->LastLookBorder().Outlines.empty());
  g->SetFlat(false);
  g->SetLook(glStandard);
  g->DrawLookBorder();
  EXPECT_TRUE(g->LastLookBorder().Outlines.empty());
  g->SetLook(glXP);
  g->FitCellsInGrid = false;
  g->DrawLookBorder();
  EXPECT_TRUE(g->LastLookBorder().Outlines.empty()) << "the outline beyond the cells needs common controls 6";
}

// A single border is a 2-px frame: the client area, and so client-to-screen points, begin
// inside it, and it takes its width and height off the client size.
TEST(LookBorder, TheClientAreaBeginsInsideTheFrame) {
  std::unique_ptr<TPanel> parent(New<TPanel>(nullptr));
  parent->SetBounds(0, 0, 300, 200);
  TRivErodovOzar* g = New<TRivErodovOzar>(parent.get());
  g->SetParent(parent.get());
  g->SetColCount(2);
  g->SetRowCount(2);
  g->SetDefaultColWidth(20);
  g->SetDefaultRowHeight(10);
  // The same grid is checked with a single border and with none, placed again at (7,9) with 120 x
  // 60 each time so the two cases do not depend on each other.
  for (TFormBorderStyle border : {bsSingle, bsNone}) {
    g->BorderStyle = border;
    g->SetBounds(7, 9, 120, 60);
    // With a single border at (7,9) and 120 x 60, client point (0,0) maps to screen (9,11) and the
    // client rectangle is 116 x 56; without a border both match the bounds.
    const int edge = border == bsSingle ? 2 : 0;
    EXPECT_EQ(g->ClientToScreen(TPoint{0, 0}), (TPoint{7 + edge, 9 + edge})) << border;
    EXPECT_EQ(g->ClientRect(), Rect(0, 0, 120 - 2 * edge, 60 - 2 * edge)) << border;
  }
}

TEST(LookBorder, OnAShownFormSizingAndEndingAnUpdateDrawItWithTheParentsColourOutside) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 300, 200);
  form->SetColor(0x123456);
  TRivErodovOzar* g = New<TRivErodovOzar>(form.get());
  g->SetParent(form.get());
  // The form must be shown and have a handle; otherwise sizing draws no border, as the unparented
  // grids above show.
  form->Show();
  form->HandleNeeded();
  g->SetBounds(0, 0, 120, 60);
  const auto& border = g->LastLookBorder();
  // The inner outline runs from (1,1) to (118,58); the outer one from (0,0) to (119,59) is drawn
  // in the form's colour 0x123456.
  ASSERT_EQ(border.Outlines.size(), 2u);
  EXPECT_EQ(border.Outlines[0], Rect(1, 1, 118, 58));
  EXPECT_EQ(border.Outlines[1], Rect(0, 0, 119, 59));
  EXPECT_EQ(border.OuterColor, 0x123456);
  // While an update is open, the look change draws nothing and the last border stays recorded;
  // EndUpdate draws again, and glStandard then draws no outline.
  g->BeginUpdate();
  g->SetLook(glStandard);
  EXPECT_EQ(g->LastLookBorder().Outlines.size(), 2u) << "not while the update is open";
  g->EndUpdate();
  EXPECT_TRUE(g->LastLookBorder().Outlines.empty());
}

}  // namespace
