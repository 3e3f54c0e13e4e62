// The binary cell stream: what travels, where it lands, and that a damaged stream is refused
// with the grid left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Jpeg.h"
#include "classlib/Picture.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "grid/exchange/GridStreamCarriers.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "ExchangeFixture.h"
#include "support/MemoryHeadroom.h"

namespace {

using namespace exchange;

// A grid with texts, properties, an owned bitmap, a radio group and a borrowed bitmap.
std::unique_ptr<TRivErodovOzar> RichGrid(TBitmap& Borrowed) {
  auto grid = MakeGrid(4, 4);
  grid->SetCells(1, 1, "Ωμέγα\r\nline");
  grid->SetCellBackColor(1, 1, 0x123456);
  grid->SetCellFontName(1, 1, "DejaVu Serif");
  grid->SetCellAlignment(1, 1, taRightJustify);
  TBitmap* bmp = grid->CreateBitmap(2, 1, false, haLeft, vaTop);
  bmp->SetSize(3, 2);
  bmp->Canvas()->SetPixel(1, 1, clRed);
  TStrings* radio = grid->CreateRadio(1, 2, 0, 1);
  radio->Add("one");
  radio->Add("two");
  Borrowed.SetSize(2, 2);
  grid->AddBitmap(2, 2, &Borrowed, false, haLeft, vaTop);
  grid->SetCells(2, 2, "borrowed");
  grid->SetColWidths(3, 77);
  grid->SetRowHeights(3, 33);
  return grid;
}

TEST(BinaryStream, FullGridRoundTripRestoresSizesTextsPropertiesAndOwnedGraphics) {
  TBitmap borrowed;
  auto source = RichGrid(borrowed);
  const String path = TempPath(".bin");
  source->SaveToBinFile(path);

  auto target = MakeGrid(9, 9);
  target->SetCells(8, 8, "cleared");
  target->LoadFromBinFile(path);
  std::remove(path.c_str());
  EXPECT_EQ(target->ColCount(), 4);
  EXPECT_EQ(target->RowCount(), 4);
  EXPECT_EQ(target->ColWidths(3), 77);
  EXPECT_EQ(target->RowHeights(3), 33);
  EXPECT_EQ(target->Cells(1, 1), "Ωμέγα\r\nline");
  EXPECT_EQ(target->GetCellBackColor(1, 1), 0x123456);
  ASSERT_NE(target->GetCellProperties(1, 1), nullptr);
  EXPECT_EQ(target->GetCellProperties(1, 1)->FontName(), "DejaVu Serif");
  EXPECT_EQ(target->GetCellProperties(1, 1)->Alignment(), taRightJustify);
  TBitmap* bmp = target->GetBitmap(2, 1);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->Width(), 3);
  EXPECT_EQ(bmp->Canvas()->Pixel(1, 1), clRed);
  const TCellGraphic* radio = target->GetCellGraphic(1, 2);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->CellType, ctRadio);
  EXPECT_EQ(radio->CellIndex, 1);
  ASSERT_NE(dynamic_cast<TStrings*>(radio->CellBitmap), nullptr);
  EXPECT_EQ(dynamic_cast<TStrings*>(radio->CellBitmap)->CommaText(), "one,two");
  // A bitmap the grid does not own travels without its graphic.
  EXPECT_EQ(target->Cells(2, 2), "borrowed");
  EXPECT_EQ(target->GetCellGraphic(2, 2), nullptr);
}

TEST(BinaryStream, LoadingCountsTheNodeRows) {
  auto source = MakeGrid(3, 5);
  source->AddNode(1, 2);
  source->AddNode(3, 2);
  TMemoryStream stream;
  source->SaveToBinStream(&stream);
  stream.SetPosition(0);
  auto target = MakeGrid(3, 5);
  target->LoadFromBinStream(&stream);
  EXPECT_EQ(target->NumNodes(), 2);
  EXPECT_TRUE(target->IsNode(3));
}

