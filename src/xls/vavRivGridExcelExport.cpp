// Export: the grid into a workbook sheet, written whole in memory and then saved as the program's
// text files are saved.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "classlib/Dialogs.h"
#include "classlib/RichEdit.h"
#include "classlib/RichText.h"
#include "classlib/ShellApi.h"
#include "classlib/Streams.h"
#include "classlib/SysUtils.h"
#include "grid/print/PrintSettings.h"
#include "grid/base/HTMLTextOperations.h"
#include "xls/vavRivGridExcel.h"
#include "xls/vavUBiffStrings.h"
#include "xls/vavUSheetNameList.h"
#include "xls/vavXlsMessages.h"

namespace {


// The grid's saved text of a cell (real column, display row), which its savers write: the grid
// keeps that routine to its own exchange code, and the export writes what they write.
struct TSavedCellText : TRivErodovOzar {
  static String Of(TRivErodovOzar* Grid, int ACol, int ARow) {
    return (Grid->*(&TSavedCellText::GetSavedCellText))(ACol, ARow);
  }
};

String ReplaceAllNoCase(const String& S, const String& Old, const String& New) {
  return StringReplace(S, Old, New, rfReplaceAll | rfIgnoreCase);
}

// The first Count characters of Name (a surrogate pair is one character).
WideString FirstCharacters(const WideString& Name, size_t Count) {
  size_t end = 0;
  for (size_t chars = 0; chars < Count && end < Name.size(); ++chars)
    end += IsHighSurrogate(Name[end]) && end + 1 < Name.size() && IsLowSurrogate(Name[end + 1]) ? 2 : 1;
  return Name.substr(0, end);
}

// The workbook names of a grid workbook's sheets, in sheet order. A grid sheet may be named what
// a workbook cannot hold: a name is cleaned and cut as the workbook does it, an empty one becomes
// "Sheet" and its number, and a name a sheet before it already has (letter case apart, as
// spreadsheet programs tell names apart) gets " (2)", " (3)", ... within the 31 characters.
std::vector<WideString> UniqueSheetNames(TRivGridWorkbook* Book) {
  std::vector<WideString> names;
  TSheetNameList taken;
  for (Integer i = 0; i < Book->Sheets()->Count(); ++i) {
    WideString valid = TSheetNameList::MakeValidSheetName(Utf8ToWide(Book->Sheets()->Items(i)->Name()));
    if (valid.empty()) valid = Utf8ToWide("Sheet" + std::to_string(i + 1));
    WideString name = valid;
    Integer at = 0;
    for (Integer k = 2; taken.FindFullString(name, at); ++k) {
      const WideString suffix = Utf8ToWide(" (" + std::to_string(k) + ")");
      name = FirstCharacters(valid, 31 - suffix.size()) + suffix;
    }
    taken.Add(name);
    names.push_back(name);
  }
  return names;
}

}  // namespace

// Rich text to be converted: raw RTF is not asked for.
bool TRivGridExcelIO::IsRtfText(const String& Text) const { return !FOptions->ExportRawRTF && IsRTFText(Text); }

