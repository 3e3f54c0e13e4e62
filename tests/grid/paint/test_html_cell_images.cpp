// Images in HTML cell text: the grid's image list, a picture loaded by URL into the grid's image
// cache and a named picture of its container show in painted cells, count in measured ones, and
// a graphic beside HTML text stands where it stands beside the same plain text.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PaintFixture.h"
#include "classlib/ImgList.h"
#include "grid/base/PictureContainer.h"

namespace {

using namespace gridpaint;

class HTMLCellImages : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    grid_->SetDefaultColWidth(120);
    grid_->SetDefaultRowHeight(30);
    grid_->SetColCount(3);
  }
  static std::unique_ptr<TBitmap> Solid(int W, int H, TColor Color) {
    auto bmp = std::make_unique<TBitmap>(W, H);
    bmp->Canvas()->Brush()->SetColor(Color);
    bmp->Canvas()->FillRect(Rect(0, 0, W, H));
    return bmp;
  }
};

TEST_F(HTMLCellImages, EverySourceOfTheGridShowsAndIsMeasured) {
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  images.Add(Solid(16, 16, 0xC00000).get());
  grid_->SetGridImages(&images);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zorvan_html_red_" + std::to_string(::getpid()) + ".bmp");
  {
    std::ofstream out(file, std::ios::binary);
    out << Solid(12, 12, 0x0000FF)->SaveToBytes();
  }
  std::unique_ptr<TPictureContainer> container(New<TPictureContainer>(nullptr));
  TPictureItem* item = container->Items()->Add();
  item->SetName("leaf");
  item->Picture()->LoadFromBytes(Solid(14, 14, 0x00A000)->SaveToBytes());
  grid_->SetContainer(container.get());

  const struct {
    const char* what;
    String html;
    TColor color;
  } cases[] = {
      {"image list", "<IMG src=\"idx:0\">a", 0xC00000},
      {"file by URL", "<IMG src=\"file://" + file.string() + "\">a", 0x0000FF},
      {"named picture", "<IMG src=\"leaf\">a", 0x00A000},
  };
  grid_->SetCells(2, 1, "a");
  const int plainWidth = grid_->GetCellTextSize(2, 1, false, false).cx;
  for (const auto& c : cases) {
    grid_->SetCells(1, 1, c.html);
    Paint();
    EXPECT_GT(CountIn(grid_->CellRect(1, 1), c.color), 100) << c.what;
    EXPECT_GE(grid_->GetCellTextSize(1, 1, false, false).cx, plainWidth + 12) << c.what;
  }
  std::filesystem::remove(file);
  // A container freed before the grid is forgotten.
  container.reset();
  EXPECT_EQ(grid_->Container(), nullptr);
}

// A check box beside centred text: the same place whether the text is plain or HTML.
TEST_F(HTMLCellImages, AGraphicBesideHTMLTextStandsWhereItStandsBesidePlainText) {
  grid_->ControlLook()->SetControlStyle(RivGrid::csWinXP);
  grid_->OnGetAlignment = [](TObject*, int, int, TAlignment& HA, TVAlignment&) { HA = taCenter; };
  grid_->AddCheckBox(1, 1, true, false);
  grid_->SetCells(1, 1, "Centred");
  grid_->AddCheckBox(1, 2, true, false);
  grid_->SetCells(1, 2, "<B></B>Centred");
  bitmap_ = std::make_unique<TBitmap>(300, 200);
  Recorder rec(bitmap_->Canvas());
  grid_->PaintTo(bitmap_->Canvas());
  auto boxLeft = [&](int Row) {
    const TRect cell = grid_->CellRect(1, Row);
    for (const TCanvasCall& call : rec.calls)
      if (call.Op == "Draw" && !call.Points.empty() && cell.Contains(call.Points[0])) return call.Points[0].X;
    return -1;
  };
  ASSERT_GE(boxLeft(1), 0);
  EXPECT_EQ(boxLeft(2), boxLeft(1));
}

}  // namespace

namespace {

// The floating footer's template is HTML too: its images come from the same grid.
TEST_F(HTMLCellImages, TheFooterTemplateShowsTheGridsImages) {
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  images.Add(Solid(16, 16, 0xC00000).get());
  grid_->SetGridImages(&images);
  grid_->FloatingFooter()->SetFooterStyle(fsCustomPreview);
  grid_->FloatingFooter()->SetCustomTemplate("<IMG src=\"idx:0\"> total");
  grid_->FloatingFooter()->SetHeight(24);
  grid_->FloatingFooter()->SetVisible(true);
  TFooterPanel* panel = grid_->FooterPanel();
  TBitmap strip(panel->Width(), panel->Height());
  panel->PaintTo(strip.Canvas());
  int blue = 0;
  for (int y = 0; y < strip.Height(); ++y)
    for (int x = 0; x < strip.Width(); ++x) blue += strip.Canvas()->Pixel(x, y) == 0xC00000;
  EXPECT_GT(blue, 100);
}

}  // namespace
