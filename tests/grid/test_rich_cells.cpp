// Rich-text cells moved into and out of a rich edit and drawn into their cell, and the cell and
// row property accessors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/RichEdit.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Builds a parentless grid of 4 columns and 5 rows, so valid cells are columns 0 to 3 and rows 0
// to 4; the out-of-range checks below use 4 and 5 as the first indexes past the end.
std::unique_ptr<TRivErodovOzar> NewGrid() {
  std::unique_ptr<TRivErodovOzar> g(New<TRivErodovOzar>(nullptr));
  g->SetColCount(4);
  g->SetRowCount(5);
  return g;
}

// Two fonts and two colours in two paragraphs.
const char* const kTwoFonts =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\f0\\fs20\\cf1\\b Red bold\\b0  \\f1\\fs28\\cf2\\i blue italic\\par\\i0\\ul under\\ulnone  caf\\'e9}";

// Reads an RTF cell into a rich edit, writes it back to another cell, and reads that again,
// comparing every run's text, font, size, colour and style.
TEST(RichCells, ARoundTripKeepsFontsColoursAndStyles) {
  auto g = NewGrid();
  g->SetCells(1, 1, kTwoFonts);
  std::unique_ptr<TRichEdit> edit(New<TRichEdit>(nullptr));
  g->CellToRich(1, 1, edit.get());
  const TRichDocument& doc = edit->Document();
  // The exact number of runs is left open; at least four keeps doc[0] valid and shows both
  // paragraphs were split into runs.
  ASSERT_GE(doc.size(), 4u);
  EXPECT_EQ(doc[0].Text, "Red bold");
  EXPECT_EQ(doc[0].FontName, "Arial");
  // RTF gives sizes in half-points, so \fs20 comes back as 10.
  EXPECT_EQ(doc[0].FontSize, 10);
  // Colour table entry 1 is pure red, which reads as 0x0000FF with red in the low byte; the pixel
  // counts below use the same order.
  EXPECT_EQ(doc[0].Color, 0x0000FF);
  EXPECT_TRUE(doc[0].Style.Contains(fsBold));
  // The \par break comes back as CR LF, and the \'e9 escape becomes a single character.
  EXPECT_EQ(edit->Text(), "Red bold blue italic\r\nunder café");

  g->RichToCell(2, 1, edit.get());
  const String rtf = g->Cells(2, 1);
  // The written cell holds RTF text rather than the edit's plain text.
  EXPECT_EQ(rtf.compare(0, 5, "{\\rtf"), 0);
  std::unique_ptr<TRichEdit> back(New<TRichEdit>(nullptr));
  g->CellToRich(2, 1, back.get());
  // Equal run counts let the loop index both documents with the same i.
  ASSERT_EQ(back->Document().size(), doc.size());
  for (size_t i = 0; i < doc.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->Document()[i].Text, doc[i].Text);
    EXPECT_EQ(back->Document()[i].FontName, doc[i].FontName);
    EXPECT_EQ(back->Document()[i].FontSize, doc[i].FontSize);
    EXPECT_EQ(back->Document()[i].Color, doc[i].Color);
    EXPECT_EQ(back->Document()[i].Style, doc[i].Style);
  }
  // The platform writes its own RTF for the same content: a second trip changes nothing.
  g->RichToCell(3, 1, back.get());
  // Writing the re-read document gives exactly the first written RTF, so the conversion settles
  // after one trip.
  EXPECT_EQ(g->Cells(3, 1), rtf);
}

// The edit still holds the rich document from cell (1,1) when the empty cell (1,2) is loaded, so
// the empty check shows the load clears it.
TEST(RichCells, AnEmptyCellClearsTheEditAndPlainTextStaysPlain) {
  auto g = NewGrid();
  std::unique_ptr<TRichEdit> edit(New<TRichEdit>(nullptr));
  g->SetCells(1, 1, kTwoFonts);
  g->CellToRich(1, 1, edit.get());
  g->CellToRich(1, 2, edit.get());
  EXPECT_TRUE(edit->Document().empty());
  g->SetCells(1, 3, "just text");
  g->CellToRich(1, 3, edit.get());
  EXPECT_EQ(edit->Text(), "just text");
  // With PlainText set, RichToString gives back the bare text with no RTF header.
  edit->PlainText = true;
  EXPECT_EQ(g->RichToString(edit.get()), "just text");
}