// Node cells read back over themselves or elsewhere: every row stands at the level the nodes
// over it make, a node read contracted hides its rows as it did where it was saved, and no cell
// lands in a row the node it replaced showed again. A whole grid read anew is the grid as it
// was saved: the stream holds the shown rows only, so a contracted node's rows are not in it and
// the rows after it stay shown, at the levels they were shown at.
TEST(BinaryStream, NodeCellsReadKeepTheLevelsTheirNodesMake) {
  struct Case {
    const char* Name;
    bool Contract;         // the inner node contracted first
    TRect Rect;            // display cells saved; Left -1: the whole grid
    TPoint At;
    int Rows;              // RowCount after the read
    const char* Folded;    // the display rows of contracted nodes after the read
    const char* Texts;     // after ExpandAll: the rows whose texts stand in rows 0, 1, ...
    const char* Levels;    // after ExpandAll: the node level of rows 0, 1, ...
  };
  const Case cases[] = {
      {"the rows of both nodes", false, Rect(0, 1, 2, 4), TPoint{0, 1}, 8, "", "01234567", "01221000"},
      {"the inner node's cell alone", false, Rect(0, 2, 0, 2), TPoint{0, 2}, 8, "", "01234567", "01221000"},
      {"the outer node's cell alone", false, Rect(0, 1, 0, 1), TPoint{0, 1}, 8, "", "01234567", "01221000"},
      {"the inner node's cell lower down", false, Rect(0, 2, 0, 2), TPoint{0, 5}, 8, "", "01234567", "01221110"},
      {"the contracted inner node's cell alone", true, Rect(0, 2, 0, 2), TPoint{0, 2}, 7, "2", "01234567", "01221000"},
      {"the rows of both nodes, the inner one contracted", true, Rect(0, 1, 2, 4), TPoint{0, 1}, 7, "2", "01234567",
       "01221000"},
      {"the contracted inner node's cell lower down", true, Rect(0, 2, 0, 2), TPoint{0, 4}, 6, "24", "01234567",
       "01221110"},
      // The row shown after the contracted node lands inside its span there: hiding it would
      // hide a cell just read, so the node comes expanded.
      {"the contracted inner node and the row after it lower down", true, Rect(0, 2, 2, 3), TPoint{0, 5}, 7, "2",
       "01234524", "01221011"},
      {"the whole grid", false, Rect(-1, -1, -1, -1), TPoint{0, 0}, 8, "", "01234567", "01221000"},
      {"the whole grid, the inner node contracted", true, Rect(-1, -1, -1, -1), TPoint{0, 0}, 7, "2", "0124567",
       "0121000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // Rows 1-4 under the outer node, rows 2-3 under the inner one as well.
    auto grid = MakeGrid(3, 8);
    for (int r = 0; r < 8; ++r) grid->SetCells(1, r, "t" + IntToStr(r));
    grid->AddNode(1, 4);
    grid->AddNode(2, 2);
    if (k.Contract) grid->ContractNode(2);
    const bool whole = k.Rect.Left < 0;
    TMemoryStream stream;
    if (whole)
      grid->SaveToBinStream(&stream);
    else
      grid->SaveRectToBinStream(k.Rect, &stream);
    stream.SetPosition(0);
    if (whole)
      grid->LoadFromBinStream(&stream);
    else
      grid->LoadAtPointFromBinStream(k.At, &stream);
    // A whole grid read with a contracted node keeps the levels it showed, not its spans.
    EXPECT_EQ(grid->CheckGridRules({}, !(whole && k.Contract)), std::vector<String>());
    EXPECT_EQ(grid->RowCount(), k.Rows);
    String folded;
    for (int r = 0; r < grid->RowCount(); ++r)
      if (grid->GetNodeState(r)) folded += IntToStr(r);
    EXPECT_EQ(folded, k.Folded);
    grid->ExpandAll();
    const int rows = static_cast<int>(String(k.Texts).size());
    EXPECT_EQ(grid->RowCount(), rows);
    for (int r = 0; r < rows && r < grid->RowCount(); ++r) {
      EXPECT_EQ(grid->Cells(1, r), String("t") + k.Texts[r]) << "row " << r;
      const TCellProperties* p = grid->HasCellProperties(0, r) ? grid->GetCellProperties(0, r) : nullptr;
      EXPECT_EQ(p != nullptr ? p->NodeLevel() : 0, k.Levels[r] - '0') << "row " << r;
    }
    EXPECT_EQ(grid->GetNodeLevel(1), 1);
    EXPECT_EQ(grid->GetNodeLevel(2), 2);
  }
}

// A summary row (a grouped grid's, or one made by SetSummaryRow) is the grid's own graphic
// kind: a stream holding one reads back.
TEST(BinaryStream, SummaryRowsTravel) {
  auto source = MakeGrid(3, 5);
  source->SetSummaryRow(2);
  source->SetCells(1, 2, "total");
  TMemoryStream stream;
  source->SaveToBinStream(&stream);
  stream.SetPosition(0);
  auto target = MakeGrid(3, 5);
  EXPECT_NO_THROW(target->LoadFromBinStream(&stream));
  EXPECT_TRUE(target->IsSummary(2));
  EXPECT_EQ(target->Cells(1, 2), "total");
}

TEST(BinaryStream, RectangleLandsAtThePoint) {
  auto source = MakeGrid(8, 10);
  for (int r = 7; r <= 9; ++r)
    for (int c = 5; c <= 6; ++c) source->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  TMemoryStream stream;
  source->SaveRectToBinStream(Rect(5, 7, 6, 9), &stream);
  stream.SetPosition(0);
  auto target = MakeGrid(4, 5);
  target->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
  EXPECT_EQ(target->Cells(1, 1), "5:7");
  EXPECT_EQ(target->Cells(2, 3), "6:9");
  EXPECT_EQ(target->Cells(0, 0), "");

  // An empty row range carries only the first record and changes no cell.
  TMemoryStream empty;
  source->SaveRectToBinStream(Rect(5, 7, 6, 6), &empty);
  empty.SetPosition(0);
  target->LoadAtPointFromBinStream(TPoint{0, 0}, &empty);
  EXPECT_EQ(target->Cells(1, 1), "5:7");
}

TEST(BinaryStream, PositionsBeyondWhatTheStreamCarriesAreRefused) {
  auto grid = MakeGrid(2, 2);
  TMemoryStream stream;
  EXPECT_THROW(grid->SaveRectToBinStream(Rect(0, 65535, 0, 65536), &stream), ERivGridError);
}

// Every truncation and many flipped bytes of a good stream: an error or a whole load, never a
// crash and never a grid changed half way.
// Loads a rectangle's stream cut short at every byte (Truncated: each load fails) or with every
// third byte damaged three ways: a load that fails leaves the grid as it was.
void LoadDamagedStreams(bool Truncated) {
  TBitmap borrowed;
  auto source = RichGrid(borrowed);
  TMemoryStream good;
  source->SaveRectToBinStream(Rect(1, 1, 2, 2), &good);
  const String bytes(good.Bytes().begin(), good.Bytes().end());

  auto snapshot = [](TRivErodovOzar& G) {
    String s;
    for (int r = 0; r < G.RowCount(); ++r)
      for (int c = 0; c < G.ColCount(); ++c) s += G.Cells(c, r) + "|" + IntToStr(G.GetCellBackColor(c, r)) + ";";
    return s + IntToStr(G.ColCount()) + "x" + IntToStr(G.RowCount());
  };
  auto target = MakeGrid(5, 5);
  target->SetCells(1, 1, "before");
  const String before = snapshot(*target);

  if (Truncated) {
    for (size_t n = 0; n < bytes.size(); ++n) {
      TStringStream stream(bytes.substr(0, n));
      EXPECT_THROW(target->LoadAtPointFromBinStream(TPoint{1, 1}, &stream), Exception) << "truncated at " << n;
      EXPECT_EQ(snapshot(*target), before);
    }
    return;
  }
  // One grid for the damaged loads (making a grid costs far more than a load): a load that
  // fails leaves it as the loads before left it.
  for (size_t i = 0; i < bytes.size(); i += 3)
    for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
      String damaged = bytes;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      const String was = snapshot(*target);
      TStringStream stream(damaged);
      try {
        target->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
      } catch (const Exception&) {
        EXPECT_EQ(snapshot(*target), was) << "damaged at " << i;
      }
    }
}

