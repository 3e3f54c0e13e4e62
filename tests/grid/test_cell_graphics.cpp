// Cell graphics: the TCellGraphic object (setters, ownership, copying, picture sizes), the
// cell attribute operations of every kind, button rectangles, radio groups and the room a
// graphic takes.
#include <gtest/gtest.h>

#include <functional>

#include "RivGridFixture.h"
#include "classlib/Bitmap.h"
#include "classlib/ImgList.h"
#include "classlib/InterfacedPersistent.h"
#include "classlib/Picture.h"
#include "classlib/StringList.h"
#include "grid/model/GridCellDrawer.h"

using namespace rivgrid;

namespace {

// An object of an interfaced cell that reports a fixed size.
class TSizedDrawer : public TInterfacedPersistent, public IGridCellDrawer {
 public:
  // Keeps the width and height that GetWidth and GetHeight report, so an interfaced cell's size
  // can be checked against known numbers: 30 by 12 comes back as the cell's graphic size, and 0 by
  // 0 makes the grid fall back to the room it is given.
  TSizedDrawer(int W, int H) : FW(W), FH(H) {}
  // Draws nothing; the tests built on this drawer read only its size and kind.
  void Draw(TCanvas*, const TRect&, TRivErodovOzar*, bool, int, int) override {}
  int GetWidth() override { return FW; }
  int GetHeight() override { return FH; }
  // Reports a foreground drawer.
  bool IsBackground() override { return false; }

 private:
  // Set once in the constructor and never changed.
  int FW, FH;
};

// Counts of live graphics and of the objects they own, compared before and after.
struct LiveCounts {
  // Each default member initializer reads the static counters when the object is made. `const
  // LiveCounts before;` therefore records the state at that point, and a later temporary
  // `LiveCounts()` records the state at the time of comparison.
  int graphics = TCellGraphic::LiveCount();
  int owned = TCellGraphic::OwnedObjectCount();
  // The defaulted comparison checks both counters, so one equality shows that no graphic and no
  // owned object was leaked or freed too often.
  bool operator==(const LiveCounts&) const = default;
};

// Makes a W by H picture from a local bitmap that ends when the function returns. The tests that
// follow rely on the picture still reporting W and H on its own.
std::unique_ptr<TPicture> PictureOf(int W, int H) {
  auto picture = std::make_unique<TPicture>();
  TBitmap bitmap(W, H);
  picture->SetBitmap(&bitmap);
  return picture;
}

// ---- TCellGraphic ----

TEST(CellGraphicObject, AngleIsBroughtIntoZeroTo360) {
  TCellGraphic g;
  // SetAngle keeps 0 as it is, maps negative angles up into 0..359 and maps positive multiples of
  // 360 to 360, not 0. For example, -750 + 3 * 360 = 330, and 720 gives 360.
  const std::pair<int, int> cases[] = {{-90, 270}, {720, 360}, {360, 360}, {0, 0}, {-360, 0}, {45, 45}, {-750, 330}};
  for (auto [in, out] : cases) {
    g.SetAngle(in);
    // Setting an angle also turns the graphic into rotated text, whatever kind it was before.
    EXPECT_EQ(g.CellType, ctRotated);
    EXPECT_EQ(g.CellAngle, out) << in;
  }
}

TEST(CellGraphicObject, PictureSizeByStretchMode) {
  auto picture = PictureOf(100, 50);
  auto small = PictureOf(30, 20);
  struct Case {
    TPicture* picture;
    TStretchMode mode;
    int padding;
    TPoint size;
  };
  // In a 50 by 50 room a 100 by 50 picture keeps its size under noStretch. Stretch and Shrink fill
  // the room at 50 by 50. The aspect-ratio modes scale by 50 / 100 to 50 by 25. A padding of 10
  // leaves 40 by 40. The small 30 by 20 picture is never shrunk, but it is stretched: 50 / 30
  // times 20 gives 33.
  const Case cases[] = {
      {picture.get(), noStretch, 0, {100, 50}},
      {picture.get(), Stretch, 0, {50, 50}},
      {picture.get(), Stretch, 10, {40, 40}},
      {picture.get(), StretchWithAspectRatio, 0, {50, 25}},
      {picture.get(), Shrink, 0, {50, 50}},
      {picture.get(), ShrinkWithAspectRatio, 0, {50, 25}},
      {small.get(), Shrink, 0, {30, 20}},
      {small.get(), ShrinkWithAspectRatio, 0, {30, 20}},
      {small.get(), StretchWithAspectRatio, 0, {50, 33}},  // 20 * 50 / 30 = 33.3
  };
  for (const Case& c : cases) {
    TCellGraphic g;
    g.SetPicture(c.picture, false, c.mode, c.padding, haLeft, vaTop);
    EXPECT_EQ(g.GetPictureSize(50, 50, true), c.size) << c.mode << " padding " << c.padding;
  }
  // A bitmap graphic with no bitmap has no size, whatever the room.
  TCellGraphic other;
  other.SetBitmap(nullptr, false, haLeft, vaTop);
  EXPECT_EQ(other.GetPictureSize(50, 50, false), Point(0, 0));
}

TEST(CellGraphicObject, OwnsOnlyWhatItMadeAndFreesItOnceWhenReplaced) {
  const LiveCounts before;
  TBitmap mine(8, 8);
  {
    TCellGraphic g;
    // A bitmap handed in by the caller is only shown; the graphic neither counts it as owned nor
    // frees it.
    g.SetBitmap(&mine, true, haLeft, vaTop);
    EXPECT_FALSE(g.OwnsBitmapObject());
    // Changing to an icon and back to a null bitmap leaves nothing owned, so the next step starts
    // from the recorded count.
    g.SetIcon(nullptr, haLeft, vaTop);
    g.SetBitmap(nullptr, false, haLeft, vaTop);
    // OwnObject hands the graphic a bitmap it must free, which raises the owned count by one.
    g.OwnObject(new TBitmap(4, 4));
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), before.owned + 1);
    // Handing the graphic its own bitmap again keeps it owned, not freed.
    g.SetBitmap(static_cast<TBitmap*>(g.CellBitmap), false, haRight, vaTop);
    // CellCreated shows that the graphic still counts the bitmap as one it made.
    EXPECT_TRUE(g.CellCreated);
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), before.owned + 1);
    // Another kind frees the owned bitmap.
    g.SetCheckBox(true, false, true, haBeforeText, vaTop);
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), before.owned);
    EXPECT_EQ(g.CellBitmap, nullptr);
    // The multi image kind makes an object of its own, which is counted as owned until the graphic
    // is freed at the end of the block.
    g.SetMultiImage(1, 2, 0, haLeft, vaTop, nullptr);
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), before.owned + 1);
  }
  // Leaving the block destroys the graphic and frees its multi-image object, so both counters are
  // back where they started.
  EXPECT_EQ(LiveCounts(), before);
  // If the graphic had freed the caller's bitmap, this read would touch freed memory, which shows
  // under AddressSanitizer.
  EXPECT_EQ(mine.Width(), 8);  // the caller's bitmap is alive
}

