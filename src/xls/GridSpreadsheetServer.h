// The workbook engine as the grid's spreadsheet server: the grid's spreadsheet routines
// (sheet names, loading a sheet, saving into a sheet) read and write Excel 97-2003 workbooks
// through the grid bridge. The program installs it once at start-up.
#pragma once

void InstallGridSpreadsheetServer();
