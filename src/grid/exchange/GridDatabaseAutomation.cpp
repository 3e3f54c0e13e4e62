// Tables and queries of database files into the grid. The database library sits above the
// grid and installs itself as the database server; the grid takes the field names into its
// last fixed row and the records into the rows below.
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

void TRivErodovOzar::LoadFromMDBSQL(const String& Filename, const String& SQL) {
  if (!DatabaseServer().OpenQuery) throw ERivGridError("Database server not found");
  std::unique_ptr<TDatabaseRecordSet> records = DatabaseServer().OpenQuery(Filename, SQL);

  const int fixedCols = FixedCols();
  const int fixedRows = FixedRows();
  const int fields = records->FieldCount();
  SetColCount(fixedCols + fields);
  // Field i goes to the i-th shown column after the fixed ones; hidden columns keep their texts.
  auto column = [&](int i) { return ToReal(GridIndex::DisplayCol(fixedCols + i)).Value; };
  if (fixedRows > 0)
    for (int i = 0; i < fields; ++i) SetCells(column(i), fixedRows - 1, records->FieldName(i));

  if (records->RecordCount() > 0) SetRowCount(fixedRows + records->RecordCount());

  for (int row = fixedRows; !records->Eof(); ++row) {
    // A record set that cannot count its records grows the grid as they come.
    if (row >= RowCount()) SetRowCount(row + 1);
    for (int i = 0; i < fields; ++i)
      SetLoadedCellText(column(i), row, records->ActualSize(i) > 0 ? records->Value(i) : String());
    records->MoveNext();
  }
  records->Close();
}