TEST(BinaryStream, TruncatedStreamsFailCleanlyAndLeaveTheGrid) { LoadDamagedStreams(true); }
TEST(BinaryStream, DamagedStreamsFailCleanlyAndLeaveTheGrid) { LoadDamagedStreams(false); }

// Counts the stream has no sizes or cells for: refused before the grid grows, whether the
// stream is a full grid, a rectangle or a paste.
TEST(BinaryStream, CountsBeyondTheStreamsOwnSizesAreRefused) {
  struct TCase {
    int Cols, Rows;
    String Widths, Heights;
  };
  const std::vector<TCase> cases = {{0, 65536, "", ""}, {17, 65536, "", ""}, {65536, 0, "", ""}, {1, 3, "64", "24,24"}};
  for (const TCase& k : cases) {
    for (const bool full : {true, false}) {
      TGridPropIO head(nullptr);
      head.ColCount = k.Cols;
      head.RowCount = k.Rows;
      head.ColWidths = k.Widths;
      head.RowHeights = k.Heights;
      head.FullGrid = full;
      TMemoryStream stream;
      GridStream::WriteRecord(stream, head.ToRecord());
      auto grid = MakeGrid(3, 4);
      grid->SetCells(1, 1, "kept");
      stream.SetPosition(0);
      EXPECT_THROW(grid->LoadFromBinStream(&stream), ERivGridError) << k.Cols << "x" << k.Rows << full;
      EXPECT_EQ(grid->ColCount(), 3);
      EXPECT_EQ(grid->RowCount(), 4);
      EXPECT_EQ(grid->Cells(1, 1), "kept");
    }
  }
}

