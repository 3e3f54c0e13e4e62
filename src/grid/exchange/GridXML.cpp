// XML records: one element per row holding one element per cell. The writer writes in the
// encoding it declares (UTF-8, or ISO-8859-1 with the characters beyond it as numeric
// references); the reader takes the document through the class library's XML parser and
// changes the grid only when the whole document was read.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "classlib/XmlDocument.h"
#include "grid/exchange/GridReadLimits.h"
#include "grid/model/RivErodovOzar.h"

namespace {

enum class TXmlCharset { Utf8, Latin1, Ascii };

TXmlCharset CharsetOf(const String& Encoding) {
  const String e = UpperCase(Encoding);
  if (e == "UTF-8" || e == "UTF8") return TXmlCharset::Utf8;
  if (e == "ISO-8859-1" || e == "LATIN1" || e == "ISO_8859-1" || e == "LATIN-1") return TXmlCharset::Latin1;
  // Any other label: plain ASCII stays readable under it, the rest goes as references.
  return TXmlCharset::Ascii;
}

// The characters XML 1.0 allows in a name.
bool IsNameStart(char32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// The code points of a text (a surrogate pair is one).
std::u32string CodePoints(const String& S) {
  std::u32string u;
  const WideString w = Utf8ToWide(S);
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t c = w[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (w[++i] - 0xDC00);
    u += c;
  }
  return u;
}

// An element name in the file's encoding. A name XML cannot hold, or one with a character the
// declared encoding has no byte for (a name cannot be written as character references), is
// refused before anything is written.
String EncodedName(const String& Name, TXmlCharset Charset) {
  const std::u32string u = CodePoints(Name);
  bool ok = !u.empty() && IsNameStart(u[0]);
  for (char32_t c : u)
    ok = ok && IsNameChar(c) && (Charset == TXmlCharset::Utf8 || c < 0x80 || (Charset == TXmlCharset::Latin1 && c <= 0xFF));
  if (!ok) throw ERivGridError("Invalid XML element name \"" + Name + "\"");
  if (Charset != TXmlCharset::Latin1) return Name;
  String out;
  for (char32_t c : u) out += static_cast<char>(c);
  return out;
}

// Text content escaped and encoded. CR is written as a reference so that it survives the
// parser's line-end normalisation; the control characters XML cannot carry are left out.
String XmlText(const String& S, TXmlCharset Charset) {
  String out;
  const std::u32string text = CodePoints(S);
  for (char32_t c : text) {
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\r': out += "&#13;"; continue;
      default: break;
    }
    if (c < 0x20 && c != '\t' && c != '\n') continue;
    if (c == 0xFFFE || c == 0xFFFF) continue;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (Charset == TXmlCharset::Latin1 && c <= 0xFF) {
      out += static_cast<char>(c);
    } else if (Charset == TXmlCharset::Utf8) {
      out += WideToUtf8(c >= 0x10000 ? WideString{static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)),
                                                 static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))}
                                    : WideString(1, static_cast<char16_t>(c)));
    } else {
      out += "&#" + IntToStr(static_cast<Int64>(c)) + ";";
    }
  }
  return out;
}

struct TXmlField {
  int Col;
  int Row;
  String Name;
  String Value;
};

// The fields of the document, row by row. Without LevelToRow each record is a row; with it,
// every element with attributes or with several children opens a row of its own.
void CollectFields(const TXmlNode& Node, bool IsRecord, bool LevelToRow, int& Row, std::vector<TXmlField>& Out) {
  if (LevelToRow && (!Node.Attributes.empty() || Node.Children.size() > 1)) ++Row;
  for (const auto& [name, value] : Node.Attributes) Out.push_back({-1, Row, name, value});
  size_t elements = Node.Children.size();
  // White space alone in a record lays the file out: an empty row is written so.
  if (IsRecord && elements == 1 && Node.Children[0].IsText &&
      Node.Children[0].Text.find_first_not_of(" \t\r\n") == String::npos)
    elements = 0;
  // A record of one field is a record all the same, not a field of its own.
  if (IsRecord && elements == 1 && !Node.Children[0].IsText) {
    CollectFields(Node.Children[0], false, LevelToRow, Row, Out);
    return;
  }
  if (elements > 1) {
    for (const TXmlNode& child : Node.Children)
      if (!child.IsText) CollectFields(child, false, LevelToRow, Row, Out);
  } else if (elements == 1 || !IsRecord) {
    // One child (whatever it is) or none: the element is a field; an empty element an empty one.
    Out.push_back({-1, Row, Node.Name, Node.AllText()});
  }
}

