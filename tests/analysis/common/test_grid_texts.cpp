// A grid read once holds every cell as the grid shows it, whatever makes a shown text differ
// from the stored one: merged blocks, display hooks, hidden columns, links shown in text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "analysis/common/GridTexts.h"
#include "grid/model/RivErodovOzar.h"

namespace {

struct GridChange {
  const char* Name;
  std::function<void(TRivErodovOzar*)> Change;
};

TEST(GridTexts, EveryCellReadsAsTheGridShowsIt) {
  const GridChange cases[] = {
      {"plain, a short row and rows never written", [](TRivErodovOzar* g) { g->SetRowCount(7); }},
      {"merged block", [](TRivErodovOzar* g) { g->MergeCells(1, 1, 2, 2); }},
      {"display hook",
       [](TRivErodovOzar* g) {
         g->OnGetDisplText = [](TObject*, int ACol, int, String& Value) {
           if (ACol == 2) Value += "!";
         };
       }},
      {"hidden column", [](TRivErodovOzar* g) { g->HideColumn(1); }},
      {"links shown in text", [](TRivErodovOzar* g) { g->SetURLShowInText(true); }},
  };
  for (const GridChange& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
    grid->SetColCount(4);
    grid->SetRowCount(5);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < (r == 3 ? 2 : 4); ++col)
        grid->SetCells(col, r, String("c").append(IntToStr(col)).append("r").append(IntToStr(r)));
    grid->SetCells(3, 4, "www.example.org");
    c.Change(grid.get());
    GridTexts texts;
    texts.Read(grid.get());
    ASSERT_EQ(texts.Rows(), grid->RowCount());
    ASSERT_EQ(texts.Cols(), grid->ColCount());
    for (int r = 0; r < texts.Rows(); ++r)
      for (int col = 0; col < texts.Cols(); ++col)
        EXPECT_EQ(texts.Text(col, r), grid->Cells(col, r)) << col << "," << r;
  }
}

}  // namespace