// A stream of Cols x Rows cells, full grid or not, whose cells sit at the given positions in
// row order.
String CellsStream(int Cols, int Rows, bool Full, const std::vector<TPoint>& At) {
  TGridPropIO head(nullptr);
  head.ColCount = Cols;
  head.RowCount = Rows;
  for (int i = 0; i < Cols; ++i) head.ColWidths += String(i > 0 ? "," : "") + "64";
  for (int i = 0; i < Rows; ++i) head.RowHeights += String(i > 0 ? "," : "") + "22";
  head.FullGrid = Full;
  TMemoryStream stream;
  GridStream::WriteRecord(stream, head.ToRecord());
  for (const TPoint& p : At) {
    TGridCellIO cell(nullptr);
    cell.Col = static_cast<Word>(p.X);
    cell.Row = static_cast<Word>(p.Y);
    cell.Cell = IntToStr(p.X) + ":" + IntToStr(p.Y);
    GridStream::WriteRecord(stream, cell.ToRecord());
  }
  return String(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The cells of a stream lie inside the counts it declares, from its first cell on, or the
// stream is refused; where its first cell lies does not size the grid beyond its counts.
TEST(BinaryStream, CellsOutsideTheDeclaredCountsAreRefusedAndTheFirstCellDoesNotGrowTheGrid) {
  const std::vector<std::vector<TPoint>> outside = {
      {{1, 1}, {2, 1}, {1, 2}, {9, 2}},          // one lies right of the declared columns
      {{1, 1}, {2, 1}, {1, 2}, {2, 7}},          // one lies below the declared rows
      {{65535, 65535}, {0, 0}, {1, 0}, {0, 1}},  // the others lie before the first
  };
  for (const auto& cells : outside) {
    for (const bool full : {true, false}) {
      TStringStream stream(CellsStream(2, 2, full, cells));
      auto grid = MakeGrid(3, 4);
      grid->SetCells(1, 1, "kept");
      EXPECT_THROW(grid->LoadFromBinStream(&stream), EReadError) << cells[3].X << "," << cells[3].Y << full;
      EXPECT_EQ(grid->ColCount(), 3);
      EXPECT_EQ(grid->RowCount(), 4);
      EXPECT_EQ(grid->Cells(1, 1), "kept");
    }
  }
  // A whole grid starting far out: the grid takes the declared counts (beside its own fixed
  // row and column at most), and the cells land from there.
  for (const TPoint first : {TPoint{1, 1}, TPoint{3000, 3000}, TPoint{65534, 65534}}) {
    TStringStream stream(CellsStream(2, 2, true,
                                     {first, {first.X + 1, first.Y}, {first.X, first.Y + 1}, {first.X + 1, first.Y + 1}}));
    auto grid = MakeGrid(3, 4);
    grid->LoadFromBinStream(&stream);
    EXPECT_EQ(grid->ColCount(), 3) << first.X;
    EXPECT_EQ(grid->RowCount(), 3) << first.X;
    EXPECT_EQ(grid->Cells(1, 1), IntToStr(first.X) + ":" + IntToStr(first.Y));
    EXPECT_EQ(grid->Cells(2, 2), IntToStr(first.X + 1) + ":" + IntToStr(first.Y + 1));
  }
}

// A merge read from a stream stays inside the grid: spans beyond it (a damaged stream, or a
// block cut by the copied rectangle landing near the grid's edge) leave the cell unmerged.
TEST(BinaryStream, MergesReachingOutsideTheGridAreNotTaken) {
  auto source = MakeGrid(4, 4);
  source->MergeCells(1, 1, 2, 2);
  TMemoryStream base;
  source->SaveRectToBinStream(Rect(1, 1, 1, 1), &base);
  for (const TPoint at : {TPoint{1, 1}, TPoint{3, 3}}) {
    auto grid = MakeGrid(4, 4);
    base.SetPosition(0);
    grid->LoadAtPointFromBinStream(at, &base);
    EXPECT_EQ(grid->CellSpan(at.X, at.Y), Point(0, 0)) << "the block reaches past the rectangle " << at.X;
  }

  TGridPropIO head(nullptr);
  head.ColCount = head.RowCount = 1;
  head.ColWidths = "64";
  head.RowHeights = "22";
  TGridCellIO cell(nullptr);
  cell.HasProp = true;
  GridStream::TRecord props{"TGridCellPropIO", {}};
  props.Add("CellProperties.IsBaseCell", true);
  props.Add("CellProperties.CellSpanX", int32_t{0});
  props.Add("CellProperties.CellSpanY", int32_t{67108864});
  props.Add("CellProperties.VAlignment", int32_t{1});
  props.Add("HasGraphic", false);
  TMemoryStream stream;
  GridStream::WriteRecord(stream, head.ToRecord());
  GridStream::WriteRecord(stream, cell.ToRecord());
  GridStream::WriteRecord(stream, props);
  stream.SetPosition(0);
  auto grid = MakeGrid(4, 4);
  grid->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
  EXPECT_EQ(grid->CellSpan(1, 1), Point(0, 0));
  EXPECT_FALSE(grid->IsMergedCell(1, 1));
}

// A rectangle holding a block's base but not the whole block lands as plain cells: every
// target value outside the rectangle stays. One holding the whole block makes it again.
TEST(BinaryStream, ABlockCutByTheRectangleLeavesTheValuesOutsideIt) {
  struct Case {
    TRect from;  // the rectangle saved from the source, whose block covers (1,1)-(2,2)
    bool block;  // the block made again at the target
  };
  const Case cases[] = {{Rect(1, 1, 1, 1), false}, {Rect(1, 1, 2, 1), false}, {Rect(0, 0, 1, 2), false},
                        {Rect(1, 1, 2, 2), true}, {Rect(0, 1, 3, 3), true}};
  for (const Case k : cases) {
    SCOPED_TRACE(IntToStr(k.from.Left) + "," + IntToStr(k.from.Top) + "-" + IntToStr(k.from.Right) + "," + IntToStr(k.from.Bottom));
    auto source = MakeGrid(5, 5);
    source->SetCells(1, 1, "block");
    source->MergeCells(1, 1, 2, 2);
    TMemoryStream stream;
    source->SaveRectToBinStream(k.from, &stream);
    auto target = MakeGrid(6, 6);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) target->SetCells(c, r, "t" + IntToStr(c) + IntToStr(r));
    stream.SetPosition(0);
    target->LoadAtPointFromBinStream(Point(k.from.Left, k.from.Top), &stream);
    EXPECT_EQ(target->IsMergedCell(1, 1), k.block);
    EXPECT_EQ(target->Cells(1, 1), "block");
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c)
        if (c < k.from.Left || c > k.from.Right || r < k.from.Top || r > k.from.Bottom) {
          EXPECT_EQ(target->Cells(c, r), "t" + IntToStr(c) + IntToStr(r)) << c << "," << r;
        }
    for (const String& broken : target->CheckGridRules()) ADD_FAILURE() << "rule broken: " << broken;
  }
}

