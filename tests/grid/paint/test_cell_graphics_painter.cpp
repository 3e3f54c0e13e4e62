// The cell graphics painter: where a graphic lands in its cell and what each kind draws.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include <unistd.h>

#include "PaintFixture.h"
#include "classlib/InterfacedPersistent.h"
#include "classlib/StringList.h"
#include "grid/base/RivObjLists.h"
#include "grid/model/GridCellDrawer.h"
#include "classlib/PlatformInfo.h"
#include "support/HostileNumbers.h"

namespace {

using namespace gridpaint;

class CellGraphicsPainter : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    grid_->SetDefaultColWidth(80);
    grid_->SetDefaultRowHeight(24);
    // Controls in cells look enabled where the cell can be edited.
    grid_->SetOptions(grid_->Options() + goEditing);
  }
  std::vector<TCanvasCall> Record() {
    bitmap_ = std::make_unique<TBitmap>(450, 200);
    Recorder rec(bitmap_->Canvas());
    grid_->PaintTo(bitmap_->Canvas());
    return rec.calls;
  }
  static std::vector<TCanvasCall> Of(const std::vector<TCanvasCall>& Calls, const char* Op, const TRect& Inside) {
    std::vector<TCanvasCall> out;
    for (const TCanvasCall& c : Calls)
      if (c.Op == Op && !c.Points.empty() && Inside.Contains(c.Points[0])) out.push_back(c);
    return out;
  }
};

// Every check box and radio button style: checked and unchecked look different, and the
// checked one shows its mark colour inside the box.
TEST_F(CellGraphicsPainter, CheckBoxesInEveryStyleShowTheirState) {
  grid_->ControlLook()->SetColor(0x0000C0);
  const struct {
    RivGrid::TControlStyle style;
    TColor mark;
    const char* what;
  } cases[] = {
      {RivGrid::csWinXP, 0x21A121, "XP picture"},
      {RivGrid::csVAV, 0xC06000, "VAV picture"},
      {RivGrid::csBevel, 0x0000C0, "bevel tick in the look colour"},
      {RivGrid::csClassic, 0x000000, "classic tick"},
      {RivGrid::csTheme, 0x000000, "themes fall back to classic"},
  };
  grid_->AddCheckBox(1, 1, true, false);
  grid_->AddCheckBox(1, 2, false, false);
  for (const auto& k : cases) {
    grid_->ControlLook()->SetControlStyle(k.style);
    Paint();
    EXPECT_GT(CountIn(grid_->CellRect(1, 1), k.mark), 4) << k.what;
    EXPECT_LT(CountIn(grid_->CellRect(1, 2), k.mark), CountIn(grid_->CellRect(1, 1), k.mark)) << k.what;
  }
}

TEST_F(CellGraphicsPainter, DataCheckBoxIsCheckedExactlyWhenTheTextIsCheckTrue) {
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  grid_->AddCheckBox(1, 1, false, true);
  grid_->AddCheckBox(1, 2, false, true);
  grid_->AddCheckBox(1, 3, false, true);
  grid_->SetCells(1, 1, "Y");
  grid_->SetCells(1, 2, "y");
  grid_->SetCells(1, 3, "N");
  Paint();
  EXPECT_GT(CountIn(grid_->CellRect(1, 1), 0x21A121), 4);
  EXPECT_EQ(CountIn(grid_->CellRect(1, 2), 0x21A121), 0) << "exactly CheckTrue";
  EXPECT_EQ(CountIn(grid_->CellRect(1, 3), 0x21A121), 0);
}

// A search's highlight around a data box's value leaves the box as ticked as the value is.
TEST_F(CellGraphicsPainter, AHighlightedDataCheckBoxShowsItsValue) {
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  grid_->AddCheckBox(1, 1, true, true);
  grid_->HilightInCell(false, 1, 1, "Y");
  ASSERT_EQ(grid_->Cells(1, 1), "<hi>Y</hi>");
  Paint();
  EXPECT_GT(CountIn(grid_->CellRect(1, 1), 0x21A121), 4);
}