TEST(RichCells, DrawRichCellPaintsTheRunsInTheirColours) {
  auto g = NewGrid();
  g->SetCells(1, 1, kTwoFonts);
  // Focus is moved off (1,1) so its runs are drawn in their own colours.
  g->FocusCell(3, 4);  // a selected cell would show in the selection's text colour
  TBitmap bitmap(200, 60);
  bitmap.Canvas()->Brush()->SetColor(0xFFFFFF);
  bitmap.Canvas()->FillRect(Rect(0, 0, 200, 60));
  // The bitmap is filled white first, so any red or blue pixel counted below came from the drawn
  // runs.
  g->DrawRichCell(1, 1, Rect(0, 0, 200, 60), bitmap.Canvas());
  int red = 0, blue = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const TColor c = bitmap.Canvas()->Pixel(x, y);
      red += c == 0x0000FF;
      blue += c == 0xFF0000;
    }
  // More than ten pixels of each colour shows both the first and the second run were painted.
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);
  // The measured size covers both paragraphs.
  const TSize size = g->GetCellTextSize(1, 1, false, false);
  EXPECT_GT(size.cx, 50);
  EXPECT_GT(size.cy, 20);
}

// Every getter on an untouched cell gives the neutral value, and none of them creates a properties
// object.
TEST(CellAccessors, SingleCellsReadBackWhatWasSet) {
  auto g = NewGrid();
  EXPECT_EQ(g->GetCellBackColor(2, 2), clNone);
  EXPECT_EQ(g->GetCellFontColor(2, 2), clNone);
  EXPECT_TRUE(g->GetCellFontStyle(2, 2).Empty());
  EXPECT_FALSE(g->GetCellReadOnly(2, 2));
  EXPECT_FALSE(g->HasCellProperties(2, 2)) << "reading creates no properties";
  EXPECT_EQ(g->GetCellControl(2, 2), nullptr);
  g->SetCellBackColor(2, 2, 0x112233);
  // The second brush colour is read back through BrushColorTo and through the `to` output of
  // GetVisualProperties.
  g->SetCellBackColorTo(2, 2, 0x445566);
  g->SetCellFontColor(2, 2, 0x0000FF);
  g->SetCellFontStyle(2, 2, TFontStyles{fsBold, fsItalic});
  g->SetCellFontName(2, 2, "DejaVu Serif");
  g->SetCellFontSize(2, 2, 14);
  g->SetCellAlignment(2, 2, taRightJustify);
  g->SetCellReadOnly(2, 2, true);
  EXPECT_EQ(g->GetCellBackColor(2, 2), 0x112233);
  EXPECT_EQ(g->GetCellProperties(2, 2)->BrushColorTo(), 0x445566);
  EXPECT_EQ(g->GetCellFontColor(2, 2), 0x0000FF);
  EXPECT_EQ(g->GetCellFontStyle(2, 2), (TFontStyles{fsBold, fsItalic}));
  EXPECT_TRUE(g->GetCellReadOnly(2, 2));
  // The look of the cell comes from them.
  TBrush brush;
  TFont font;
  TGridDrawState state;
  TColor to, m, mt;
  TAlignment ha;
  TVAlignment va;
  bool ww = true;
  TCellGradientDirection gd;
  // GetVisualProperties fills brush, font, colours and alignments through its pointer and
  // reference outputs from the cell's stored properties.
  g->GetVisualProperties(2, 2, state, false, false, true, &brush, to, m, mt, &font, ha, va, ww, gd);
  EXPECT_EQ(brush.Color(), 0x112233);
  EXPECT_EQ(to, 0x445566);
  EXPECT_EQ(font.Name(), "DejaVu Serif");
  EXPECT_EQ(font.Size(), 14);
  EXPECT_EQ(font.Color(), 0x0000FF);
  EXPECT_EQ(ha, taRightJustify);
}