// A stream of all data cells of a grid with a fixed row and column: read at any point but the
// origin it is a block like any other and leaves the cells it does not cover alone.
TEST(BinaryStream, AWholeGridStreamReadElsewhereFillsOnlyItsBlock) {
  auto source = MakeGrid(3, 3);
  source->SaveFixedCells = false;
  source->SetCells(1, 1, "a");
  source->SetCells(2, 2, "d");
  TMemoryStream stream;
  source->SaveToBinStream(&stream);
  auto target = MakeGrid(6, 6);
  target->SetCells(5, 5, "keep");
  stream.SetPosition(0);
  target->LoadAtPointFromBinStream(TPoint{3, 3}, &stream);
  EXPECT_EQ(target->ColCount(), 6);
  EXPECT_EQ(target->RowCount(), 6);
  EXPECT_EQ(target->Cells(3, 3), "a");
  EXPECT_EQ(target->Cells(4, 4), "d");
  EXPECT_EQ(target->Cells(5, 5), "keep");
}

// The stream holds the shown cells: a whole grid read back into a grid with a hidden column
// replaces the shown cells, and the hidden column's cells, never in the stream, stay.
TEST(BinaryStream, AWholeGridReadOverAHiddenColumnLeavesItsCells) {
  for (const bool saveFixed : {true, false}) {
    SCOPED_TRACE(saveFixed ? "with fixed cells" : "data cells only");
    auto grid = MakeGrid(4, 3);
    grid->SaveFixedCells = saveFixed;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) grid->SetCells(c, r, "c" + IntToStr(c) + IntToStr(r));
    grid->AddComment(1, 2, "note");
    grid->HideColumn(1);
    TMemoryStream stream;
    grid->SaveToBinStream(&stream);
    grid->SetCells(2, 2, "changed");
    stream.SetPosition(0);
    grid->LoadFromBinStream(&stream);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->AllColCount(), 4);
    EXPECT_EQ(grid->RowCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid->Cells(1, r), "c1" + IntToStr(r));
    EXPECT_EQ(grid->Cells(2, 2), "c22");
    EXPECT_EQ(grid->Cells(3, 1), "c31");
    String note;
    EXPECT_TRUE(grid->IsComment(1, 2, note));
    EXPECT_EQ(note, "note");
  }
}

