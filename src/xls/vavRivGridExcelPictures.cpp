// Pictures between the grid and a sheet: sheet pictures become cell pictures on import, cell
// graphics become sheet pictures on export, and the anchor arithmetic both sides share.
#include <cmath>

#include "classlib/Bitmap.h"
#include "classlib/Jpeg.h"
#include "classlib/Picture.h"
#include "classlib/ImgList.h"
#include "classlib/Streams.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridCellDrawer.h"
#include "xls/vavRivGridExcel.h"
#include "xls/vavUBiffPictures.h"
#include "xls/vavXlsMessages.h"

namespace {

// A cell picture is a bitmap of the anchor's size; an anchor claiming more than this is not
// made into one.
constexpr Integer kMostPictureSide = 8192;
// Nor is one of more pixels than this, or whose stored image declares more (decoding it would
// take that much memory before it is scaled); and the cell pictures of one import together
// have at most kMostWorkbookPixels, past which the import is refused: a small damaged file
// could otherwise claim gigabytes. A pixel costs 4 bytes and its share of drawing and copying
// into the grid: 16 million keep an import within about 100 MB and a second or two.
constexpr Int64 kMostCellPicturePixels = 8'000'000;
constexpr Int64 kMostWorkbookPixels = 16'000'000;

double ColumnPixels(TExcelFile* File, Integer Col) { return File->GetColumnWidthHiddenIsZero(Col) / (256.0 / 7.0); }

// A row's own height whether or not it holds cells yet (an export places a picture before the
// rows below it are written), none for a hidden row, the default for a row never sized.
double RowPixels(TExcelFile* File, Integer Row) { return File->GetRowHeightHiddenIsZero(Row) / 15.0; }

// The picture kinds the grid can show from a sheet.
bool Showable(TXlsImgTypes Type) {
  return Type == TXlsImgTypes::xli_Jpeg || Type == TXlsImgTypes::xli_Bmp || Type == TXlsImgTypes::xli_Png;
}

// The 1-based cells of an anchor as a workbook file hands it out. Reading adds one to each
// 16-bit row and column, so a drawing in the sheet's last row (stored as 65535) comes back
// as row 0: that 0 is row 65536.
struct TAnchorCells {
  Integer Col1, Row1, Col2, Row2;
};

Integer Unwrapped(Word Index) { return Index == 0 ? 65536 : Index; }

TAnchorCells CellsOf(const TClientAnchor& Anchor) {
  return {Unwrapped(Anchor.Col1), Unwrapped(Anchor.Row1), Unwrapped(Anchor.Col2), Unwrapped(Anchor.Row2)};
}

}  // namespace

TPoint AnchorPixelSize(TExcelFile* File, const TClientAnchor& Anchor) {
  const TAnchorCells a = CellsOf(Anchor);
  double width = 0, height = 0;
  for (Integer c = a.Col1; c < a.Col2 && c <= kSheetCols; ++c) width += ColumnPixels(File, c);
  width += -Anchor.Dx1 / 1024.0 * ColumnPixels(File, a.Col1) + Anchor.Dx2 / 1024.0 * ColumnPixels(File, a.Col2);
  for (Integer r = a.Row1; r < a.Row2 && r <= kSheetRows; ++r) height += RowPixels(File, r);
  height += -Anchor.Dy1 / 255.0 * RowPixels(File, a.Row1) + Anchor.Dy2 / 255.0 * RowPixels(File, a.Row2);
  return TPoint{RoundHalfEven(width), RoundHalfEven(height)};
}

