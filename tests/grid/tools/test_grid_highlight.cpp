// Highlighting and marking a text in the cells and taking the tags out again, over texts that
// hold tags and angle references of their own: only the grid's tags come out, and a saver reads
// every cell as it was before the grid tagged it.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "ToolsFixture.h"
#include "classlib/Clipbrd.h"
#include "classlib/Streams.h"
#include "grid/base/BaseGridUndoRedo.h"

using namespace gridtools;

namespace {

std::vector<String> AllTexts(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r)
    for (int c = 0; c < Grid.ColCount(); ++c) texts.push_back(Grid.Cells(c, r));
  std::sort(texts.begin(), texts.end());
  return texts;
}

String SavedCSV(TRivErodovOzar& Grid) {
  const String path = ::testing::TempDir() + "highlight_" + std::to_string(getpid()) + ".csv";
  Grid.SaveToCSV(path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::remove(path.c_str());
  return s.str();
}

// Tags in while the rows are sorted, one is moved and a column is moved: taken out after, every
// text is back as it was, the user's own "<e>", "<hi>" and "&#60;" among them.
TEST(HighlightOverUserTags, TagsOutAfterASortAndMovesGiveBackEveryText) {
  auto grid = GridOf({{"b<e>a</e>", "ab", "1"},
                      {"&#60;a <hi>", "a<b", "2"},
                      {"ba&#060;", "c</hi>", "3"},
                      {"a", "<HI>b", "4"},
                      {"zz", "&#62;a&#60;", "5"}});
  const std::vector<String> before = AllTexts(*grid);
  grid->HilightInGrid(false, false, "a");
  grid->MarkInGrid(false, false, "b");
  grid->HilightInGrid(false, false, "<");
  ASSERT_NE(grid->Cells(1, 2).find("<hi>"), String::npos);
  grid->SortSettings()->Column = 1;
  grid->QSort();
  grid->MoveRow(1, 4);
  grid->MoveColumn(0, 2);
  const String csv = SavedCSV(*grid);
  grid->UnHilightInGrid(false);
  grid->UnMarkInGrid(false);
  EXPECT_EQ(AllTexts(*grid), before);
  EXPECT_EQ(SavedCSV(*grid), csv);
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) EXPECT_FALSE(grid->TextTagged(c, r)) << c << "," << r;
}

// A "<" a user typed before a space starts no tag: the text after it is found, by a highlight
// and by a mark, and taking them out gives back each text exactly.
TEST(HighlightOverUserTags, TextAfterAnAngleThatStartsNoTagIsFound) {
  const std::vector<std::vector<String>> rows = {{"a < b x", "x <  y"}, {"< x", "a < b x > y"}};
  for (const bool mark : {false, true}) {
    SCOPED_TRACE(mark ? "mark" : "highlight");
    auto grid = GridOf(rows);
    if (mark)
      grid->MarkInGrid(false, false, "X");
    else
      grid->HilightInGrid(false, false, "X");
    const String tag = mark ? "<e>" : "<hi>";
    for (int r = 1; r <= 2; ++r)
      for (int c = 0; c < 2; ++c) {
        EXPECT_NE(grid->Cells(c, r).find(tag), String::npos) << grid->Cells(c, r);
        EXPECT_TRUE(grid->TextTagged(c, r)) << c << "," << r;
      }
    if (mark)
      grid->UnMarkInGrid(false);
    else
      grid->UnHilightInGrid(false);
    for (int r = 1; r <= 2; ++r)
      for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(grid->Cells(c, r), rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)]);
        EXPECT_FALSE(grid->TextTagged(c, r));
      }
  }
}