// A whole grid read over a hidden column ends at the stream's rows: a row it cuts off goes
// whole, its hidden cells too, so that the row count grown again shows empty rows there and not
// the cut rows' hidden texts. Cut off: a row past a shorter stream's, or a row a contracted
// node hid, which comes back when the read takes the nodes away.
TEST(BinaryStream, RowsAWholeGridReadCutsOffLeaveNoHiddenCellsBehind) {
  for (const bool contracted : {false, true}) {
    SCOPED_TRACE(contracted ? "a contracted node's row" : "a shorter stream");
    auto grid = MakeGrid(3, 5);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c) grid->SetCells(c, r, "c" + IntToStr(c) + IntToStr(r));
    TMemoryStream stream;
    if (contracted) {
      grid->AddNode(3, 2);
      grid->ContractNode(3);  // row 4 hidden under it
      grid->HideColumn(1);
      grid->SaveToBinStream(&stream);
    } else {
      grid->HideColumn(1);
      auto shorter = MakeGrid(2, 4);
      shorter->SaveToBinStream(&stream);
    }
    stream.SetPosition(0);
    grid->LoadFromBinStream(&stream);
    ASSERT_EQ(grid->RowCount(), 4);
    grid->SetRowCount(5);
    grid->UnHideColumnsAll();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, 4), "") << c;
    EXPECT_EQ(grid->Cells(1, 3), "c13");  // a row that stays keeps its hidden cell
  }
}

// Under the floating footer's row the count takes that row to the new last row: the rows cut
// are the data rows above it, which go whole, and the footer row keeps its hidden cells.
TEST(BinaryStream, AWholeGridReadUnderTheFooterRowCutsTheDataRowsAboveIt) {
  auto grid = MakeGrid(3, 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 3; ++c) grid->SetCells(c, r, "c" + IntToStr(c) + IntToStr(r));
  grid->AddNode(3, 3);
  grid->ContractNode(3);  // rows 4 and 5 hidden under it
  grid->HideColumn(1);
  grid->FloatingFooter()->SetVisible(true);
  TMemoryStream stream;
  grid->SaveToBinStream(&stream);
  stream.SetPosition(0);
  grid->LoadFromBinStream(&stream);
  ASSERT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->Cells(2, 5), "c27");
  EXPECT_EQ(grid->Cells(1, 5), "c17");  // the footer row's own hidden cell
  grid->SetRowCount(8);
  grid->UnHideColumnsAll();
  for (int r = 5; r < 7; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r), "") << c << "," << r;
  EXPECT_EQ(grid->Cells(1, 7), "c17");
}

// Under the floating footer's row a whole read lays the data rows by place, but the footer's
// row is the footer's wherever the new count puts it: its modified and enabled marks go with
// it, and a data row the count cuts takes its marks away rather than leave them on the footer.
TEST(BinaryStream, AWholeGridReadUnderTheFooterRowTakesTheFootersMarksAlong) {
  const struct {
    const char* Name;
    int Rows;  // after the read
  } cases[] = {{"a contracted node's row cut", 5}, {"a longer stream", 8}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 6);
    for (int r = 0; r < 6; ++r) grid->SetCells(1, r, "r" + IntToStr(r));
    grid->SetRowModified(2, true);
    grid->SetRowModified(4, true);
    grid->SetRowEnabled(4, false);
    TMemoryStream stream;
    if (k.Rows < 6) {
      grid->AddNode(3, 2);
      grid->ContractNode(3);  // row 4 hidden under it, back with the read and cut by its count
    }
    grid->FloatingFooter()->SetVisible(true);
    const int footer = grid->RowCount() - 1;
    grid->SetRowModified(footer, true);
    grid->SetRowEnabled(footer, false);
    if (k.Rows < 6) {
      grid->SaveToBinStream(&stream);
    } else {
      auto longer = MakeGrid(3, k.Rows);
      for (int r = 0; r < k.Rows - 1; ++r) longer->SetCells(1, r, "r" + IntToStr(r));
      longer->SetCells(1, k.Rows - 1, "r5");
      longer->SaveToBinStream(&stream);
    }
    stream.SetPosition(0);
    grid->LoadFromBinStream(&stream);
    ASSERT_EQ(grid->RowCount(), k.Rows);
    const int last = k.Rows - 1;
    EXPECT_EQ(grid->Cells(1, last), "r5");
    for (int r = 0; r < k.Rows; ++r) {
      EXPECT_EQ(grid->IsRowModified(r), r == 2 || r == last || (r == 4 && k.Rows > 6)) << r;
      EXPECT_EQ(grid->IsRowEnabled(r), r != last && !(r == 4 && k.Rows > 6)) << r;
    }
  }
}

