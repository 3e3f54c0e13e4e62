// What every saver writes for a cell: the text as shown (float formats applied) and rich text
// as its plain text unless the RTF source is asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "classlib/Clipbrd.h"
#include "classlib/Streams.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/RivObjLists.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// Rich-text cell value whose plain text reads "hello world"; the cases below look for "rtf1" to
// tell whether the RTF source or only its plain text reached the output.
const String kRich = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\f0 hello \\b world\\b0\\par\r\n}";

// Each saver, writing the grid and giving back the bytes it wrote.
struct TSaver {
  const char* Name;
  // Writes grid G to path P and returns the bytes then read back from P through ReadBytes, so a
  // case can search the output as one string.
  std::function<String(TRivErodovOzar&, const String&)> Save;
};

// Each saver is called with fixed extra arguments: the XML saver with "l", "r", nullptr and false,
// and the fixed-width saver with an empty TIntList built as w(0, 0).
const std::vector<TSaver> kSavers = {
    {"csv", [](TRivErodovOzar& G, const String& P) { G.SaveToCSV(P); return ReadBytes(P); }},
    {"own text", [](TRivErodovOzar& G, const String& P) { G.SaveToFile(P); return ReadBytes(P); }},
    {"xml", [](TRivErodovOzar& G, const String& P) { G.SaveToXML(P, "l", "r", nullptr, false); return ReadBytes(P); }},
    {"html", [](TRivErodovOzar& G, const String& P) { G.SaveToHTML(P); return ReadBytes(P); }},
    {"fixed", [](TRivErodovOzar& G, const String& P) { TIntList w(0, 0); G.SaveToFixed(P, &w); return ReadBytes(P); }},
    {"ascii", [](TRivErodovOzar& G, const String& P) { G.SaveToASCII(P); return ReadBytes(P); }},
};

TEST(SavedCellText, SaversWriteTheFormattedTextAndRichTextAsAskedFor) {
  struct TCase {
    bool VirtCells, WithRTF;
    std::vector<String> Present, Absent;
    // When set, HilightInCell(false, 0, 0, "14") runs before saving, and the case expects no "hi>"
    // in the output, so the highlight markup is not written.
    bool Highlighted = false;  // the number highlighted by a search first
  };
  // Traced: with VirtCells the "%.2f" format turns "3.14159" into "3.14", so the unformatted text
  // must be absent; with VirtCells off the raw "3.14159" is written, and "3.14" is found anyway as
  // its prefix.
  const std::vector<TCase> cases = {
      {true, false, {"3.14", "hello world"}, {"3.14159", "rtf1"}},
      {true, false, {"3.14"}, {"3.14159", "hi>"}, true},
      {true, true, {"3.14", "{\\rtf1\\ansi"}, {"3.14159", "\\par\r\n"}},
      {false, false, {"3.14159", "hello world"}, {"rtf1"}},
  };
  // One temporary path serves every case and saver; each save overwrites it, and it is removed
  // once after the loops.
  const String path = TempPath(".out");
  for (const TCase& k : cases) {
    for (const TSaver& saver : kSavers) {
      // A new 2x2 grid for each pairing, so a highlight or a flag from one case cannot reach the
      // next.
      auto grid = MakeGrid(2, 2);
      grid->SetCells(0, 0, "3.14159");
      grid->SetCells(1, 1, kRich);
      // The callback reports every cell as a float with format "%.2f", the rich-text cell
      // included.
      grid->OnGetFloatFormat = [](TObject*, int, int, bool& IsFloat, String& Format) {
        IsFloat = true;
        Format = "%.2f";
      };
      if (k.Highlighted) grid->HilightInCell(false, 0, 0, "14");
      grid->SaveVirtCells = k.VirtCells;
      grid->SaveWithRTF = k.WithRTF;
      // Saving happens only after both flags are set, since they decide what each saver writes.
      const String out = saver.Save(*grid, path);
      for (const String& s : k.Present)
        EXPECT_NE(out.find(s), String::npos) << saver.Name << " virt " << k.VirtCells << " rtf " << k.WithRTF << ": " << s;
      for (const String& s : k.Absent)
        EXPECT_EQ(out.find(s), String::npos) << saver.Name << " virt " << k.VirtCells << " rtf " << k.WithRTF << ": " << s;
    }
  }
  std::remove(path.c_str());
}

// Highlighting and marking show a search's finds; a saver, the clipboard included, writes the
// texts as they are with them taken off, a rich text's too.
TEST(SavedCellText, HighlightAndMarkTagsStayOutOfFilesAndTheClipboard) {
  const String path = TempPath(".out");
  // The file savers are copied and a clipboard saver is appended; it ignores the path and returns
  // the clipboard's text.
  std::vector<TSaver> savers = kSavers;
  savers.push_back({"clipboard", [](TRivErodovOzar& G, const String&) {
                      G.CopyToClipBoard();
                      return Clipboard()->AsText();
                    }});
  for (const TSaver& saver : savers) {
    auto grid = MakeGrid(3, 4);
    grid->SetCells(1, 1, "a<b");
    grid->SetCells(2, 1, "2.5");
    grid->SetCells(1, 2, "<B>bold</B>");
    grid->SetCells(1, 3, "{\\rtf1 rich}");
    // Grid-wide highlighting and marking run before the per-cell highlights, and cell (2,2) is set
    // only after all of them, so a text written after a search is covered as well.
    grid->HilightInGrid(false, false, "a");
    grid->MarkInGrid(false, false, "5");
    grid->HilightInCell(false, 1, 2, "old");
    grid->HilightInCell(false, 1, 3, "ic");
    grid->SetCells(2, 2, "x");
    // Marking puts "<e>" into the cell text itself, which is what makes the checks after saving
    // meaningful.
    ASSERT_NE(grid->Cells(2, 1).find("<e>"), String::npos);
    const String out = saver.Save(*grid, path);
    // "&amp;lt;" would appear if the already escaped "<" of "a<b" were escaped again.
    for (const char* tag : {"<hi>", "</hi>", "<e>", "</e>", "<HI>", "&amp;lt;"})
      EXPECT_EQ(out.find(tag), String::npos) << saver.Name << ": " << tag;
    for (const char* text : {"2.5", "bold", "x", "rich"}) EXPECT_NE(out.find(text), String::npos) << saver.Name << ": " << text;
  }
  std::remove(path.c_str());
}