// Any text over an alphabet of angles, references, tag letters and spaces (a "<" before a
// space starts no tag), highlighted or marked in one or two passes: the savers read every cell
// as it was while the tags are in, and taking them all out gives back each cell exactly.
TEST(HighlightOverUserTags, AnyTextComesBackFromAnyHighlightOrMark) {
  const String alphabet = "<>&#06;ehi/ab ";
  const auto text = rc::gen::map(rc::gen::container<std::vector<int>>(rc::gen::inRange(0, static_cast<int>(alphabet.size()))),
                                 [&](const std::vector<int>& Picks) {
                                   String s;
                                   for (int k : Picks) s += alphabet[static_cast<size_t>(k)];
                                   return s;
                                 });
  const bool ok = rc::check("highlights come out exactly", [&] {
    const auto cells = *rc::gen::container<std::vector<String>>(4, text);
    auto grid = GridOf({{cells[0], cells[1]}, {cells[2], cells[3]}});
    const String csv = SavedCSV(*grid);
    const int passes = *rc::gen::inRange(1, 3);
    for (int k = 0; k < passes; ++k) {
      const String search = *rc::gen::nonEmpty(text);
      if (*rc::gen::arbitrary<bool>())
        grid->MarkInGrid(false, *rc::gen::arbitrary<bool>(), search);
      else
        grid->HilightInGrid(false, *rc::gen::arbitrary<bool>(), search);
    }
    RC_ASSERT(SavedCSV(*grid) == csv);
    grid->UnHilightInGrid(false);
    grid->UnMarkInGrid(false);
    for (int r = 1; r <= 2; ++r)
      for (int c = 0; c < 2; ++c) RC_ASSERT(grid->Cells(c, r) == cells[static_cast<size_t>((r - 1) * 2 + c)]);
    RC_ASSERT(grid->CheckGridRules().empty());
  });
  EXPECT_TRUE(ok);
}