// A block read from a stream is a block as MergeCells makes one: over a row hidden here it lies
// over that row too, and a write that would lose a value in it is refused. A whole grid read
// over a grid with a hidden row gives the grid the stream's rows and blocks, the hidden row gone.
TEST(BinaryStream, BlocksReadAreWholeMergedBlocks) {
  const auto named = [] {
    auto grid = MakeGrid(4, 6);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 4; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    return grid;
  };
  auto source = named();
  source->MergeCells(1, 1, 2, 3);  // rows 1..3
  source->SetCells(1, 1, "BASE");
  TMemoryStream block;
  source->SaveToBinStream(&block);

  auto overHidden = MakeGrid(4, 6);
  overHidden->HideRow(2);
  block.SetPosition(0);
  overHidden->LoadFromBinStream(&block);
  EXPECT_TRUE(overHidden->CheckGridRules().empty());
  overHidden->UnHideRowsAll();
  EXPECT_TRUE(overHidden->CheckGridRules().empty());
  // The hidden row went with the grid read over: the rows are the stream's.
  EXPECT_EQ(overHidden->RowCount(), 6);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(overHidden->Cells(2, r), "BASE") << r;
  EXPECT_EQ(overHidden->Cells(2, 4), "2:4");

  auto fresh = MakeGrid(4, 6);
  block.SetPosition(0);
  fresh->LoadFromBinStream(&block);
  auto pair = MakeGrid(2, 1);
  pair->SetCells(0, 0, "x");
  pair->SetCells(1, 0, "y");
  TMemoryStream two;
  pair->SaveToBinStream(&two);
  two.SetPosition(0);
  EXPECT_THROW(fresh->LoadAtPointFromBinStream(TPoint{1, 2}, &two), ERivGridError);
  EXPECT_EQ(fresh->Cells(2, 3), "BASE");

  TMemoryStream plain;
  named()->SaveToBinStream(&plain);
  auto target = named();
  target->MergeCells(1, 1, 2, 3);
  target->HideRow(1);
  plain.SetPosition(0);
  target->LoadFromBinStream(&plain);
  for (int r = 0; r < target->RowCount(); ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(target->Cells(c, r), IntToStr(c) + ":" + IntToStr(r)) << c << "," << r;
  EXPECT_TRUE(target->CheckGridRules().empty());
}

// A block read where a column is hidden takes that column in, as it covers a hidden row; cells
// cut out of a block without its base land as plain cells showing its value. Each case: where
// the source's 2 x 2 block (base (1, 1)) is cut, the column hidden in the target, where the
// rectangle lands, and the texts of target row 1, columns 1 to 3, once every column is shown.
TEST(BinaryStream, BlocksReadOverHiddenColumnsOrCutOutOfABlockStayWhole) {
  struct Case {
    TRect Cut;
    int Hidden;
    TPoint At;
    std::vector<String> Row1;
  };
  const Case cases[] = {
      {Rect(1, 1, 2, 2), 2, TPoint{1, 1}, {"val", "val", "val"}},  // the block spans the hidden column
      {Rect(1, 1, 2, 2), -1, TPoint{1, 1}, {"val", "val", ""}},
      {Rect(2, 2, 2, 2), -1, TPoint{2, 2}, {"plain", "", ""}},       // a covered cell alone
      {Rect(2, 1, 2, 2), 1, TPoint{2, 1}, {"plain", "", "val"}},   // display column 2 is real 3
  };
  for (const Case& k : cases) {
    auto source = MakeGrid(6, 6);
    source->MergeCells(1, 1, 2, 2);
    source->SetCells(1, 1, "val");
    TMemoryStream stream;
    source->SaveRectToBinStream(k.Cut, &stream);
    stream.SetPosition(0);
    auto target = MakeGrid(6, 6);
    target->SetCells(1, 1, "plain");
    if (k.Hidden >= 0) target->HideColumn(k.Hidden);
    target->LoadAtPointFromBinStream(k.At, &stream);
    EXPECT_TRUE(target->CheckGridRules().empty()) << k.Cut.Left << "," << k.Cut.Top;
    target->UnHideColumnsAll();
    for (const String& broken : target->CheckGridRules()) ADD_FAILURE() << k.Cut.Left << "," << k.Cut.Top << ": " << broken;
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(target->Cells(c, 1), k.Row1[static_cast<size_t>(c - 1)]) << k.Cut.Left << "," << k.Cut.Top << " col " << c;
  }
}

// A block read over a contracted node the read replaces: the node's rows come back among the
// rows the block's cells land on, and the block covers only the rows it filled up to them; the
// rows the node had hidden keep their values, shown.
TEST(BinaryStream, ABlockReadOverANodeItReplacesCoversNoRowTheNodeShowed) {
  auto source = MakeGrid(3, 8);
  source->MergeCells(1, 1, 1, 3);  // rows 1..3
  source->SetCells(1, 1, "val");
  source->AddCheckBox(0, 2, true, false);
  TMemoryStream stream;
  source->SaveRectToBinStream(Rect(0, 1, 2, 3), &stream);
  stream.SetPosition(0);
  auto target = MakeGrid(3, 8);
  for (int r = 0; r < 8; ++r) target->SetCells(1, r, "t" + IntToStr(r));
  target->AddNode(2, 3);
  target->ContractNode(2);  // rows 3 and 4 hidden: the rectangle lands on rows 1, 2 and 5
  target->LoadAtPointFromBinStream(TPoint{0, 1}, &stream);
  EXPECT_EQ(target->CheckGridRules(), std::vector<String>());
  EXPECT_EQ(target->RowCount(), 8);
  EXPECT_EQ(target->FullCell(1, 1).Bottom, 2);
  const char* texts[] = {"t0", "val", "val", "t3", "t4", "val", "t6", "t7"};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(target->Cells(1, r), texts[r]) << "row " << r;
}

// A search's highlighting and marking stay in the grid that shows them: the stream (a file,
// the clipboard, a drop) carries the cell's text without the tags.
TEST(BinaryStream, HighlightingAndMarkingDoNotTravel) {
  auto grid = MakeGrid(3, 3);
  grid->SetCells(1, 1, "find me");
  grid->SetCells(2, 2, "<b>Me</b> and me");
  grid->HilightInGrid(false, false, "me");
  grid->MarkInGrid(false, false, "find");
  ASSERT_NE(grid->Cells(1, 1), "find me");
  const String path = TempPath(".bin");
  grid->SaveToBinFile(path);
  auto target = MakeGrid(2, 2);
  target->LoadFromBinFile(path);
  std::remove(path.c_str());
  EXPECT_EQ(target->Cells(1, 1), "find me");
  EXPECT_EQ(target->Cells(2, 2), "<b>Me</b> and me");
}

// The writer's progress runs from 0 to 100 over the rows written, wherever they lie.
TEST(BinaryStream, WriterProgressCountsTheRowsOfTheRectangle) {
  auto grid = MakeGrid(2, 60);
  std::vector<int> progress;
  grid->OnFileProgress = [&](TObject*, int16_t p) { progress.push_back(p); };
  TMemoryStream stream;
  grid->SaveRectToBinStream(Rect(0, 50, 1, 59), &stream);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

}  // namespace

// A pasted stream's picture whose JPEG header declares 65,500 x 65,500 pixels: the check
// refuses it without allocating for it, and the grid is left as it was.
TEST(BinaryStream, APictureDeclaringAHugeSizeIsRefusedByTheCheck) {
  if (memoryheadroom::Unavailable()) GTEST_SKIP() << "the sanitizers reserve address space of their own";
  auto source = MakeGrid(3, 3);
  TJpegPixels pixels;
  pixels.width = pixels.height = 8;
  pixels.pixels.assign(8 * 8 * 3, '\x40');
  source->CreatePicture(1, 1, false, noStretch, 0, haLeft, vaTop)
      ->LoadFromBytes(EncodeJpeg(pixels, 50));
  TMemoryStream good;
  source->SaveRectToBinStream(Rect(1, 1, 1, 1), &good);
  String bytes(good.Bytes().begin(), good.Bytes().end());
  const size_t jpeg = bytes.find("\xFF\xD8\xFF");
  const size_t frame = bytes.find("\xFF\xC0", jpeg);
  ASSERT_NE(frame, String::npos);
  bytes.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC");
  EXPECT_WITHIN_MEMORY(10u << 20, [&bytes] {
    try {
      ValidateCellStream(bytes);
    } catch (const EInvalidGraphic&) {
      auto target = MakeGrid(3, 3);
      TStringStream stream(bytes);
      try {
        target->LoadAtPointFromBinStream(TPoint{1, 1}, &stream);
      } catch (const EInvalidGraphic&) {
        return target->GetPicture(1, 1) == nullptr ? 0 : 3;
      }
      return 2;
    }
    return 1;
  });
}