TEST(CellGraphicObject, AssignCopiesTheDescriptionButNoObject) {
  TBitmap bitmap(3, 3);
  TCellGraphic source;
  source.SetBitmap(&bitmap, true, haAfterText, vaCenter);
  source.CellValue = 2.5;
  source.CellErrFrom = 4;
  source.CellErrLen = 2;
  source.CellText = "t";
  source.CellVar = 7;
  TCellGraphic target;
  target.CellType = ctRadio;
  // The target owns a string list before the assignment. The owned count taken just after it shows
  // that Assign frees that list.
  target.OwnObject(new TStringList());
  const int owned = TCellGraphic::OwnedObjectCount();
  target.Assign(&source);
  // Assign copies the kind, the alignments, the transparency, the value, the error range and the
  // text. It leaves out the bitmap pointer and CellVar, so the target never shares or frees the
  // source's objects.
  EXPECT_EQ(TCellGraphic::OwnedObjectCount(), owned - 1);
  EXPECT_EQ(target.CellType, ctBitmap);
  EXPECT_EQ(target.CellHAlign, haAfterText);
  EXPECT_EQ(target.CellVAlign, vaCenter);
  EXPECT_TRUE(target.CellTransparent);
  EXPECT_EQ(target.CellValue, 2.5);
  EXPECT_EQ(target.CellErrFrom, 4);
  EXPECT_EQ(target.CellErrLen, 2);
  EXPECT_EQ(target.CellText, "t");
  EXPECT_EQ(target.CellBitmap, nullptr);
  EXPECT_TRUE(VarIsEmpty(target.CellVar));
  TStringList notAGraphic;
  // Assigning an object that is not a graphic changes nothing; the kind stays the one copied from
  // the source.
  target.Assign(&notAGraphic);
  EXPECT_EQ(target.CellType, ctBitmap);
}

// ---- The attribute operations, kind by kind ----

struct AttributeCase {
  // Each kind has three steps: add puts the graphic at (C, R), check gets the grid and the cell's
  // graphic to read back fields, and remove must leave the cell empty.
  const char* name;
  TCellType type;
  std::function<void(TGrid&)> add;
  std::function<void(TGrid&, TCellGraphic&)> check;
  std::function<void(TGrid&)> remove;
};

// One fixed cell, inside the 5 by 6 grid, that every kind is added to and removed from in turn.
constexpr int C = 2;
constexpr int R = 3;

