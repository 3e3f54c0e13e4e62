// Database files as the grid's database server: the grid's database routines read tables and
// queries of Access database files (and SQLite files) through the ODBC driver that fits the
// file. The program installs it once at start-up.
#pragma once

#include "classlib/Types.h"

void InstallGridDatabaseServer();

// The ODBC connection string for a database file, its driver chosen by the file's first bytes.
// Raises EFOpenError for a file that cannot be read, EOleError for a file of no known kind or
// when the driver for its kind is not installed.
String DatabaseConnectionString(const String& FileName);