// A text a user typed or a file brought may hold "<e>", "<hi>" and "&#60;" of its own: it is
// no highlight of the grid's, and every saver, the clipboard copy, the cell stream and the undo
// history give it back exactly, with no highlight anywhere and with another cell highlighted.
TEST(SavedCellText, AUserTextHoldingTagsIsSavedAsItIs) {
  // A user text that contains tag-like sequences and a spelled-out character entity; it must come
  // back byte for byte.
  const String user = "x &#60; y <e>z</e> <hi>w</hi>";
  struct TOut {
    const char* Name;
    std::function<String(TRivErodovOzar&, const String&)> Read;
  };
  std::vector<TOut> outs;
  // Every file saver except XML is searched as written; the XML output is checked after loading it
  // back instead.
  for (const TSaver& saver : kSavers)
    if (String(saver.Name) != "xml") outs.push_back({saver.Name, saver.Save});
  // The XML file is loaded into a new 3x3 grid, and every cell is joined with line breaks, so the
  // search runs over the loaded texts.
  outs.push_back({"xml", [](TRivErodovOzar& G, const String& P) {
                    G.SaveToXML(P, "l", "r", nullptr, false);
                    auto back = MakeGrid(3, 3);
                    back->LoadFromXML(P);
                    String all;
                    for (int r = 0; r < back->RowCount(); ++r)
                      for (int c = 0; c < back->ColCount(); ++c) all += back->Cells(c, r) + "\n";
                    return all;
                  }});
  outs.push_back({"clipboard", [](TRivErodovOzar& G, const String&) {
                    // Cells (0,0) to (2,2) are selected before copying, which covers both cells
                    // that were filled.
                    G.SelectCells(0, 0, 2, 2);
                    G.CopyToClipBoard();
                    return Clipboard()->AsText();
                  }});
  outs.push_back({"cell stream", [](TRivErodovOzar& G, const String&) {
                    TMemoryStream stream;
                    // Rect(1, 1, 2, 1) spans cell (1,1), holding the user text, and cell (2,1),
                    // holding "a < b"; they are loaded at (0,0) of a new grid and joined with "|".
                    G.SaveRectToBinStream(Rect(1, 1, 2, 1), &stream);
                    stream.SetPosition(0);
                    auto back = MakeGrid(3, 3);
                    back->LoadBlockAtPointFromBinStream(Point(0, 0), &stream);
                    return back->Cells(0, 0) + "|" + back->Cells(1, 0);
                  }});
  outs.push_back({"undo", [](TRivErodovOzar& G, const String&) {
                    // PasteCellText over (1,1) followed by Undo must restore the user text; the
                    // undo object is detached from the grid before the unique_ptr deletes it when
                    // the lambda ends.
                    std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
                    G.SetUndoRedo(undo.get());
                    G.PasteCellText(1, 1, "later");
                    undo->Undo();
                    G.SetUndoRedo(nullptr);
                    return G.Cells(1, 1);
                  }});
  const String path = TempPath(".out");
  for (const TOut& out : outs)
    for (const bool otherHighlighted : {false, true}) {
      SCOPED_TRACE(String(out.Name) + (otherHighlighted ? ", another cell highlighted" : ""));
      auto grid = MakeGrid(3, 3);
      // With one fixed row and one fixed column, (1,1) is the first non-fixed cell.
      grid->SetFixedRows(1);
      grid->SetFixedCols(1);
      grid->SetCells(1, 1, user);
      grid->SetCells(2, 1, "a < b");
      // The neighbouring cell is highlighted and marked, and the assertion checks that "<hi>"
      // really entered its text.
      if (otherHighlighted) {
        grid->HilightInCell(false, 2, 1, "b");
        grid->MarkInCell(false, 2, 1, "a");
        ASSERT_NE(grid->Cells(2, 1).find("<hi>"), String::npos);
      }
      // Highlighting the other cell must leave the user's cell untouched even before anything is
      // saved.
      EXPECT_EQ(grid->Cells(1, 1), user);
      const String saved = out.Read(*grid, path);
      EXPECT_NE(saved.find(user), String::npos) << saved;
      // The undo output returns only cell (1,1), so "a < b" can be looked for only in the other
      // outputs.
      if (String(out.Name) != "undo") {
        EXPECT_NE(saved.find("a < b"), String::npos) << saved;
      }
    }
  std::remove(path.c_str());
}

}  // namespace
