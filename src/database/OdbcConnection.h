// A connection to a database through the ODBC driver manager, and statements on it. Every
// failure of the driver manager or the driver is raised as EOleError with the driver's own
// diagnostic messages.
#pragma once

#include <optional>

#include "classlib/Exceptions.h"
#include "classlib/Types.h"

class TOdbcConnection {
 public:
  TOdbcConnection();
  ~TOdbcConnection();
  TOdbcConnection(const TOdbcConnection&) = delete;
  TOdbcConnection& operator=(const TOdbcConnection&) = delete;

  // Whether the driver manager knows a driver of that name.
  static bool DriverInstalled(const String& Name);

  void Open(const String& ConnectionString);
  void Close();
  void* Handle() const { return FConnection; }

 private:
  void* FEnvironment = nullptr;
  void* FConnection = nullptr;
  bool FConnected = false;
};

class TOdbcStatement {
 public:
  explicit TOdbcStatement(TOdbcConnection& Connection);
  ~TOdbcStatement();
  TOdbcStatement(const TOdbcStatement&) = delete;
  TOdbcStatement& operator=(const TOdbcStatement&) = delete;

  void ExecDirect(const String& SQL);
  // The result's columns (none after a statement that returns no rows), counted from 0.
  int ColumnCount();
  String ColumnName(int Index);
  // Moves to the next row of the result; false past the last.
  bool Fetch();
  // The value of a column of the current row as text; nothing for a null value.
  std::optional<String> Data(int Index);
  void Close();

 private:
  void* FStatement = nullptr;
};
