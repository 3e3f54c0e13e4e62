// The binary cell stream: a rectangle of cells with texts, cell properties and graphics (and
// the graphics' own objects). The reader parses the whole stream first and changes the grid
// only when every record was read, so a damaged stream leaves the grid as it was.
#include <algorithm>
#include <optional>

#include "classlib/Bitmap.h"
#include "classlib/Picture.h"
#include "classlib/StringList.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/exchange/GridStreamCarriers.h"
#include "grid/model/RivErodovOzar.h"

using GridStream::TBinary;
using GridStream::TRecord;

namespace {

constexpr int kMostPosition = TRivErodovOzar::MostBinStreamPosition;

int32_t WindowID(TRivErodovOzar& Grid) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(Grid.Handle()));
}

// A merge as the grid shows it: spans counted in shown rows and columns.
struct TShownSpan {
  bool IsBase = true;
  int32_t X = -1;
  int32_t Y = -1;
};

TRecord PropertiesRecord(const TCellProperties& P, bool HasGraphic, const TShownSpan& Span) {
  TRecord r{"TGridCellPropIO", {}};
  auto add = [&r](const char* Name, GridStream::TValue V) { r.Add(String("CellProperties.") + Name, std::move(V)); };
  add("IsBaseCell", Span.IsBase);
  add("CellSpanX", Span.X);
  add("CellSpanY", Span.Y);
  add("OwnerCol", P.OwnerCol());
  add("OwnerRow", P.OwnerRow());
  add("Alignment", static_cast<int32_t>(P.Alignment()));
  add("BorderColor", P.BorderColor());
  add("BorderWidth", P.BorderWidth());
  add("BrushColor", P.BrushColor());
  add("BrushColorTo", P.BrushColorTo());
  add("BrushStyle", static_cast<int32_t>(P.BrushStyle()));
  add("CellObject", P.CellObject());
  add("FontColor", P.FontColor());
  add("FontName", P.FontName());
  add("FontSize", P.FontSize());
  add("FontStyle", static_cast<int32_t>(P.FontStyle().Bits()));
  add("Editor", static_cast<int32_t>(P.Editor()));
  add("GradientDirection", static_cast<int32_t>(P.GradientDirection()));
  add("ReadOnly", P.ReadOnly());
  add("VAlignment", static_cast<int32_t>(P.VAlignment()));
  add("WordWrap", P.WordWrap());
  add("NodeLevel", P.NodeLevel());
  // Control is not carried: it points at a live control owned by the writing grid's form, which
  // a reader in another grid, another program or a file cannot resolve; sharing it between two
  // cells would also let both place and free the same control.
  r.Add("HasGraphic", HasGraphic);
  return r;
}

// Properties absent from the record keep the target's values. The target cell (Col, Row) lies
// in a grid of Cols x Rows cells: a merge that would reach outside it leaves the cell unmerged.
void ApplyProperties(const TRecord& R, TCellProperties& P, int Col, int Row, int Cols, int Rows) {
  auto name = [](const char* N) { return String("CellProperties.") + N; };
  bool base = R.Bool(name("IsBaseCell"), P.IsBaseCell());
  int spanX = R.Int(name("CellSpanX"), P.CellSpanX());
  int spanY = R.Int(name("CellSpanY"), P.CellSpanY());
  // A base cell's spans count the cells after it, a covered cell's the cells back to its base.
  auto fits = [base](int Span, int At, int Count) {
    return Span == -1 || (Span >= 0 && (base ? Span < Count - At : Span <= At));
  };
  if ((spanX == -1) != (spanY == -1) || !fits(spanX, Col, Cols) || !fits(spanY, Row, Rows)) {
    base = true;
    spanX = spanY = -1;
  }
  P.SetIsBaseCell(base);
  P.SetCellSpanX(spanX);
  P.SetCellSpanY(spanY);
  P.SetAlignment(static_cast<TAlignment>(std::clamp(R.Int(name("Alignment"), P.Alignment()), 0, 2)));
  P.SetBorderColor(R.Int(name("BorderColor"), P.BorderColor()));
  P.SetBorderWidth(R.Int(name("BorderWidth"), P.BorderWidth()));
  P.SetBrushColor(R.Int(name("BrushColor"), P.BrushColor()));
  P.SetBrushColorTo(R.Int(name("BrushColorTo"), P.BrushColorTo()));
  P.SetBrushStyle(static_cast<TBrushStyle>(std::clamp(R.Int(name("BrushStyle"), P.BrushStyle()), 0, 7)));
  P.SetCellObject(R.Int(name("CellObject"), P.CellObject()));
  P.SetFontColor(R.Int(name("FontColor"), P.FontColor()));
  if (R.Find(name("FontName")) != nullptr) P.SetFontName(R.Str(name("FontName")));
  P.SetFontSize(R.Int(name("FontSize"), P.FontSize()));
  P.SetFontStyle(TFontStyles::FromBits(static_cast<uint32_t>(R.Int(name("FontStyle"), static_cast<int32_t>(P.FontStyle().Bits()))) & 0xF));
  P.SetEditor(static_cast<TEditorType>(std::clamp(R.Int(name("Editor"), P.Editor()), 0, static_cast<int>(edPositiveFloat))));
  P.SetGradientDirection(static_cast<TCellGradientDirection>(
      std::clamp(R.Int(name("GradientDirection"), P.GradientDirection()), 0, 1)));
  P.SetReadOnly(R.Bool(name("ReadOnly"), P.ReadOnly()));
  P.SetVAlignment(static_cast<TVAlignment>(std::clamp(R.Int(name("VAlignment"), P.VAlignment()), 0, 2)));
  P.SetWordWrap(R.Bool(name("WordWrap"), P.WordWrap()));
  P.SetNodeLevel(R.Int(name("NodeLevel"), P.NodeLevel()));
}

