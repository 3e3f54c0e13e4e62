// The grid's looks in a visual-properties file and its print settings in an INI section: what
// is written, that it comes back, and that a damaged file changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "classlib/IniFiles.h"
#include "classlib/StringList.h"
#include "grid/base/RivObjSettings.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/ControlLook.h"
#include "grid/paint/GridBackground.h"
#include "grid/print/PrintSettings.h"
#include "grid/tools/Grouping.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// A grid whose looks differ from a new grid's wherever a key can tell.
void RestyleForTheFile(TRivErodovOzar& G) {
  // The look is set before everything else, so each later setter changes a value on top of it.
  G.SetLook(glOffice2007);
  // 0x203040 is written as "Color=$00203040", which the test expects to be the file's first line.
  G.SetColor(0x203040);
  G.SelectionColor = clRed;
  G.SetURLShow(true);
  G.SetActiveCellShow(true);
  G.Font()->SetStyle(TFontStyles() + fsBold + fsItalic);
  G.Font()->SetSize(13);
  G.Font()->SetName("DejaVu Serif");
  G.FixedFont()->SetColor(clBlue);
  // 0x00E0FF is written as "$0000E0FF", with $ and eight hex digits.
  G.Balloon()->BackgroundColor = 0x00E0FF;
  G.Balloon()->Transparency = 40;
  G.Bands()->SetActive(true);
  G.Bands()->SetPrimaryColor(0x00FFEE);
  G.ControlLook()->SetCheckSize(19);
  G.ControlLook()->SetControlStyle(RivGrid::csFlat);
  G.ControlLook()->SetFixedGradientFrom(0x0A0B0C);
  G.Grouping()->SetHeaderLineWidth(3);
  G.Grouping()->SetSummaryLine(true);
  G.SetGridLineColor(0x777777);
  G.BackGround()->SetDisplay(bdGradientVert);
  G.BackGround()->SetCells(bcAll);
  G.BackGround()->SetTop(7);
}

