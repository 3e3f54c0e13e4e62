/*
 * Wraps the ODBC C API in a connection and a statement that raise EOleError, carrying the driver's
 * diagnostic text, when a call fails. A connection owns an environment handle and a connection
 * handle from construction to destruction; Open connects without prompting, and Close disconnects
 * only when connected. A statement is allocated on a connection's handle and runs SQL text
 * directly. Its result is then read one row at a time: ColumnCount and ColumnName describe the
 * columns, Fetch moves to the next row, and Data reads one column of that row as text.
 */
#include "database/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The diagnostic records of a handle, one line each, without the trailing line end.
String Diagnostics(SQLSMALLINT Type, SQLHANDLE Handle) {
  String text;
  // Diagnostic records are numbered from 1, and the first index without a record ends the loop.
  for (SQLSMALLINT i = 1;; ++i) {
    std::array<SQLCHAR, 6> state{};
    std::array<SQLCHAR, 1024> message{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRec(Type, Handle, i, state.data(), &native, message.data(),
                                       static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    // The buffer starts zeroed and its size is passed to the driver, so a long message arrives cut
    // short but still terminated.
    String line(reinterpret_cast<const char*>(message.data()));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

void Check(SQLRETURN Result, SQLSMALLINT Type, SQLHANDLE Handle, const char* What) {
  if (SQL_SUCCEEDED(Result)) return;
  // Without a handle there are no records to read, so only the generic text is left.
  String text = Handle ? Diagnostics(Type, Handle) : String();
  if (text.empty()) text = String("Database error in ") + What;
  throw EOleError(text);
}

// Whether the last call on the statement cut its text short (and more of it follows).
bool Truncated(SQLHSTMT Statement) {
  std::array<SQLCHAR, 6> state{};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1;; ++i) {
    // A null message buffer asks for the SQLSTATE alone; 01004 is the state for string data
    // truncated on the right.
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, Statement, i, state.data(), &native, nullptr, 0, &length)))
      return false;
    if (String(reinterpret_cast<const char*>(state.data())) == "01004") return true;
  }
}

SQLHENV NewEnvironment() {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
    throw EOleError("The ODBC driver manager cannot start");
  // The ODBC 3 behaviour must be declared before a connection handle can be allocated from this
  // environment.
  const SQLRETURN rc = SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(rc)) {
    const String text = Diagnostics(SQL_HANDLE_ENV, env);
    // Nothing owns the environment yet, so it is freed here before the throw.
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    throw EOleError(text.empty() ? String("The ODBC driver manager cannot start") : text);
  }
  return env;
}

}  // namespace

TOdbcConnection::TOdbcConnection() {
  FEnvironment = NewEnvironment();
  SQLHDBC dbc = SQL_NULL_HDBC;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, FEnvironment, &dbc);
  if (!SQL_SUCCEEDED(rc)) {
    // The diagnostics come from the environment, since no connection handle exists. The destructor
    // does not run when a constructor throws, so the environment is freed here.
    const String text = Diagnostics(SQL_HANDLE_ENV, FEnvironment);
    SQLFreeHandle(SQL_HANDLE_ENV, FEnvironment);
    throw EOleError(text.empty() ? String("The ODBC driver manager cannot make a connection") : text);
  }
  FConnection = dbc;
}

TOdbcConnection::~TOdbcConnection() {
  Close();
  SQLFreeHandle(SQL_HANDLE_DBC, FConnection);
  SQLFreeHandle(SQL_HANDLE_ENV, FEnvironment);
}