TRecord GraphicRecord(const TCellGraphic& G) {
  TRecord r{"TGridGraphicIO", {}};
  auto add = [&r](const char* Name, GridStream::TValue V) { r.Add(String("CellGraphic.") + Name, std::move(V)); };
  add("CellType", static_cast<int32_t>(G.CellType));
  add("CellVAlign", static_cast<int32_t>(G.CellVAlign));
  add("CellHAlign", static_cast<int32_t>(G.CellHAlign));
  add("CellIndex", G.CellIndex);
  add("CellTransparent", G.CellTransparent);
  add("CellCreated", G.CellCreated);
  add("CellBoolean", G.CellBoolean);
  add("CellAngle", G.CellAngle);
  add("CellValue", G.CellValue);
  add("CellErrFrom", G.CellErrFrom);
  add("CellErrLen", G.CellErrLen);
  add("CellText", G.CellText);
  return r;
}

bool CarriesObject(TCellType T) {
  switch (T) {
    case ctBitmap: case ctBitButton: case ctIcon: case ctRadio: case ctImages: case ctPicture: case ctFilePicture:
      return true;
    default:
      return false;
  }
}

// Graphics whose object belongs to somebody else travel without it.
bool HasGraphic(const TCellGraphic* G) {
  if (G == nullptr || G->CellType == ctEmpty || G->CellType == ctNone) return false;
  return CarriesObject(G->CellType) ? G->CellCreated : true;
}

String ImageBytes(const TGraphic* G) { return G != nullptr && !G->Empty() ? G->SaveToBytes() : String(); }

TRecord ObjectRecord(const TCellGraphic& G) {
  switch (G.CellType) {
    case ctBitmap:
    case ctBitButton:
      return TRecord{"TGridBMPIO", {{"Bitmap.Data", TBinary{ImageBytes(dynamic_cast<TBitmap*>(G.CellBitmap))}}}};
    case ctIcon:
      return TRecord{"TGridIconIO", {{"Icon.Data", TBinary{ImageBytes(G.CellIcon)}}}};
    case ctPicture: {
      const auto* pic = dynamic_cast<TPicture*>(G.CellBitmap);
      return TRecord{"TGridPicIO", {{"Picture.Data", TBinary{pic != nullptr && pic->Graphic() != nullptr ? pic->SaveToBytes() : String()}}}};
    }
    case ctFilePicture: {
      const auto* pic = dynamic_cast<TFilePicture*>(G.CellBitmap);
      TRecord r{"TGridFilePicIO", {}};
      r.Add("Picture.Filename", pic != nullptr ? pic->Filename() : String());
      r.Add("Picture.Width", pic != nullptr ? pic->Width() : 0);
      r.Add("Picture.Height", pic != nullptr ? pic->Height() : 0);
      return r;
    }
    case ctRadio: {
      std::vector<String> items;
      if (const auto* sl = dynamic_cast<TStrings*>(G.CellBitmap))
        for (int i = 0; i < sl->Count(); ++i) items.push_back(sl->Strings(i));
      return TRecord{"TGridSLIO", {{"Strings.Strings", items}}};
    }
    default: {  // ctImages
      std::vector<String> items;
      if (const auto* list = dynamic_cast<TIntList*>(G.CellBitmap)) items.push_back(list->StrValue());
      return TRecord{"TGridSLIO", {{"Strings.Strings", items}}};
    }
  }
}

const char* ObjectRecordClass(TCellType T) {
  switch (T) {
    case ctBitmap: case ctBitButton: return "TGridBMPIO";
    case ctIcon: return "TGridIconIO";
    case ctPicture: return "TGridPicIO";
    case ctFilePicture: return "TGridFilePicIO";
    default: return "TGridSLIO";
  }
}

// The numbers of a comma list; EReadError for anything else.
std::vector<int> NumberList(const String& S) {
  std::vector<int> out;
  if (S.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t comma = S.find(',', start);
    int v = 0;
    if (!TryStrToInt(S.substr(start, comma == String::npos ? String::npos : comma - start), v))
      throw EReadError("Invalid stream format");
    out.push_back(v);
    if (comma == String::npos) break;
    start = comma + 1;
  }
  return out;
}