// Each routine that copies or moves texts, run on a grid whose cells the grid tagged and on a
// twin never tagged: the tagged grid's cells read untagged, its CSV and its clipboard copy are
// the twin's, and taking every tag out gives back the twin's texts with no cell flagged.
TEST(HighlightOverUserTags, RoutinesThatMoveTextsCarryTheTaggedFlag) {
  struct Op { const char* Name; std::function<void(TRivErodovOzar&)> Do; };
  const std::vector<Op> ops = {
      {"sort", [](TRivErodovOzar& g) { g.SortSettings()->Column = 0; g.QSort(); }},
      {"moves", [](TRivErodovOzar& g) { g.MoveRow(1, 4); g.MoveColumn(0, 2); }},
      {"swaprows", [](TRivErodovOzar& g) { g.SwapRows(1, 3); }},
      {"swapcols", [](TRivErodovOzar& g) { g.SwapColumns(0, 2); }},
      {"swapcells", [](TRivErodovOzar& g) { g.SwapCells(TGridCoord{0, 1}, TGridCoord{1, 3}); }},
      {"insrem", [](TRivErodovOzar& g) { g.InsertRows(2, 1); g.RemoveRows(4, 1); }},
      {"merge", [](TRivErodovOzar& g) { g.MergeCells(0, 1, 2, 2); }},
      {"mergesplit", [](TRivErodovOzar& g) { g.MergeCells(0, 1, 2, 2); g.SplitCells(0, 1); }},
      {"hiderow+sort", [](TRivErodovOzar& g) { g.HideRow(2); g.SortSettings()->Column = 1; g.QSort(); }},
      {"hidecol+move", [](TRivErodovOzar& g) { g.HideColumn(1); g.MoveRow(1, 3); }},
      {"group", [](TRivErodovOzar& g) { g.Group(2); }},
      {"groupungroup", [](TRivErodovOzar& g) { g.Group(2); g.UnGroup(); }},
      {"subgroup", [](TRivErodovOzar& g) { g.Group(2); g.SubGroup(1); }},
      {"subgroupungroup", [](TRivErodovOzar& g) { g.Group(2); g.SubGroup(1); g.UnGroup(); }},
      {"node", [](TRivErodovOzar& g) { g.AddNode(1, 3); g.ContractNode(1); g.MoveRow(2, 3); }},
      {"nodeexp", [](TRivErodovOzar& g) { g.AddNode(1, 3); g.ContractNode(1); g.SwapRows(2, 3); g.ExpandNode(1); }},
      {"child", [](TRivErodovOzar& g) { g.AddNode(1, 3); g.InsertChildRow(1, 2); }},
      {"cutpaste", [](TRivErodovOzar& g) { g.SelectCells(0, 1, 1, 2); g.CutToClipboard(); g.SelectCells(1, 3, 2, 4); g.FocusCell(1, 3); g.PasteFromClipboard(); }},
      {"cutselpaste", [](TRivErodovOzar& g) { g.SelectCells(0, 1, 1, 2); g.CutSelectionToClipboard(); g.SelectCells(1, 3, 2, 4); g.FocusCell(1, 3); g.PasteSelectionFromClipboard(); }},
      {"binstream", [](TRivErodovOzar& g) { TMemoryStream s; g.SaveRectToBinStream(Rect(0, 1, 2, 2), &s); s.SetPosition(0); g.LoadBlockAtPointFromBinStream(Point(0, 3), &s); }},
      {"binstream-merged", [](TRivErodovOzar& g) { g.MergeCells(0, 3, 2, 1); TMemoryStream s; g.SaveRectToBinStream(Rect(0, 1, 2, 2), &s); s.SetPosition(0); g.LoadBlockAtPointFromBinStream(Point(0, 3), &s); }},
      {"replace-user-tag", [](TRivErodovOzar& g) { g.Replace("<hi>", "X", {}); }},
      {"replace-a", [](TRivErodovOzar& g) { g.Replace("a", "<e>", {}); }},
      {"replace-undo", [](TRivErodovOzar& g) { std::unique_ptr<TRivGridUndoRedo> u(New<TRivGridUndoRedo>(nullptr)); g.SetUndoRedo(u.get()); g.Replace("b", "Q", {}); u->Undo(); g.SetUndoRedo(nullptr); }},
      {"replace-undo-redo", [](TRivErodovOzar& g) { std::unique_ptr<TRivGridUndoRedo> u(New<TRivGridUndoRedo>(nullptr)); g.SetUndoRedo(u.get()); g.Replace("b", "Q", {}); u->Undo(); u->Redo(); g.SetUndoRedo(nullptr); }},
      {"paste-undo", [](TRivErodovOzar& g) { std::unique_ptr<TRivGridUndoRedo> u(New<TRivGridUndoRedo>(nullptr)); g.SetUndoRedo(u.get()); g.SelectCells(0, 1, 1, 2); g.CopyToClipBoard(); g.FocusCell(1, 3); g.SelectCells(1, 3, 1, 3); g.PasteFromClipboard(); u->Undo(); g.SetUndoRedo(nullptr); }},
      {"cut-undo", [](TRivErodovOzar& g) { std::unique_ptr<TRivGridUndoRedo> u(New<TRivGridUndoRedo>(nullptr)); g.SetUndoRedo(u.get()); g.SelectCells(0, 1, 1, 2); g.CutToClipboard(); u->Undo(); g.SetUndoRedo(nullptr); }},
      {"sort-hidden-filter", [](TRivErodovOzar& g) { g.HideRow(3); g.SortSettings()->Column = 0; g.SortSettings()->Direction = sdDescending; g.QSort(); g.UnHideRowsAll(); }},
  };
  for (const Op& op : ops) {
    const std::vector<std::vector<String>> rows = {{"b<e>a</e>", "ab", "g1"},
                                                   {"&#60;a <hi>", "a<b", "g1"},
                                                   {"ba&#060;", "c</hi>", "g2"},
                                                   {"a", "<HI>b", "g2"},
                                                   {"zz", "&#62;a&#60;", "g1"}};
    auto twin = GridOf(rows);
    auto grid = GridOf(rows);
    grid->HilightInGrid(false, false, "a");
    grid->MarkInGrid(false, false, "b");
    grid->HilightInGrid(false, false, "<");
    bool threw1 = false, threw2 = false;
    try { op.Do(*twin); } catch (const std::exception&) { threw1 = true; }
    try { op.Do(*grid); } catch (const std::exception&) { threw2 = true; }
    EXPECT_EQ(threw1, threw2) << op.Name;
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>()) << op.Name;
    ASSERT_EQ(grid->AllRowCount(), twin->AllRowCount()) << op.Name;
    ASSERT_EQ(grid->AllColCount(), twin->AllColCount()) << op.Name;
    for (int r = 0; r < grid->AllRowCount(); ++r)
      for (int c = 0; c < grid->AllColCount(); ++c)
        EXPECT_EQ(grid->UntaggedAllCell(c, r), twin->GetAllCell(c, r)) << op.Name << " " << c << "," << r << " raw " << grid->GetAllCell(c, r);
    EXPECT_EQ(SavedCSV(*grid), SavedCSV(*twin)) << op.Name;
    grid->SelectCells(0, 0, grid->ColCount() - 1, grid->RowCount() - 1);
    twin->SelectCells(0, 0, twin->ColCount() - 1, twin->RowCount() - 1);
    grid->CopyToClipBoard();
    const String cg = Clipboard()->AsText();
    twin->CopyToClipBoard();
    EXPECT_EQ(cg, Clipboard()->AsText()) << op.Name;
    grid->UnHilightInGrid(true);
    grid->UnMarkInGrid(true);
    for (int r = 0; r < grid->AllRowCount(); ++r)
      for (int c = 0; c < grid->AllColCount(); ++c) {
        EXPECT_EQ(grid->GetAllCell(c, r), twin->GetAllCell(c, r)) << op.Name << " after untag " << c << "," << r;
        EXPECT_FALSE(grid->AllCellTagged(c, r)) << op.Name << " flag " << c << "," << r;
      }
    EXPECT_EQ(grid->CheckGridRules(), std::vector<String>()) << op.Name;
  }
}