// Row setters touch only the normal cells; fixed column 0 keeps no colour.
TEST(CellAccessors, RowsSetAndClearTheLooksOfTheirNormalCells) {
  auto g = NewGrid();
  g->SetRowBackColor(2, 0x00FF00);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(g->GetCellBackColor(c, 2), 0x00FF00) << c;
  EXPECT_EQ(g->GetCellBackColor(0, 2), clNone) << "fixed columns stay";
  g->SetRowBackColorTo(2, 0x0000FF);
  EXPECT_EQ(g->GetCellProperties(3, 2)->BrushColorTo(), 0x0000FF);
  g->SetRowFontColor(2, 0xFF0000);
  g->SetRowFontColor(3, 0xFF0000);
  g->SetCellBackColor(1, 3, 0x123456);
  g->SetCellBackColor(2, 3, clNone);
  // clNone on the font colour frees only the cells without a background colour (properties
  // made on first use take the grid's colour as theirs).
  g->SetRowFontColor(3, clNone);
  // Cell (1,3) keeps its font colour because it has its own background 0x123456, (2,3) was reset
  // to clNone and loses its properties, and (3,3) keeps the colour because its properties took the
  // grid's colour.
  EXPECT_EQ(g->GetCellFontColor(1, 3), 0xFF0000);
  EXPECT_FALSE(g->HasCellProperties(2, 3));
  EXPECT_EQ(g->GetCellFontColor(3, 3), 0xFF0000);
  // clNone on the background removes the font colours too.
  g->SetRowBackColor(2, clNone);
  for (int c = 1; c < 4; ++c) {
    EXPECT_EQ(g->GetCellBackColor(c, 2), clNone);
    EXPECT_EQ(g->GetCellFontColor(c, 2), clNone);
  }
}

// Clearing the row's colour with clNone frees colours only; the check box and the merged block
// made earlier survive it.
TEST(CellAccessors, ClearingARowKeepsGraphicsAndMergedBlocks) {
  auto g = NewGrid();
  g->AddCheckBox(1, 2, true, false);
  g->MergeCells(2, 2, 2, 1);
  g->SetRowBackColor(2, 0x00FF00);
  g->SetRowBackColor(2, clNone);
  EXPECT_TRUE(g->HasCheckBox(1, 2));
  EXPECT_TRUE(g->IsMergedCell(2, 2));
  EXPECT_EQ(g->GetCellBackColor(1, 2), clNone);
}