TImageProperties ImagePropertiesFromPixels(TExcelFile* File, Integer Row, Integer Col, Integer Width, Integer Height,
                                           Integer Dx, Integer Dy) {
  if (File == nullptr) RaiseXls(XlsMsg::NoOpenFile);
  TImageProperties p;
  if (Col < 1) Col = 1, Dx = 0;
  if (Row < 1) Row = 1, Dy = 0;
  double dx = Dx, dy = Dy;
  while (Col < kSheetCols && ColumnPixels(File, Col) < dx) dx -= ColumnPixels(File, Col++);
  while (Row < kSheetRows && RowPixels(File, Row) < dy) dy -= RowPixels(File, Row++);
  p.Col1 = Col;
  p.Row1 = Row;
  const double w1 = ColumnPixels(File, Col), h1 = RowPixels(File, Row);
  p.dx1 = w1 > 0 ? RoundHalfEven(dx * 1024 / w1) : 0;
  p.dy1 = h1 > 0 ? RoundHalfEven(dy * 255 / h1) : 0;
  // The far edge: the cell it falls in and how far into it.
  double acc = h1 - dy;
  Integer r = Row;
  while (acc < Height && r < kSheetRows) acc += RowPixels(File, ++r);
  const double h2 = RowPixels(File, r);
  p.Row2 = r;
  p.dy2 = h2 > 0 ? RoundHalfEven((h2 - (acc - Height)) / h2 * 255) : 0;
  // Past the last row the box would need rows of the default height.
  if (acc < Height) {
    const double rowPx = std::max(1.0, File->GetDefaultRowHeight() / 15.0);
    p.Row2 += static_cast<Integer>(std::ceil((Height - acc) / rowPx));
    p.dy2 = 255;
  }
  acc = w1 - dx;
  Integer c = Col;
  while (acc < Width && c < kSheetCols) acc += ColumnPixels(File, ++c);
  const double w2 = ColumnPixels(File, c);
  p.Col2 = c;
  p.dx2 = w2 > 0 ? RoundHalfEven((w2 - (acc - Width)) / w2 * 1024) : 0;
  if (acc < Width) {
    const double colPx = std::max(1.0, File->GetDefaultColWidth() / (256.0 / 7.0));
    p.Col2 += static_cast<Integer>(std::ceil((Width - acc) / colPx));
    p.dx2 = 1024;
  }
  // A box past the sheet's end moves back inside it.
  if (p.Row2 > kSheetRows) p.Row1 -= p.Row2 - kSheetRows, p.Row2 = kSheetRows;
  if (p.Col2 > kSheetCols) p.Col1 -= p.Col2 - kSheetCols, p.Col2 = kSheetCols;
  p.Row1 = std::max(p.Row1, 1);
  p.Col1 = std::max(p.Col1, 1);
  return p;
}

// ---- Import ----