TEST(CellAttributes, EveryKindIsAddedReadBackAndRemoved) {
  const LiveCounts before;
  TBitmap bitmap(10, 6), glyph(8, 8);
  TIcon icon;
  TStringList options;
  options.Add("A");
  options.Add("B");
  options.Add("C");
  TSizedDrawer drawer(30, 12);
  auto picture = PictureOf(20, 10);
  TImageList images(nullptr);
  // These are filled by the add lambda and read by the check lambda of the same case, so they
  // depend on the loop calling add before check.
  TPicture* created = nullptr;
  TFilePicture* createdFile = nullptr;
  const std::vector<AttributeCase> cases = {
      {"picture", ctPicture,
       [&](TGrid& g) { g.AddPicture(C, R, picture.get(), true, Stretch, 1, haCenter, vaBottom); },
       [&](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(g.GetPicture(C, R), picture.get());
         // For picture kinds, the stretch mode is stored in CellAngle and the padding in
         // CellIndex.
         EXPECT_EQ(x.CellAngle, Stretch);
         EXPECT_EQ(x.CellIndex, 1);
         EXPECT_FALSE(x.CellCreated);
       },
       [](TGrid& g) { g.RemovePicture(C, R); }},
      {"created picture", ctPicture,
       [&](TGrid& g) { created = g.CreatePicture(C, R, false, noStretch, 0, haLeft, vaTop); },
       [&](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(g.GetPicture(C, R), created);
         EXPECT_EQ(created->Width(), 0);
         EXPECT_TRUE(x.CellCreated);
       },
       [](TGrid& g) { g.RemovePicture(C, R); }},
      {"bitmap", ctBitmap, [&](TGrid& g) { g.AddBitmap(C, R, &bitmap, true, haRight, vaBottom); },
       [&](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(g.GetBitmap(C, R), &bitmap);
         EXPECT_TRUE(x.CellTransparent);
         EXPECT_EQ(x.CellHAlign, haRight);
         EXPECT_EQ(x.CellVAlign, vaBottom);
         // For a bitmap, the graphic's object value is the bitmap's address as an integer.
         EXPECT_EQ(g.GetCellGraphicObjectValue(C, R), reinterpret_cast<intptr_t>(&bitmap));
       },
       [](TGrid& g) { g.RemoveBitmap(C, R); }},
      {"file picture", ctFilePicture,
       [&](TGrid& g) { createdFile = g.CreateFilePicture(C, R, false, Shrink, 2, haLeft, vaTop); },
       [&](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(g.GetFilePicture(C, R), createdFile);
         EXPECT_EQ(x.CellAngle, Shrink);
         // A file picture is a kind of its own; GetPicture does not return it.
         EXPECT_EQ(g.GetPicture(C, R), nullptr);
       },
       [](TGrid& g) { g.RemoveFilePicture(C, R); }},
      {"icon", ctIcon, [&](TGrid& g) { g.AddIcon(C, R, &icon, haCenter, vaCenter); },
       [&](TGrid&, TCellGraphic& x) {
         EXPECT_EQ(x.CellIcon, &icon);
         EXPECT_FALSE(x.OwnsIcon());
       },
       [](TGrid& g) { g.RemoveIcon(C, R); }},
      {"comment", ctComment, [](TGrid& g) { g.AddComment(C, R, "note"); },
       [](TGrid& g, TCellGraphic& x) {
         String text;
         EXPECT_TRUE(g.IsComment(C, R, text));
         EXPECT_EQ(text, "note");
         // A plain comment takes its colour from the control look; the coloured one below stores
         // the given colour in the same field.
         EXPECT_EQ(x.CellIndex, g.ControlLook()->CommentColor());
       },
       [](TGrid& g) { g.RemoveComment(C, R); }},
      {"coloured comment", ctComment, [](TGrid& g) { g.AddColorComment(C, R, "c", 0x00FF00); },
       [](TGrid&, TCellGraphic& x) { EXPECT_EQ(x.CellIndex, 0x00FF00); },
       [](TGrid& g) { g.RemoveComment(C, R); }},
      {"balloon", ctBalloon, [](TGrid& g) { g.AddBalloon(C, R, "Title", "Text", biWarning); },
       [](TGrid& g, TCellGraphic& x) {
         String title, text;
         TBalloonIcon balloonIcon = biNone;
         EXPECT_TRUE(g.HasBalloon(C, R));
         EXPECT_TRUE(g.IsBalloon(C, R, title, text, balloonIcon));
         EXPECT_EQ(title, "Title");
         EXPECT_EQ(text, "Text");
         EXPECT_EQ(balloonIcon, biWarning);
         EXPECT_EQ(x.CellAngle, 0);
       },
       [](TGrid& g) { g.RemoveBalloon(C, R); }},
      {"radio", ctRadio, [&](TGrid& g) { g.AddRadio(C, R, 0, 1, &options); },
       [&](TGrid& g, TCellGraphic& x) {
         // -5 is never a valid index, so a GetRadioIdx that wrote nothing would fail the next
         // check.
         int idx = -5;
         EXPECT_TRUE(g.IsRadio(C, R));
         EXPECT_TRUE(g.GetRadioIdx(C, R, idx));
         EXPECT_EQ(idx, 1);
         EXPECT_EQ(g.GetRadioStrings(C, R), &options);
         EXPECT_EQ(x.CellAngle, 3);
         // The first AddRadio argument, 0 here, leaves CellBoolean false, which the test reads as
         // a vertical group; CreateRadio with 1 makes it true, a horizontal one.
         EXPECT_FALSE(x.CellBoolean);  // vertical
       },
       [](TGrid& g) { g.RemoveRadio(C, R); }},
      {"interfaced cell", ctInterface, [&](TGrid& g) { g.AddInterfacedCell(C, R, &drawer); },
       [&](TGrid& g, TCellGraphic&) {
         EXPECT_EQ(g.GetInterfacedCell(C, R), &drawer);
         // The graphic size comes straight from the drawer's GetWidth and GetHeight.
         EXPECT_EQ(g.GetCellGraphicSize(C, R), Point(30, 12));
       },
       [](TGrid& g) { g.RemoveInterfacedCell(C, R); }},
      {"progress", ctProgress,
       [](TGrid& g) { g.AddProgressFormatted(C, R, 0x0000FF, 0xFFFFFF, 0x00FF00, 0x000000, "%d%%", 10, 90); },
       [](TGrid&, TCellGraphic& x) {
         // The four colours of AddProgressFormatted go, in order, to CellBitmapColor, CellIndex,
         // CellIconColor and CellAngle. The format goes to CellText, and the two numbers go to
         // CellErrFrom and CellErrLen, with CellBoolean set.
         EXPECT_EQ(x.CellBitmapColor, 0x0000FF);
         EXPECT_EQ(x.CellIconColor, 0x00FF00);
         EXPECT_EQ(x.CellIndex, 0xFFFFFF);
         EXPECT_EQ(x.CellAngle, 0x000000);
         EXPECT_TRUE(x.CellBoolean);
         EXPECT_EQ(x.CellText, "%d%%");
         EXPECT_EQ(x.CellErrFrom, 10);
         EXPECT_EQ(x.CellErrLen, 90);
       },
       [](TGrid& g) { g.RemoveProgress(C, R); }},
      {"multi-level progress", ctXPProgress, [](TGrid& g) { g.AddRivProgress(C, R, 5, 50); },
       [](TGrid&, TCellGraphic& x) {
         EXPECT_EQ(x.CellErrFrom, 5);
         EXPECT_EQ(x.CellErrLen, 50);
         EXPECT_FALSE(x.CellBoolean);
       },
       [](TGrid& g) { g.RemoveRivProgress(C, R); }},
      {"pie", ctProgressPie, [](TGrid& g) { g.AddProgressPie(C, R, 0x0000FF, 40); },
       [](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(x.CellAngle, 40);
         EXPECT_EQ(x.CellHAlign, haBeforeText);
         // SetProgressPie changes the stored angle in place, so the same graphic reference now
         // reads 60.
         g.SetProgressPie(C, R, 60);
         EXPECT_EQ(x.CellAngle, 60);
         EXPECT_EQ(g.GetCellGraphicSize(C, R), Point(20, 20));
       },
       [](TGrid& g) { g.RemoveProgressPie(C, R); }},
      {"range indicator", ctRangeIndicator, [](TGrid& g) { g.AddRangeIndicator(C, R, 50, 0x0000FF, 0x00FF00, true); },
       [](TGrid&, TCellGraphic& x) {
         EXPECT_EQ(x.CellIndex, 50);
         EXPECT_EQ(x.CellBitmapColor, 0x0000FF);
         EXPECT_EQ(x.CellIconColor, 0x00FF00);
         EXPECT_TRUE(x.CellBoolean);
       },
       [](TGrid& g) { g.RemoveRangeIndicator(C, R); }},
      {"shape", ctShape, [](TGrid& g) { g.AddShape(C, R, csCircle, 0x00FFFF, 0x000080, haCenter, vaCenter); },
       [](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(x.CellAngle, csCircle);
         EXPECT_EQ(g.GetShapeColor(C, R), 0x00FFFF);
         g.SetShapeColor(C, R, 0x123456);
         EXPECT_EQ(g.GetShapeColor(C, R), 0x123456);
         EXPECT_EQ(x.CellBitmapColor, 0x000080);
       },
       [](TGrid& g) { g.RemoveShape(C, R); }},
      {"rating", ctRating, [](TGrid& g) { g.AddRating(C, R, 5, 0x00FFFF, 0xC0C0C0); },
       [](TGrid& g, TCellGraphic& x) {
         EXPECT_TRUE(g.HasRating(C, R));
         EXPECT_EQ(x.CellAngle, 5);
         EXPECT_EQ(x.CellHAlign, haFull);
         // Five rating items give 90 by 16 in every cell width, because this kind keeps its own
         // width even under full alignment.
         EXPECT_EQ(g.GetCellGraphicSize(C, R), Point(90, 16));  // never widened to the cell
       },
       [](TGrid& g) { g.RemoveRating(C, R); }},
      {"scroll bar", ctScrollbar, [](TGrid& g) { g.AddScrollBar(C, R, false); },
       [](TGrid& g, TCellGraphic&) {
         EXPECT_TRUE(g.HasScrollBar(C, R));
         EXPECT_FALSE(g.HasAutoRangeScrollBar(C, R));
         // A new scroll bar starts with page size 0 and range 100. SetScrollProp below replaces
         // both, and the position is stored apart from them.
         EXPECT_EQ(g.GetScrollProp(C, R).PageSize, 0);
         EXPECT_EQ(g.GetScrollProp(C, R).Range, 100);
         g.SetScrollProp(C, R, TScrollProp{5, 40});
         g.SetScrollPosition(C, R, 7);
         EXPECT_EQ(g.GetScrollPosition(C, R), 7);
         EXPECT_EQ(g.GetScrollProp(C, R).Range, 40);
       },
       [](TGrid& g) { g.RemoveScrollBar(C, R); }},
      {"marker", ctEmpty, [](TGrid& g) { g.AddMarker(C, R, 2, 3); },
       [](TGrid& g, TCellGraphic&) {
         int from = 0, len = 0;
         g.GetMarker(C, R, from, len);
         EXPECT_EQ(from, 2);
         EXPECT_EQ(len, 3);
       },
       [](TGrid& g) { g.RemoveMarker(C, R); }},
      {"button", ctButton, [](TGrid& g) { g.AddButton(C, R, 80, 20, "Go", haLeft, vaTop); },
       [](TGrid& g, TCellGraphic& x) {
         // A button packs its size into CellIndex, the height in the high 16 bits and the width in
         // the low: 20 * 65536 + 80 = 1310800.
         EXPECT_EQ(x.CellIndex, 1310800);
         EXPECT_TRUE(g.HasButton(C, R));
         EXPECT_EQ(g.GetButtonText(C, R), "Go");
         g.SetButtonText(C, R, "Stop");
         // PushButton sets CellBoolean, the button's pushed state.
         g.PushButton(C, R, true);
         EXPECT_EQ(x.CellText, "Stop");
         EXPECT_TRUE(x.CellBoolean);
       },
       [](TGrid& g) { g.RemoveButton(C, R); }},
      {"bit button", ctBitButton, [&](TGrid& g) { g.AddBitButton(C, R, 60, 24, "Ok", &glyph, haLeft, vaTop); },
       [&](TGrid& g, TCellGraphic& x) {
         EXPECT_EQ(x.CellBitmap, &glyph);
         EXPECT_TRUE(g.HasButton(C, R));
         EXPECT_EQ(x.CellText, "Ok");
       },
       [](TGrid& g) { g.RemoveButton(C, R); }},
      {"image index", ctImageList, [](TGrid& g) { g.AddImageIdx(C, R, 2, haLeft, vaTop); },
       [](TGrid& g, TCellGraphic&) {
         int idx = -1;
         EXPECT_TRUE(g.GetImageIdx(C, R, idx));
         EXPECT_EQ(idx, 2);
         g.SetImageIdx(C, R, 3);
         // For an image index, the object value is the index itself, 3 after SetImageIdx.
         EXPECT_EQ(g.GetCellGraphicObjectValue(C, R), 3);
       },
       [](TGrid& g) { g.RemoveImageIdx(C, R); }},
      {"data image", ctDataImage, [](TGrid& g) { g.AddDataImage(C, R, 1, haLeft, vaTop); },
       [](TGrid& g, TCellGraphic&) {
         EXPECT_TRUE(g.HasDataImage(C, R));
         // A data image writes its index into the cell text.
         EXPECT_EQ(g.Cells(C, R), "1");
       },
       [](TGrid& g) { g.RemoveDataImage(C, R); }},
      {"multi image", ctImages, [](TGrid& g) { g.AddMultiImage(C, R, 0, haLeft, vaTop); },
       [](TGrid& g, TCellGraphic&) {
         // The multi image's index list is the object it owns; the indexes added here are what its
         // size is measured from.
         auto* list = dynamic_cast<TIntList*>(g.GetCellImageIndexes(C, R));
         ASSERT_NE(list, nullptr);
         list->Add(0);
         list->Add(1);
         g.SetCells(C, R, "");
         // Two indexes with empty text give 32 by 16, as in the no-text case of
         // GraphicSizeOnScreenAndScaled.
         EXPECT_EQ(g.GetCellGraphicSize(C, R), Point(32, 16));
       },
       [](TGrid& g) { g.RemoveMultiImage(C, R); }},
      {"rotated", ctRotated, [](TGrid& g) { g.AddRotated(C, R, -90, "up"); },
       [](TGrid& g, TCellGraphic&) {
         int angle = 0;
         EXPECT_TRUE(g.IsRotated(C, R, angle));
         // AddRotated brings the angle into range the way SetAngle does: -90 becomes 270.
         EXPECT_EQ(angle, 270);
         EXPECT_EQ(g.Cells(C, R), "up");
       },
       [](TGrid& g) { g.RemoveRotated(C, R); }},
  };
  {
    // The image list is needed, because image-index kinds are refused without one, as
    // ReplacingKeepingAndRefusing shows.
    auto grid = MakeGrid(5, 6);
    grid->SetGridImages(&images);
    for (const AttributeCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Some kinds write the cell text, such as data image and rotated, so each case starts from
      // empty text.
      grid->SetCells(C, R, "");
      c.add(*grid);
      ASSERT_NE(grid->GetCellGraphic(C, R), nullptr);
      EXPECT_EQ(grid->GetCellType(C, R), c.type);
      c.check(*grid, *grid->GetCellGraphic(C, R));
      // Removing another kind leaves the cell as it is.
      if (c.type == ctComment)
        grid->RemoveBitmap(C, R);
      else
        grid->RemoveComment(C, R);
      EXPECT_EQ(grid->GetCellType(C, R), c.type);
      c.remove(*grid);
      EXPECT_EQ(grid->GetCellGraphic(C, R), nullptr);
      EXPECT_EQ(grid->GetCellType(C, R), ctEmpty);
    }
    // Drops the grid's reference to the image list before the grid is destroyed at the end of the
    // block.
    grid->SetGridImages(nullptr);
  }
  // Every graphic made by the add steps, and every object it owned, is gone once the grid is.
  EXPECT_EQ(LiveCounts(), before);
  // The caller's objects outlived every graphic that showed them.
  EXPECT_EQ(bitmap.Width(), 10);
  EXPECT_EQ(picture->Width(), 20);
  EXPECT_EQ(options.Count(), 3);
}