// The number n of a field named "FIELD<n>", or -1.
int NumberedField(const String& Name) {
  int n = 0;
  if (Name.size() > 5 && Name.compare(0, 5, "FIELD") == 0 && TryStrToInt(Name.substr(5), n) && n >= 0 && n < 65536)
    return n;
  return -1;
}

// Where the fields go: "FIELD<n>" to column n, every other name to the columns the numbered
// ones leave free, in the order the rows give the names. A row that leaves out an empty field
// still orders the others, so a name missing from the first rows takes its own column, not
// the one of the name after it. Rows that disagree: the name seen first goes first.
void PlaceFields(std::vector<TXmlField>& Fields) {
  std::set<int> numbered;
  std::vector<String> names;  // in order of first appearance
  std::map<String, size_t> index;
  for (TXmlField& f : Fields) {
    f.Col = NumberedField(f.Name);
    if (f.Col >= 0) numbered.insert(f.Col);
    else if (index.emplace(f.Name, names.size()).second) names.push_back(f.Name);
  }
  // Each name's successors within a row, and how many names precede it.
  std::vector<std::set<size_t>> after(names.size());
  std::vector<int> before(names.size(), 0);
  for (size_t i = 0; i < Fields.size();) {
    std::vector<size_t> row;
    std::set<size_t> seen;
    size_t j = i;
    for (; j < Fields.size() && Fields[j].Row == Fields[i].Row; ++j)
      if (Fields[j].Col < 0 && seen.insert(index[Fields[j].Name]).second) row.push_back(index[Fields[j].Name]);
    for (size_t k = 1; k < row.size(); ++k)
      if (after[row[k - 1]].insert(row[k]).second) ++before[row[k]];
    i = j;
  }
  std::vector<int> column(names.size(), -1);
  std::set<size_t> ready;  // names nothing unplaced must precede, by first appearance
  for (size_t n = 0; n < names.size(); ++n)
    if (before[n] == 0) ready.insert(n);
  size_t oldest = 0;  // when the rows disagree, the first-seen name still unplaced goes next
  int next = 0;
  for (size_t placed = 0; placed < names.size(); ++placed) {
    while (column[oldest] >= 0) ++oldest;
    const size_t pick = ready.empty() ? oldest : *ready.begin();
    ready.erase(pick);
    while (numbered.count(next) > 0) ++next;
    column[pick] = next++;
    for (size_t s : after[pick])
      if (--before[s] == 0 && column[s] < 0) ready.insert(s);
  }
  for (TXmlField& f : Fields)
    if (f.Col < 0) f.Col = column[index[f.Name]];
}

}  // namespace

void TRivErodovOzar::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                               TStrings* FieldDescr, bool ExportEmptyCells) {
  const TXmlCharset charset = CharsetOf(XMLEncoding);
  const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
  // Every name is judged before the save is announced: a refused one must not leave a caller
  // that follows the notifications waiting for a done.
  std::vector<String> names;
  for (int c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
    const int index = c - SaveStartCol();
    names.push_back(FieldDescr != nullptr && index < FieldDescr->Count()
                        ? EncodedName(FieldDescr->Strings(index), charset)
                        : "FIELD" + IntToStr(index));
  }
  const String list = EncodedName(ListDescr, charset);
  const String record = EncodedName(RecordDescr, charset);
  String out = "<?xml version=\"1.0\" encoding=\"" + XmlText(XMLEncoding, TXmlCharset::Ascii) + "\" ?>\r\n";
  out += "<" + list + ">\r\n";
  int lastProgress = -1;
  ExportNotification(esExportStart, SaveStartRow());
  for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    out += "<" + record + ">\r\n";
    for (int c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
      const GridIndex::RealCol real = SaveSourceCol(c);
      GridIndex::RealCol base = real;
      // With hidden cells saved every column writes its own; otherwise a block's first shown
      // column carries its text.
      if (SaveHiddenCells ? IsMergedNonBaseCell(real.Value, r) : !ExportsCellOfBlock(real, r, base)) continue;
      String text = SavedCellText(base, r);
      if (text.empty() && !ExportEmptyCells) continue;
      if (text.empty() && QuoteEmptyCells) text = "\"\"";
      const String& name = names[static_cast<size_t>(c - SaveStartCol())];
      out += "<" + name + ">" + XmlText(text, charset) + "</" + name + ">\r\n";
    }
    out += "</" + record + ">\r\n";
    if (OnFileProgress) {
      const int p = GridCSV::ProgressPercent(r, std::max(1, SaveEndRow() - SaveStartRow()));
      if (p != lastProgress) {
        lastProgress = p;
        OnFileProgress(this, static_cast<int16_t>(p));
      }
    }
  }
  out += "</" + list + ">\r\n";
  ExportNotification(esExportDone, -1);
  try {
    WriteFileAtomically(FileName, out);
  } catch (const EStreamError&) {
    throw ERivGridError("Cannot Create file " + FileName);
  }
}

