// The two independent readers of the workbooks the engine writes, side by side: xlrd reads the
// file itself, and LibreOffice reads it and writes it again, which xlrd then reads.
#pragma once

#include "XlsTestHelpers.h"

namespace xlstest {

// The script's output for the file as xlrd reads it, and for the file as LibreOffice saves it
// again; an empty second text when LibreOffice is not installed.
struct TOtherReaders {
  std::string Xlrd;
  std::string LibreOffice;
};

inline TOtherReaders ReadByOthers(const TempDir& Dir, const std::string& Name, const std::string& Script) {
  TOtherReaders out;
  const std::string python = PythonWithXlrd();
  if (python.empty()) {
    ADD_FAILURE() << "python3 with xlrd is not installed";
    return out;
  }
  out.Xlrd = RunXlrd(python, Script, Dir.File(Name));
  const std::filesystem::path again = Dir.Path / "libreoffice";
  if (testsupport::LibreOfficeConvert(Dir.Path, {Name}, "xls:MS Excel 97", again))
    out.LibreOffice = RunXlrd(python, Script, (again / Name).string());
  return out;
}

}  // namespace xlstest