bool TOdbcConnection::DriverInstalled(const String& Name) {
  SQLHENV env = NewEnvironment();
  bool found = false;
  std::array<SQLCHAR, 256> description{};
  std::array<SQLCHAR, 1024> attributes{};
  SQLSMALLINT descriptionLength = 0;
  SQLSMALLINT attributesLength = 0;
  // The first call starts the driver list over and later calls continue it. The name must equal a
  // driver's description exactly.
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN rc = SQLDrivers(env, direction, description.data(), static_cast<SQLSMALLINT>(description.size()),
                                    &descriptionLength, attributes.data(),
                                    static_cast<SQLSMALLINT>(attributes.size()), &attributesLength);
    if (!SQL_SUCCEEDED(rc)) break;
    if (Name == reinterpret_cast<const char*>(description.data())) {
      found = true;
      break;
    }
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

void TOdbcConnection::Open(const String& ConnectionString) {
  Close();
  SQLSMALLINT length = 0;
  const SQLRETURN rc =
      SQLDriverConnect(FConnection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(ConnectionString.c_str())),
                       SQL_NTS, nullptr, 0, &length, SQL_DRIVER_NOPROMPT);
  // FConnected is set only after a successful connect, so a failed Open leaves Close with nothing
  // to do.
  Check(rc, SQL_HANDLE_DBC, FConnection, "SQLDriverConnect");
  FConnected = true;
}

void TOdbcConnection::Close() {
  if (!FConnected) return;
  SQLDisconnect(FConnection);
  FConnected = false;
}

TOdbcStatement::TOdbcStatement(TOdbcConnection& Connection) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  // When the allocation fails there is no statement handle yet, so the diagnostics are read from
  // the connection.
  Check(SQLAllocHandle(SQL_HANDLE_STMT, Connection.Handle(), &stmt), SQL_HANDLE_DBC, Connection.Handle(),
        "SQLAllocHandle");
  FStatement = stmt;
}

TOdbcStatement::~TOdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, FStatement); }

void TOdbcStatement::ExecDirect(const String& SQL) {
  const SQLRETURN rc =
      SQLExecDirect(FStatement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(SQL.c_str())), SQL_NTS);
  // A statement that changes no row answers "no data"; that is no error.
  if (rc == SQL_NO_DATA) return;
  Check(rc, SQL_HANDLE_STMT, FStatement, "SQLExecDirect");
}

int TOdbcStatement::ColumnCount() {
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(FStatement, &count), SQL_HANDLE_STMT, FStatement, "SQLNumResultCols");
  return count;
}

String TOdbcStatement::ColumnName(int Index) {
  std::vector<SQLCHAR> name(256);
  for (;;) {
    SQLSMALLINT length = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    Check(SQLDescribeCol(FStatement, static_cast<SQLUSMALLINT>(Index + 1), name.data(),
                         static_cast<SQLSMALLINT>(name.size()), &length, &type, &size, &digits, &nullable),
          SQL_HANDLE_STMT, FStatement, "SQLDescribeCol");
    // The length excludes the terminator. A 300-character name in a 256-byte buffer reports 300,
    // so the buffer grows to 301 and the second call fits.
    if (static_cast<size_t>(length) < name.size()) return String(reinterpret_cast<const char*>(name.data()), length);
    name.resize(static_cast<size_t>(length) + 1);
  }
}

bool TOdbcStatement::Fetch() {
  const SQLRETURN rc = SQLFetch(FStatement);
  if (rc == SQL_NO_DATA) return false;
  Check(rc, SQL_HANDLE_STMT, FStatement, "SQLFetch");
  return true;
}

std::optional<String> TOdbcStatement::Data(int Index) {
  String value;
  // Each chunk carries at most 8191 characters, because the driver terminates SQL_C_CHAR data.
  std::array<char, 8192> buffer{};
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(FStatement, static_cast<SQLUSMALLINT>(Index + 1), SQL_C_CHAR, buffer.data(),
                                    static_cast<SQLLEN>(buffer.size()), &indicator);
    // SQL_NO_DATA means earlier chunks already read the whole value.
    if (rc == SQL_NO_DATA) break;
    Check(rc, SQL_HANDLE_STMT, FStatement, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    const size_t room = buffer.size() - 1;
    // Take a 20000-byte value: the indicator gives the bytes still left, so the reads append 8191,
    // 8191 and then 3618.
    const bool partial = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) > room);
    value.append(buffer.data(), partial ? room : std::min(room, static_cast<size_t>(std::max<SQLLEN>(indicator, 0))));
    // Only a value cut short has more to read; a driver that warns about something else is done.
    if (!partial || !Truncated(FStatement)) break;
  }
  return value;
}

// SQL_CLOSE drops the pending results but keeps the handle, which the destructor frees.
void TOdbcStatement::Close() { SQLFreeStmt(FStatement, SQL_CLOSE); }