void TRivErodovOzar::LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr) {
  if (!FileExists(FileName)) throw Exception("XML file not found");
  TXmlNode document;
  // An XML file may hold all its records on one line: only its size and lines are held. The
  // parser takes a document that begins with "<" as UTF-16 without a byte-order mark too.
  const String bytes = GridRead::ReadFileWithinLimits(FileName, false, '<');
  try {
    document = ParseXmlDocument(bytes);
  } catch (const EXmlParseError& e) {
    throw Exception("XMLDOM Parsing error " + IntToStr(e.Code) + " on line " + IntToStr(e.Line));
  }
  std::vector<TXmlField> fields;
  int row = LevelToRow ? -1 : 0;
  for (const TXmlNode& record : document.Children) {
    if (record.IsText) continue;
    CollectFields(record, true, LevelToRow, row, fields);
    if (!LevelToRow) ++row;
  }
  PlaceFields(fields);
  // A numbered field may name any column; columns the file cannot describe are refused.
  for (const TXmlField& f : fields)
    if (!GridRead::CountFitsInput(Int64{f.Col} + 1, static_cast<Int64>(bytes.size())))
      throw ERivGridError("XML field " + f.Name + " lies beyond the columns the file describes");
  const int c0 = SaveFixedCells ? 0 : FixedCols();
  // (below the header rows a filter level lowered: the load puts them back)
  const int r0 = SaveFixedCells && !LoadFieldDescr ? 0 : FixedRowsOfWholeLoad();
  int maxCol = c0;
  int maxRow = r0;
  // Fields fill the save range's columns, as SaveToXML wrote them: the shown ones (a hidden
  // column keeps its cells), or every stored one with SaveHiddenCells.
  const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
  const bool names = SaveFixedCells && LoadFieldDescr && r0 > 0;
  // A field's name goes into row 0 when that cell (its block, in a block) is still empty.
  auto nameTarget = [this](GridIndex::RealCol Col) {
    return IsMergedCell(Col.Value, 0) ? BaseCell(Col.Value, 0) : TPoint{Col.Value, 0};
  };
  auto valueOf = [this](const TXmlField& f) { return QuoteEmptyCells && f.Value == "\"\"" ? String() : f.Value; };
  // Over the cells that stand, a load that would lose values under a merged block is refused
  // before any cell changes (the names too).
  OpenNodesForWholeLoad();
  if (FMergeCount > 0) {
    std::vector<TBlockWriteCell> cells;
    std::set<std::pair<int, int>> named;
    for (const TXmlField& f : fields) {
      const int c = c0 + f.Col;
      const int r = r0 + std::max(0, f.Row);
      if (c >= ColCount() + hidden) continue;
      const GridIndex::RealCol real = SaveSourceCol(c);
      const TPoint name = nameTarget(real);
      if (names && GetRawCellText(name.X, name.Y).empty() && named.insert({name.X, name.Y}).second)
        cells.push_back({real.Value, 0, f.Name});
      if (r < RowCount()) cells.push_back({real.Value, r, valueOf(f)});
    }
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first: written back later, it would land on a loaded cell.
  HideInplaceEdit();
  // The records are the grid's rows: a row hidden now would come back among them.
  DropHiddenRowsForWholeLoad();
  const int before = RowCount();
  try {
    for (const TXmlField& f : fields) {
      const int c = c0 + f.Col;
      const int r = r0 + std::max(0, f.Row);
      if (c >= ColCount() + hidden) SetColCount(c + 1 - hidden);
      if (r >= RowCount()) SetRowCountForLoad(r + 1);
      const GridIndex::RealCol real = SaveSourceCol(c);
      const TPoint name = nameTarget(real);
      if (names && GetRawCellText(name.X, name.Y).empty()) StoreLoadedCellTextInBlock(real, 0, f.Name);
      StoreLoadedCellTextInBlock(real, r, valueOf(f));
      maxCol = std::max(maxCol, c);
      maxRow = std::max(maxRow, r);
    }
  } catch (...) {
    RecalcFooters();
    throw;
  }
  SetColCount(std::max(maxCol + 1 - hidden, 1));
  // The records hold the footer's row last, as the text format does: the count takes that
  // row, its marks and its undo steps to the new last row, and cuts the data rows above it.
  SetRowCount(maxRow + 1);
  // The records are the grid's rows: the rows the count cut go whole (kept past the count,
  // they would come back with their cells when it grows).
  if (RowCount() < before) ClearCellRect(0, RowCount(), AllColCount() - 1, before - 1, false);
  ForgetRowsPastCount();
  RecalcFooters();
}