TEST(CellAttributes, ReplacingKeepingAndRefusing) {
  const LiveCounts before;
  {
    auto grid = MakeGrid(5, 6);
    TBitmap bitmap(4, 4);
    // A bitmap replaces a comment; removing a comment afterwards changes nothing.
    grid->AddComment(1, 1, "c");
    // Adding a bitmap frees the comment's graphic and puts a bitmap graphic in its place.
    grid->AddBitmap(1, 1, &bitmap, false, haLeft, vaTop);
    grid->RemoveComment(1, 1);
    EXPECT_EQ(grid->GetBitmap(1, 1), &bitmap);
    // Removing a bitmap leaves a picture.
    grid->CreatePicture(1, 2, false, noStretch, 0, haLeft, vaTop);
    // RemoveBitmap acts only on a bitmap cell, so the created picture stays.
    grid->RemoveBitmap(1, 2);
    EXPECT_EQ(grid->GetCellType(1, 2), ctPicture);
    // A marker joins a button and goes again without it.
    grid->AddButton(2, 2, 40, 16, "b", haLeft, vaTop);
    // A marker lives beside the button's graphic; the cell's kind stays ctButton.
    grid->AddMarker(2, 2, 1, 4);
    EXPECT_EQ(grid->GetCellType(2, 2), ctButton);
    grid->RemoveMarker(2, 2);
    int from = -1, len = -1;
    grid->GetMarker(2, 2, from, len);
    EXPECT_EQ(grid->GetCellType(2, 2), ctButton);
    // After RemoveMarker both values read zero, and -1 + -1 would fail.
    EXPECT_EQ(from + len, 0);
    // A balloon joins only a check box or radio button.
    grid->AddBalloon(1, 1, "t", "x", biInfo);
    // A balloon is refused on a bitmap cell, so the bitmap stays.
    EXPECT_EQ(grid->GetBitmap(1, 1), &bitmap);
    grid->AddCheckBox(3, 3, false, false);
    const int owned = TCellGraphic::OwnedObjectCount();
    grid->AddBalloon(3, 3, "t", "x", biInfo);
    grid->AddBalloon(3, 3, "t2", "x2", biError);  // replaces the first list
    // The balloon on a check box makes one owned object. A second balloon frees the first list
    // before making its own, so the count rises by one, not two.
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), owned + 1);
    String title, text;
    TBalloonIcon balloonIcon = biNone;
    EXPECT_TRUE(grid->IsBalloon(3, 3, title, text, balloonIcon));
    EXPECT_EQ(title, "t2");
    EXPECT_TRUE(grid->HasCheckBox(3, 3));
    // The cell's kind stays check box, so HasBalloon is false even though IsBalloon reads the
    // balloon's text.
    EXPECT_FALSE(grid->HasBalloon(3, 3));
    grid->RemoveBalloon(3, 3);
    // RemoveBalloon frees the balloon's list and keeps the check box.
    EXPECT_EQ(TCellGraphic::OwnedObjectCount(), owned);
    EXPECT_TRUE(grid->HasCheckBox(3, 3));
    // A created bitmap handed in again stays owned, now by the new graphic.
    TBitmap* made = grid->CreateBitmap(4, 4, false, haLeft, vaTop);
    grid->AddBitmap(4, 4, made, true, haRight, vaTop);
    EXPECT_TRUE(grid->GetCellGraphic(4, 4)->CellCreated);
    // The made bitmap is still alive and empty, and the new graphic owns it. Freeing it when the
    // old graphic went would make this read a use after free.
    EXPECT_EQ(made->Width(), 0);
    // SetRotated keeps the graphic and frees what the old kind owned.
    grid->CreateBitButton(4, 5, 10, 10, "x", haLeft, vaTop);
    // 450 is brought into range as 90, and the bit button's made glyph is freed, as the final
    // count check shows.
    grid->SetRotated(4, 5, 450);
    int angle = 0;
    EXPECT_TRUE(grid->IsRotated(4, 5, angle));
    EXPECT_EQ(angle, 90);
    // Empty queries.
    EXPECT_EQ(grid->GetShapeColor(0, 5), clNone);
    EXPECT_EQ(grid->GetScrollProp(0, 5).PageSize, -1);
    EXPECT_EQ(grid->GetScrollProp(0, 5).Range, -1);
    EXPECT_EQ(grid->GetScrollPosition(0, 5), -1);
    EXPECT_EQ(grid->GetRadioStrings(0, 5), nullptr);
    EXPECT_FALSE(grid->SetRadioIdx(0, 5, 1));
    // Image-index cells need an image list.
    grid->AddImageIdx(0, 4, 1, haLeft, vaTop);
    grid->AddMultiImage(0, 4, 0, haLeft, vaTop);
    grid->AddDataImage(0, 4, 1, haLeft, vaTop);
    int idx = 0;
    EXPECT_FALSE(grid->GetImageIdx(0, 4, idx));
    EXPECT_EQ(grid->GetCellGraphic(0, 4), nullptr);
    // RemoveAll walks every visible cell.
    grid->AddComment(0, 1, "a");
    grid->AddComment(4, 1, "b");
    grid->AddButton(0, 2, 1, 1, "", haLeft, vaTop);
    // Each RemoveAll removes only its own kind, so the bitmap at (1,1) is left.
    grid->RemoveAllComments();
    grid->RemoveAllButtons();
    grid->RemoveAllMarkers();
    EXPECT_EQ(grid->GetCellType(0, 1), ctEmpty);
    EXPECT_EQ(grid->GetCellType(4, 1), ctEmpty);
    EXPECT_EQ(grid->GetCellType(0, 2), ctEmpty);
    EXPECT_EQ(grid->GetCellType(1, 1), ctBitmap);
    // An image list that goes away is dropped.
    {
      // This list is destroyed while the grid still refers to it. The grid must drop the reference
      // itself, or GridImages would point at freed memory.
      TImageList gone(nullptr);
      grid->SetGridImages(&gone);
    }
    EXPECT_EQ(grid->GridImages(), nullptr);
  }
  EXPECT_EQ(LiveCounts(), before);
}