// A caller that writes the very text a tagged cell holds (its own now, read back from a file, say)
// writes its own text: taking the grid's tags out and the savers leave it as written, as they
// leave the same text in a twin grid that never tagged it.
TEST(HighlightOverUserTags, TheSameTextWrittenByACallerIsTheCallers) {
  struct Write { const char* Name; std::function<void(TRivErodovOzar&, const String&, const String&)> Do; };
  const std::vector<Write> writes = {
      {"SetCells", [](TRivErodovOzar& g, const String& t, const String&) { g.SetCells(1, 1, t); }},
      {"row", [](TRivErodovOzar& g, const String& t, const String&) { g.Rows(1)->Put(1, t); }},
      {"column", [](TRivErodovOzar& g, const String& t, const String&) { g.Cols(1)->Put(1, t); }},
      {"row texts", [](TRivErodovOzar& g, const String& t, const String&) { g.SetRowTexts(1, {"x", t}); }},
      {"paste", [](TRivErodovOzar& g, const String& t, const String&) {
         g.Navigation()->AllowClipboardAlways = true;
         int pasted = 0;
         g.OnClipboardAfterPasteCell = [&pasted](TObject*, int, int, const String&) { ++pasted; };
         Clipboard()->SetAsText(t);
         g.FocusCell(1, 1);
         g.PasteSelectionFromClipboard();
         g.OnClipboardAfterPasteCell = nullptr;
         EXPECT_EQ(pasted, 1);
       }},
      {"csv", [](TRivErodovOzar& g, const String&, const String& Csv) {
         const String path = ::testing::TempDir() + "same_text_" + std::to_string(getpid()) + ".csv";
         std::ofstream(path, std::ios::binary) << Csv;
         g.LoadFromCSV(path);
         std::remove(path.c_str());
       }},
  };
  for (const bool mark : {false, true})
    for (const Write& w : writes) {
      SCOPED_TRACE(std::string(w.Name) + (mark ? " mark" : " highlight"));
      auto grid = GridOf({{"x", "ab"}, {"ab", "y"}});
      if (mark)
        grid->MarkInGrid(false, false, "b");
      else
        grid->HilightInGrid(false, false, "a");
      const String tagged = grid->Cells(1, 1);
      ASSERT_TRUE(grid->TextTagged(1, 1));
      ASSERT_NE(tagged, "ab");
      auto twin = GridOf({{"x", tagged}, {"ab", "y"}});
      w.Do(*grid, tagged, SavedCSV(*twin));
      EXPECT_EQ(grid->Cells(1, 1), tagged);
      EXPECT_FALSE(grid->TextTagged(1, 1));
      EXPECT_EQ(SavedCSV(*grid), SavedCSV(*twin));
      grid->UnHilightInGrid(false);
      grid->UnMarkInGrid(false);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) EXPECT_EQ(grid->Cells(c, r), twin->Cells(c, r)) << c << "," << r;
      EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
    }
}

}  // namespace