TEST_F(CellGraphicsPainter, CentredCheckBoxStandsBesideItsTextAndADataCheckBoxAlone) {
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  grid_->OnGetAlignment = [](TObject*, int, int, TAlignment& HA, TVAlignment&) { HA = taCenter; };
  grid_->AddCheckBox(1, 1, true, false);
  grid_->SetCells(1, 1, "abc");
  grid_->AddCheckBox(1, 2, true, true);
  grid_->SetCells(1, 2, "Y");
  const std::vector<TCanvasCall> calls = Record();
  TCanvas* c = bitmap_->Canvas();
  c->Font()->Assign(grid_->Font());
  const int check = grid_->ControlLook()->CheckSize();
  // The width stored for the text (its width + 2) and the 2 pixels kept between box and text.
  const int t = c->TextWidth("abc") + 4;
  // The graphic's rectangle: the cell less its lines, less the text margins.
  auto graphicRect = [&](int Row) {
    const TRect r = grid_->CellRect(1, Row);
    return Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  };
  const std::vector<TCanvasCall> beside = Of(calls, "Draw", grid_->CellRect(1, 1));
  ASSERT_EQ(beside.size(), 1u);
  const TRect R1 = graphicRect(1);
  EXPECT_EQ(beside[0].Points[0].X, std::max(R1.Left, R1.Left + (R1.Right - t - R1.Left) / 2 - check));
  const std::vector<TCanvasCall> alone = Of(calls, "Draw", grid_->CellRect(1, 2));
  ASSERT_EQ(alone.size(), 1u);
  const TRect R2 = graphicRect(2);
  EXPECT_EQ(alone[0].Points[0].X, R2.Left + (R2.Right - check - R2.Left) / 2);
}

TEST_F(CellGraphicsPainter, RadioGroupChecksTheIndexOrTheCaptionMatchingTheText) {
  grid_->SetDefaultRowHeight(60);
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  TStringList items;
  items.Add("one");
  items.Add("two");
  items.Add("three");
  grid_->AddRadio(1, 1, 0, 1, &items);
  grid_->AddRadio(2, 1, 0, -1, &items);
  grid_->SetCells(2, 1, "three");
  grid_->AddRadio(3, 1, 0, -1, &items);
  grid_->SetCells(3, 1, "none");
  Paint();
  TCanvas* c = bitmap_->Canvas();
  c->Font()->Assign(grid_->Font());
  const int row = std::max(16, c->TextHeight("gh"));
  auto checkedItem = [&](int Col) {
    const TRect r = grid_->CellRect(Col, 1);
    int found = -1;
    for (int i = 0; i < 3; ++i) {
      const TRect item = Rect(r.Left, r.Top + i * row, r.Left + 20, r.Top + (i + 1) * row);
      if (CountIn(item, 0x21A121) > 4) found = found == -1 ? i : 99;
    }
    return found;
  };
  EXPECT_EQ(checkedItem(1), 1) << "Index 1: the second item";
  EXPECT_EQ(checkedItem(2), 2) << "Index -1: the caption equal to the text";
  EXPECT_EQ(checkedItem(3), -1) << "no caption matches";
}

// A radio group draws inside its cell: in the last row its later items do not spill into the
// empty area below the grid, nor in the last column a row of items into the area beside it.
TEST_F(CellGraphicsPainter, ARadioGroupStaysInsideItsCell) {
  struct Case {
    const char* Name;
    int Dir;
    RivGrid::TControlStyle Style;
  } cases[] = {{"items down, classic", 0, RivGrid::csClassic},
               {"items down, bitmaps", 0, RivGrid::csWinXP},
               {"items across, classic", 1, RivGrid::csClassic}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    SetUp();
    grid_->SetColCount(3);  // 240 of 300 pixels wide, 6 rows of 24: empty beside and below
    grid_->ControlLook()->SetControlStyle(k.Style);
    TStringList items;
    for (const char* caption : {"Wide one", "Wide two", "Wide three", "Wide four"}) items.Add(caption);
    grid_->AddRadio(2, 5, k.Dir, 3, &items);
    Paint();
    const TRect cell = grid_->CellRect(2, 5);
    const TColor empty = At(295, 195);
    const TRect outside = k.Dir == 0 ? Rect(cell.Left, cell.Bottom, cell.Right, 200) : Rect(cell.Right, cell.Top, 300, cell.Bottom);
    EXPECT_EQ(CountIn(outside, empty), outside.Width() * outside.Height());
  }
}