TEST(CellAttributes, RadioGroupIndexAndCycling) {
  auto grid = MakeGrid(4, 4);
  // Cycling changes an editable cell. Without goEditing, only RadioAlwaysActive allows it, as
  // shown further down.
  grid->SetOptions(grid->Options() + goEditing);
  // 1 makes a horizontal group, and 2 is the starting index, with three items added next.
  TStrings* items = grid->CreateRadio(1, 1, 1, 2);
  items->Add("A");
  items->Add("B");
  items->Add("C");
  TCellGraphic* g = grid->GetCellGraphic(1, 1);
  EXPECT_TRUE(g->CellBoolean);  // horizontal
  EXPECT_FALSE(grid->CycleRadioGroup(1, 1, true));
  // Index 2 plus 1 is 3, one past the last of three items, so it wraps to 0. The text and CellVar
  // follow that index.
  EXPECT_EQ(g->CellIndex, 0);  // 2 + 1 wraps
  EXPECT_EQ(grid->Cells(1, 1), "A");
  EXPECT_EQ(g->CellVar, Variant(0));
  // Below 0 the choice is the cell text's position: -1 takes the new index.
  g->CellIndex = -1;
  grid->SetCells(1, 1, "B");
  grid->CycleRadioGroup(1, 1, false);
  // With index -1 the current choice is the text's position: "B" is 1, so the next is 2, "C", and
  // the index takes 2.
  EXPECT_EQ(g->CellIndex, 2);
  EXPECT_EQ(grid->Cells(1, 1), "C");
  // Below -1 the group stays text-driven.
  g->CellIndex = -2;
  grid->CycleRadioGroup(1, 1, false);
  // With index -2 the index is never written. "C" moves on to "A" by text alone, and text that
  // matches no option also gives the first item.
  EXPECT_EQ(g->CellIndex, -2);
  EXPECT_EQ(grid->Cells(1, 1), "A");
  grid->SetCells(1, 1, "not an option");
  grid->CycleRadioGroup(1, 1, false);
  EXPECT_EQ(grid->Cells(1, 1), "A");
  // A cell that cannot be edited keeps its choice unless radio buttons are always active.
  grid->SetOptions(grid->Options() - goEditing);
  // Not editable and not always active, so the choice stays "A".
  grid->CycleRadioGroup(1, 1, true);
  EXPECT_EQ(grid->Cells(1, 1), "A");
  grid->ControlLook()->SetRadioAlwaysActive(true);
  grid->CycleRadioGroup(1, 1, true);
  EXPECT_EQ(grid->Cells(1, 1), "B");
  // -1 clears the text and chooses nothing.
  EXPECT_TRUE(grid->SetRadioIdx(1, 1, -1));
  // Choosing -1 empties the text and stores -1 as the index.
  EXPECT_EQ(grid->Cells(1, 1), "");
  EXPECT_EQ(g->CellIndex, -1);
  // A group without options stays as it is.
  grid->CreateRadio(2, 2, 0, 0);
  grid->SetCells(2, 2, "x");
  // With no options there is nothing to move to, so the text stays.
  grid->CycleRadioGroup(2, 2, false);
  EXPECT_EQ(grid->Cells(2, 2), "x");
}

