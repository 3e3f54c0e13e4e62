// The grid's database routines over the ODBC path, on a SQLite file made here and on an Access
// file written page by page: field names into the last fixed row, records from the first
// normal row, null values as empty cells, the row count of an empty result, and the errors of
// the drivers, of a missing driver, of files of no database kind and of a build without the
// database library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "classlib/Forms.h"
#include "database/GridDatabaseServer.h"
#include "database/OdbcConnection.h"
#include "grid/model/RivErodovOzar.h"

// The Access driver's SQL parser keeps the conditions of a WHERE clause after the query
// (a few hundred bytes a query); the sanitized build is not about that library. Its leaks are
// told apart by their whole call chain, which the fast unwinder cuts short inside the library.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmdbsql.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

class GridDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("zorvan_db_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    InstallGridDatabaseServer();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }

  // A SQLite file of the given statements, written through the same driver the load reads with.
  std::string Database(const std::vector<std::string>& statements) {
    const std::string file = File("sites.db");
    TOdbcConnection connection;
    connection.Open("DRIVER={SQLite3};Database=" + file);
    for (const std::string& sql : statements) {
      TOdbcStatement statement(connection);
      statement.ExecDirect(sql);
    }
    return file;
  }
  std::string Species() {
    return Database({"CREATE TABLE species (name TEXT, sites INTEGER, cover REAL, note TEXT)",
                     "INSERT INTO species VALUES ('Ωmega fern', 12, 0.5, NULL)",
                     "INSERT INTO species VALUES ('moss', 3, NULL, '" + std::string(10000, 'n') + "')",
                     "INSERT INTO species VALUES ('', -1, 2.25, 'last')"});
  }

  // The first page of an Access file names its engine; the rest of this one is empty, so the
  // Access driver finds no catalog in it.
  std::string AccessHeaderOnly() {
    const std::string mdb = File("sites.mdb");
    std::ofstream(mdb, std::ios::binary) << std::string("\0\1\0\0Standard Jet DB\0", 20) << std::string(8172, '\0');
    return mdb;
  }

  static std::unique_ptr<TRivErodovOzar> Grid(int cols, int rows, int fixedCols, int fixedRows) {
    std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedCols(fixedCols);
    grid->SetFixedRows(fixedRows);
    return grid;
  }
  static std::vector<std::string> Row(TRivErodovOzar& grid, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(grid.Cells(c, row));
    return cells;
  }

  std::filesystem::path dir;
};

TEST_F(GridDatabase, TableFillsTheGridBelowItsFieldNames) {
  const std::string file = Species();
  // A grid larger than the result, with old text where the names and records go.
  auto grid = Grid(8, 20, 1, 2);
  grid->SetCells(0, 1, "row title");
  grid->SetCells(2, 2, "old");
  grid->LoadFromMDBTable(file, "species");

  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->FixedRows(), 2);
  EXPECT_EQ(Row(*grid, 1), (std::vector<std::string>{"row title", "name", "sites", "cover", "note"}));
  EXPECT_EQ(Row(*grid, 2), (std::vector<std::string>{"", "Ωmega fern", "12", "0.5", ""}));
  EXPECT_EQ(Row(*grid, 3), (std::vector<std::string>{"", "moss", "3", "", std::string(10000, 'n')}));
  EXPECT_EQ(Row(*grid, 4), (std::vector<std::string>{"", "", "-1", "2.25", "last"}));
}

TEST_F(GridDatabase, QueriesWithAndWithoutFixedRows) {
  const std::string file = Species();
  auto grid = Grid(2, 2, 0, 0);
  grid->LoadFromMDBSQL(file, "SELECT name, sites * 2 AS twice FROM species WHERE sites > 0 ORDER BY sites");
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(Row(*grid, 0), (std::vector<std::string>{"moss", "6"}));
  EXPECT_EQ(Row(*grid, 1), (std::vector<std::string>{"Ωmega fern", "24"}));

  // No record: the names are written, the rows stay as they were.
  auto empty = Grid(3, 7, 1, 1);
  empty->SetCells(1, 4, "kept");
  empty->LoadFromMDBSQL(file, "SELECT name, note FROM species WHERE sites > 100");
  EXPECT_EQ(empty->ColCount(), 3);
  EXPECT_EQ(empty->RowCount(), 7);
  EXPECT_EQ(Row(*empty, 0), (std::vector<std::string>{"", "name", "note"}));
  EXPECT_EQ(empty->Cells(1, 4), "kept");
}

