// Tables and queries of database files into the grid. The database library sits above the
// grid and installs itself as the database server; the grid takes the field names into its
// last fixed row and the records into the rows below.
#include <algorithm>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace {

TRivErodovOzar::TDatabaseServer& DatabaseServer() {
  static TRivErodovOzar::TDatabaseServer server;
  return server;
}

}  // namespace

void TRivErodovOzar::SetDatabaseServer(TDatabaseServer Server_) { DatabaseServer() = std::move(Server_); }

void TRivErodovOzar::LoadFromMDBTable(const String& Filename, const String& Table) {
  LoadFromMDBSQL(Filename, "SELECT * FROM " + Table);
}

// The records are read whole before the grid changes: a load that would give a merged block
// two values (its names or its fields) is refused with the grid as it was, and a field that
// lands in a block goes to the block's base, where the block shows it.
void TRivErodovOzar::LoadFromMDBSQL(const String& Filename, const String& SQL) {
  if (!DatabaseServer().OpenQuery) throw ERivGridError("Database server not found");
  std::unique_ptr<TDatabaseRecordSet> records = DatabaseServer().OpenQuery(Filename, SQL);

  const int fixedCols = FixedCols();
  // The footer rows stay the last rows: the records go into the rows above them, the row count
  // making room for both (the floating footer's row moves down with the count).
  const int footers = FixedFooters();
  const int fields = records->FieldCount();
  const int counted = records->RecordCount();
  std::vector<String> names;
  for (int i = 0; i < fields; ++i) names.push_back(records->FieldName(i));
  std::vector<std::vector<String>> values;
  for (; !records->Eof(); records->MoveNext()) {
    std::vector<String>& record = values.emplace_back();
    for (int i = 0; i < fields; ++i) record.push_back(records->ActualSize(i) > 0 ? records->Value(i) : String());
  }
  records->Close();
  // Records drop the hidden rows: the header rows a filter level lowered stand again, the
  // names and records go below them as in a grid never filtered.
  const int fixedRows = values.empty() ? FixedRows() : FixedRowsOfWholeLoad();

  // Field i goes to the i-th shown column after the fixed ones; hidden columns keep their texts.
  auto column = [&](int i) { return ToReal(GridIndex::DisplayCol(fixedCols + i)); };
  if (!values.empty()) OpenNodesForWholeLoad();
  if (FMergeCount > 0) {
    // Only cells that stand now can belong to a block: added columns and rows are plain.
    std::vector<TBlockWriteCell> cells;
    const int shownFields = std::min(fields, ColCount() - fixedCols);
    if (fixedRows > 0)
      for (int i = 0; i < shownFields; ++i) cells.push_back({column(i).Value, fixedRows - 1, names[static_cast<size_t>(i)]});
    for (int r = 0; r < static_cast<int>(values.size()) && fixedRows + r < RowCount() - footers; ++r)
      for (int i = 0; i < shownFields; ++i)
        cells.push_back({column(i).Value, fixedRows + r, values[static_cast<size_t>(r)][static_cast<size_t>(i)]});
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first, validated in its own cell: written back later, it would land
  // on a loaded cell.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  // The records are the grid's data rows: a row hidden now would come back among them. A
  // query without records writes the names alone and leaves the rows as they are.
  if (!values.empty()) DropHiddenRowsForWholeLoad();

  SetColCount(fixedCols + fields);
  if (fixedRows > 0)
    for (int i = 0; i < fields; ++i) SetCells(column(i).Value, fixedRows - 1, names[static_cast<size_t>(i)]);
  if (counted > 0) SetRowCountForLoad(fixedRows + counted + footers);
  for (int r = 0; r < static_cast<int>(values.size()); ++r) {
    const int row = fixedRows + r;
    // A record set that cannot count its records grows the grid as they come.
    if (row >= RowCount() - footers) SetRowCountForLoad(row + 1 + footers);
    for (int i = 0; i < fields; ++i)
      StoreLoadedCellTextInBlock(column(i), row, values[static_cast<size_t>(r)][static_cast<size_t>(i)]);
  }
  if (!values.empty()) ForgetRowsPastCount();
}
