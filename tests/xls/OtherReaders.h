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

// The same for several files of one folder, in the order of Names: LibreOffice saves them all
// again in one run, since most of a run is LibreOffice starting. A test of many cases writes
// each case's file under a name of its own and reads them all at once.
inline std::vector<TOtherReaders> ReadAllByOthers(const TempDir& Dir, const std::vector<std::string>& Names,
                                                  const std::string& Script) {
  std::vector<TOtherReaders> out(Names.size());
  const std::string python = PythonWithXlrd();
  if (python.empty()) {
    ADD_FAILURE() << "python3 with xlrd is not installed";
    return out;
  }
  for (size_t i = 0; i < Names.size(); ++i) out[i].Xlrd = RunXlrd(python, Script, Dir.File(Names[i]));
  const std::filesystem::path again = Dir.Path / "libreoffice";
  if (testsupport::LibreOfficeConvert(Dir.Path, Names, "xls:MS Excel 97", again))
    for (size_t i = 0; i < Names.size(); ++i) out[i].LibreOffice = RunXlrd(python, Script, (again / Names[i]).string());
  return out;
}

inline TOtherReaders ReadByOthers(const TempDir& Dir, const std::string& Name, const std::string& Script) {
  return ReadAllByOthers(Dir, {Name}, Script)[0];
}

}  // namespace xlstest