// A search's highlight in a text a graphic shows leaves what the graphic shows: a turned
// text shows and measures its words without the tags, a radio group that picks its item by caption keeps it.
TEST_F(CellGraphicsPainter, HighlightedTextsShowAsTheirGraphicsShowThem) {
  grid_->SetDefaultRowHeight(70);
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  TStringList items;
  items.Add("one");
  items.Add("two");
  items.Add("three");
  const struct {
    const char* what;
    std::function<void()> add;
    std::function<void(const std::vector<TCanvasCall>&)> check;
  } cases[] = {
      {"turned text",
       [&] {
         grid_->AddRotated(1, 1, 90, "Rotated");
         grid_->AddRotated(3, 2, 90, "Rotated");
       },
       [&](const std::vector<TCanvasCall>& Calls) {
         // A turned text starts at its turned box's corner: the cell's column is what counts.
         const TRect r = grid_->CellRect(1, 1);
         String shown;
         for (const TCanvasCall& c : Of(Calls, "TextOut", Rect(r.Left, 0, r.Right, 1000))) shown += c.Text;
         EXPECT_EQ(shown, "Rotated");
         EXPECT_EQ(grid_->GetCellTextSize(1, 1, false, false), grid_->GetCellTextSize(3, 2, false, false))
             << "measured as the same text without the highlight";
       }},
      {"radio by caption",
       [&] {
         grid_->AddRadio(2, 1, 0, -1, &items);
         grid_->SetCells(2, 1, "three");
       },
       [&](const std::vector<TCanvasCall>&) {
         TCanvas* c = bitmap_->Canvas();
         c->Font()->Assign(grid_->Font());
         const int row = std::max(16, c->TextHeight("gh"));
         const TRect r = grid_->CellRect(2, 1);
         for (int i = 0; i < 3; ++i)
           EXPECT_EQ(CountIn(Rect(r.Left, r.Top + i * row, r.Left + 20, r.Top + (i + 1) * row), 0x21A121) > 4, i == 2)
               << "item " << i;
       }},
  };
  for (const auto& k : cases) k.add();
  grid_->HilightInRow(false, false, 1, "t");
  ASSERT_EQ(grid_->Cells(2, 1), "<hi>t</hi>hree");
  const std::vector<TCanvasCall> calls = Record();
  Paint();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    k.check(calls);
  }
}

TEST_F(CellGraphicsPainter, RatingShowsFullHalfAndEmptyStars) {
  grid_->SetDefaultColWidth(120);
  grid_->AddRating(1, 1, 5, 0x00C0FF, 0xC0C0C0);
  grid_->SetCells(1, 1, "3.7");
  const std::vector<TCanvasCall> stars = Of(Record(), "Polygon", grid_->CellRect(1, 1));
  std::vector<TColor> fills;
  for (const TCanvasCall& c : stars) fills.push_back(c.BrushColor);
  EXPECT_EQ(fills, (std::vector<TColor>{0x00C0FF, 0x00C0FF, 0x00C0FF, 0xC0C0C0, 0x00C0FF, 0xC0C0C0}))
      << "three full stars, one empty with a half star over it, one empty";
}

// A rating draws the stars its cell can show, and its room stays within a cell's width, also
// for a star count (from a cell stream) that no cell could hold.
TEST_F(CellGraphicsPainter, ARatingDrawsNoMoreStarsThanItsCellHolds) {
  grid_->AddRating(1, 1, 100000, 0x00C0FF, 0xC0C0C0);
  grid_->SetCells(1, 1, "2");
  const std::vector<TCanvasCall> calls = Record();
  const auto stars = std::count_if(calls.begin(), calls.end(), [](const TCanvasCall& c) { return c.Op == "Polygon"; });
  EXPECT_LE(stars, grid_->ColWidths(1) / 18 + 2);
  for (const int count : {2147483647, -5}) {
    grid_->GetCellGraphic(1, 1)->CellAngle = count;
    TCellVAlign va;
    TCellHAlign ha;
    bool text = true;
    int h = 0, w = 0;
    grid_->GetCellGraphicLayout(1, 1, va, ha, text, h, w);
    EXPECT_GE(w, 0) << count;
    EXPECT_LE(w, 65535) << count;
  }
}

