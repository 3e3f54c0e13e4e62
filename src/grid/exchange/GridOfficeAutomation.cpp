// Sheets of spreadsheet workbooks in and out of the grid. The workbook engine sits above the
// grid and installs itself as the spreadsheet server; the grid sizes itself to a sheet's used
// range and places and gathers the values.
#include <algorithm>

#include "classlib/Forms.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace {

TRivErodovOzar::TSpreadsheetServer& Server() {
  static TRivErodovOzar::TSpreadsheetServer server;
  return server;
}

const TRivErodovOzar::TSpreadsheetServer& RequireServer() {
  if (!Server().SheetNames || !Server().ReadSheet || !Server().WriteSheet)
    throw ERivGridError("Excel OLE server not found");
  return Server();
}

}  // namespace

// The hourglass while a routine runs; the cursor before comes back also after an error.
TRivErodovOzar::THourGlass::THourGlass() : FOld(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
TRivErodovOzar::THourGlass::~THourGlass() { Screen->SetCursor(FOld); }

void TRivErodovOzar::SetSpreadsheetServer(TSpreadsheetServer Server_) { Server() = std::move(Server_); }

TStringList* TRivErodovOzar::GetXLSSheets(const String& FileName) {
  THourGlass busy;
  const std::vector<String> names = RequireServer().SheetNames(FileName);
  auto list = std::make_unique<TStringList>();
  for (const String& name : names) list->Add(name);
  return list.release();
}

void TRivErodovOzar::LoadFromXLS(const String& Filename) { LoadXLS(Filename, String()); }

void TRivErodovOzar::LoadFromXLSSheet(const String& Filename, const String& SheetName) { LoadXLS(Filename, SheetName); }

void TRivErodovOzar::LoadXLS(const String& Filename, const String& SheetName, bool ReplaceCells) {
  THourGlass busy;
  const TSpreadsheetServer& server = RequireServer();
  struct TAnnounce {
    TRivErodovOzar* Grid;
    ~TAnnounce() {
      Grid->DoCellsChanged(TRect{0, 0, Grid->ColCount(), Grid->RowCount()});
      Grid->RecalcFooters();
    }
  } announce{this};
  if (!SheetName.empty()) {
    const std::vector<String> names = server.SheetNames(Filename);
    if (std::find(names.begin(), names.end(), SheetName) == names.end())
      throw ERivGridError("Excel worksheet " + SheetName + " not found");
  }
  std::vector<std::vector<String>> values = server.ReadSheet(Filename, SheetName);
  // An empty sheet's used range is its first cell.
  if (values.empty()) values.emplace_back(1, String());
  size_t width = 1;
  for (const auto& row : values) width = std::max(width, row.size());
  const int rows = static_cast<int>(values.size());
  const int cols = static_cast<int>(width);

  const int fixedCols = FixedCols();
  // The header rows a filter level lowered stand again once the load drops the hidden rows:
  // the sheet's rows go below them, as in a grid never filtered.
  const int fixedRows = FixedRowsOfWholeLoad();
  const int c0 = SaveFixedCells ? 0 : fixedCols;
  const int r0 = SaveFixedCells ? 0 : fixedRows;
  // Cells the sheet leaves empty are emptied too: no text of the table before stays inside
  // the sheet's range. The values go to the shown columns; hidden ones keep their texts.
  auto valueAt = [&values](int i, int j) {
    const auto& row = values[static_cast<size_t>(i)];
    return static_cast<size_t>(j) < row.size() ? row[static_cast<size_t>(j)] : String();
  };
  // Over the cells that stand (and stay: replacing empties the normal cells with their blocks
  // first), a load that would lose values under a merged block is refused before anything
  // changes (but the contracted nodes, open first so that the rows weighed are those written).
  OpenNodesForWholeLoad();
  if (FMergeCount > 0) {
    std::vector<TBlockWriteCell> cells;
    for (int i = 0; i < rows && r0 + i < RowCount(); ++i)
      for (int j = 0; j < cols && c0 + j < ColCount(); ++j) {
        const int real = ToReal(GridIndex::DisplayCol(c0 + j)).Value;
        if (!(ReplaceCells && EmptiedByReplace(real, r0 + i))) cells.push_back({real, r0 + i, valueAt(i, j)});
      }
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first, in its own row: ended later, it would mark or write a row
  // the count moved onto its place.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  // The sheet's rows are the grid's rows: a row hidden now would come back among them.
  DropHiddenRowsForWholeLoad();
  if (ReplaceCells) ClearNormalCells();
  SetColCount(cols + c0);
  // The sheet holds the footer's row last, as the text format does: the count takes that row,
  // its marks and its undo steps to the new last row, and cuts the data rows above it.
  const int before = RowCount();
  const bool footerRow = FooterRowShown() && FFixedFooters > 0;
  SetRowCount(rows + r0);
  // The sheet's rows are the grid's rows: the rows the count cut go whole (kept past the count,
  // they would come back with their cells when it grows), and rows it gains that were cut
  // before come back empty.
  if (RowCount() < before) ClearCellRect(0, RowCount(), AllColCount() - 1, before - 1, false);
  ForgetRowsPastCount();
  const int gained = before - (footerRow ? 1 : 0), lastGained = RowCount() - 1 - (footerRow ? 1 : 0);
  if (gained <= lastGained) ClearCellRect(0, gained, AllColCount() - 1, lastGained, false);
  for (int r = gained; r <= lastGained; ++r) ClearAppendedRowFlags(r);
  if (fixedCols < ColCount()) SetFixedCols(fixedCols);
  if (fixedRows < RowCount()) SetFixedRows(fixedRows);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) StoreLoadedCellTextInBlock(ToReal(GridIndex::DisplayCol(c0 + j)), r0 + i, valueAt(i, j));
}

std::vector<std::vector<String>> TRivErodovOzar::SheetValues() {
  const int c0 = SaveFixedCells ? 0 : FixedCols();
  const int r0 = SaveFixedCells ? 0 : FixedRows();
  std::vector<std::vector<String>> values;
  ExportNotification(esExportStart, r0);
  for (int r = r0; r < RowCount(); ++r) {
    ExportNotification(esExportNextRow, r);
    auto& row = values.emplace_back();
    for (int c = c0; c < ColCount(); ++c) {
      String text = GetSavedCellText(RealColIndex(c), r);
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      row.push_back(std::move(text));
    }
  }
  ExportNotification(esExportDone, -1);
  return values;
}

void TRivErodovOzar::SaveToXLS(const String& Filename, bool) {
  // No spreadsheet program keeps a workbook open here: every save makes a new workbook, its
  // data from the first row on.
  THourGlass busy;
  const TSpreadsheetServer& server = RequireServer();
  server.WriteSheet(Filename, String(), SheetValues());
}

void TRivErodovOzar::SaveToXLSSheet(const String& Filename, const String& SheetName) {
  THourGlass busy;
  const TSpreadsheetServer& server = RequireServer();
  server.WriteSheet(Filename, SheetName, SheetValues());
}
