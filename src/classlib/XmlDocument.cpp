#include "classlib/XmlDocument.h"

#include <algorithm>

#include <QXmlStreamReader>

namespace {

String ToUtf8(QStringView S) { return S.toString().toStdString(); }

void AppendText(const TXmlNode& Node, String& Out) {
  if (Node.IsText) Out += Node.Text;
  for (const TXmlNode& child : Node.Children) AppendText(child, Out);
}

bool IsBlank(const String& S) {
  return S.find_first_not_of(" \t\r\n") == String::npos;
}

// White space between child elements only lays the document out; white space that is all an
// element holds is its text.
void DropLayoutText(TXmlNode& Node) {
  const bool hasElements =
      std::any_of(Node.Children.begin(), Node.Children.end(), [](const TXmlNode& C) { return !C.IsText; });
  if (!hasElements) return;
  std::erase_if(Node.Children, [](const TXmlNode& C) { return C.IsText && IsBlank(C.Text); });
}

// A UTF-8 byte-order mark says how the text is encoded, whatever its declaration names: a text
// editor that saves a file with a mark leaves the declaration as it was. The mark is taken off
// and the declaration made to name UTF-8, which is how other XML readers take such a file.
String WithoutUtf8Mark(const String& Bytes) {
  static const String mark = "\xEF\xBB\xBF";
  if (Bytes.compare(0, mark.size(), mark) != 0) return Bytes;
  String text = Bytes.substr(mark.size());
  if (text.compare(0, 5, "<?xml") != 0) return text;
  const size_t end = text.find("?>");
  const size_t name = text.find("encoding", 5);
  if (end == String::npos || name == String::npos || name > end) return text;
  const size_t open = text.find_first_of("\"'", name);
  if (open == String::npos || open > end) return text;
  const size_t close = text.find(text[open], open + 1);
  if (close == String::npos || close > end) return text;
  text.replace(open + 1, close - open - 1, "UTF-8");
  return text;
}

}  // namespace

String TXmlNode::AllText() const {
  String out;
  AppendText(*this, out);
  return out;
}

TXmlNode ParseXmlDocument(const String& Bytes, int MaxDepth) {
  const String text = WithoutUtf8Mark(Bytes);
  QXmlStreamReader reader(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  std::vector<TXmlNode> open;
  TXmlNode root;
  bool haveRoot = false;
  auto fail = [&](int Code, const String& What) -> void {
    throw EXmlParseError(What, Code, static_cast<int>(reader.lineNumber()));
  };
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement: {
        if (static_cast<int>(open.size()) >= MaxDepth) fail(100, "Elements nested too deeply");
        TXmlNode node;
        node.Name = ToUtf8(reader.qualifiedName());
        for (const QXmlStreamAttribute& a : reader.attributes())
          node.Attributes.emplace_back(ToUtf8(a.qualifiedName()), ToUtf8(a.value()));
        open.push_back(std::move(node));
        break;
      }
      case QXmlStreamReader::EndElement: {
        TXmlNode done = std::move(open.back());
        open.pop_back();
        DropLayoutText(done);
        if (open.empty()) {
          root = std::move(done);
          haveRoot = true;
        } else {
          open.back().Children.push_back(std::move(done));
        }
        break;
      }
      case QXmlStreamReader::Characters:
        if (!open.empty()) {
          TXmlNode text;
          text.IsText = true;
          text.Text = ToUtf8(reader.text());
          // The parser may hand one text in pieces (around entities and CDATA).
          if (!open.back().Children.empty() && open.back().Children.back().IsText)
            open.back().Children.back().Text += text.Text;
          else
            open.back().Children.push_back(std::move(text));
        }
        break;
      default:
        break;
    }
  }
  if (reader.hasError()) fail(static_cast<int>(reader.error()), reader.errorString().toStdString());
  if (!haveRoot) fail(static_cast<int>(QXmlStreamReader::PrematureEndOfDocumentError), "No document element");
  return root;
}