TEST_F(CellGraphicsPainter, XPProgressShowsItsPercentageOfTheRange) {
  grid_->ProgressAppearance()->SetShowPercentage(true);
  grid_->AddRivProgress(1, 1, 0, 200);
  grid_->SetCells(1, 1, "50");
  grid_->AddRivProgress(1, 2, 10, 10);
  grid_->SetCells(1, 2, "5");
  grid_->AddRivProgress(1, 3, 10, 10);
  grid_->SetCells(1, 3, "10");
  const std::vector<TCanvasCall> calls = Record();
  auto shown = [&](int Row) {
    String text;
    for (const TCanvasCall& c : calls)
      if ((c.Op == "DrawText" || c.Op == "TextOut" || c.Op == "TextRect") && !c.Points.empty() &&
          grid_->CellRect(1, Row).Contains(c.Points[0]))
        text += c.Text;
    return text;
  };
  EXPECT_EQ(shown(1), "25%");
  EXPECT_EQ(shown(2), "0%") << "an empty range below its end";
  EXPECT_EQ(shown(3), "100%") << "an empty range at its end";
}

// A number a search highlighted keeps its place in a range indicator and its percentage in a
// progress bar: row 2 holds row 1's numbers with the highlight around them.
TEST_F(CellGraphicsPainter, HighlightedNumbersKeepTheirIndicatorsAndProgress) {
  grid_->ProgressAppearance()->SetShowPercentage(true);
  for (int r : {1, 2}) {
    grid_->AddRangeIndicator(1, r, 10, clRed, clGreen, true);
    grid_->SetCells(1, r, "-6");
    grid_->AddRivProgress(2, r, 0, 200);
    grid_->SetCells(2, r, "50");
  }
  grid_->HilightInRow(false, false, 2, "6");
  grid_->HilightInCell(false, 2, 2, "50");
  ASSERT_EQ(grid_->Cells(1, 2), "-<hi>6</hi>");
  const std::vector<TCanvasCall> calls = Record();
  Paint();
  EXPECT_EQ(CountIn(grid_->CellRect(1, 2), clRed), CountIn(grid_->CellRect(1, 1), clRed));
  EXPECT_GT(CountIn(grid_->CellRect(1, 2), clRed), 0);
  String shown;
  for (const TCanvasCall& c : calls)
    if ((c.Op == "DrawText" || c.Op == "TextOut" || c.Op == "TextRect") && !c.Points.empty() &&
        grid_->CellRect(2, 2).Contains(c.Points[0]))
      shown += c.Text;
  EXPECT_EQ(shown, "25%");
}

TEST_F(CellGraphicsPainter, CommentMarkSitsInTheTopRightCorner) {
  grid_->AddColorComment(2, 2, "note", 0x0000FF);
  Paint();
  const TRect r = grid_->CellRect(2, 2);
  // The painter's rectangle is the cell grown back to its lines: right edge r.Right.
  EXPECT_EQ(At(r.Right - 3, r.Top + 1), 0x0000FF);
  EXPECT_EQ(At(r.Right - 6, r.Top), 0x0000FF);
  EXPECT_NE(At(r.Right - 6, r.Top + 4), 0x0000FF) << "below the diagonal";
  grid_->ControlLook()->SetCommentColor(clNone);
  Paint();
  EXPECT_EQ(CountIn(r, 0x0000FF), 0) << "no comment colour, no mark";
}

TEST_F(CellGraphicsPainter, NodeBoxesShowPlusWhenContractedAndMinusWhenExpanded) {
  grid_->CellNode()->SetNodeColor(0x400080);
  grid_->CellNode()->SetColor(0xFFFFFF);
  grid_->WithNodes = true;
  for (int row : {1, 2}) {
    grid_->GetCellProperties(0, row)->SetNodeLevel(1);
    TCellGraphic* g = grid_->CreateCellGraphic(0, row);
    g->CellType = ctNode;
    g->CellBoolean = row == 1;
  }
  grid_->CellNode()->SetNodeType(cnFlat);
  const std::vector<TCanvasCall> calls = Record();
  auto strokes = [&](int Row) {
    int vertical = 0, horizontal = 0;
    for (const TCanvasCall& c : Of(calls, "LineTo", grid_->CellRect(0, Row))) {
      if (c.PenColor != 0x400080) continue;
      if (c.Points[0].X == c.Points[1].X) ++vertical;
      if (c.Points[0].Y == c.Points[1].Y) ++horizontal;
    }
    return std::pair<int, int>{horizontal, vertical};
  };
  EXPECT_EQ(strokes(1), (std::pair<int, int>{1, 1})) << "contracted: a plus";
  EXPECT_EQ(strokes(2), (std::pair<int, int>{1, 0})) << "expanded: a minus";
  grid_->CellNode()->SetNodeType(cnXP);
  Paint();
  EXPECT_GT(CountIn(grid_->CellRect(0, 1), 0x8C7C6C), 10) << "the XP node picture";
}

