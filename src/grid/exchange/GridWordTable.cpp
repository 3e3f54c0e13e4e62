// The grid as a table in a word-processor document. Documents are written as RTF, which every
// word processor opens; a file named .doc is converted to the word processor's binary format
// by LibreOffice when it is installed (and stays RTF otherwise). Appending reads RTF, or a
// binary document through the same converter.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace {

namespace fs = std::filesystem;

// Text as RTF: the special characters escaped, line breaks as line breaks in the cell, and
// every character beyond ASCII as its Unicode number (with '?' for readers without Unicode).
String RtfText(const String& Text) {
  String out;
  const WideString wide = Utf8ToWide(Text);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n') ++i;
      out += "\\line ";
    } else if (c == u'\t') {
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0x80) {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
  return out;
}

const char kRtfHeader[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\f0\\fs20\n";

bool IsRtf(const String& Bytes) { return Bytes.rfind("{\\rtf", 0) == 0; }

bool WantsBinaryDocument(const String& FileName) { return UpperCase(ExtractFileExt(FileName)) == ".DOC"; }

String ReadBytes(const String& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes beside the target first, so that a failed save leaves the file there as it was.
void WriteWhole(const String& FileName, const String& Bytes) {
  const String temp = FileName + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      throw EFCreateError("Cannot create file \"" + FileName + "\"");
    }
  }
  std::error_code error;
  fs::rename(temp, FileName, error);
  if (error) {
    std::remove(temp.c_str());
    throw EFCreateError("Cannot create file \"" + FileName + "\"");
  }
}

bool HaveLibreOffice() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    if (access((String(dir) + "soffice").c_str(), X_OK) == 0) return true;
  return false;
}

// A private folder that goes with the object.
struct TTempDir {
  fs::path Path;
  TTempDir() {
    String pattern = (fs::temp_directory_path() / "zorvan-doc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw EFCreateError("Cannot create a temporary folder");
    Path = pattern;
  }
  ~TTempDir() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
};

// Converts Source into Filter ("doc", "rtf") in OutDir with LibreOffice headless, under a
// profile of its own so that a LibreOffice already running does not take the job; the path
// of the converted file, or "" when the conversion failed.
fs::path Convert(const fs::path& Source, const String& Filter, const fs::path& OutDir) {
  const String profile = "-env:UserInstallation=file://" + (OutDir / "profile").string();
  const String src = Source.string();
  const String out = OutDir.string();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execlp("soffice", "soffice", profile.c_str(), "--headless", "--norestore", "--convert-to", Filter.c_str(),
           "--outdir", out.c_str(), src.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const fs::path result = OutDir / (Source.stem().string() + "." + Filter);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(result)) return {};
  return result;
}

// The document's RTF: the file itself, or a binary document converted.
String ReadDocument(const String& FileName) {
  const String bytes = ReadBytes(FileName);
  if (IsRtf(bytes)) return bytes;
  if (!HaveLibreOffice()) throw EFOpenError("Cannot open file \"" + FileName + "\": not an RTF document");
  TTempDir temp;
  const fs::path copy = temp.Path / ("document" + ExtractFileExt(FileName));
  fs::copy_file(FileName, copy);
  const fs::path rtf = Convert(copy, "rtf", temp.Path);
  if (rtf.empty()) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  return ReadBytes(rtf.string());
}

// Saves RTF under the name; a .doc name gets the binary format when LibreOffice can make it.
void SaveDocument(const String& FileName, const String& Rtf) {
  if (!WantsBinaryDocument(FileName) || !HaveLibreOffice()) {
    WriteWhole(FileName, Rtf);
    return;
  }
  TTempDir temp;
  const fs::path source = temp.Path / "document.rtf";
  WriteWhole(source.string(), Rtf);
  const fs::path doc = Convert(source, "doc", temp.Path);
  if (doc.empty()) throw EFCreateError("Cannot create file \"" + FileName + "\": the document could not be converted");
  WriteWhole(FileName, ReadBytes(doc.string()));
}

}  // namespace

String TRivErodovOzar::WordTable() {
  String rtf;
  const int rows = RowCount();
  const int cols = ColCount();
  String rowHead = "\\trowd\\trgaph70\\trleft0";
  int64_t right = 0;
  for (int c = 0; c < cols; ++c) {
    // Pixels at 96 per inch are 15 twips.
    right += std::max(ColWidths(c), 8) * 15;
    rowHead += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(right);
  }
  ExportNotification(esExportStart, 0);
  for (int a = 1; a <= rows; ++a) {
    ExportNotification(esExportNextRow, a);
    rtf += rowHead + "\n";
    for (int c = 1; c <= cols; ++c) {
      const int realCol = RealColIndex(c - 1);
      TAlignment ha = taLeftJustify;
      TVAlignment va = vtaTop;
      ResolveCellAlignment(realCol, a - 1, ha, va);
      const char* align = ha == taRightJustify ? "\\qr" : ha == taCenter ? "\\qc" : "\\ql";
      rtf += String("\\pard\\intbl") + align + " " + RtfText(GetSavedCellText(realCol, a - 1)) + "\\cell\n";
    }
    rtf += "\\row\n";
  }
  ExportNotification(esExportDone, -1);
  // The grid's own text follows as a paragraph of its own.
  rtf += "\\pard " + RtfText(Text()) + "\\par\n";
  return rtf;
}

void TRivErodovOzar::SaveToDOC(const String& Filename, bool) {
  // No word processor keeps a document open here: every save makes a new document.
  THourGlass busy;
  SaveDocument(Filename, kRtfHeader + WordTable() + "}\n");
}

void TRivErodovOzar::AppendToDoc(const String& Filename, const String& Bookmark) {
  THourGlass busy;
  String doc = ReadDocument(Filename);
  const String table = WordTable();
  size_t at = String::npos;
  if (!Bookmark.empty()) {
    const String mark = "{\\*\\bkmkstart " + Bookmark + "}";
    at = doc.find(mark);
    if (at != String::npos) {
      at += mark.size();
      doc.insert(at, "\\par\n" + table);
    }
  }
  if (at == String::npos) {
    // At the end: a paragraph of its own before the document's closing brace.
    const size_t close = doc.find_last_of('}');
    if (close == String::npos) throw EFOpenError("Cannot open file \"" + Filename + "\": not an RTF document");
    doc.insert(close, "\\par\n" + table);
  }
  SaveDocument(Filename, doc);
}
