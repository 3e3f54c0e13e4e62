#include "database/GridDatabaseServer.h"

#include "classlib/Streams.h"
#include "database/OdbcConnection.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// The query's result read whole, so that its records are counted before the grid takes them.
class TOdbcRecordSet : public TRivErodovOzar::TDatabaseRecordSet {
 public:
  TOdbcRecordSet(const String& ConnectionString, const String& SQL) {
    TOdbcConnection connection;
    connection.Open(ConnectionString);
    TOdbcStatement statement(connection);
    statement.ExecDirect(SQL);
    const int columns = statement.ColumnCount();
    // A statement that changes the database gives no record set to show.
    if (columns == 0) throw EOleError("The statement returns no records");
    for (int i = 0; i < columns; ++i) FNames.push_back(statement.ColumnName(i));
    while (statement.Fetch()) {
      auto& record = FRecords.emplace_back();
      for (int i = 0; i < columns; ++i) record.push_back(statement.Data(i));
    }
    // The statement goes before the connection does: disconnecting frees the connection's
    // statements, and freeing one of them again afterwards reads freed memory.
    statement.Close();
  }
  int FieldCount() const override { return static_cast<int>(FNames.size()); }
  String FieldName(int Index) const override { return FNames.at(static_cast<size_t>(Index)); }
  int ActualSize(int Index) const override {
    const auto& value = Field(Index);
    return value ? static_cast<int>(value->size()) : 0;
  }
  String Value(int Index) const override { return Field(Index).value_or(String()); }
  int RecordCount() const override { return static_cast<int>(FRecords.size()); }
  bool Eof() const override { return FCurrent >= FRecords.size(); }
  void MoveNext() override {
    if (!Eof()) ++FCurrent;
  }
  void Close() override {
    FRecords.clear();
    FCurrent = 0;
  }

 private:
  const std::optional<String>& Field(int Index) const {
    if (Eof()) throw EOleError("No current record");
    return FRecords[FCurrent].at(static_cast<size_t>(Index));
  }
  std::vector<String> FNames;
  std::vector<std::vector<std::optional<String>>> FRecords;
  size_t FCurrent = 0;
};

struct TDatabaseKind {
  const char* Signature;
  size_t Offset;
  const char* Driver;
  const char* FileKey;
  const char* Description;
};

// Access files name their engine after four bytes of page header; SQLite files start with
// their format name.
constexpr TDatabaseKind Kinds[] = {
    {"Standard Jet DB", 4, "MDBTools", "DBQ", "Access databases"},
    {"Standard ACE DB", 4, "MDBTools", "DBQ", "Access databases"},
    {"SQLite format 3", 0, "SQLite3", "Database", "SQLite databases"},
};

std::unique_ptr<TRivErodovOzar::TDatabaseRecordSet> OpenQuery(const String& FileName, const String& SQL) {
  return std::make_unique<TOdbcRecordSet>(DatabaseConnectionString(FileName), SQL);
}

}  // namespace

String DatabaseConnectionString(const String& FileName) {
  String head(32, '\0');
  {
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    head.resize(static_cast<size_t>(std::max(0, file.Read(head.data(), static_cast<Integer>(head.size())))));
  }
  for (const TDatabaseKind& kind : Kinds) {
    const String signature(kind.Signature);
    if (head.size() < kind.Offset + signature.size() || head.compare(kind.Offset, signature.size(), signature) != 0)
      continue;
    if (!TOdbcConnection::DriverInstalled(kind.Driver))
      throw EOleError(String("The ODBC driver ") + kind.Driver + " for " + kind.Description + " is not installed");
    // The drivers take the value up to the next ';' and know no quoting: a longer name would
    // open (or make) another file.
    if (FileName.find(';') != String::npos)
      throw EOleError("The database file name \"" + FileName + "\" holds a ';', which the ODBC driver cannot take");
    return String("DRIVER={") + kind.Driver + "};" + kind.FileKey + "=" + FileName;
  }
  throw EOleError("\"" + FileName + "\" is not an Access database");
}

void InstallGridDatabaseServer() { TRivErodovOzar::SetDatabaseServer({OpenQuery}); }