TEST_F(CellGraphicsPainter, ButtonRemembersWhereItWasDrawn) {
  grid_->AddButton(2, 2, 40, 16, "Go", haRight, vaBottom);
  Record();
  TCellGraphic* g = grid_->GetCellGraphic(2, 2);
  ASSERT_NE(g, nullptr);
  const int offset = static_cast<int>(g->CellValue);
  const TRect r = grid_->CellRect(2, 2);
  // The content rectangle less the margins; the button at its right and bottom edges.
  const TRect R = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  EXPECT_EQ(offset & 0xFFFF, (R.Right - 1 - 40) - r.Left);
  EXPECT_EQ(offset >> 16, (R.Bottom - 1 - 16) - r.Top);
}

TEST_F(CellGraphicsPainter, ARotatedSortedHeaderKeepsItsSortGlyph) {
  grid_->SetDefaultRowHeight(60);
  grid_->AddRotated(2, 0, 90, "Sites");
  grid_->AddRotated(3, 0, 90, "Plots");
  grid_->SortSettings()->SetShow(true);
  grid_->SortSettings()->Column = 2;
  Paint();
  auto glyphPixels = [this](int ACol) {
    const TRect r = grid_->CellRect(ACol, 0);
    return CountIn(Rect(r.Right - 18, r.Top, r.Right - 2, r.Top + 16), 0x808080);
  };
  EXPECT_GT(glyphPixels(2), 3) << "the sorted column's glyph at the top right";
  EXPECT_EQ(glyphPixels(3), 0);
}

TEST_F(CellGraphicsPainter, AFilePictureIsReadFromItsFileAndAMissingFileDrawsNothing) {
  const std::string path = (std::filesystem::temp_directory_path() / "zorvan_cell_file_picture.bmp").string();
  TBitmap red(12, 12);
  red.Canvas()->Brush()->SetColor(0x0000FF);
  red.Canvas()->FillRect(Rect(0, 0, 12, 12));
  red.SaveToFile(path);
  grid_->CreateFilePicture(1, 1, false, noStretch, 0, haLeft, vaTop)->SetFilename(path);
  const TRect r = grid_->CellRect(1, 1);
  Paint();
  EXPECT_EQ(CountIn(r, 0x0000FF), 144);
  std::filesystem::remove(path);
  EXPECT_NO_THROW(Paint());
  EXPECT_EQ(CountIn(r, 0x0000FF), 0);
}

TEST_F(CellGraphicsPainter, RotatedTextStandsUpInsideItsCell) {
  grid_->SetDefaultRowHeight(70);
  grid_->AddRotated(2, 2, 90, "Rotated");
  Paint();
  const TRect r = grid_->CellRect(2, 2);
  int left = r.Right, right = r.Left, top = r.Bottom, bottom = r.Top;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (At(x, y) == ColorToRGB(clBlack)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right) << "the text is drawn";
  EXPECT_GT(bottom - top, 2 * (right - left)) << "upright";
  EXPECT_GE(left, r.Left + 2);
  EXPECT_GE(top, r.Top + 2);
}

TRect InflatedRect(const TRect& R, int D) { return Rect(R.Left - D, R.Top - D, R.Right + D, R.Bottom + D); }

class TSwatch : public TInterfacedPersistent, public IGridCellDrawer {
 public:
  explicit TSwatch(bool Background) : FBackground(Background) {}
  void Draw(TCanvas* Canvas, const TRect& R, TRivErodovOzar*, bool, int, int) override {
    Canvas->Brush()->SetColor(0x20C020);
    Canvas->FillRect(R);
  }
  int GetWidth() override { return 10; }
  int GetHeight() override { return 10; }
  bool IsBackground() override { return FBackground; }

 private:
  bool FBackground;
};