// One cell as read, with its objects decoded, before anything is applied.
struct TReadCell {
  int Col = 0;
  int Row = 0;
  String Text;
  std::optional<TRecord> Props;
  std::optional<TRecord> Graphic;
  std::optional<TRecord> Object;
  std::unique_ptr<TGraphic> Image;
  std::unique_ptr<TPicture> Picture;
};

struct TReadStream {
  int32_t ColCount = 0;
  int32_t RowCount = 0;
  bool FullGrid = false;
  std::vector<int> Widths;
  std::vector<int> Heights;
  std::vector<TReadCell> Cells;
};

// Decodes the image of an object record, so that a damaged image fails before the grid changes.
void DecodeObject(TReadCell& Cell, TCellType Type) {
  const TRecord& obj = *Cell.Object;
  switch (Type) {
    case ctBitmap:
    case ctBitButton:
      Cell.Image = std::make_unique<TBitmap>();
      if (const String data = obj.Bin("Bitmap.Data"); !data.empty()) Cell.Image->LoadFromBytes(data);
      break;
    case ctIcon:
      Cell.Image = std::make_unique<TIcon>();
      if (const String data = obj.Bin("Icon.Data"); !data.empty()) Cell.Image->LoadFromBytes(data);
      break;
    case ctPicture:
      Cell.Picture = std::make_unique<TPicture>();
      if (const String data = obj.Bin("Picture.Data"); !data.empty()) Cell.Picture->LoadFromBytes(data);
      break;
    default:
      break;
  }
}

void ParseStream(TStream& Stream, TReadStream& Parsed) {
  const Int64 left = Stream.Size() - Stream.Position();
  String bytes(static_cast<size_t>(std::max<Int64>(0, left)), '\0');
  if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  GridStream::TRecordReader reader(std::move(bytes));
  TGridPropIO head(nullptr);
  head.FromRecord(reader.Read("TGridPropIO"));
  if (head.ColCount < 0 || head.RowCount < 0 || head.ColCount > kMostPosition + 1 || head.RowCount > kMostPosition + 1)
    throw EReadError("Invalid stream format");
  Parsed.ColCount = head.ColCount;
  Parsed.RowCount = head.RowCount;
  Parsed.FullGrid = head.FullGrid;
  Parsed.Widths = NumberList(head.ColWidths);
  Parsed.Heights = NumberList(head.RowHeights);
  // The writer lists the size of every column and row it counts: counts beyond the lists are
  // refused before anything is made for them.
  if (static_cast<int64_t>(Parsed.Widths.size()) < head.ColCount ||
      static_cast<int64_t>(Parsed.Heights.size()) < head.RowCount)
    throw ERivGridError("Cell stream counts more columns or rows than it has sizes for");
  const int64_t cells = static_cast<int64_t>(head.ColCount) * head.RowCount;
  while (reader.Remaining() >= 2) {
    if (static_cast<int64_t>(Parsed.Cells.size()) >= cells) throw EReadError("Invalid stream format");
    TGridCellIO io(nullptr);
    io.FromRecord(reader.Read("TGridCellIO"));
    TReadCell cell;
    cell.Col = io.Col;
    cell.Row = io.Row;
    cell.Text = io.Cell;
    // The writer goes row by row from the top-left cell: every cell lies inside the counts
    // from the first.
    if (!Parsed.Cells.empty()) {
      const TReadCell& first = Parsed.Cells.front();
      if (cell.Col < first.Col || cell.Row < first.Row || cell.Col - first.Col >= head.ColCount ||
          cell.Row - first.Row >= head.RowCount)
        throw EReadError("Invalid stream format");
    }
    if (io.HasProp) {
      cell.Props = reader.Read("TGridCellPropIO");
      if (cell.Props->Bool("HasGraphic")) {
        cell.Graphic = reader.Read("TGridGraphicIO");
        const int32_t kind = cell.Graphic->Int("CellGraphic.CellType");
        // ctSummary is the last kind: a summary row's graphic is written like any other.
        if (kind < 0 || kind > ctSummary) throw EReadError("Invalid stream format");
        const auto type = static_cast<TCellType>(kind);
        if (CarriesObject(type)) {
          cell.Object = reader.Read(ObjectRecordClass(type));
          DecodeObject(cell, type);
        }
      }
    }
    Parsed.Cells.push_back(std::move(cell));
  }
  if (reader.Remaining() != 0) throw EReadError("Invalid stream format");
  // The writer writes a record for every cell of the rectangle.
  if (static_cast<int64_t>(Parsed.Cells.size()) != cells) throw EReadError("Invalid stream format");
}