TEST_F(GridDatabase, FailuresAreReportedWithTheirCause) {
  const std::string file = Species();
  const std::string text = File("plain.txt");
  std::ofstream(text) << "species,sites\nmoss,3\n";
  const std::string tiny = File("tiny.mdb");
  std::ofstream(tiny) << "Sta";
  // The driver would cut the name at the ';' and open (or make) a file "odd".
  const std::string semicolon = File("odd;name.db");
  std::filesystem::copy_file(file, semicolon);
  const struct {
    std::string file, sql, message;
  } cases[] = {
      {file, "SELECT * FROM nowhere", "no such table: nowhere"},
      {file, "SELEC name FROM species", "syntax error"},
      {file, "UPDATE species SET sites = 0 WHERE sites > 100", "The statement returns no records"},
      {text, "SELECT * FROM species", "\"" + text + "\" is not an Access database"},
      {tiny, "SELECT * FROM species", "\"" + tiny + "\" is not an Access database"},
      {semicolon, "SELECT * FROM species", "holds a ';'"},
      // Through the Access driver: it opens the file and fails on the query.
      {AccessHeaderOnly(), "SELECT * FROM species", "Couldn't parse SQL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql + " on " + c.file);
    auto grid = Grid(3, 3, 1, 1);
    grid->SetCells(1, 1, "kept");
    try {
      grid->LoadFromMDBSQL(c.file, c.sql);
      ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(grid->Cells(1, 1), "kept");
  }
  EXPECT_FALSE(std::filesystem::exists(File("odd")));

  auto grid = Grid(3, 3, 1, 1);
  EXPECT_THROW(grid->LoadFromMDBTable(File("missing.mdb"), "species"), EFOpenError);
  TRivErodovOzar::SetDatabaseServer({});
  try {
    grid->LoadFromMDBTable(file, "species");
    ADD_FAILURE() << "no error";
  } catch (const ERivGridError& e) {
    EXPECT_STREQ(e.what(), "Database server not found");
  }
}

TEST_F(GridDatabase, AccessFilesGoToTheAccessDriver) {
  const std::string mdb = AccessHeaderOnly();
  EXPECT_EQ(DatabaseConnectionString(mdb), "DRIVER={MDBTools};DBQ=" + mdb);
  EXPECT_EQ(DatabaseConnectionString(Species()), "DRIVER={SQLite3};Database=" + File("sites.db"));
}

TEST_F(GridDatabase, AccessFileThroughTheAccessDriver) {
  // An Access file written page by page (tests/data/database/access_file.py): the same table
  // as above, with no long note.
  const std::string mdb = File("species.mdb");
  const std::string command = "python3 '" ZORVAN_TEST_DATA "/database/access_file.py' '" + mdb + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  using Rows = std::vector<std::vector<std::string>>;
  const struct {
    std::string sql;
    Rows rows;
  } cases[] = {
      {"SELECT * FROM species",
       {{"", "name", "sites", "cover", "note"},
        {"", "Ωmega fern", "12", "0.5", ""},
        {"", "moss", "3", "", "on stones"},
        {"", "", "-1", "2.25", "last"}}},
      {"SELECT note, name FROM species WHERE sites > 2", {{"", "note", "name"}, {"", "", "Ωmega fern"}, {"", "on stones", "moss"}}},
      // No record: the grid keeps its rows.
      {"SELECT sites FROM species WHERE sites > 100", {{"", "sites"}, {"", ""}, {"", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto grid = Grid(2, 3, 1, 1);
    if (c.sql.starts_with("SELECT *"))
      grid->LoadFromMDBTable(mdb, "species");
    else
      grid->LoadFromMDBSQL(mdb, c.sql);
    Rows rows;
    for (int r = 0; r < grid->RowCount(); ++r) rows.push_back(Row(*grid, r));
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(GridDatabase, MissingDriverIsNamed) {
  const std::string mdb = AccessHeaderOnly();
  // A driver manager whose driver list is empty. It keeps the first list it read, so the load
  // runs in a fresh process.
  const std::string drivers = File("etc");
  std::filesystem::create_directories(drivers);
  std::ofstream(drivers + "/odbcinst.ini") << "";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ODBCSYSINI", drivers.c_str(), 1);
        auto grid = Grid(3, 3, 1, 1);
        int code = 0;
        try {
          grid->LoadFromMDBTable(mdb, "species");
        } catch (const EOleError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          code = 3;
        }
        TearDown();  // the fresh process made a folder of its own
        // Out without the leak check: the process ends in the middle of a test.
        std::fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(3), "The ODBC driver MDBTools for Access databases is not installed");
}

// A record set that learns its size only by reading, as a forward-only cursor does.
class TUncounted : public TRivErodovOzar::TDatabaseRecordSet {
 public:
  int FieldCount() const override { return 1; }
  String FieldName(int) const override { return "n"; }
  int ActualSize(int) const override { return 1; }
  String Value(int) const override { return std::to_string(FRecord); }
  int RecordCount() const override { return -1; }
  bool Eof() const override { return FRecord >= 5; }
  void MoveNext() override { ++FRecord; }
  void Close() override {}

 private:
  int FRecord = 0;
};

TEST_F(GridDatabase, UncountedRecordsGrowTheGrid) {
  TRivErodovOzar::SetDatabaseServer({[](const String&, const String&) { return std::make_unique<TUncounted>(); }});
  auto grid = Grid(2, 3, 0, 1);
  grid->LoadFromMDBSQL("any", "SELECT n FROM t");
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(Row(*grid, 0), std::vector<std::string>{"n"});
  for (int r = 1; r < 6; ++r) EXPECT_EQ(grid->Cells(0, r), std::to_string(r - 1));
}

// Under a footer row the records fill the rows above it and the footer row stays the last row,
// holding what it held when the floating footer shows it; the count makes room for both, also
// when the records are counted only as they come.
TEST_F(GridDatabase, RecordsStayAboveTheFooterRow) {
  const std::string file = Database({"CREATE TABLE t (n TEXT)", "INSERT INTO t VALUES ('0')", "INSERT INTO t VALUES ('1')",
                                     "INSERT INTO t VALUES ('2')", "INSERT INTO t VALUES ('3')", "INSERT INTO t VALUES ('4')"});
  const struct {
    const char* Name;
    bool Floating, Counted;
    int Rows;  // the grid's rows before the load: one fixed row, the data rows, the footer row
  } cases[] = {
      {"floating footer, more records than data rows", true, true, 4},
      {"floating footer, fewer records than data rows", true, true, 9},
      {"floating footer, records counted as they come", true, false, 4},
      {"fixed footer row set by hand", false, true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Counted) InstallGridDatabaseServer();
    else TRivErodovOzar::SetDatabaseServer({[](const String&, const String&) { return std::make_unique<TUncounted>(); }});
    auto grid = Grid(1, c.Rows, 0, 1);
    if (c.Floating) grid->FloatingFooter()->SetVisible(true);
    else grid->SetFixedFooters(1);
    grid->SetCells(0, c.Rows - 1, "sum");
    grid->LoadFromMDBSQL(file, "SELECT n FROM t");
    EXPECT_EQ(grid->RowCount(), 1 + 5 + 1);
    EXPECT_EQ(grid->FixedFooters(), 1);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->Cells(0, r), std::to_string(r - 1));
    EXPECT_EQ(grid->Cells(0, 6), "sum");
  }
}

// Fields that land on a merged block: a block that takes one value shows it and stays whole; one
// that would take two refuses the load with the grid as it was (no value lost under a block).
TEST_F(GridDatabase, MergedBlocksTakeOneValueOrTheLoadIsRefused) {
  const std::string file = Database({"CREATE TABLE t (a TEXT, b TEXT)", "INSERT INTO t VALUES ('x', 'x')",
                                     "INSERT INTO t VALUES ('p', 'q')"});
  const struct {
    const char* Name;
    int Col, Row, SpanX, SpanY;
    bool Refused;
  } cases[] = {
      {"one value across a record", 1, 1, 2, 1, false},
      {"two values across a record", 1, 2, 2, 1, true},
      {"two records down a column", 1, 1, 1, 2, true},
      {"two field names", 1, 0, 2, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = Grid(3, 3, 1, 1);
    grid->MergeCells(c.Col, c.Row, c.SpanX, c.SpanY);
    grid->SetCells(c.Col, c.Row, "block");
    if (c.Refused) {
      EXPECT_THROW(grid->LoadFromMDBSQL(file, "SELECT a, b FROM t"), ERivGridError);
      EXPECT_EQ(grid->Cells(c.Col, c.Row), "block");
      EXPECT_EQ(grid->Cells(c.Col + c.SpanX - 1, c.Row + c.SpanY - 1), "block") << "a covered cell reads its block";
      EXPECT_EQ(Row(*grid, c.Row == 0 ? 1 : 0), (std::vector<std::string>{"", "", ""}));
    } else {
      grid->LoadFromMDBSQL(file, "SELECT a, b FROM t");
      EXPECT_EQ(Row(*grid, 0), (std::vector<std::string>{"", "a", "b"}));
      EXPECT_EQ(Row(*grid, 1), (std::vector<std::string>{"", "x", "x"}));
      EXPECT_EQ(Row(*grid, 2), (std::vector<std::string>{"", "p", "q"}));
      EXPECT_EQ(grid->GetRawCellText(2, 1), "") << "the value stands at the block's base only";
    }
    EXPECT_TRUE(grid->IsMergedCell(c.Col + c.SpanX - 1, c.Row + c.SpanY - 1));
  }
}

}  // namespace