// A covered cell shows its block: every accessor reads and sets the block's base, also when
// the base row is hidden, and the covered cell never takes looks of its own.
TEST(CellAccessors, ACoveredCellReadsAndSetsItsBlock) {
  // Each case pairs a setter with a check of the same property, so one loop runs all four
  // accessors.
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&, int, int)> Set;
    std::function<bool(TRivErodovOzar&, int, int)> Reads;
  };
  const std::vector<Case> cases = {
      {"back colour", [](TRivErodovOzar& G, int C, int R) { G.SetCellBackColor(C, R, 0x0000FF); },
       [](TRivErodovOzar& G, int C, int R) { return G.GetCellBackColor(C, R) == 0x0000FF; }},
      {"font colour", [](TRivErodovOzar& G, int C, int R) { G.SetCellFontColor(C, R, 0x00FF00); },
       [](TRivErodovOzar& G, int C, int R) { return G.GetCellFontColor(C, R) == 0x00FF00; }},
      {"font style", [](TRivErodovOzar& G, int C, int R) { G.SetCellFontStyle(C, R, TFontStyles{fsBold}); },
       [](TRivErodovOzar& G, int C, int R) { return G.GetCellFontStyle(C, R) == TFontStyles{fsBold}; }},
      {"read-only", [](TRivErodovOzar& G, int C, int R) { G.SetCellReadOnly(C, R, true); },
       [](TRivErodovOzar& G, int C, int R) { return G.GetCellReadOnly(C, R); }},
  };
  // Every case runs twice, once with the block's base row shown and once hidden.
  for (const bool baseHidden : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.Name) + (baseHidden ? ", base row hidden" : ""));
      auto g = NewGrid();
      g->SetCells(1, 1, "base");
      g->SetCells(2, 2, "own");
      // The block spans columns 1 to 2 and rows 1 to 2, with its base at (1,1) and (2,2) covered.
      g->MergeCells(1, 1, 2, 2);
      if (baseHidden) g->HideRow(1);
      // Display row of the block's lower row.
      const int lower = baseHidden ? 1 : 2;
      k.Set(*g, 2, lower);
      EXPECT_TRUE(k.Reads(*g, 1, lower)) << "the block's other cell reads it";
      EXPECT_TRUE(k.Reads(*g, 2, lower));
      // CheckGridRules lists each broken grid rule as text; each one becomes its own failure.
      for (const String& broken : g->CheckGridRules()) ADD_FAILURE() << broken;
      if (baseHidden) g->UnHideRow(1);
      EXPECT_TRUE(k.Reads(*g, 1, 1)) << "the base holds it";
      // The covered cell shows the base's text, not the "own" text stored under it.
      EXPECT_EQ(g->Cells(2, 2), "base");
      g->SplitCells(1, 1);
      EXPECT_TRUE(k.Reads(*g, 1, 1));
      // After the split the covered cell reads the neutral value, so the setter never wrote to it.
      EXPECT_FALSE(k.Reads(*g, 2, 2)) << "the covered cell had no looks of its own";
    }
  }
  // A row's colour reaches the blocks based in the row; one based above keeps its look.
  auto g = NewGrid();
  g->MergeCells(1, 1, 2, 2);
  // The look is taken before the row is coloured, so the comparison below shows the row colour
  // left the block alone.
  const TColor blockLook = g->GetCellBackColor(1, 1);
  g->SetRowBackColor(2, 0x00FF00);
  EXPECT_EQ(g->GetCellBackColor(2, 2), blockLook);
  // Column 3 is outside the block, so it takes the row colour.
  EXPECT_EQ(g->GetCellBackColor(3, 2), 0x00FF00);
  g->SplitCells(1, 1);
  EXPECT_NE(g->GetCellBackColor(2, 2), 0x00FF00);
  // A cell outside the grid is refused.
  for (const auto& [c, r] : {std::pair{-1, 1}, {4, 1}, {65536, 1}, {1, -1}, {1, 5}, {1, 65536}}) {
    g->SetCellBackColor(c, r, 0x0000FF);
    EXPECT_EQ(g->GetCellBackColor(c, r), clNone) << c << "," << r;
  }
}

// A hidden row's strings stay reachable through HiddenRowItems, a shown row gives nullptr, hidden
// columns still count in AllColCount, and unsorted rows map to themselves.
TEST(CellAccessors, RealIndexesAndSortedRows) {
  auto g = NewGrid();
  g->SetCells(1, 3, "hidden text");
  g->HideRow(3);
  ASSERT_NE(g->HiddenRowItems(3), nullptr);
  EXPECT_EQ(g->HiddenRowItems(3)->Strings(1), "hidden text");
  EXPECT_EQ(g->HiddenRowItems(2), nullptr);
  g->HideColumn(2);
  EXPECT_EQ(g->AllColCount(), 4);
  EXPECT_EQ(g->GetAllColWidth(2), g->DefaultColWidth());
  EXPECT_EQ(g->SortedRowIndex(1), 1);
  EXPECT_EQ(g->UnSortedRowIndex(2), 2);
}

// Even when switched off, SetSpreadSheet turns on selection, clipboard, range-select and editing
// options that were all cleared just before.
TEST(CellAccessors, SpreadSheetSwitchesItsOptionsOnEitherWay) {
  auto g = NewGrid();
  g->SetOptions(TGridOptions{});
  g->SetSpreadSheet(false);
  EXPECT_FALSE(g->SpreadSheet());
  EXPECT_TRUE(g->SelectionRectangle);
  EXPECT_TRUE(g->SelectionResizer);
  EXPECT_TRUE(g->Navigation()->AllowSmartClipboard);
  EXPECT_TRUE(g->Options().Contains(goRangeSelect));
  EXPECT_TRUE(g->Options().Contains(goEditing));
  EXPECT_TRUE(g->MouseActions()->RangeSelectAndEdit);
}

}  // namespace