// The cells a block stream writes at Point (display indexes), for the merge check: a cell with
// looks or a graphic brings more than its text, and a cell of a carried merge a merge.
// A rectangle cut out of the grid that holds a block's base but not the whole block carries
// the base with the block's full span. Made again where the rectangle lands, the block would
// cover cells the rectangle does not reach and hide their values for good; the base lands as
// a plain cell instead, as the block's covered cells in the rectangle do, each with the value
// it shows. A block wholly inside the rectangle is made again.
void FlattenBlocksOutsideTheRectangle(TReadStream& Parsed) {
  if (Parsed.FullGrid || Parsed.Cells.empty()) return;
  const TPoint origin{Parsed.Cells[0].Col, Parsed.Cells[0].Row};
  const auto set = [](TRecord& R, const String& Name, int32_t Value) {
    for (auto& [name, value] : R.Properties)
      if (name == Name) value = Value;
  };
  for (TReadCell& cell : Parsed.Cells) {
    if (!cell.Props || !cell.Props->Bool("CellProperties.IsBaseCell", true)) continue;
    const int spanX = cell.Props->Int("CellProperties.CellSpanX", -1), spanY = cell.Props->Int("CellProperties.CellSpanY", -1);
    if (spanX <= 0 && spanY <= 0) continue;
    const int64_t right = int64_t{cell.Col} - origin.X + std::max(0, spanX);
    const int64_t bottom = int64_t{cell.Row} - origin.Y + std::max(0, spanY);
    if (right < Parsed.ColCount && bottom < Parsed.RowCount) continue;
    set(*cell.Props, "CellProperties.CellSpanX", -1);
    set(*cell.Props, "CellProperties.CellSpanY", -1);
  }
}

