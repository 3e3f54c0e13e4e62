#include "xls/GridSpreadsheetServer.h"

#include <algorithm>

#include "classlib/SysUtils.h"
#include "xls/vavRivGridExcel.h"
#include "xls/vavBiffAdapter.h"

namespace {

// A grid of the bridge's own, without fixed cells, that holds one sheet's values.
std::unique_ptr<TRivErodovOzar> ScratchGrid() {
  std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  return grid;
}

// The bridge places sheet cell A1 at grid cell (0, 0) and copies values only.
void ValuesOnly(TRivGridExcelIO& Bridge, TRivErodovOzar* Grid) {
  Bridge.SetRivErodovOzar(Grid);
  Bridge.SetGridStartCol(0);
  Bridge.SetGridStartRow(0);
  TROZIOOptions* o = Bridge.Options();
  o->ImportCellProperties = false;
  o->ImportCellSizes = false;
  o->ImportImages = false;
  o->ImportPrintOptions = false;
  o->ExportCellSizes = false;
  o->ExportCellProperties = false;
  o->ExportPrintOptions = false;
}

std::vector<String> SheetNames(const String& FileName) {
  TRivGridExcelIO bridge(nullptr);
  bridge.LoadSheetNames(FileName);
  std::vector<String> names;
  for (Integer i = 0; i < bridge.SheetNamesCount(); ++i) names.push_back(bridge.SheetNames(i));
  return names;
}

// The sheet the workbook opens with.
Integer ActiveSheet(const String& FileName) {
  TXLSFile file(nullptr);
  file.Connect();
  Integer active = 1;
  try {
    file.OpenFile(FileName);
    active = file.SheetCount() > 0 ? file.GetActiveSheet() : 1;
  } catch (...) {
    file.CloseFile();
    throw;
  }
  file.CloseFile();
  return active;
}

std::vector<std::vector<String>> ReadSheet(const String& FileName, const String& SheetName) {
  if (!FileExists(FileName)) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  std::unique_ptr<TRivErodovOzar> grid = ScratchGrid();
  TRivGridExcelIO bridge(nullptr);
  ValuesOnly(bridge, grid.get());
  try {
    if (SheetName.empty())
      bridge.XLSImport(FileName, ActiveSheet(FileName));
    else
      bridge.XLSImport(FileName, SheetName);
  } catch (const Exception&) {
    throw Exception("Incorrect XLS file");
  }
  // The used range: the rows and columns between the first and the last value.
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) {
      if (grid->Cells(c, r).empty()) continue;
      if (top < 0) top = r;
      bottom = r;
      left = left < 0 ? c : std::min(left, c);
      right = std::max(right, c);
    }
  std::vector<std::vector<String>> values;
  for (int r = top; top >= 0 && r <= bottom; ++r) {
    auto& row = values.emplace_back();
    for (int c = left; c <= right; ++c) row.push_back(grid->Cells(c, r));
  }
  return values;
}

void WriteSheet(const String& FileName, const String& SheetName, const std::vector<std::vector<String>>& Values) {
  std::unique_ptr<TRivErodovOzar> grid = ScratchGrid();
  size_t width = 1;
  for (const auto& row : Values) width = std::max(width, row.size());
  grid->SetColCount(static_cast<int>(width));
  grid->SetRowCount(std::max<int>(1, static_cast<int>(Values.size())));
  for (size_t r = 0; r < Values.size(); ++r)
    for (size_t c = 0; c < Values[r].size(); ++c)
      grid->SetCells(static_cast<int>(c), static_cast<int>(r), Values[r][c]);
  TRivGridExcelIO bridge(nullptr);
  ValuesOnly(bridge, grid.get());
  // Without a sheet name a new workbook replaces the file; with one, an existing workbook is
  // kept and the values go into that sheet (made when it is missing).
  bridge.Options()->ExportOverwrite = SheetName.empty() ? omAlways : omNever;
  bridge.XLSExport(FileName, SheetName, -1, 1, InsertInSheet_OverwriteCells);
}

}  // namespace

void InstallGridSpreadsheetServer() {
  TRivErodovOzar::SetSpreadsheetServer({SheetNames, ReadSheet, WriteSheet});
}