TEST_F(CellGraphicsPainter, SelfDrawingObjectsDrawUnderOrOverTheText) {
  TSwatch under(true), over(false);
  grid_->AddInterfacedCell(1, 1, &under);
  grid_->SetCells(1, 1, "under");
  grid_->AddInterfacedCell(1, 2, &over);
  grid_->SetCells(1, 2, "over");
  const std::vector<TCanvasCall> calls = Record();
  auto index = [&](const char* Op, const String& Text, int Row) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].Op == Op && (Text.empty() || calls[i].Text == Text) && !calls[i].Points.empty() &&
          (Op != std::string("FillRect") || calls[i].BrushColor == 0x20C020) &&
          InflatedRect(grid_->CellRect(1, Row), 2).Contains(calls[i].Points[0]))
        return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(index("FillRect", "", 1), index("DrawText", "under", 1));
  EXPECT_GT(index("FillRect", "", 2), index("DrawText", "over", 2));
  grid_->RemoveInterfacedCell(1, 1);
  grid_->RemoveInterfacedCell(1, 2);
}

}  // namespace

namespace {

std::vector<TColor> PixelsIn(TCanvas* C, const TRect& R) {
  std::vector<TColor> out;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) out.push_back(C->Pixel(x, y));
  return out;
}

}  // namespace

// A balloon is a tooltip: a check box or radio button that takes one looks as it did, in every
// style, whether checked or not.
TEST_F(CellGraphicsPainter, ABalloonNeverChangesTheLookOfACheckBox) {
  grid_->AddCheckBox(1, 1, false, false);
  grid_->AddCheckBox(1, 2, true, false);
  grid_->AddRadioButton(1, 3, false);
  for (RivGrid::TControlStyle style : {RivGrid::csClassic, RivGrid::csFlat, RivGrid::csWinXP, RivGrid::csBevel}) {
    grid_->ControlLook()->SetControlStyle(style);
    for (int row : {1, 2, 3}) grid_->RemoveBalloon(1, row);
    std::vector<std::vector<TColor>> before;
    for (int row : {1, 2, 3}) before.push_back(PixelsIn(Paint(), grid_->CellRect(1, row)));
    for (int row : {1, 2, 3}) grid_->AddBalloon(1, row, "Title", "Text", biInfo);
    for (int row : {1, 2, 3}) EXPECT_EQ(PixelsIn(Paint(), grid_->CellRect(1, row)), before[row - 1]) << "style " << style << " row " << row;
  }
}

// A node row's text stands right of its expand box (level x 12 + 4 pixels); only the rows inside
// a node are indented by their level.
TEST_F(CellGraphicsPainter, ANodeRowsTextIsIndentedOnceByItsBox) {
  grid_->WithNodes = true;
  grid_->CellNode()->SetNodeIndent(30);
  grid_->SetCells(0, 1, "node");
  grid_->SetCells(0, 2, "child");
  grid_->AddNode(1, 2);
  const std::vector<TCanvasCall> calls = Record();
  auto textLeft = [&](int Row) {
    for (const TCanvasCall& c : calls)
      if (c.Op == "DrawText" && grid_->CellRect(0, Row).Contains(c.Points[0])) return c.Points[0].X;
    return -1;
  };
  const TRect r = grid_->CellRect(0, 1);
  const int level = grid_->GetCellProperties(0, 1)->NodeLevel();
  ASSERT_GE(textLeft(1), 0);
  EXPECT_EQ(textLeft(1) - r.Left, 1 + grid_->XYOffset().X + level * 12 + 4);
  const int childLevel = grid_->GetCellProperties(0, 2)->NodeLevel();
  EXPECT_EQ(textLeft(2) - r.Left, 1 + grid_->XYOffset().X + childLevel * 30);
}

// Progress, styled progress and range cells hold whatever a person types or a file brings:
// every hostile number paints, in the classic and in the themed look.
TEST_F(CellGraphicsPainter, ProgressAndRangeCellsPaintHostileNumbers) {
  grid_->SetColCount(5);
  grid_->SetRowCount(2);
  grid_->AddProgress(1, 1, clBlue, clWhite);
  grid_->AddProgressFormatted(2, 1, clBlue, clYellow, clWhite, clBlack, "%d%%", 0, 100);
  grid_->AddRangeIndicator(3, 1, 10, clRed, clGreen, true);
  grid_->AddRivProgress(4, 1, 0, 100);
  for (bool themed : {false, true}) {
    if (themed) SetPlatformInfo(ThemedPlatformInfo());
    for (const THostileNumber& n : kHostileNumbers) {
      SCOPED_TRACE(String(n.Name) + (themed ? " themed" : ""));
      for (int c = 1; c <= 4; ++c) grid_->SetCells(c, 1, n.Text);
      EXPECT_NO_THROW(Record());
    }
  }
  ResetPlatformInfo();
}