// A search's highlight around the caption a group keeps its choice by is no part of the
// choice: the next item follows the highlighted one, and the index is taken where it is kept.
TEST(CellAttributes, RadioGroupCyclesOnFromAHighlightedCaption) {
  const struct {
    int index, indexAfter;
  } cases[] = {{-1, 2}, {-2, -2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.index);
    auto grid = MakeGrid(3, 3);
    TStrings* items = grid->CreateRadio(1, 1, 0, k.index);
    items->Add("A");
    items->Add("B");
    items->Add("C");
    grid->SetCells(1, 1, "B");
    grid->HilightInCell(false, 1, 1, "B");
    // The highlight wraps the caption in markup. Cycling has to find "B" inside it, and writing
    // "C" drops the markup.
    ASSERT_EQ(grid->Cells(1, 1), "<hi>B</hi>");
    grid->CycleRadioGroup(1, 1, false);
    EXPECT_EQ(grid->Cells(1, 1), "C");
    int index = 0;
    EXPECT_TRUE(grid->GetRadioIdx(1, 1, index));
    EXPECT_EQ(index, k.indexAfter);
  }
}

TEST(CellAttributes, ButtonRectangleFromWhereThePainterPutIt) {
  auto grid = MakeGrid(5, 6);
  grid->AddButton(2, 1, 40, 16, "b", haLeft, vaTop);
  TCellGraphic* g = grid->GetCellGraphic(2, 1);
  g->CellValue = 3 * 65536 + 5;  // the painter's offset: x 5, y 3
  const TRect cell = grid->CellRect(2, 1);
  ASSERT_GT(cell.Width(), 0);
  // The rectangle starts at the offset in CellValue and takes the button's 40 by 16: Left + 5 to
  // Left + 45 and Top + 3 to Top + 19.
  EXPECT_EQ(grid->GetCellButtonRect(2, 1), TRect(cell.Left + 5, cell.Top + 3, cell.Left + 45, cell.Top + 19));
  g->CellHAlign = haFull;
  g->CellVAlign = vaFull;
  // With full alignment on both axes, the button fills the cell and the offset is ignored.
  EXPECT_EQ(grid->GetCellButtonRect(2, 1), cell);
  // The display column is read in its real column.
  grid->HideColumn(1);
  // With column 1 hidden, display column 1 is real column 2, which holds the button, so its
  // rectangle is that whole cell's under full alignment.
  EXPECT_EQ(grid->GetCellButtonRect(1, 1), grid->CellRect(1, 1));
  // A cell with no button gives an empty rectangle.
  EXPECT_EQ(grid->GetCellButtonRect(3, 3), TRect(0, 0, 0, 0));
}

TEST(CellAttributes, GraphicSizeOnScreenAndScaled) {
  auto grid = MakeGrid(5, 6);
  TBitmap bitmap(24, 12);
  grid->SetColWidths(1, 100);
  grid->SetRowHeights(1, 30);
  struct Case {
    const char* name;
    TCellHAlign hal;
    TCellVAlign val;
    const char* text;
    TPoint size;
  };
  // With text present, the graphic takes room only along the axis that the text shares with it.
  // Before text it takes width 24, under text it takes height 12, and at left it takes neither.
  // Without text it takes both, and full alignment takes the whole 100 by 30 cell.
  const Case cases[] = {
      {"beside text", haBeforeText, vaTop, "t", {24, 0}},
      {"left of text", haLeft, vaTop, "t", {0, 0}},
      {"under text", haLeft, vaUnderText, "t", {0, 12}},
      {"no text", haLeft, vaTop, "", {24, 12}},
      {"full", haFull, vaFull, "t", {100, 30}},
  };
  for (const Case& c : cases) {
    grid->AddBitmap(1, 1, &bitmap, false, c.hal, c.val);
    grid->SetCells(1, 1, c.text);
    EXPECT_EQ(grid->GetCellGraphicSize(1, 1), c.size) << c.name;
    // The scaled size ignores the alignment and the text, giving the bitmap's 24 by 12 in every
    // case.
    EXPECT_EQ(grid->GetCellGraphicSizeScaled(1, 1, 2.0, 100, 30), Point(24, 12)) << c.name;
  }
  grid->AddCheckBox(1, 1, true, false);
  // A check box takes 15 by 15 and a radio button 10 by 10, whatever the bitmap before them.
  EXPECT_EQ(grid->GetCellGraphicSize(1, 1), Point(15, 15));
  grid->AddRadioButton(1, 1, true);
  EXPECT_EQ(grid->GetCellGraphicSize(1, 1), Point(10, 10));
  grid->AddButton(1, 1, 40, 16, "Caption", haCenter, vaTop);
  grid->SetCells(1, 1, "t");
  // A centred button with text takes no room on screen, yet the scaled size still reports its 40
  // by 16.
  EXPECT_EQ(grid->GetCellGraphicSize(1, 1), Point(0, 0));
  EXPECT_EQ(grid->GetCellGraphicSizeScaled(1, 1, 1.0, 100, 30), Point(40, 16));
  grid->AddShape(1, 1, csSquare, 0, 0, haLeft, vaTop);
  EXPECT_EQ(grid->GetCellGraphicSizeScaled(1, 1, 1.0, 100, 30), Point(26, 26));
  auto picture = PictureOf(100, 50);
  grid->AddPicture(1, 1, picture.get(), false, StretchWithAspectRatio, 0, haLeft, vaTop);
  EXPECT_EQ(grid->GetCellGraphicSizeScaled(1, 1, 2.0, 50, 50), Point(25, 12));  // 12.5 to even
  EXPECT_EQ(grid->GetCellGraphicSize(3, 3), Point(0, 0));
  TSizedDrawer empty(0, 0);
  grid->AddInterfacedCell(1, 1, &empty);
  // An interfaced cell whose drawer reports 0 by 0 takes the whole room it is given, 70 by 20.
  EXPECT_EQ(grid->GetCellGraphicSizeScaled(1, 1, 1.0, 70, 20), Point(70, 20));
}