void TRivGridExcelIO::ImportPictures(TExcelFile* File, TSheetImage& Image, double Zoom, Integer& RowCount,
                                     Integer& ColCount) {
  TRivErodovOzar* grid = CurrentGrid();
  for (Integer p = 0, n = File->GetPicturesCount(-1); p < n; ++p) {
    TMemoryStream stream;
    TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
    TClientAnchor anchor;
    try {
      File->GetPicture(-1, p, &stream, type, anchor);
    } catch (const Exception&) {
      continue;  // a picture whose bytes cannot be had is skipped
    }
    const TAnchorCells a = CellsOf(anchor);
    // An anchor past the sheet's end comes from a damaged file.
    if (a.Col1 < 1 || a.Row1 < 1 || a.Col2 > kSheetCols || a.Row2 > kSheetRows || a.Col2 < a.Col1 || a.Row2 < a.Row1)
      continue;
    const TPoint size = AnchorPixelSize(File, anchor);
    const Integer w = RoundHalfEven(Zoom * size.X), h = RoundHalfEven(Zoom * size.Y);
    String bytes(stream.Bytes().begin(), stream.Bytes().end());
    Int64 declaredW = 0, declaredH = 0;
    const bool declared = DeclaredImageSize(bytes, declaredW, declaredH);
    // A picture too large to be made is left out whole: neither the grid's size nor a merged
    // block of its cells (which would hide their values behind nothing) comes from it.
    if (w > kMostPictureSide || h > kMostPictureSide || Int64{w} * h > kMostCellPicturePixels ||
        (declared && declaredW * declaredH > kMostCellPicturePixels))
      continue;
    // A picture starting past the middle of the sheet's last column or row stays in it.
    const Integer col = anchor.Dx1 > 512 ? std::min(a.Col1 + 1, kSheetCols) : a.Col1;
    const Integer row = anchor.Dy1 > 127 ? std::min(a.Row1 + 1, kSheetRows) : a.Row1;
    const Integer spanX = std::max(1, a.Col2 - col + 1), spanY = std::max(1, a.Row2 - row + 1);
    if (AutoResizeGrid) {
      // One more than the picture's last cell, as far as the grid's limits allow.
      const Integer cols = std::min(a.Col2 + FGridStartCol - FXlsStartCol + 2, kSheetCols);
      if (ColCount < cols && grid->FixedCols() < cols) ColCount = Image.ColCount = cols;
      const Integer rows = std::min(a.Row2 + FGridStartRow - FXlsStartRow + 2, kSheetRows);
      if (RowCount < rows && grid->FixedRows() < rows) RowCount = Image.RowCount = rows;
    }
    if (a.Row1 < FXlsStartRow || a.Col1 < FXlsStartCol || ColCount < a.Col2 + FGridStartCol - FXlsStartCol ||
        RowCount < a.Row2 + FGridStartRow - FXlsStartRow)
      continue;
    TSheetImage::TPictureCell cell{FGridStartCol + col - FXlsStartCol, FGridStartRow + row - FXlsStartRow, spanX,
                                   spanY, nullptr, String(), TXlsImgTypes::xli_Unknown, 0, 0, 0, 0};
    // Sized here, decoded by DecodePictures; a picture that cannot be shown keeps its cell's
    // merge but no picture. Neither does one whose stored size cannot be read beforehand: the
    // decoder would take whatever size it finds. Decoding costs the stored pixels, drawing and
    // keeping the cell's: both count against the workbook's budget, so that many small cells
    // showing one huge stored image cannot take minutes.
    if (Showable(type) && declared && w >= 1 && h >= 1) {
      FPicturePixels += Int64{w} * h + declaredW * declaredH;
      if (FPicturePixels > kMostWorkbookPixels)
        throw EWorkbookTooLarge(FormatXlsMessage(
            XlsMsg::TooManyPicturePixels,
            {Int64((FPicturePixels + 999'999) / 1'000'000), Int64(kMostWorkbookPixels / 1'000'000)}));
      cell.Bytes = std::move(bytes);
      cell.Type = type;
      cell.Width = w;
      cell.Height = h;
      cell.StoredWidth = declaredW;
      cell.StoredHeight = declaredH;
    }
    Image.Pictures.push_back(std::move(cell));
  }
}

void TRivGridExcelIO::DecodePictures(TSheetImage& Image) {
  for (TSheetImage::TPictureCell& cell : Image.Pictures) {
    if (cell.Width < 1) continue;
    try {
      TMemoryStream stream;
      stream.WriteString(cell.Bytes);
      stream.SetPosition(0);
      TPicture picture;
      bool handled = false;
      // A JPEG drawn smaller than it is stored is decoded no larger than it is drawn.
      PictureFromXlsImage(&stream, cell.Type, &picture, handled,
                          JpegScaleFor(cell.StoredWidth, cell.StoredHeight, cell.Width, cell.Height));
      // PNG bytes, which a workbook may hold as well, go to the picture loader.
      if (!handled && cell.Type == TXlsImgTypes::xli_Png) picture.LoadFromBytes(cell.Bytes), handled = true;
      if (!handled) RaiseXls(XlsMsg::NotHandled);
      auto bitmap = std::make_unique<TBitmap>(cell.Width, cell.Height);
      bitmap->Canvas()->StretchDraw(TRect{0, 0, cell.Width, cell.Height}, picture.Graphic());
      cell.Bitmap = std::move(bitmap);
    } catch (const std::exception&) {
      // The cell keeps its merge but shows no picture.
    }
    cell.Bytes = String();
  }
}

// ---- Export ----

void TRivGridExcelIO::ExportCellGraphic(TExcelFile* File, Integer GridCol, Integer GridRow, Integer XlsRow,
                                        Integer XlsCol) {
  TRivErodovOzar* grid = CurrentGrid();
  TCellGraphic* graphic = grid->GetCellGraphic(GridCol, GridRow);
  if (graphic == nullptr) return;
  switch (graphic->CellType) {
    case ctBitmap:
      if (auto* bitmap = dynamic_cast<TBitmap*>(graphic->CellBitmap))
        ExportCellPicture(File, bitmap, *graphic, GridCol, GridRow, XlsRow, XlsCol);
      break;
    case ctPicture:
      if (auto* picture = dynamic_cast<TPicture*>(graphic->CellBitmap); picture && picture->Graphic())
        ExportCellPicture(File, picture->Graphic(), *graphic, GridCol, GridRow, XlsRow, XlsCol);
      break;
    case ctInterface: {
      // A self-drawing object goes out as what it draws, at the size it takes in the cell.
      auto* drawer = dynamic_cast<IGridCellDrawer*>(graphic->CellBitmap);
      if (drawer == nullptr) break;
      const TPoint size = grid->GetCellGraphicSizeScaled(GridCol, GridRow, 1.0, grid->ColWidths(GridCol),
                                                         grid->RowHeights(GridRow));
      if (size.X <= 0 || size.Y <= 0) break;
      TBitmap bitmap(std::min(size.X, kMostPictureSide), std::min(size.Y, kMostPictureSide));
      bitmap.Canvas()->Brush()->SetColor(clWhite);
      bitmap.Canvas()->FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
      drawer->Draw(bitmap.Canvas(), TRect{0, 0, bitmap.Width(), bitmap.Height()}, grid, false, GridRow, GridCol);
      ExportCellPicture(File, &bitmap, *graphic, GridCol, GridRow, XlsRow, XlsCol);
      break;
    }
    case ctImageList: {
      TCustomImageList* images = grid->GridImages();
      if (images == nullptr || graphic->CellIndex < 0 || graphic->CellIndex >= images->Count()) break;
      TBitmap bitmap;
      images->GetBitmap(graphic->CellIndex, &bitmap);
      ExportCellPicture(File, &bitmap, *graphic, GridCol, GridRow, XlsRow, XlsCol);
      break;
    }
    default: break;
  }
}

void TRivGridExcelIO::ExportCellPicture(TExcelFile* File, TGraphic* Graphic, const TCellGraphic& CellGraphic,
                                        Integer GridCol, Integer GridRow, Integer XlsRow, Integer XlsCol) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  TRivErodovOzar* grid = CurrentGrid();
  std::string bytes;
  if (dynamic_cast<TJPEGImage*>(Graphic) != nullptr) {
    bytes = Graphic->SaveToBytes();
  } else {
    TBitmap flat(Graphic->Width(), Graphic->Height());
    flat.Canvas()->Draw(0, 0, Graphic);
    TJPEGImage jpeg;
    jpeg.Assign(&flat);
    bytes = jpeg.SaveToBytes();
  }
  TPoint size = grid->GetCellGraphicSizeScaled(GridCol, GridRow, 1.0, grid->ColWidths(GridCol),
                                               grid->RowHeights(GridRow));
  if (size.X <= 0 || size.Y <= 0) size = TPoint{Graphic->Width(), Graphic->Height()};
  const TPoint cell = grid->CellSize(GridCol, GridRow);
  Integer dx = 1, dy = 1;
  if (CellGraphic.CellHAlign == haRight) dx = cell.X - size.X;
  else if (CellGraphic.CellHAlign == haCenter && size.X < cell.X) dx = (cell.X - size.X) / 2;
  if (CellGraphic.CellVAlign == vaBottom) dy = cell.Y - size.Y;
  else if (CellGraphic.CellVAlign == vaCenter && size.Y < cell.Y) dy = (cell.Y - size.Y) / 2;
  const TImageProperties anchor = ImagePropertiesFromPixels(File, XlsRow, XlsCol, size.X, size.Y, dx, dy);
  File->AddImage(ByteArray(bytes.begin(), bytes.end()), TXlsImgTypes::xli_Jpeg, anchor,
                 TWbkAnchorType::at_MoveAndDontResize);
}
