// Every export over every way a grid hides cells: each gives the cells the grid shows, once per
// merged block, and nothing of a hidden row or column.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>

#include "classlib/Clipbrd.h"
#include "classlib/Streams.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;
using TTable = std::vector<std::vector<String>>;

// 6 x 6, one fixed row and column, every cell "c:r" by its real index; a merged block keeps
// its text in its base cell only.
struct TState {
  const char* Name;
  std::function<void(TRivErodovOzar&)> Prepare;
};

void Merge(TRivErodovOzar& Grid, int C, int R, int W, int H) {
  for (int c = C; c < C + W; ++c)
    for (int r = R; r < R + H; ++r)
      if (c != C || r != R) Grid.SetCells(c, r, "");
  Grid.MergeCells(C, R, W, H);
}

const std::vector<TState> kStates = {
    {"hidden row", [](TRivErodovOzar& G) { G.HideRow(2); }},
    {"hidden column", [](TRivErodovOzar& G) { G.HideColumn(2); }},
    {"hidden row and column",
     [](TRivErodovOzar& G) {
       G.HideRow(3);
       G.HideColumn(2);
     }},
    {"block over a hidden row",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 2, 3);
       G.HideRow(2);
     }},
    {"block over a hidden column",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 3, 1);
       G.HideColumn(2);
     }},
    {"block whose base column is hidden",
     [](TRivErodovOzar& G) {
       Merge(G, 1, 1, 3, 1);
       G.HideColumn(1);
     }},
};

std::unique_ptr<TRivErodovOzar> StateGrid(const TState& State) {
  auto grid = MakeGrid(6, 6);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  grid->SaveFixedCells = false;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  State.Prepare(*grid);
  return grid;
}

// What the grid shows in its data cells. The cell formats write a merged block's text once,
// in its first shown cell; the plain-text ones give it in every shown cell of the block, as
// reading the cell does.
TTable Shown(TRivErodovOzar& Grid, bool BlockOnce = true) {
  TTable t;
  for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
    t.emplace_back();
    for (int c = Grid.FixedCols(); c < Grid.ColCount(); ++c) {
      const TPoint base = Grid.ShownBaseCell(c, r);
      const bool first = base.X == c && base.Y == r;
      t.back().push_back(first || !BlockOnce ? Grid.Cells(Grid.RealColIndex(c), r) : String());
    }
  }
  return t;
}

TTable Split(const String& Text, char Field) {
  TTable t;
  size_t pos = 0;
  while (pos < Text.size()) {
    size_t end = Text.find("\r\n", pos);
    if (end == String::npos) end = Text.size();
    const String line = Text.substr(pos, end - pos);
    t.emplace_back();
    size_t start = 0;
    for (;;) {
      const size_t f = line.find(Field, start);
      t.back().push_back(line.substr(start, f == String::npos ? String::npos : f - start));
      if (f == String::npos) break;
      start = f + 1;
    }
    pos = end + 2;
  }
  return t;
}

// A fresh grid of the same fixed counts, filled by Load.
TTable Reloaded(const std::function<void(TRivErodovOzar&)>& Load) {
  auto target = MakeGrid(2, 2);
  target->SaveFixedCells = false;
  Load(*target);
  return Shown(*target);
}

TTable FromXML(const String& Xml, size_t Cols) {
  TTable t;
  const std::regex record("<row>([\\s\\S]*?)</row>"), field("<FIELD(\\d+)>([^<]*)</FIELD\\d+>");
  for (auto it = std::sregex_iterator(Xml.begin(), Xml.end(), record); it != std::sregex_iterator(); ++it) {
    t.emplace_back(Cols);
    const std::string body = (*it)[1];
    for (auto f = std::sregex_iterator(body.begin(), body.end(), field); f != std::sregex_iterator(); ++f) {
      const size_t k = std::stoul((*f)[1]);
      if (k < Cols) t.back()[k] = (*f)[2];
    }
  }
  return t;
}

TEST(HiddenCrossing, EveryExportGivesWhatTheGridShows) {
  const String path = TempPath(".xml");
  struct TExport {
    const char* Name;
    bool BlockOnce;
    std::function<TTable(TRivErodovOzar&)> Run;
  };
  const std::vector<TExport> exports = {
      {"delimited", false,
       [&](TRivErodovOzar& G) {
         G.SaveToCSV(path, false);
         return Split(ReadBytes(path), ',');
       }},
      {"clipboard text", false,
       [](TRivErodovOzar& G) {
         G.CopyToClipBoard();
         return Split(Clipboard()->AsText(), '\t');
       }},
      {"selected text", false,
       [](TRivErodovOzar& G) {
         G.SelectCells(G.FixedCols(), G.FixedRows(), G.ColCount() - 1, G.RowCount() - 1);
         return Split(G.SelectedText(), '\t');
       }},
      {"own text stream", false,
       [](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TMemoryStream s;
           G.SaveToStream(&s);
           s.SetPosition(0);
           T.LoadFromStream(&s);
         });
       }},
      {"own text file", false,
       [&](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           G.SaveToFile(path, false);
           T.LoadFromFile(path);
         });
       }},
      {"fixed width", false,
       [&](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TIntList widths(0, 0);
           G.SaveToFixed(path, &widths);
           TIntList starts(0, 0);
           starts.Add(1);
           for (int i = 0; i < widths.Count(); ++i) starts.Add(starts.Items(i) + widths.Items(i));
           T.LoadFromFixed(path, &starts, true, -1);
         });
       }},
      {"binary stream", true,
       [](TRivErodovOzar& G) {
         return Reloaded([&](TRivErodovOzar& T) {
           TMemoryStream s;
           G.SaveToBinStream(&s);
           s.SetPosition(0);
           T.LoadFromBinStream(&s);
         });
       }},
      {"XML", true,
       [&](TRivErodovOzar& G) {
         G.SaveToXML(path, "rows", "row", nullptr, true);
         return FromXML(ReadBytes(path), static_cast<size_t>(G.ColCount() - G.FixedCols()));
       }},
  };
  for (const TState& state : kStates) {
    for (const TExport& e : exports) {
      auto grid = StateGrid(state);
      const TTable shown = Shown(*grid, e.BlockOnce);
      EXPECT_EQ(e.Run(*grid), shown) << state.Name << ", " << e.Name;
    }
  }
  std::remove(path.c_str());
}

}  // namespace