namespace {

// Column 0 of a node row makes room for the mark by the node's level, 12 pixels a level; the
// text of the row stands right of that room.
TEST_F(CellGraphicsPainter, ANodeRowsMarkTakesRoomByItsLevel) {
  grid_->SetColWidths(0, 120);
  grid_->SetCells(0, 1, "outer");
  grid_->SetCells(0, 2, "inner");
  grid_->AddNode(1, 4);
  grid_->AddNode(2, 2);
  for (const auto& [row, width] : {std::pair{1, 16}, std::pair{2, 28}}) {
    SCOPED_TRACE(row);
    TCellVAlign va;
    TCellHAlign ha;
    bool text = false;
    int h = 0, w = 0;
    grid_->GetCellGraphicLayout(0, row, va, ha, text, h, w);
    EXPECT_EQ(w, width);
    EXPECT_TRUE(text);
  }
  const std::vector<TCanvasCall> calls = Record();
  for (const auto& [row, width, label] : {std::tuple{1, 16, "outer"}, std::tuple{2, 28, "inner"}}) {
    SCOPED_TRACE(row);
    const TRect cell = grid_->CellRect(0, row);
    int x = -1;
    for (const TCanvasCall& c : calls)
      if ((c.Op == "DrawText" || c.Op == "TextOut" || c.Op == "TextRect") && !c.Points.empty() &&
          cell.Contains(c.Points[0]) && c.Text == label)
        x = c.Points[0].X;
    ASSERT_GE(x, 0);
    EXPECT_GE(x, cell.Left + width);
  }
}

}  // namespace

namespace {

// The room an icon, a picture read from a file, a self-drawing object and a progress bar take
// beside the text, and whether the text is drawn too.
TEST_F(CellGraphicsPainter, IconFilePictureObjectAndProgressLayouts) {
  TBitmap iconImage(11, 7);
  TIcon icon;
  icon.Assign(&iconImage);
  ASSERT_EQ(icon.Width(), 11);
  grid_->AddIcon(1, 1, &icon, haLeft, vaTop);
  TBitmap bmp(9, 5);
  TPicture pic;
  pic.SetBitmap(&bmp);
  const String file = (std::filesystem::temp_directory_path() / ("layout" + std::to_string(getpid()) + ".bmp")).string();
  pic.SaveToFile(file);
  TFilePicture filePicture;
  filePicture.SetFilename(file);
  grid_->AddFilePicture(1, 2, &filePicture, false, noStretch, 0, haLeft, vaTop);
  TSwatch swatch(false);
  grid_->AddInterfacedCell(1, 3, &swatch);
  grid_->AddRivProgress(1, 4, 0, 100);
  const struct {
    int row, width, height;
    bool text;
  } cases[] = {{1, 11, 7, true}, {2, 9, 5, true}, {3, 10, 10, true}, {4, 0, 0, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.row);
    TCellVAlign va;
    TCellHAlign ha;
    bool text = !k.text;
    int h = -1, w = -1;
    ASSERT_NE(grid_->GetCellGraphicLayout(1, k.row, va, ha, text, h, w), nullptr);
    EXPECT_EQ(w, k.width);
    EXPECT_EQ(h, k.height);
    EXPECT_EQ(text, k.text);
  }
  std::filesystem::remove(file);
}

// While the grid is designed a rich text cell is not rendered, but its rectangle still gets
// the cell's brush.
TEST_F(CellGraphicsPainter, ARichTextCellWhileDesignedIsFilledWithItsBrush) {
  grid_->SetCells(2, 2, "{\\rtf1\\ansi rich}");
  grid_->GetCellProperties(2, 2)->SetBrushColor(0x3060A0);
  grid_->SetDesigning(true);
  const std::vector<TCanvasCall> calls = Record();
  grid_->SetDesigning(false);
  const TRect r = grid_->CellRect(2, 2);
  bool filled = false;
  for (const TCanvasCall& c : calls)
    filled = filled || (c.Op == "FillRect" && c.BrushColor == 0x3060A0 && !c.Points.empty() && r.Contains(c.Points[0]));
  EXPECT_TRUE(filled);
  EXPECT_EQ(At((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), 0x3060A0);
}

}  // namespace