TEST(VisualProps, AFileWrittenLoadsBackIntoAnEqualLook) {
  auto styled = MakeGrid(3, 3);
  RestyleForTheFile(*styled);
  const String path = TempPath(".txt");
  styled->SaveVisualProps(path);
  const String text = ReadBytes(path);
  // The first line runs up to the first CRLF, so the file begins with the Color key.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Color=$00203040");
  // Each key is searched between CRLFs so that it matches a whole line; named colours, enums and
  // lowercase booleans appear by name, and URLShowInText and BackGround.ColorTo are written even
  // though the restyling never sets them.
  for (const char* line : {"\r\nSelectionColor=clRed\r\n", "\r\nURLShow=true\r\n", "\r\nURLShowInText=false\r\n",
                           "\r\nFont.Style=fsBold,fsItalic\r\n", "\r\nFont.Size=13\r\n", "\r\nLook=glOffice2007\r\n",
                           "\r\nControlLook.ControlStyle=csFlat\r\n", "\r\nBackGround.Display=bdGradientVert\r\n",
                           "\r\nBackGround.Cells=bcAll\r\n",
                           "\r\nBalloon.BackgroundColor=$0000E0FF\r\n", "\r\nBalloon.Transparency=40\r\n", "\r\nBackGround.ColorTo=clBtnFace\r\n"})
    EXPECT_NE(text.find(line), String::npos) << line;

  auto loaded = MakeGrid(3, 3);
  loaded->LoadVisualProps(path);
  EXPECT_EQ(loaded->Look(), glOffice2007);
  EXPECT_EQ(loaded->VAVGradientFrom(), 0x0A0B0C) << "the control look's gradient outlives the look's reset";
  EXPECT_TRUE(loaded->Font()->Style().Contains(fsItalic));
  EXPECT_EQ(loaded->Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(loaded->Balloon()->Transparency, 40);
  // Saving the loaded grid must give byte-identical text, so every key written is also read back.
  const String again = TempPath(".again.txt");
  loaded->SaveVisualProps(again);
  EXPECT_EQ(ReadBytes(again), text);
  std::remove(path.c_str());
  std::remove(again.c_str());
}

TEST(VisualProps, KeysInAnyCaseAbsentKeysKeepTheirValuesAndUnknownNamesChangeNothing) {
  const String path = TempPath(".txt");
  auto grid = MakeGrid(3, 3);
  // SelectionTextColor has no line in the file, so its value from before the load must remain.
  const TColor text = grid->SelectionTextColor;
  // csBevel is set first so that the file's unknown "csNoSuch" can be shown to leave it in place.
  grid->ControlLook()->SetControlStyle(RivGrid::csBevel);
  // Key names and values in mixed case with bare LF line ends; "$00112233" must read as 0x112233.
  WriteBytes(path, "look=glwin7\nselectioncolor=$00112233\nFONT.STYLE=fsUnderline\nControlLook.ControlStyle=csNoSuch\n"
                   "URLSHOW=True\nBackGround.Cells=BCFIXED\n");
  grid->LoadVisualProps(path);
  EXPECT_EQ(grid->Look(), glWin7);
  EXPECT_EQ(grid->SelectionColor, 0x112233);
  EXPECT_EQ(grid->SelectionTextColor, text);
  EXPECT_EQ(grid->Font()->Style(), TFontStyles() + fsUnderline) << "the style read is the style";
  EXPECT_EQ(grid->ControlLook()->ControlStyle(), RivGrid::csBevel);
  EXPECT_TRUE(grid->URLShow());
  EXPECT_EQ(grid->BackGround()->Cells(), bcFixed);
  std::remove(path.c_str());
}

// A font name is one line of the file: a line break in it cannot start a key of its own.
TEST(VisualProps, ALineBreakInAFontNameSetsNoOtherKey) {
  const String path = TempPath(".txt");
  auto saved = MakeGrid(3, 3);
  saved->SetLook(glStandard);
  // A font name with an embedded CRLF followed by key=value text; the fixed font gets LF and CR
  // breaks with two more keys.
  saved->Font()->SetName("Mono\r\nLook=glWin7");
  saved->FixedFont()->SetName("Sans\nBackGround.Top=99\rBands.Active=true");
  saved->SaveVisualProps(path);
  auto loaded = MakeGrid(3, 3);
  loaded->LoadVisualProps(path);
  // Look, BackGround.Top and Bands.Active all keep the saved grid's values, so none of the text
  // after the breaks was read as a key; only the first four characters of each name are checked.
  EXPECT_EQ(loaded->Look(), glStandard);
  EXPECT_EQ(loaded->BackGround()->Top(), saved->BackGround()->Top());
  EXPECT_FALSE(loaded->Bands()->Active());
  EXPECT_EQ(loaded->Font()->Name().substr(0, 4), "Mono");
  EXPECT_EQ(loaded->FixedFont()->Name().substr(0, 4), "Sans");
  std::remove(path.c_str());
}

TEST(VisualProps, ADamagedFileOrAMissingOneChangesNothing) {
  const String path = TempPath(".txt");
  auto grid = MakeGrid(3, 3);
  // The valid Color line comes before the malformed CheckSize; after the throw Color is unchanged,
  // so the file is rejected as a whole, not applied line by line.
  WriteBytes(path, "Color=clRed\nControlLook.CheckSize=big\n");
  const TColor before = grid->Color();
  EXPECT_THROW(grid->LoadVisualProps(path), EConvertError);
  EXPECT_EQ(grid->Color(), before);
  WriteBytes(path, "Color=clRed\nGridLineColor=notacolour\n");
  EXPECT_THROW(grid->LoadVisualProps(path), EConvertError);
  EXPECT_EQ(grid->Color(), before);
  // A font size whose height in pixels a font cannot hold is refused as a malformed number is,
  // instead of wrapping round to a size of the other sign.
  const int size = grid->Font()->Size();
  // Both int extremes are refused, and neither Color nor the font size changes.
  for (const char* text : {"Color=clRed\nFont.Size=2147483647\n", "Color=clRed\nFont.Size=-2147483648\n"}) {
    WriteBytes(path, text);
    EXPECT_THROW(grid->LoadVisualProps(path), EConvertError) << text;
    EXPECT_EQ(grid->Color(), before) << text;
    EXPECT_EQ(grid->Font()->Size(), size) << text;
  }
  std::remove(path.c_str());
  // A missing file raises Exception with the message "Cannot open file " followed by the path.
  try {
    grid->LoadVisualProps(path);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const Exception& e) {
    EXPECT_EQ(String(e.what()), "Cannot open file " + path);
  }
  // The folder in this path does not exist, so the save cannot create the file and raises "Cannot
  // Create " followed by the path.
  const String nowhere = ::testing::TempDir() + "no/such/folder/looks.txt";
  try {
    grid->SaveVisualProps(nowhere);
    ADD_FAILURE() << "no error for a file that cannot be made";
  } catch (const Exception& e) {
    EXPECT_EQ(String(e.what()), "Cannot Create " + nowhere);
  }
}

// ---- Print settings ----

void ChangeEveryPrintSetting(TPrintSettings& P) {
  // The comma operator chains the assignments; every field gets a value that differs from the file
  // defaults checked further on.
  P.ColumnSpacing = 11, P.RowSpacing = 12, P.TitleSpacing = 13, P.FixedHeight = 14, P.FixedWidth = 15;
  P.Centered = false, P.NoAutoSize = true, P.UseFixedHeight = true, P.UseFixedWidth = true;
  P.RepeatFixedRows = true, P.RepeatFixedCols = true, P.UseDisplayFont = false, P.UseDefaultOrientation = true;
  // pbAroundVertical is written as the ordinal "6", as checked below.
  P.Borders = TPrintBorders::pbAroundVertical, P.BorderColor = 0x0000FF, P.BorderStyle = psDashDot;
  P.Date = ppTopLeft, P.PageNr = ppBottomCenter, P.Title = ppTopCenter, P.Time = ppBottomRight;
  // TitleText holds "=", which must survive a key=value line.
  P.DateFormat = "yyyy-mm-dd", P.TitleText = "Sites = 12";
  P.FooterSize = 150, P.HeaderSize = 160, P.LeftSize = 170, P.RightSize = 180, P.FitToPage = fpShrink;
  P.Font()->SetName("DejaVu Sans Mono"), P.Font()->SetSize(9), P.Font()->SetStyle(TFontStyles() + fsBold);
  P.Font()->SetColor(0x112233);
  P.HeaderFont()->SetStyle(TFontStyles() + fsItalic + fsStrikeOut), P.HeaderFont()->SetSize(14);
  P.FooterFont()->SetStyle(TFontStyles() + fsUnderline), P.FooterFont()->SetColor(0x445566);
  P.PageNumSep = " of ", P.PageSuffix = "]", P.PagePrefix = "[", P.Orientation = poLandscape;
  // The two title lines are written as one value with a literal backslash-n between them.
  P.TitleLines()->SetText("Species by site\r\nfirst survey");
  P.PrintGraphics = true;
}

// Reads every name=value line of one section into Values through a temporary TMemIniFile.
void ReadSection(const String& Path, const String& Section, TStringList& Values) {
  TMemIniFile(Path).ReadSectionValues(Section, Values);
}

TEST(PrintSettingsFile, EveryValueComesBackAndIsWrittenInItsForm) {
  const String path = TempPath(".ini");
  auto printed = MakeGrid(3, 3);
  ChangeEveryPrintSetting(*printed->PrintSettings());
  printed->SavePrintSettings(path, "Print");
  TStringList written;
  ReadSection(path, "Print", written);
  // The first and last lines fix the key order: ColumnSpacing first, PrintGraphics last.
  EXPECT_EQ(written.Strings(0), "ColumnSpacing=11");
  EXPECT_EQ(written.Strings(written.Count() - 1), "PrintGraphics=Y");
  // Booleans are written as Y or N.
  EXPECT_EQ(written.Values("Centered"), "N");
  EXPECT_EQ(written.Values("Borders"), "6");
  EXPECT_EQ(written.Values("PageNr"), "6");
  EXPECT_EQ(written.Values("HeaderFontStyle"), "10");
  // Colours are written in decimal: 0x112233 becomes 1122867.
  EXPECT_EQ(written.Values("FontColor"), IntToStr(0x112233));
  EXPECT_EQ(written.Values("TitleLines"), "Species by site\\nfirst survey");

  auto loaded = MakeGrid(3, 3);
  loaded->LoadPrintSettings(path, "Print");
  const TPrintSettings& p = *loaded->PrintSettings();
  EXPECT_EQ(p.Borders, TPrintBorders::pbAroundVertical);
  EXPECT_EQ(p.HeaderFont()->Style(), TFontStyles() + fsItalic + fsStrikeOut);
  EXPECT_EQ(p.TitleLines()->Count(), 2);
  EXPECT_EQ(p.TitleLines()->Strings(1), "first survey");
  // The loaded settings are saved into a second section of the same file, and the two sections are
  // compared line by line.
  loaded->SavePrintSettings(path, "Again");
  TStringList again;
  ReadSection(path, "Again", again);
  EXPECT_TRUE(again.Equals(written)) << "every key reads back as written";
  std::remove(path.c_str());
}

// Texts keep their outer spaces, quotes and backslashes through the file; a line break is the
// only thing written as backslash-n. Files written before, without quotes and with single
// backslashes, read as they did.
TEST(PrintSettingsFile, TextsComeBackExactly) {
  const String path = TempPath(".ini");
  struct Case {
    String Value;
    String Written;  // in the file, for the cases whose form matters
  } cases[] = {
      {" of ", "\" of \""},
      {"\"quoted\"", "\"\"quoted\"\""},
      {"  ", ""},
      {"plain", "plain"},
      {"a \"mid\" quote", "a \"mid\" quote"},
      {"tab\t", ""},
      // A line break stays inside its value: the key after it is not another setting.
      {"one\r\nBorders=8", "\"one\\r\\nBorders=8\""},
      {"lf\nC:\\new\\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    auto saved = MakeGrid(3, 3);
    // PageNumSep and PagePrefix get the same value, so two keys take the same path.
    saved->PrintSettings()->PageNumSep = c.Value;
    saved->PrintSettings()->PagePrefix = c.Value;
    saved->SavePrintSettings(path, "Print");
    if (!c.Written.empty()) {
      TStringList written;
      ReadSection(path, "Print", written);
      EXPECT_EQ(written.Values("PageNumSep"), c.Written);
    }
    auto loaded = MakeGrid(3, 3);
    loaded->LoadPrintSettings(path, "Print");
    EXPECT_EQ(loaded->PrintSettings()->PageNumSep, c.Value);
    EXPECT_EQ(loaded->PrintSettings()->PagePrefix, c.Value);
    // Borders must equal the saved grid's, which shows that the "Borders=8" inside the value never
    // became a key.
    EXPECT_EQ(loaded->PrintSettings()->Borders, saved->PrintSettings()->Borders);
    // The file is removed on every pass, so each save starts from nothing.
    std::remove(path.c_str());
  }

  // Title lists with backslashes, trailing and leading empty lines, a lone empty line and a pair
  // of quotes; the count must match exactly.
  const std::vector<String> lines[] = {
      {"C:\\new\\data.txt"}, {"ends in \\", "next"}, {"\\\\server\\n"}, {" two ", " spaced "}, {"a\\", "\\n"},
      {"last left empty", ""}, {"", "", "x"}, {"line\nbreak", ""}, {""}, {"\"\""}};
  for (const auto& title : lines) {
    SCOPED_TRACE(title.front());
    auto saved = MakeGrid(3, 3);
    for (const String& l : title) saved->PrintSettings()->TitleLines()->Add(l);
    saved->SavePrintSettings(path, "Print");
    auto loaded = MakeGrid(3, 3);
    loaded->LoadPrintSettings(path, "Print");
    const TStrings& back = *loaded->PrintSettings()->TitleLines();
    std::vector<String> got;
    for (int i = 0; i < back.Count(); ++i) got.push_back(back.Strings(i));
    EXPECT_EQ(got, title);
    std::remove(path.c_str());
  }

  // A path without a backslash before n or another backslash is written as it stands.
  auto saved = MakeGrid(3, 3);
  saved->PrintSettings()->TitleLines()->Add("C:\\data\\x.txt");
  saved->SavePrintSettings(path, "Print");
  TStringList written;
  ReadSection(path, "Print", written);
  EXPECT_EQ(written.Values("TitleLines"), "C:\\data\\x.txt");

  // An older file with LF line ends, no quotes and a literal backslash-n: "C:\data\x\nsecond"
  // splits into "C:\data\x" and "second".
  WriteBytes(path, "[Print]\nTitleLines=C:\\data\\x\\nsecond\nPageNumSep=/\nDateFormat=dd.mm\n");
  auto old = MakeGrid(3, 3);
  old->LoadPrintSettings(path, "Print");
  EXPECT_EQ(old->PrintSettings()->TitleLines()->Count(), 2);
  EXPECT_EQ(old->PrintSettings()->TitleLines()->Strings(0), "C:\\data\\x");
  EXPECT_EQ(old->PrintSettings()->TitleLines()->Strings(1), "second");
  EXPECT_EQ(old->PrintSettings()->PageNumSep, "/");
  EXPECT_EQ(old->PrintSettings()->DateFormat, "dd.mm");
  std::remove(path.c_str());
}

// A section that lacks keys, or no section at all, gives the file format's defaults, whatever
// the grid held before.
TEST(PrintSettingsFile, MissingKeysTakeTheFileDefaultsStylesAreAssignedAndOddValuesAreTamed) {
  const String path = TempPath(".ini");
  auto grid = MakeGrid(3, 3);
  TPrintSettings& p = *grid->PrintSettings();
  ChangeEveryPrintSetting(p);
  // More values are pushed off their defaults so that the reset to defaults can be seen.
  p.ColumnSpacing = 5, p.FooterSize = 7, p.Centered = false;
  p.Font()->SetName("Courier"), p.Font()->SetSize(14);
  // nullptr stands for no file at all: the path is removed, and loading still succeeds and applies
  // the defaults.
  for (const char* file : std::initializer_list<const char*>{"[Print]\n", nullptr}) {
    SCOPED_TRACE(file ? "empty section" : "no file");
    if (file) WriteBytes(path, file);
    else std::remove(path.c_str());
    grid->LoadPrintSettings(path, "Print");
    // The defaults: spacings 20, fixed height and width 0, all four margins 100, every font Arial
    // at size 10 with colour 0.
    EXPECT_EQ(std::make_tuple(p.ColumnSpacing, p.RowSpacing, p.TitleSpacing, p.FixedHeight, p.FixedWidth),
              std::make_tuple(20, 20, 20, 0, 0));
    EXPECT_EQ(std::make_tuple(p.FooterSize, p.HeaderSize, p.LeftSize, p.RightSize), std::make_tuple(100, 100, 100, 100));
    EXPECT_TRUE(p.Centered);
    EXPECT_FALSE(p.NoAutoSize || p.UseFixedHeight || p.UseFixedWidth || p.RepeatFixedRows || p.RepeatFixedCols ||
                 p.UseDisplayFont || p.UseDefaultOrientation || p.PrintGraphics);
    EXPECT_EQ(p.Borders, TPrintBorders::pbNoborder);
    EXPECT_EQ(std::make_tuple(p.BorderColor, static_cast<int>(p.BorderStyle), static_cast<int>(p.FitToPage)),
              std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::make_tuple(p.Date, p.PageNr, p.Title, p.Time), std::make_tuple(ppNone, ppNone, ppNone, ppNone));
    EXPECT_EQ(p.Orientation, poPortrait);
    for (const String& text : {p.DateFormat, p.TitleText, p.PageNumSep, p.PageSuffix, p.PagePrefix, p.TitleLines()->Text()})
      EXPECT_EQ(text, "");
    for (TFont* font : {p.Font(), p.HeaderFont(), p.FooterFont()}) {
      EXPECT_EQ(font->Name(), "Arial");
      EXPECT_EQ(font->Size(), 10);
      EXPECT_EQ(font->Style(), TFontStyles());
      EXPECT_EQ(font->Color(), 0);
    }
  }

  p.Font()->SetStyle(TFontStyles() + fsBold);
  p.Orientation = poLandscape;
  p.Borders = TPrintBorders::pbDouble;
  // FontStyle=2 reads as italic only; Borders=12 and Orientation=5 lie outside their ranges and
  // leave the settings as they were; Date=9 leaves ppNone; "yes" is not Y; ColumnSpacing=33 is
  // read.
  WriteBytes(path, "[Print]\nFontStyle=2\nBorders=12\nOrientation=5\nDate=9\nCentered=yes\nColumnSpacing=33\n");
  grid->LoadPrintSettings(path, "Print");
  EXPECT_EQ(p.Font()->Style(), TFontStyles() + fsItalic) << "bold is cleared: the style read is the style";
  EXPECT_EQ(p.Borders, TPrintBorders::pbDouble) << "an ordinal out of its range leaves the setting";
  EXPECT_EQ(p.Orientation, poLandscape);
  EXPECT_EQ(p.Date, ppNone);
  EXPECT_FALSE(p.Centered) << "only Y is yes";
  EXPECT_EQ(p.ColumnSpacing, 33);

  // The valid ColumnSpacing=5 precedes the malformed RowSpacing; after the throw ColumnSpacing is
  // still 33, so no key of the file was applied.
  WriteBytes(path, "[Print]\nColumnSpacing=5\nRowSpacing=wide\n");
  EXPECT_THROW(grid->LoadPrintSettings(path, "Print"), EConvertError);
  EXPECT_EQ(p.ColumnSpacing, 33) << "a malformed number changes nothing";
  EXPECT_FALSE(p.Centered) << "a malformed number changes nothing";

  // A font size past what a height in pixels holds would wrap round to a negative size.
  for (const char* key : {"FontSize", "HeaderFontSize", "FooterFontSize"}) {
    // Every font-size key is tried with both int extremes and with 1610612736, which is positive
    // and still refused; ColumnSpacing=44 in the same file must not be applied.
    for (const char* value : {"2147483647", "-2147483648", "1610612736"}) {
      SCOPED_TRACE(String(key) + "=" + value);
      WriteBytes(path, String("[Print]\nColumnSpacing=44\n") + key + "=" + value + "\n");
      EXPECT_THROW(grid->LoadPrintSettings(path, "Print"), EConvertError);
      EXPECT_EQ(p.ColumnSpacing, 33) << "a size out of range changes nothing";
      // Every font size stays positive after each refused load.
      for (TFont* font : {p.Font(), p.HeaderFont(), p.FooterFont()}) EXPECT_GT(font->Size(), 0);
    }
  }
  std::remove(path.c_str());
}

}  // namespace