std::vector<TBaseGrid::TBlockWriteCell> StreamBlockCells(const TRivErodovOzar& Grid, const TReadStream& parsed,
                                                        const TPoint& Point) {
  std::vector<TBaseGrid::TBlockWriteCell> out;
  if (parsed.Cells.empty()) return out;
  const TPoint origin{parsed.Cells[0].Col, parsed.Cells[0].Row};
  for (const TReadCell& cell : parsed.Cells) {
    const int displayCol = cell.Col - origin.X + Point.X;
    const int tr = cell.Row - origin.Y + Point.Y;
    if (displayCol < 0 || tr < 0 || displayCol >= Grid.ColCount() || tr >= Grid.BlockWriteEnd(Point.Y)) continue;
    TBaseGrid::TBlockWriteCell w{Grid.RealColIndex(displayCol), tr, cell.Text};
    if (cell.Props) {
      w.Unique = true;
      w.CarriesMerge = !cell.Props->Bool("CellProperties.IsBaseCell", true) ||
                       cell.Props->Int("CellProperties.CellSpanX", -1) > 0 ||
                       cell.Props->Int("CellProperties.CellSpanY", -1) > 0;
    }
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace

void ValidateCellStream(const String& Bytes) {
  TStringStream stream(Bytes);
  TReadStream parsed;
  ParseStream(stream, parsed);
}

bool TRivErodovOzar::CellStreamKeepsValues(const String& Bytes, const TPoint& Point) const {
  TStringStream stream(Bytes);
  TReadStream parsed;
  ParseStream(stream, parsed);
  FlattenBlocksOutsideTheRectangle(parsed);
  // Pasted or dropped, a whole grid is read as a block like any other (see
  // LoadBlockAtPointFromBinStream), so it is checked like one.
  return BlockWriteKeepsValues(StreamBlockCells(*this, parsed, Point));
}

bool TRivErodovOzar::CellStreamFits(const String& Bytes, const TPoint& Point) const {
  TStringStream stream(Bytes);
  TReadStream parsed;
  ParseStream(stream, parsed);
  if (parsed.Cells.empty()) return true;
  const TPoint origin{parsed.Cells[0].Col, parsed.Cells[0].Row};
  for (const TReadCell& cell : parsed.Cells) {
    const int col = cell.Col - origin.X + Point.X, row = cell.Row - origin.Y + Point.Y;
    const bool inside = col >= 0 && row >= 0 && col < ColCount() && row < BlockWriteEnd(Point.Y);
    if (!inside && (!cell.Text.empty() || cell.Props)) return false;
  }
  return true;
}

void TRivErodovOzar::SaveRectToBinStream(const TRect& R, TStream* Stream) {
  if (R.Right > kMostPosition || R.Bottom > kMostPosition || R.Left < 0 || R.Top < 0)
    throw ERivGridError("Cells beyond row or column 65535 cannot be copied");
  TGridPropIO head(nullptr);
  head.RowCount = std::max(0, R.Bottom - R.Top + 1);
  head.ColCount = std::max(0, R.Right - R.Left + 1);
  head.FullGrid = SaveFixedCells ? head.RowCount == RowCount() && head.ColCount == ColCount()
                                 : head.RowCount == RowCount() - FixedRows() && head.ColCount == ColCount() - FixedCols();
  head.ID = WindowID(*this);
  for (int c = R.Left; c <= R.Right; ++c)
    head.ColWidths += (c > R.Left ? "," : "") + IntToStr(GetAllColWidth(ToReal(GridIndex::DisplayCol(c)).Value));
  for (int r = R.Top; r <= R.Bottom; ++r) head.RowHeights += (r > R.Top ? "," : "") + IntToStr(RowHeights(r));
  GridStream::WriteRecord(*Stream, head.ToRecord());
  int lastProgress = -1;
  ExportNotification(esExportStart, R.Top);
  for (int r = R.Top; r <= R.Bottom; ++r) {
    ExportNotification(esExportNextRow, r);
    for (int c = R.Left; c <= R.Right; ++c) {
      // The stream names display positions; the cell comes from its stored column.
      const int source = ToReal(GridIndex::DisplayCol(c)).Value;
      TGridCellIO cell(nullptr);
      cell.Col = static_cast<Word>(c);
      cell.Row = static_cast<Word>(r);
      // A search's highlighting is no part of the value: a file, another grid or a sheet kept
      // aside gets the text as taking it off leaves it (the tags would outlive the search).
      cell.Cell = UntaggedText(source, r, TBaseGrid::Cells(source, r));
      cell.HasProp = HasCellProperties(source, r);
      GridStream::WriteRecord(*Stream, cell.ToRecord());
      if (!cell.HasProp) continue;
      const TCellGraphic* graphic = dynamic_cast<const TCellGraphic*>(PropertiesGraphic(Props(source, r)));
      const bool hasGraphic = HasGraphic(graphic);
      // The stream holds shown cells only: a merge is carried as it is shown, so a block over a
      // hidden row or column comes back whole in a reader without them.
      TShownSpan span;
      const TCellProperties& props = *Props(source, r);
      if (props.CellSpanX() != -1 || props.CellSpanY() != -1) {
        // A block whose base lies outside the rectangle is carried as its part inside, based at
        // that part's first cell: its covered cells would else point a reader at a cell the stream
        // never held, which is no base there.
        TRect block = ShownFullCell(c, r);
        if (block.Left < R.Left || block.Top < R.Top)
          block = TRect{std::max(block.Left, R.Left), std::max(block.Top, R.Top), std::min(block.Right, R.Right),
                        std::min(block.Bottom, R.Bottom)};
        span.IsBase = block.Left == c && block.Top == r;
        span.X = span.IsBase ? block.Right - c : c - block.Left;
        span.Y = span.IsBase ? block.Bottom - r : r - block.Top;
        if (span.IsBase && span.X == 0 && span.Y == 0) span.X = span.Y = -1;
      }
      GridStream::WriteRecord(*Stream, PropertiesRecord(props, hasGraphic, span));
      if (!hasGraphic) continue;
      GridStream::WriteRecord(*Stream, GraphicRecord(*graphic));
      if (CarriesObject(graphic->CellType)) GridStream::WriteRecord(*Stream, ObjectRecord(*graphic));
    }
    if (OnFileProgress) {
      // Counted from the rectangle's first row, so a block far down still ends at 100.
      const int p = GridCSV::ProgressPercent(r - R.Top, std::max(1, R.Bottom - R.Top));
      if (p != lastProgress) {
        lastProgress = p;
        OnFileProgress(this, static_cast<int16_t>(p));
      }
    }
  }
  ExportNotification(esExportDone, -1);
}

void TRivErodovOzar::SaveToBinStream(TStream* Stream) {
  if (SaveFixedCells) SaveRectToBinStream(Rect(0, 0, ColCount() - 1, RowCount() - 1), Stream);
  else SaveRectToBinStream(Rect(FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1), Stream);
}

void TRivErodovOzar::LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream) {
  // A whole grid replaces the grid only when read at the origin; anywhere else it is a block
  // like any other, which must not clear the cells it does not cover.
  ReadBinStreamAt(Point, Stream, Point.X == 0 && Point.Y == 0);
}

void TRivErodovOzar::LoadBlockAtPointFromBinStream(const TPoint& Point, TStream* Stream) {
  ReadBinStreamAt(Point, Stream, false);
}

// A block read from a stream is whole even when the stream holds its base cell only: its
// covered cells get their offsets as MergeCells gives them, since a block ends at a plain row.
// The stream counts the block's span in shown rows (ARow a display row): a row hidden inside it
// here lies inside it as well, and the offsets are kept in real rows, as MergeCells keeps them.
// It is a block like one MergeCells made, which the routines that keep blocks whole look for.
// Columns likewise: the block's last shown column is counted from its base's shown column, and
// a column hidden here between them lies inside the block, which keeps its span in real columns.
void TRivErodovOzar::CoverLoadedBlock(int ACol, int ARow) {
  TCellProperties* base = GetCellProperties(ACol, ARow);
  const int lastShown = std::min(ToDisplay(GridIndex::RealCol(ACol)).Value + std::max(0, base->CellSpanX()), ColCount() - 1);
  const int spanX = std::max(0, ToReal(GridIndex::DisplayCol(lastShown)).Value - ACol);
  const int spanY = std::max(0, base->CellSpanY());
  base->SetCellSpanX(spanX);
  for (int i = 0; i <= spanX; ++i) {
    for (int j = 0; j <= spanY; ++j) {
      if (i == 0 && j == 0) continue;
      TCellProperties* p = GetCellProperties(ACol + i, ARow + j);
      p->SetIsBaseCell(false);
      p->SetCellSpanX(i);
      p->SetCellSpanY(SpanYRealOffset(ARow, ARow + j));
    }
  }
  base->SetCellSpanY(SpanYRealOffset(ARow, ARow + spanY));
  if (spanY > 0) CoverHiddenRowsOfBlock(ACol, ARow, spanX + 1, spanY + 1);
  ++FMergeCount;
}

void TRivErodovOzar::ReadBinStreamAt(const TPoint& Point, TStream* Stream, bool WholeGrid) {
  TReadStream parsed;
  ParseStream(*Stream, parsed);
  parsed.FullGrid = parsed.FullGrid && WholeGrid;
  FlattenBlocksOutsideTheRectangle(parsed);
  // A block that would lose values under a merged block is refused before anything changes.
  if (!parsed.FullGrid) RequireBlockKeepsValues(StreamBlockCells(*this, parsed, Point));
  // An edit still open ends first, validated in its own cell: written back later, it would
  // land on a cell just read.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  // A cell landing in a merged block writes the block's base and leaves the block as it is;
  // noted before the write, as blocks the stream carries come into being while it is read. The
  // base is looked up at the write: a node the read replaced may have shown rows above it.
  std::vector<bool> intoBlock(parsed.Cells.size());
  if (!parsed.FullGrid && !parsed.Cells.empty()) {
    const TPoint first{parsed.Cells[0].Col, parsed.Cells[0].Row};
    for (size_t i = 0; i < parsed.Cells.size(); ++i) {
      const int dc = parsed.Cells[i].Col - first.X + Point.X, tr = parsed.Cells[i].Row - first.Y + Point.Y;
      if (dc < 0 || tr < 0 || dc >= ColCount() || tr >= RowCount()) continue;
      intoBlock[i] = IsMergedCell(ToReal(GridIndex::DisplayCol(dc)).Value, tr);
    }
  }
  TPoint origin{0, 0};
  if (parsed.FullGrid) {
    // The rows of the grid being replaced go first, and the header rows a filter lowered
    // stand again: the place below is taken from them.
    DropHiddenRowsForWholeLoad();
    // A whole grid saved without its fixed cells starts at its first data cell: the counts
    // take that place in, or the last rows and columns would be cut off. The place is this
    // grid's own fixed columns and rows at most, so the stream's counts bound the grid; a
    // stream that starts further out lands at that place.
    const int left = parsed.Cells.empty() ? 0 : std::min(parsed.Cells[0].Col, FixedCols());
    const int top = parsed.Cells.empty() ? 0 : std::min(parsed.Cells[0].Row, FixedRows());
    if (!parsed.Cells.empty()) origin = TPoint{parsed.Cells[0].Col - left, parsed.Cells[0].Row - top};
    // The stream holds the shown cells only: a hidden column's cells were never in it and
    // stay; the shown ones, also of rows the new counts bring back, are emptied.
    const bool keepHidden = NumHiddenColumns() > 0;
    if (keepHidden) {
      if (FNumNodes > 0) RemoveAllNodes();
      ClearShownColumns(0, 0, ColCount() - 1, RowCount() - 1);
    } else {
      Clear();
    }
    // A block reaching into a hidden row or column outlives the clear of the shown cells: the
    // stream lays the shown cells out anew, each value in its own cell, so it is split first.
    if (FMergeCount > 0) SplitAllCells();
    const int oldRows = RowCount();
    // The rows the stream does not reach go whole, their hidden cells too: kept past the count,
    // those would come back as the texts of rows the count gains later. Under the floating
    // footer's row the count takes that row to the new last row, and the rows cut are the data
    // rows above it.
    const int keptRows = top + parsed.RowCount;
    const int cutFrom = std::max(0, keptRows - (FooterRowShown() && FFixedFooters > 0 ? 1 : 0));
    if (keepHidden && keptRows < oldRows) ClearRows(cutFrom, oldRows - keptRows);
    // The data rows are read by place, but the footer's row is the footer's, its values
    // computed: the count moves it as any new count does, its undo steps and modified and
    // enabled marks along, and the rows cut are the data rows above it, their steps and marks
    // with them. Left by row, an undo would write a cut row's old value into the footer row,
    // and the footer row would show a cut row's marks.
    SetRowCount(keptRows);
    ForgetRowsPastCount();
    SetColCount(left + parsed.ColCount);
    if (keepHidden && RowCount() > oldRows) ClearShownColumns(0, oldRows, ColCount() - 1, RowCount() - 1);
    for (int i = 0; left + i < ColCount() && i < static_cast<int>(parsed.Widths.size()); ++i)
      SetColWidths(left + i, std::max(0, parsed.Widths[static_cast<size_t>(i)]));
    for (int i = 0; top + i < RowCount() && i < static_cast<int>(parsed.Heights.size()); ++i)
      SetRowHeights(top + i, std::max(0, parsed.Heights[static_cast<size_t>(i)]));
  }
  if (!parsed.FullGrid && !parsed.Cells.empty()) origin = TPoint{parsed.Cells[0].Col, parsed.Cells[0].Row};
  // The rows the cells land on are the rows shown before the read: a node the read replaces
  // shows the rows it hid as it goes, and the cells after it must not move down onto them.
  // Cells that fall outside the shown grid are dropped (-1); hidden columns are stepped over.
  // A block read from a row above the footer rows ends above them: their totals stay.
  std::vector<int> targetRows(parsed.Cells.size(), -1);
  const int endRow = parsed.FullGrid ? RowCount() : BlockWriteEnd(Point.Y);
  for (size_t i = 0; i < parsed.Cells.size(); ++i) {
    const int dc = parsed.Cells[i].Col - origin.X + Point.X, dr = parsed.Cells[i].Row - origin.Y + Point.Y;
    if (dc >= 0 && dr >= 0 && dc < ColCount() && dr < endRow) targetRows[i] = RealRowIndex(dr);
  }
  // Read over rows of this grid, a row's node level counts this grid's nodes over it, not
  // those of the grid that wrote the stream: column 0 keeps its level, and a node read adds its
  // own over its rows, as AddNode does (a node it replaced took its own as it went). A whole
  // grid read anew keeps the levels it was saved with: its rows are the rows it showed.
  const bool ownLevels = !parsed.FullGrid;
  // Real rows of the nodes read contracted, contracted once every cell is in: hiding their rows
  // now would move the rows the cells after them land on.
  std::vector<int> contracted;
  int lastRow = -1;
  int lastProgress = -1;
  // Bases of the blocks the stream carries, covered once every cell is read.
  std::vector<TPoint> loadedBlocks;
  for (size_t i = 0; i < parsed.Cells.size(); ++i) {
    TReadCell& cell = parsed.Cells[i];
    if (targetRows[i] < 0) continue;
    int tc = ToReal(GridIndex::DisplayCol(cell.Col - origin.X + Point.X)).Value;
    int tr = DisplRowIndex(targetRows[i]);
    if (intoBlock[i]) {
      const TPoint base = BaseCell(tc, tr);
      tc = base.X;
      tr = base.Y;
    }
    TBaseGrid::SetCells(tc, tr, cell.Text);
    if (tr != lastRow && OnFileProgress) {
      lastRow = tr;
      const int p = GridCSV::ProgressPercent(tr, std::max(1, RowCount()));
      if (p != lastProgress) {
        lastProgress = p;
        OnFileProgress(this, static_cast<int16_t>(p));
      }
    }
    if (!cell.Props) continue;
    TCellProperties* props = GetCellProperties(tc, tr);
    const bool blockBase = props->IsBaseCell();
    const int spanX = props->CellSpanX(), spanY = props->CellSpanY();
    const int nodeLevel = props->NodeLevel();
    ApplyProperties(*cell.Props, *props, tc, tr, AllColCount(), RowCount());
    if (ownLevels && tc == 0) props->SetNodeLevel(nodeLevel);
    props->SetOwnerCol(tc);
    props->SetOwnerRow(tr);
    if (intoBlock[i]) {
      // The block stays as it stands (also over rows hidden inside it).
      props->SetIsBaseCell(blockBase);
      props->SetCellSpanX(spanX);
      props->SetCellSpanY(spanY);
    } else if (!props->IsBaseCell()) {
      // A covered cell is covered by its block's base, read before it: a rectangle cut out of
      // a block carries covered cells alone, which land as plain cells with the value they show.
      props->SetIsBaseCell(true);
      props->SetCellSpanX(-1);
      props->SetCellSpanY(-1);
    } else if (props->IsBaseCell() && (props->CellSpanX() > 0 || props->CellSpanY() > 0)) {
      loadedBlocks.push_back(TPoint{tc, RealRowIndex(tr)});
    }
    if (!cell.Graphic) continue;
    const TRecord& gr = *cell.Graphic;
    const auto type = static_cast<TCellType>(gr.Int("CellGraphic.CellType"));
    // Written into a block whose base row is hidden, the graphic goes to that base, which the
    // block shows, not to the covered cell standing in for it.
    TCellGraphic* g = intoBlock[i] && HiddenBaseRealRow(tc, tr) >= 0 ? CreateHiddenBaseGraphic(tc, tr) : CreateOwnCellGraphic(tc, tr);
    if (g == nullptr) continue;
    if (type == ctImages) {
      g->SetMultiImage(tc, tr, 0, haLeft, vaTop,
                       [this](TObject* Sender, int C, int R) { ImageIndexesChanged(Sender, C, R); });
      const std::vector<String> items = cell.Object->List("Strings.Strings");
      if (auto* list = dynamic_cast<TIntList*>(g->CellBitmap); list != nullptr && !items.empty()) {
        try {
          list->SetStrValue(items[0]);
        } catch (const EConvertError&) {
          // A damaged index list keeps the indexes read before the fault.
        }
      }
    } else if (type == ctIcon) {
      g->OwnIcon(static_cast<TIcon*>(cell.Image.release()));
    } else if (cell.Image) {
      g->OwnObject(cell.Image.release());
    } else if (cell.Picture) {
      g->OwnObject(cell.Picture.release());
    } else if (type == ctFilePicture) {
      auto pic = std::make_unique<TFilePicture>();
      const String name = cell.Object->Str("Picture.Filename");
      // A picture file that is gone leaves the cell without its picture.
      if (!name.empty() && FileExists(name)) pic->SetFilename(name);
      g->OwnObject(pic.release());
    } else if (type == ctRadio) {
      auto items = std::make_unique<TStringList>();
      for (const String& s : cell.Object->List("Strings.Strings")) items->Add(s);
      g->OwnObject(items.release());
    }
    g->CellType = type;
    g->CellVAlign = static_cast<TCellVAlign>(std::clamp(gr.Int("CellGraphic.CellVAlign"), 0, static_cast<int>(vaFull)));
    g->CellHAlign = static_cast<TCellHAlign>(std::clamp(gr.Int("CellGraphic.CellHAlign"), 0, static_cast<int>(haFull)));
    g->CellIndex = gr.Int("CellGraphic.CellIndex");
    g->CellTransparent = gr.Bool("CellGraphic.CellTransparent");
    g->CellBoolean = gr.Bool("CellGraphic.CellBoolean");
    g->CellAngle = gr.Int("CellGraphic.CellAngle");
    g->CellValue = gr.Dbl("CellGraphic.CellValue");
    g->CellErrFrom = gr.Int("CellGraphic.CellErrFrom");
    g->CellErrLen = gr.Int("CellGraphic.CellErrLen");
    g->CellText = gr.Str("CellGraphic.CellText");
    if (ownLevels && tc == 0 && type == ctNode && NodeGraphic(tr) == g) {
      ShiftNodeLevels(tr, 1);
      if (g->CellBoolean) {
        g->CellBoolean = false;
        contracted.push_back(RealRowIndex(tr));
      }
    }
  }
  std::vector<int> written;
  for (int real : targetRows)
    if (real >= 0) written.push_back(real);
  std::sort(written.begin(), written.end());
  auto isWritten = [&written](int Real) { return std::binary_search(written.begin(), written.end(), Real); };
  // A block covers the rows its cells landed on. A node the read replaced showed the rows it
  // had hidden among them: the block ends before the first of those (its cells after that
  // stand as plain cells with the value they show, as those of a block cut by the rectangle),
  // so that it covers no value the stream did not bring.
  for (const TPoint& at : loadedBlocks) {
    const int d = DisplRowIndex(at.Y);
    TCellProperties* base = GetCellProperties(at.X, d);
    const int span = std::max(0, base->CellSpanY());
    int rows = 0;
    while (rows < span && d + rows + 1 < RowCount() && isWritten(RealRowIndex(d + rows + 1))) ++rows;
    if (rows < span) base->SetCellSpanY(rows);
    if (base->CellSpanX() <= 0 && base->CellSpanY() <= 0) {
      base->SetCellSpanX(-1);
      base->SetCellSpanY(-1);
      continue;
    }
    CoverLoadedBlock(at.X, d);
  }
  // The node rows read, with those of rows hidden meanwhile (a filter keeps its rows' nodes).
  KeepNodesInStep(true);
  // A node read contracted hides rows of this grid. Its own rows were never in the stream (it
  // holds the rows shown), so the cells the stream put after it are the rows shown after it
  // where it was saved: where they land inside its span here, it stays expanded, as hiding them
  // would hide the very cells just read.
  std::vector<int> toContract;
  for (int real : contracted) {
    const int last = NodeLastRealRow(DisplRowIndex(real));
    if (std::upper_bound(written.begin(), written.end(), real) == std::upper_bound(written.begin(), written.end(), last))
      toContract.push_back(real);
  }
  // From the last up: a node inside another hides its rows before the outer one hides its row.
  for (auto it = toContract.rbegin(); it != toContract.rend(); ++it) ContractNode(*it);
}

void TRivErodovOzar::LoadFromBinStream(TStream* Stream) {
  LoadAtPointFromBinStream(TPoint{0, 0}, Stream);
  if (FNumNodes > 0) RepaintCol(0);
}

void TRivErodovOzar::SaveToBinFile(const String& FileName) {
  TMemoryStream stream;
  SaveToBinStream(&stream);
  stream.SaveToFile(FileName);
}

void TRivErodovOzar::LoadFromBinFile(const String& FileName) {
  TMemoryStream stream;
  stream.LoadFromFile(FileName);
  stream.SetPosition(0);
  LoadFromBinStream(&stream);
}