TEST(CellAttributes, AutosizingMakesRoomForGraphics) {
  auto grid = MakeGrid(4, 4);
  grid->SetCells(1, 1, "some text");
  grid->AutoSizeCol(1);
  const int textOnly = grid->ColWidths(1);
  TBitmap bitmap(30, 40);
  grid->AddBitmap(1, 1, &bitmap, false, haBeforeText, vaTop);
  grid->AutoSizeCol(1);
  // A bitmap before the text widens the autosized column by exactly its width, 30.
  EXPECT_EQ(grid->ColWidths(1), textOnly + 30);
  grid->AutoSizeRow(1);
  const int besideText = grid->RowHeights(1);
  grid->AddBitmap(1, 1, &bitmap, false, haLeft, vaUnderText);
  grid->AutoSizeRow(1);
  // A bitmap under the text heightens the autosized row by exactly its height, 40.
  EXPECT_EQ(grid->RowHeights(1), besideText + 40);
}

// What the cell operations change keeps the grid's own rules: a node turned into rotated text
// takes its hidden rows with it, a caption written on a covered cell reaches the block's button
// that it reads, and a cell past the grid takes no graphic (one would come up in a row or
// column added later).
TEST(CellAttributes, OperationsKeepTheGridRules) {
  const LiveCounts before;
  {
    auto grid = MakeGrid(4, 8);
    FillNamed(*grid);
    grid->AddNode(2, 3);
    // Contracting the node hides its child rows, so RowCount drops below 8 until the node is gone.
    grid->ContractNode(2);
    // Rotated text at the node's cell replaces the node's graphic, and the rows the node hid come
    // back with it.
    grid->SetRotated(0, 2, 90);
    int angle = 0;
    EXPECT_TRUE(grid->IsRotated(0, 2, angle));
    EXPECT_FALSE(grid->IsNode(2));
    EXPECT_EQ(grid->RowCount(), 8) << "the rows the node hid are shown";
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
  {
    auto grid = MakeGrid(5, 8);
    FillNamed(*grid);
    // The block starts at column 1, row 2 and spans 2 columns and 3 rows, covering columns 1 to 2
    // and rows 2 to 4.
    grid->MergeCells(1, 2, 2, 3);
    grid->AddButton(1, 2, 40, 16, "base", haLeft, vaTop);
    // The caption written at a covered cell goes to the base's button. Every cell of the block
    // reads it, and the covered cell has no graphic of its own.
    grid->SetButtonText(2, 3, "covered");
    EXPECT_EQ(grid->GetButtonText(1, 2), "covered");
    EXPECT_EQ(grid->GetButtonText(2, 4), "covered");
    EXPECT_EQ(grid->GetCellGraphic(2, 3), nullptr);
  }
  // The grid has 4 columns and 6 rows with one row hidden, so columns 4 and up and rows 5 and up,
  // like negatives and 65536, are outside.
  const std::pair<int, int> outside[] = {{4, 1}, {5, 1}, {1, 6}, {1, 7}, {-1, 1}, {1, -1}, {65536, 1}, {1, 65536}};
  for (auto [c, r] : outside) {
    SCOPED_TRACE(IntToStr(c) + "," + IntToStr(r));
    auto grid = MakeGrid(4, 6);
    grid->HideRow(2);
    EXPECT_THROW(grid->AddComment(c, r, "x"), ERivGridError);
    EXPECT_THROW(grid->CreatePicture(c, r, false, noStretch, 0, haLeft, vaTop), ERivGridError);
    EXPECT_THROW(grid->SetRotated(c, r, 90), ERivGridError);
    grid->UnHideRowsAll();
    // After the grid grows, the cells that were outside exist. Nothing added earlier may show up
    // there, and no extra column may have been made.
    grid->SetColCount(6);
    grid->SetRowCount(8);
    String comment;
    if (c >= 0 && r >= 0) {
      EXPECT_FALSE(grid->IsComment(c, r, comment));
    }
    EXPECT_EQ(grid->AllColCount(), 6);
  }
  EXPECT_EQ(LiveCounts(), before);
}

// A merged block is one cell: a graphic added at a covered cell is the block's, shown and read
// at its base, and the kind's removal at any cell of the block takes it; the raw removal at the
// cell standing in for a hidden base takes the base's graphic, the one it gave the base.
TEST(CellAttributes, GraphicAtACoveredCellIsTheBlocks) {
  const LiveCounts before;
  TBitmap bitmap(4, 4);
  TIcon icon;
  TPicture picture;
  TStringList options;
  options.Add("a");
  TImageList images(nullptr);
  TSizedDrawer drawer(5, 5);
  struct Case {
    const char* Name;
    TCellType Kind;
    std::function<void(TGrid&, int, int)> Add, Remove;
  };
  const std::vector<Case> cases = {
      {"check box", ctCheckBox, [](TGrid& g, int c, int r) { g.AddCheckBox(c, r, true, false); },
       [](TGrid& g, int c, int r) { g.RemoveCheckBox(c, r); }},
      {"data check box", ctDataCheckBox, [](TGrid& g, int c, int r) { g.AddCheckBox(c, r, true, true); },
       [](TGrid& g, int c, int r) { g.RemoveCheckBox(c, r); }},
      {"radio button", ctRadioButton, [](TGrid& g, int c, int r) { g.AddRadioButton(c, r, true); },
       [](TGrid& g, int c, int r) { g.RemoveRadioButton(c, r); }},
      {"button", ctButton, [](TGrid& g, int c, int r) { g.AddButton(c, r, 30, 12, "b", haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveButton(c, r); }},
      {"bit button", ctBitButton, [&](TGrid& g, int c, int r) { g.AddBitButton(c, r, 30, 12, "b", &bitmap, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveButton(c, r); }},
      {"bitmap", ctBitmap, [&](TGrid& g, int c, int r) { g.AddBitmap(c, r, &bitmap, false, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveBitmap(c, r); }},
      {"icon", ctIcon, [&](TGrid& g, int c, int r) { g.CreateIcon(c, r, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveIcon(c, r); }},
      {"picture", ctPicture, [&](TGrid& g, int c, int r) { g.AddPicture(c, r, &picture, false, noStretch, 0, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemovePicture(c, r); }},
      {"image index", ctImageList, [](TGrid& g, int c, int r) { g.AddImageIdx(c, r, 0, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveImageIdx(c, r); }},
      {"images", ctImages, [](TGrid& g, int c, int r) { g.AddMultiImage(c, r, 0, haLeft, vaTop); },
       [](TGrid& g, int c, int r) { g.RemoveMultiImage(c, r); }},
      {"progress", ctProgress, [](TGrid& g, int c, int r) { g.AddProgressFormatted(c, r, clRed, clBlack, clWhite, clBlack, "%d", 0, 9); },
       [](TGrid& g, int c, int r) { g.RemoveProgress(c, r); }},
      {"progress pie", ctProgressPie, [](TGrid& g, int c, int r) { g.AddProgressPie(c, r, clRed, 5); },
       [](TGrid& g, int c, int r) { g.RemoveProgressPie(c, r); }},
      {"rating", ctRating, [](TGrid& g, int c, int r) { g.AddRating(c, r, 5, clRed, clGray); },
       [](TGrid& g, int c, int r) { g.RemoveRating(c, r); }},
      {"comment", ctComment, [](TGrid& g, int c, int r) { g.AddComment(c, r, "n"); },
       [](TGrid& g, int c, int r) { g.RemoveComment(c, r); }},
      {"radio group", ctRadio, [&](TGrid& g, int c, int r) { g.AddRadio(c, r, 0, 0, &options); },
       [](TGrid& g, int c, int r) { g.RemoveRadio(c, r); }},
      {"rotated", ctRotated, [](TGrid& g, int c, int r) { g.AddRotated(c, r, 90, "t"); },
       [](TGrid& g, int c, int r) { g.RemoveRotated(c, r); }},
      {"interfaced", ctInterface, [&](TGrid& g, int c, int r) { g.AddInterfacedCell(c, r, &drawer); },
       [](TGrid& g, int c, int r) { g.RemoveInterfacedCell(c, r); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(5, 8);
    FillNamed(*grid);
    grid->SetGridImages(&images);
    grid->MergeCells(1, 2, 2, 3);
    // Adding at covered cell (2,3) puts the graphic on base (1,2); no graphic sits at the covered
    // cell.
    k.Add(*grid, 2, 3);
    EXPECT_EQ(grid->GetCellType(1, 2), k.Kind);
    EXPECT_EQ(grid->GetCellGraphicObject(2, 3), nullptr) << "no graphic out of sight";
    // The kind's removal at another covered cell, (1,4), takes the block's graphic.
    k.Remove(*grid, 1, 4);
    EXPECT_EQ(grid->GetCellGraphicObject(1, 2), nullptr);
    // The base row hidden: the cell standing in for the base takes it away with the raw removal.
    k.Add(*grid, 2, 4);
    grid->HideRow(2);
    EXPECT_TRUE(grid->RemoveCellGraphic(1, 2));
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->GetCellGraphicObject(1, 2), nullptr);
    // After the removals and the unhide, the merge, graphic and hidden-row structures still agree.
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
  EXPECT_EQ(LiveCounts(), before);
}

// The block's base row hidden, the raw removals at a covered cell take the block's graphic (the
// hidden base's); the cell standing in for the base keeps its own of the same kind, out of sight
// under the block.
TEST(CellAttributes, RemovalAtACoveredCellKeepsTheStandInsOwnGraphic) {
  const std::pair<const char*, std::function<bool(TRivErodovOzar&)>> removals[] = {
      {"RemoveCellGraphic", [](TRivErodovOzar& g) { return g.RemoveCellGraphic(2, 3); }},
      {"RemoveCellGraphicOfType", [](TRivErodovOzar& g) { return g.RemoveCellGraphicOfType(2, 3, ctProgressPie); }},
  };
  for (const auto& [name, remove] : removals) {
    SCOPED_TRACE(name);
    auto grid = MakeGrid(5, 8);
    FillNamed(*grid);
    // This pie is added before the merge, so it belongs to cell (1,3). Once the block covers that
    // cell, it is out of sight but still owned there.
    grid->AddProgressPie(1, 3, clBlue, 7);
    grid->MergeCells(1, 2, 2, 3);
    // Added at a covered cell, this pie becomes the base (1,2)'s graphic.
    grid->AddProgressPie(2, 4, clRed, 5);
    grid->HideRow(2);
    EXPECT_TRUE(remove(*grid));
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->GetCellGraphicObject(1, 2), nullptr);
    // The pie added before the merge is still at (1,3), and (1,2) is empty after the unhide.
    EXPECT_EQ(grid->GetCellType(1, 3), ctProgressPie);
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>{});
  }
}

TEST(CellAttributes, AutoRangeScrollBarFollowsTheText) {
  auto grid = MakeGrid(4, 4);
  grid->SetRowHeights(1, 20);
  grid->SetCells(1, 1, "one");
  grid->AddScrollBar(1, 1, true);
  const TScrollProp one = grid->GetScrollProp(1, 1);
  // An auto-range scroll bar takes the row height, 20, as its page size.
  EXPECT_EQ(one.PageSize, 20);
  EXPECT_GT(one.Range, 0);
  grid->SetCells(1, 1, "one\ntwo\nthree");
  // Three lines of text give three times the range of one line.
  EXPECT_EQ(grid->GetScrollProp(1, 1).Range, 3 * one.Range);
  grid->AddScrollBar(2, 1, false);
  grid->SetCells(2, 1, "a\nb");
  // Without auto-range, the range stays at its default of 100 whatever the text.
  EXPECT_EQ(grid->GetScrollProp(2, 1).Range, 100);
}

}  // namespace