// Rich text goes out as the plain text the grid's rich edit shows of it (unless raw RTF is
// asked for); every line break becomes a single line feed. Text that is not UTF-8 (titles from a
// Windows file) goes out as the Windows-1252 characters the grid shows for it.
String TRivGridExcelIO::PrepareExportText(const String& Text) {
  String text = ToDisplayText(Text);
  if (IsRtfText(text)) {
    TRichEdit* rich = CurrentGrid()->RichEdit();
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
    stream.SetPosition(0);
    rich->Lines()->LoadFromStream(stream);
    text = rich->Text();
  }
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

// The palette entries the workbook already uses, when colours may redefine the others.
void TRivGridExcelIO::PrepareUsedColors(TExcelFile* File) {
  FUsedColors = FOptions->UseExcelStandardColorPalette ? BooleanArray() : File->GetUsedPaletteColors();
}

void TRivGridExcelIO::XLSExport(const String& FileName, const String& SheetName, Integer SheetPos,
                                Integer SelectSheet, TInsertInSheet InsertInSheet) {
  if (CurrentGrid() == nullptr) RaiseXls(XlsMsg::NoGridAssigned);
  const bool exists = FileExists(FileName);
  if (exists && FOptions->ExportOverwrite == omWarn) {
    const String question = Format(FOptions->ExportOverwriteMessage, {FileName});
    if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  }
  // With omNever the existing workbook is read and the grid goes into one of its sheets.
  const bool intoExisting = exists && FOptions->ExportOverwrite == omNever;
  const bool workbookMode = FRivGridWorkbook != nullptr && SheetName.empty() && SheetPos == -1;

  TMemoryStream workbook;
  std::vector<WideString> sheetNames;
  std::unique_ptr<TExcelFile> file = CreateWorkbookFile();
  file->Connect();
  try {
    if (workbookMode) {
      // One sheet per grid sheet, named only once all exist, so that no name clashes on the way;
      // the names used on the way are none of the sheets' own.
      const Integer count = FRivGridWorkbook->Sheets()->Count();
      sheetNames = UniqueSheetNames(FRivGridWorkbook);
      TSheetNameList own;
      for (const WideString& name : sheetNames) own.Add(name);
      file->NewFile(count);
      for (Integer i = 1; i <= file->SheetCount(); ++i) {
        WideString passing = Utf8ToWide("_xx_@" + std::to_string(i) + "__" + std::to_string(i));
        Integer at = 0;
        while (own.FindFullString(passing, at)) passing += u'_';
        file->SetActiveSheet(i);
        file->SetActiveSheetName(passing);
      }
    } else if (intoExisting) {
      file->OpenFile(FileName);
      const WideString wanted = UpperCaseText(Utf8ToWide(SheetName));
      Integer found = 0;
      for (Integer i = 1; i <= file->SheetCount() && found == 0; ++i) {
        file->SetActiveSheet(i);
        if (!SheetName.empty() && UpperCaseText(file->GetActiveSheetName()) == wanted) found = i;
      }
      if (found > 0) {
        file->SetActiveSheet(found);
        const Integer k = (InsertInSheet == InsertInSheet_InsertRowsExceptFirstAndSecond ||
                           InsertInSheet == InsertInSheet_InsertColsExceptFirstAndSecond)
                              ? 1
                              : 0;
        switch (InsertInSheet) {
          case InsertInSheet_Clear: file->ClearSheet(); break;
          case InsertInSheet_OverwriteCells: break;
          case InsertInSheet_InsertRows:
          case InsertInSheet_InsertRowsExceptFirstAndSecond: {
            const Integer n = CurrentGrid()->RowCount() - FGridStartRow - 2 * k;
            if (n > 0) file->InsertAndCopyRows(65536, 65536, FXlsStartRow + k, n, true);
            break;
          }
          case InsertInSheet_InsertCols:
          case InsertInSheet_InsertColsExceptFirstAndSecond: {
            const Integer n = CurrentGrid()->ColCount() - FGridStartCol - 2 * k;
            if (n > 0) file->InsertAndCopyCols(256, 256, FXlsStartCol + k, n, true);
            break;
          }
        }
      } else {
        const Integer count = file->SheetCount();
        const Integer p = (SheetPos >= 1 && SheetPos <= count) ? SheetPos : count + 1;
        file->InsertAndCopySheets(-1, p, 1);
        file->SetActiveSheet(p);
      }
    } else {
      file->NewFile(1);
    }
    if (workbookMode) {
      TRivGridWorkbook* book = FRivGridWorkbook;
      FWorkSheetNum = book->Sheets()->Count();
      const Integer shown = book->ActiveSheet();
      try {
        for (Integer i = 1; i <= FWorkSheetNum; ++i) {
          FWorkSheet = i;
          file->SetActiveSheet(i);
          book->SetActiveSheet(i - 1);
          ExportSheet(file.get());
          file->SetActiveSheetName(sheetNames[static_cast<size_t>(i - 1)]);
        }
      } catch (...) {
        book->SetActiveSheet(shown);
        throw;
      }
      book->SetActiveSheet(shown);
    } else {
      FWorkSheetNum = 1;
      FWorkSheet = 1;
      ExportSheet(file.get());
    }
    if (!SheetName.empty()) file->SetActiveSheetName(Utf8ToWide(SheetName));
    file->SelectSheet(SelectSheet);
    file->Save(true, FileName, nullptr, nullptr, &workbook);
  } catch (...) {
    CloseWorkbookFile(file.get());
    throw;
  }
  CloseWorkbookFile(file.get());
  file.reset();
  // Saved as the program's text files are: only a completely written workbook replaces the
  // file that was there, a read-only file is kept and a link is written through.
  try {
    WriteFileAtomically(FileName, String(workbook.Bytes().begin(), workbook.Bytes().end()));
  } catch (const std::exception&) {
    RaiseXls(XlsMsg::CantWriteFile, {FileName});
  }
  if (FOptions->ExportShowInExcel) ShellExecute(0, "open", FileName, "", "", SW_SHOWNORMAL);
}

void TRivGridExcelIO::ExportSheet(TExcelFile* File) {
  TRivErodovOzar* grid = CurrentGrid();
  const TROZIOOptions& o = *FOptions;
  // The grid draws its cells without an inner offset, so sizes go over as they are.
  if (o.ExportPrintOptions) {
    File->SetPrintScale(100);
    // Printer settings present, in the grid's orientation.
    const TPrintSettings& print = *grid->PrintSettings();
    const Byte options = static_cast<Byte>(File->GetPrintOptions() & ~4);
    File->SetPrintOptions(print.Orientation == poLandscape ? options & ~2 : options | 2);
    // Print titles: the fixed rows and columns on every page, as the built-in name of code 7.
    const bool rows = print.RepeatFixedRows && grid->FixedRows() > 0;
    const bool cols = print.RepeatFixedCols && grid->FixedCols() > 0;
    if (rows || cols) {
      TXlsNamedRange titles;
      titles.Name = WideString(1, char16_t{7});
      titles.OptionFlags = 0;
      titles.NameSheetIndex = File->GetActiveSheet();
      String formula;
      if (rows) formula = "=$A$1:$" + EncodeColumn(kSheetCols) + "$" + std::to_string(grid->FixedRows());
      if (cols)
        formula += (rows ? ", " : "=") + String("$A$1:$") + EncodeColumn(grid->FixedCols()) + "$" + std::to_string(kSheetRows);
      titles.RangeFormula = Utf8ToWide(formula);
      File->AddRange(titles);
    }
  }
  File->SetOutlineSummaryRowsBelowDetail(o.ExportSummaryRowsBelowDetail);
  File->SetOutlineSummaryColsRightOfDetail(o.ExportSummaryRowsBelowDetail);
  File->SetShowGridLines(o.ExportShowGridLines);
  PrepareUsedColors(File);

  grid->ExportNotification(esExportStart, -1);

  // Real grid columns, each with its sheet column; hidden ones only when asked for, then hidden
  // on the sheet as well.
  std::vector<Integer> columns;
  for (Integer s = FGridStartCol; s < grid->AllColCount(); ++s)
    if (!grid->IsHiddenColumn(s) || o.ExportHiddenColumns) columns.push_back(s);
  // Real grid rows likewise; a shown row is read at its display index.
  std::vector<Integer> rows;
  for (Integer q = FGridStartRow; q < grid->AllRowCount(); ++q)
    if (!grid->IsHiddenRow(q) || o.ExportHiddenRows) rows.push_back(q);

  // The sheet's sizes leave out the grid's text offset, which its own cells add back.
  const TPoint margins = o.ExportCellMargins ? TPoint{0, 0} : grid->XYOffset();
  for (size_t k = 0; k < columns.size(); ++k) {
    const Integer c = FXlsStartCol + static_cast<Integer>(k), s = columns[k];
    if (grid->IsHiddenColumn(s)) File->SetColumnHidden(c, true);
    if (!o.ExportCellSizes) continue;
    const Integer w = RoundHalfEven((grid->GetAllColWidth(s) - margins.X) * 256.0 / 7.0);
    File->SetColumnWidth(c, w < 1 ? 0 : w);
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    const Integer r = FXlsStartRow + static_cast<Integer>(k), q = rows[k];
    if (grid->IsHiddenRow(q)) {
      File->SetRowHidden(r, true);
      continue;
    }
    if (!o.ExportCellSizes) continue;
    const Integer h = RoundHalfEven((grid->RowHeights(grid->DisplRowIndex(q)) - margins.Y) * 15.0);
    File->SetRowHeight(r, h < 1 ? 0 : h);
  }

  FCarriedBorders.assign(static_cast<size_t>(grid->AllColCount() + 2), TCarriedBorder{});
  std::vector<bool> goesOut(static_cast<size_t>(grid->AllColCount()), false);
  for (Integer s : columns) goesOut[static_cast<size_t>(s)] = true;
  auto outBetween = [&](Integer From, Integer To) {
    Integer n = 0;
    for (Integer x = std::max(From, 0); x <= To && x < static_cast<Integer>(goesOut.size()); ++x) n += goesOut[static_cast<size_t>(x)];
    return n;
  };
  for (size_t k = 0; k < rows.size(); ++k) {
    const Integer r = FXlsStartRow + static_cast<Integer>(k);
    if (grid->IsHiddenRow(rows[k])) {
      ExportHiddenRow(File, rows[k], r, columns);
      continue;
    }
    const Integer q = grid->DisplRowIndex(rows[k]);
    grid->ExportNotification(esExportNewRow, q);
    for (size_t j = 0; j < columns.size(); ++j) {
      // A merged block covers the sheet cells of its columns and rows that go out, so that it
      // covers no cell of a neighbour; when its base column is left out, the block's first
      // column that goes out shows the base cell, as the grid shows it.
      const Integer s = columns[j];
      const TRect block = grid->FullCell(s, q);
      Integer from = s;
      if (block.Left != s) {
        if (block.Top != q || goesOut[static_cast<size_t>(block.Left)] || outBetween(block.Left, s - 1) > 0) continue;
        from = block.Left;
      }
      const auto* p = dynamic_cast<const TCellProperties*>(grid->GetRawCellObject(from, q));
      const Integer spanX = outBetween(s + 1, block.Right);
      const Integer spanY = o.ExportHiddenRows ? (p != nullptr ? std::max(0, p->CellSpanY()) : 0) : block.Bottom - block.Top;
      ExportCell(File, from, q, r, FXlsStartCol + static_cast<Integer>(j), spanX, spanY);
      if (OnProgress) OnProgress(this, FWorkSheet, FWorkSheetNum, q - FGridStartRow, grid->RowCount() - FGridStartRow - 1);
    }
    // A node row's children are the rows below it in its span that go out (a contracted
    // node's only when hidden rows do), outlined at the node's level.
    if (o.ExportCellProperties) {
      const Integer level = grid->GetNodeLevel(q);
      const Integer span = grid->GetNodeSpan(q);
      Integer children = 0;
      for (size_t i = k + 1; i < rows.size() && rows[i] < rows[k] + span; ++i) ++children;
      if (level >= 0 && level <= 7 && children > 0)
        File->SetRowOutlineLevel(r + 1, std::min(r + children, kSheetRows), level);
    }
  }
  grid->ExportNotification(esExportDone, -1);
}

// A hidden row keeps only its texts in the grid; they go out with the sheet's formats.
void TRivGridExcelIO::ExportHiddenRow(TExcelFile* File, Integer GridRow, Integer XlsRow,
                                      const std::vector<Integer>& Columns) {
  TRivErodovOzar* grid = CurrentGrid();
  for (size_t j = 0; j < Columns.size(); ++j) {
    const String text = PrepareExportText(grid->GetAllCell(Columns[j], GridRow));
    if (text.empty()) continue;
    const Integer c = FXlsStartCol + static_cast<Integer>(j);
    const TWbkFormat fm = ReadCellFormat(File, XlsRow, c);
    if (FOptions->ExportCellFormats) WriteTypedText(File, XlsRow, c, text, fm, DateFormat, TimeFormat);
    else File->SetCellValue(XlsRow, c, Variant(Utf8ToWide(text)));
  }
}

void TRivGridExcelIO::ExportCell(TExcelFile* File, Integer GridCol, Integer GridRow, Integer XlsRow, Integer XlsCol,
                                 Integer SpanX, Integer SpanY) {
  TRivErodovOzar* grid = CurrentGrid();
  const TROZIOOptions& o = *FOptions;
  const auto* p = dynamic_cast<const TCellProperties*>(grid->GetRawCellObject(GridCol, GridRow));
  if (p != nullptr && !p->IsBaseCell()) return;  // covered by another cell's merged block
  const bool spans = p != nullptr && (SpanX > 0 || SpanY > 0);
  if (spans) File->MergeCells(XlsRow, XlsCol, XlsRow + SpanY, XlsCol + SpanX);

  TWbkFormat format = ReadCellFormat(File, XlsRow, XlsCol);
  TFont font;
  TBrush brush;
  brush.SetColor(grid->Color());
  TGridDrawState state;
  if (GridCol < grid->FixedCols() || GridRow < grid->FixedRows()) state += gdFixed;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  grid->GetVisualProperties(GridCol, GridRow, state, false, false, false, &brush, colorTo, mirror, mirrorTo, &font,
                            ha, va, ww, gd);

  format.Font.ColorIndex = NearestPaletteColor(File, font.Color());
  // A font record holds at most 409 points; a larger grid font goes out as the largest.
  format.Font.Size20 = static_cast<Word>(
      std::min(std::trunc(std::abs(static_cast<double>(font.Height())) * 72.0 / font.PixelsPerInch() * 20.0), 409.0 * 20.0));
  format.Font.Name = Utf8ToWide(font.Name());
  auto setStyle = [&](TWbkFontStyle style, bool on) {
    if (on) format.Font.Style += style;
    else format.Font.Style -= style;
  };
  setStyle(flsBold, font.Style().Contains(fsBold));
  setStyle(flsItalic, font.Style().Contains(fsItalic));
  setStyle(flsStrikeOut, font.Style().Contains(fsStrikeOut));
  format.Font.Underline = font.Style().Contains(fsUnderline) ? TWbkUnderline::fu_Single : TWbkUnderline::fu_None;

  ExportCellBorders(File, format, GridCol, GridRow, p != nullptr ? p->CellSpanX() : 0);
  if ((static_cast<Cardinal>(ColorToRGB(brush.Color())) & 0xFFFFFF) == 0xFFFFFF) {
    format.FillPattern.Pattern = 1;
  } else {
    format.FillPattern.Pattern = 2;
    format.FillPattern.FgColorIndex = NearestPaletteColor(File, brush.Color());
  }
  // Rotation: counter-clockwise angles up to 90 as they are, clockwise ones (270..359) as
  // 90 + their size; anything between has no sheet rotation.
  if (int angle = 0; grid->IsRotated(GridCol, GridRow, angle)) {
    angle = angle < 0 ? 360 - (-angle % 360) : angle % 360;
    if (angle <= 90) format.Rotation = static_cast<Byte>(angle);
    else if (angle >= 270) format.Rotation = static_cast<Byte>(450 - angle);
  }

  // The text the grid saves, not the one it shows: an empty check box cell saves its state.
  // Raw rich text, when asked for, is the cell's own text, which the saved text has converted.
  const String shownText = grid->Cells(GridCol, GridRow);
  const String saved = PrepareExportText(o.ExportRawRTF && IsRTFText(shownText) ? shownText
                                                                                : TSavedCellText::Of(grid, GridCol, GridRow));
  String text = UseUnicode ? PrepareExportText(WideToUtf8(grid->GetWideCell(GridCol, GridRow))) : saved;
  WideString formula = Utf8ToWide(saved);
  if (OnGetCellFormula) OnGetCellFormula(grid, GridCol, GridRow, Utf8ToWide(text), formula);
  if (o.ExportReadonlyCellsAsLocked) format.Locked = p != nullptr && p->ReadOnly();
  if (!o.ExportHTMLTags) text = ReplaceAllNoCase(text, "<br>", "\r\n");
  if (text.find('\n') != String::npos || (grid->WordWrap() && o.ExportWordWrapped)) format.WrapText = true;
  if (!o.ExportHTMLTags && text.find("</") != String::npos) {
    text = HTMLToPlainText(text);
    text = ReplaceAllNoCase(text, "&nbsp;", " ");
    text = ReplaceAllNoCase(text, "&amp;", "&");
    text = ReplaceAllNoCase(text, "&quot;", "\"");
  }
  format.HAlignment = ha == taLeftJustify    ? THWbkAlignment::fha_left
                      : ha == taRightJustify ? THWbkAlignment::fha_right
                      : ha == taCenter       ? THWbkAlignment::fha_center
                                             : THWbkAlignment::fha_general;
  format.VAlignment = va == vtaTop      ? TVWbkAlignment::fva_top
                      : va == vtaCenter ? TVWbkAlignment::fva_center
                                        : TVWbkAlignment::fva_bottom;
  const WideString wideText = Utf8ToWide(text);
  if (OnCellFormat) OnCellFormat(grid, GridCol, GridRow, XlsCol, XlsRow, wideText, format);
  bool asString = !o.ExportCellFormats;
  if (OnExportColumnFormat) OnExportColumnFormat(grid, GridCol, GridRow, XlsCol, XlsRow, wideText, asString);

  auto writeString = [&](const TWbkFormat& fm, bool withFormat) {
    if (withFormat) {
      File->SetCellValueX(XlsRow, XlsCol, TXlsCellValue{Variant(wideText), File->AddFormat(fm), false});
    } else {
      File->SetCellValue(XlsRow, XlsCol, Variant(wideText));
    }
  };
  // Text that only looks like a formula is kept as text rather than failing the whole export.
  auto writeFormula = [&]() {
    try {
      File->SetCellFormula(XlsRow, XlsCol, formula);
      return true;
    } catch (const Exception&) {
      return false;
    }
  };
  const bool isFormula = o.ExportFormulas && !formula.empty() && formula[0] == u'=';
  if (asString) {
    if (isFormula && writeFormula()) {
      if (o.ExportCellProperties) File->SetCellFormat(XlsRow, XlsCol, File->AddFormat(format));
    } else {
      writeString(format, o.ExportCellProperties);
    }
  } else {
    WideString dateFmt = Utf8ToWide(DateFormat), timeFmt = Utf8ToWide(TimeFormat);
    if (OnDateTimeFormat) OnDateTimeFormat(grid, GridCol, GridRow, XlsCol, XlsRow, wideText, dateFmt, timeFmt);
    if (isFormula && writeFormula()) {
      if (o.ExportCellProperties) File->SetCellFormat(XlsRow, XlsCol, File->AddFormat(format));
    } else {
      const TWbkFormat fm = o.ExportCellProperties ? format : ReadCellFormat(File, XlsRow, XlsCol);
      WriteTypedText(File, XlsRow, XlsCol, text, fm, WideToUtf8(dateFmt), WideToUtf8(timeFmt));
    }
  }
  if ((o.ExportCellProperties || !asString) && spans) FormatMergedRange(File, XlsRow, XlsCol, SpanX, SpanY, format);
  ExportCellGraphic(File, GridCol, GridRow, XlsRow, XlsCol);
  // The comment box goes beside the cell (beside its merged block), a little right and down.
  String comment;
  if (grid->IsComment(GridCol, GridRow, comment) && !comment.empty()) {
    const TXlsCellRange range = File->GetCellMergedBounds(XlsRow, XlsCol);
    Integer height = 75, width = 130;
    const WideString text = Utf8ToWide(PrepareExportText(comment));
    if (OnGetCommentBoxSize) OnGetCommentBoxSize(this, text, height, width);
    const TImageProperties box = ImagePropertiesFromPixels(File, XlsRow - 1, XlsCol + range.Right - range.Left + 1,
                                                           width, height, 14, 8);
    File->SetCellComment(XlsRow, XlsCol, text, box);
  }
}

// Every cell of a merged block takes its base cell's format, so that the block looks whole.
void TRivGridExcelIO::FormatMergedRange(TExcelFile* File, Integer XlsRow, Integer XlsCol, Integer SpanX, Integer SpanY,
                                        const TWbkFormat& Format) {
  const Integer xf = File->AddFormat(Format);
  for (Integer i = 0; i <= SpanY; ++i)
    for (Integer j = 0; j <= SpanX; ++j)
      if (i != 0 || j != 0) File->SetCellFormat(XlsRow + i, XlsCol + j, xf);
}

void TRivGridExcelIO::ExportCellBorders(TExcelFile* File, TWbkFormat& Format, Integer GridCol, Integer GridRow,
                                        Integer SpanX) {
  TRivErodovOzar* grid = CurrentGrid();
  const TROZIOOptions& o = *FOptions;
  TPen pen;
  TCellBorders borders;
  grid->GetCellBorder(GridCol, GridRow, &pen, borders);
  // Each side may have its own pen, as the painter draws it.
  TPen leftPen, topPen, rightPen, bottomPen;
  for (TPen* side : {&leftPen, &topPen, &rightPen, &bottomPen}) side->Assign(&pen);
  if (grid->OnGetCellBorderProp) grid->OnGetCellBorderProp(grid, GridRow, GridCol, &leftPen, &topPen, &rightPen, &bottomPen);
  TColor left = leftPen.Color(), top = topPen.Color(), right = rightPen.Color(), bottom = bottomPen.Color();
  // Grid lines as borders: vertical lines give top and bottom borders, horizontal ones left
  // and right.
  if (o.ExportHardBorders && grid->GridLineWidth() > 0) {
    const TColor line = grid->GridLineColor();
    if (grid->Options().Contains(goVertLine)) {
      if (!borders.Contains(cbTop)) borders += cbTop, top = line;
      if (!borders.Contains(cbBottom)) borders += cbBottom, bottom = line;
    }
    if (grid->Options().Contains(goHorzLine)) {
      if (!borders.Contains(cbLeft)) borders += cbLeft, left = line;
      if (!borders.Contains(cbRight)) borders += cbRight, right = line;
    }
  }
  std::vector<TCarriedBorder>& carried = FCarriedBorders;
  const Integer last = static_cast<Integer>(carried.size()) - 1;
  if (GridCol < 0 || GridCol + 1 > last) return;
  const Integer a = std::clamp(SpanX, 0, last - 1 - GridCol);
  auto thin = [&](TColor Color) { return TWbkOneBorder{TWbkBorderStyle::fbs_Thin, NearestPaletteColor(File, Color)}; };
  auto thinIndex = [](Integer Index) { return TWbkOneBorder{TWbkBorderStyle::fbs_Thin, Index}; };
  TCarriedBorder& here = carried[static_cast<size_t>(GridCol)];
  if (borders.Contains(cbTop)) Format.Borders.Top = thin(top);
  else if (here.Bottom) Format.Borders.Top = thinIndex(here.BottomColor);
  if (borders.Contains(cbLeft)) Format.Borders.Left = thin(left);
  else if (here.Right) Format.Borders.Left = thinIndex(here.RightColor);
  const Integer bottomIndex = borders.Contains(cbBottom) ? NearestPaletteColor(File, bottom) : 0;
  if (borders.Contains(cbBottom)) Format.Borders.Bottom = thinIndex(bottomIndex);
  for (Integer i = GridCol; i <= GridCol + a; ++i) {
    carried[static_cast<size_t>(i)].Bottom = borders.Contains(cbBottom);
    carried[static_cast<size_t>(i)].BottomColor = bottomIndex;
  }
  TCarriedBorder& next = carried[static_cast<size_t>(GridCol + a + 1)];
  next.Right = borders.Contains(cbRight);
  if (next.Right) {
    Format.Borders.Right = thin(right);
    next.RightColor = Format.Borders.Right.ColorIndex;
  }
}

void TRivGridExcelIO::WriteTypedText(TExcelFile* File, Integer XlsRow, Integer XlsCol, const String& Text,
                                     const TWbkFormat& Fm, const String& DateFmt, const String& TimeFmt) {
  StoreTypedText(File, XlsRow, XlsCol, Text, Fm, DateFmt, TimeFmt);
  // What opens again must be what was typed: a number, Boolean or date that the import would
  // show otherwise ("007", "-0", "1e-400", "true", "0.50000") is kept as a number only when a
  // format of its typed decimals shows it as typed, else it goes out as text.
  if (ShowsAsTyped(File, XlsRow, XlsCol, Text)) return;
  const Variant value = File->GetCellValue(XlsRow, XlsCol);
  const WideString typed = TypedDecimalsFormat(Text);
  if (value.VType() == varDouble && !typed.empty()) {
    TWbkFormat fm = ReadCellFormat(File, XlsRow, XlsCol);
    fm.Format = typed;
    File->SetCellValueX(XlsRow, XlsCol, TXlsCellValue{value, File->AddFormat(fm), false});
    if (ShowsAsTyped(File, XlsRow, XlsCol, Text)) return;
  }
  File->SetCellValueX(XlsRow, XlsCol, TXlsCellValue{Variant(Utf8ToWide(Text)), File->AddFormat(Fm), false});
}

void TRivGridExcelIO::StoreTypedText(TExcelFile* File, Integer XlsRow, Integer XlsCol, const String& Text,
                                     const TWbkFormat& Fm, const String& DateFmt, const String& TimeFmt) {
  const String t = Trim(Text);
  // The data grid writes numbers with '.', whatever the regional decimal separator is. A number
  // in exponent form goes on to the typed-text rule, which gives it a format that shows it as
  // written.
  Extended number = 0;
  if (FormatSettings.DecimalSeparator != '.' && TryParseFloatDot(t, number) && LowerCase(t).find('e') == String::npos) {
    File->SetCellValueX(XlsRow, XlsCol, TXlsCellValue{Variant(static_cast<double>(number)), File->AddFormat(Fm), false});
    return;
  }
  // A date must be written the regional way in full; labels such as "1-2" stay text.
  TDateTime when = 0;
  String pattern;
  bool hasTime = false, hasDate = false;
  if (TryParseDateTime(t, when, pattern, TimeFmt, DateFmt, hasTime, hasDate) && hasDate) {
    const String datePart = hasTime ? t.substr(0, t.find(' ')) : t;
    if (!IsShortDateText(datePart)) {
      File->SetCellValueX(XlsRow, XlsCol, TXlsCellValue{Variant(Utf8ToWide(Text)), File->AddFormat(Fm), false});
      return;
    }
  }
  File->SetCellString(XlsRow, XlsCol, Utf8ToWide(Text), Fm, DateFmt, TimeFmt);
}

// Whether the import gives Text back for the sheet cell as it stands. A text value always does;
// a number, Boolean or date does when its format shows it exactly as Text (line breaks apart,
// which a value has none of).
bool TRivGridExcelIO::ShowsAsTyped(TExcelFile* File, Integer XlsRow, Integer XlsCol, const String& Text) {
  const Variant value = File->GetCellValue(XlsRow, XlsCol);
  if (value.IsString()) return true;
  // The import shows numbers with '.', as the data grid reads them.
  const char decimal = FormatSettings.DecimalSeparator, thousands = FormatSettings.ThousandSeparator;
  FormatSettings.DecimalSeparator = '.';
  if (thousands == '.') FormatSettings.ThousandSeparator = ',';
  Integer color = clBlack;
  String shown;
  try {
    shown = ImportedCellText(value, WideToUtf8(ReadCellFormat(File, XlsRow, XlsCol).Format), File->GetOptions1904Dates(),
                             color, UseUnicode);
  } catch (...) {
    FormatSettings.DecimalSeparator = decimal;
    FormatSettings.ThousandSeparator = thousands;
    throw;
  }
  FormatSettings.DecimalSeparator = decimal;
  FormatSettings.ThousandSeparator = thousands;
  if (shown == Text) return true;
  // A number typed with the regional decimal separator comes back with '.', the way the data
  // grid reads numbers: the same number, which stays a number for other programs.
  return decimal != '.' && shown == StringReplace(Text, String(1, decimal), ".", rfReplaceAll);
}

// The format that shows a plain number typed with decimals ("0.50000", "-3.250", with '.' or
// the regional decimal separator) with every typed decimal; empty for any other text.
WideString TRivGridExcelIO::TypedDecimalsFormat(const String& Text) {
  size_t i = Text.size() > 0 && Text[0] == '-' ? 1 : 0;
  const size_t digits = i;
  while (i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i]))) ++i;
  if (i == digits || i >= Text.size() || (Text[i] != '.' && Text[i] != FormatSettings.DecimalSeparator))
    return WideString();
  const size_t decimals = Text.size() - i - 1;
  if (decimals == 0 || decimals > 30) return WideString();
  for (size_t k = i + 1; k < Text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(Text[k]))) return WideString();
  return Utf8ToWide("0." + String(decimals, '0'));
}
