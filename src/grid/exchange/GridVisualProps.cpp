// The grid's colours, fonts and looks as a text file of key=value lines, and back. The loader
// reads and checks every value before it changes the grid, so a damaged file changes nothing;
// a key the file lacks leaves its property as it is.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "grid/base/RivObjSettings.h"
#include "grid/exchange/GridCSV.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/model/SortSettings.h"
#include "grid/paint/ControlLook.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/paint/GridBackground.h"
#include "grid/tools/Grouping.h"

namespace {

// What to do with a value read: nothing when the value names no known choice.
using ApplyStep = std::function<void()>;

struct VisualKey {
  String Name;
  std::function<String()> Get;
  // Checks the value (a malformed one raises the conversion error) and returns its step.
  std::function<ApplyStep(const String&)> Parse;
};

VisualKey ColorKey(const String& Name, std::function<TColor()> Get, std::function<void(TColor)> Set) {
  return {Name, [Get] { return ColorToString(Get()); }, [Set](const String& V) -> ApplyStep {
            const TColor c = StringToColor(V);
            return [Set, c] { Set(c); };
          }};
}

VisualKey BoolKey(const String& Name, std::function<bool()> Get, std::function<void(bool)> Set) {
  return {Name, [Get] { return String(Get() ? "true" : "false"); }, [Set](const String& V) -> ApplyStep {
            const bool b = UpperCase(V) == "TRUE";
            return [Set, b] { Set(b); };
          }};
}

VisualKey IntKey(const String& Name, std::function<int()> Get, std::function<void(int)> Set) {
  return {Name, [Get] { return IntToStr(Get()); }, [Set](const String& V) -> ApplyStep {
            const int i = StrToInt(V);
            return [Set, i] { Set(i); };
          }};
}

// A size in pixels that the grid adds to text widths and row heights (a check box, a line).
// One past what a window's coordinates hold, or below nothing, would wrap those sums round (an
// auto-sized check-box column came out 2 pixels wide), so it is refused as a malformed number is.
constexpr int kLargestLookSize = 32767;

VisualKey SizeKey(const String& Name, std::function<int()> Get, std::function<void(int)> Set) {
  return {Name, [Get] { return IntToStr(Get()); }, [Set](const String& V) -> ApplyStep {
            const int i = StrToInt(V);
            if (i < 0 || i > kLargestLookSize) throw EConvertError("'" + Trim(V) + "' is not a valid size");
            return [Set, i] { Set(i); };
          }};
}

// A value among named choices, written by its name and read by it in any letter case; Readable
// is how many of the names (from the first) a file may set.
VisualKey ChoiceKey(const String& Name, std::vector<String> Names, size_t Readable, std::function<int()> Get,
                    std::function<void(int)> Set) {
  return {Name,
          [Names, Get] {
            const int i = Get();
            return i >= 0 && i < static_cast<int>(Names.size()) ? Names[static_cast<size_t>(i)] : String();
          },
          [Names, Readable, Set](const String& V) -> ApplyStep {
            for (size_t i = 0; i < Readable && i < Names.size(); ++i)
              if (SameText(V, Names[i])) return [Set, i] { Set(static_cast<int>(i)); };
            return nullptr;
          }};
}

const std::vector<std::pair<TFontStyle, String>>& StyleNames() {
  static const std::vector<std::pair<TFontStyle, String>> names = {
      {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};
  return names;
}

// The four keys of a font: Prefix.Color, .Style, .Size and .Name.
void AddFontKeys(std::vector<VisualKey>& Keys, const String& Prefix, TFont* Font) {
  Keys.push_back(ColorKey(Prefix + ".Color", [Font] { return Font->Color(); }, [Font](TColor c) { Font->SetColor(c); }));
  Keys.push_back({Prefix + ".Style",
                  [Font] {
                    String s;
                    for (const auto& [style, name] : StyleNames())
                      if (Font->Style().Contains(style)) s += (s.empty() ? "" : ",") + name;
                    return s;
                  },
                  [Font](const String& V) -> ApplyStep {
                    TFontStyles styles;
                    for (const auto& [style, name] : StyleNames())
                      if (UpperCase(V).find(UpperCase(name)) != String::npos) styles += style;
                    return [Font, styles] { Font->SetStyle(styles); };
                  }});
  // A size whose height in pixels a font cannot hold is refused as a malformed number is, before
  // anything is applied, instead of wrapping round to a size of the other sign.
  Keys.push_back({Prefix + ".Size", [Font] { return IntToStr(Font->Size()); },
                  [Font](const String& V) -> ApplyStep {
                    const int size = StrToInt(V);
                    if (std::abs(int64_t{size} * Font->PixelsPerInch()) / 72 >= std::numeric_limits<int>::max())
                      throw EConvertError("'" + Trim(V) + "' is not a valid font size");
                    return [Font, size] { Font->SetSize(size); };
                  }});
  Keys.push_back({Prefix + ".Name", [Font] { return Font->Name(); }, [Font](const String& V) -> ApplyStep {
                    return [Font, V] { Font->SetName(V); };
                  }});
}

// A colour field of the grid (a plain colour or one whose writing repaints).
template <class TField>
VisualKey FieldColorKey(const String& Name, TField& Field) {
  return ColorKey(Name, [&Field] { return static_cast<TColor>(Field); }, [&Field](TColor c) { Field = c; });
}

// The keys in the order the file holds them. The look comes first among what is applied (see
// LoadVisualProps): a new look resets colours that the keys before it in the file set.
std::vector<VisualKey> VisualKeys(TRivErodovOzar& G) {
  std::vector<VisualKey> k;
  k.push_back(ColorKey("Color", [&G] { return G.Color(); }, [&G](TColor c) { G.SetColor(c); }));
  k.push_back(FieldColorKey("HintColor", G.HintColor));
  k.push_back(FieldColorKey("SelectionColor", G.SelectionColor));
  k.push_back(FieldColorKey("SelectionColorTo", G.SelectionColorTo));
  k.push_back(FieldColorKey("SelectionMirrorColor", G.SelectionMirrorColor));
  k.push_back(FieldColorKey("SelectionMirrorColorTo", G.SelectionMirrorColorTo));
  k.push_back(FieldColorKey("SelectionTextColor", G.SelectionTextColor));
  k.push_back(ColorKey("URLColor", [&G] { return G.URLColor(); }, [&G](TColor c) { G.SetURLColor(c); }));
  k.push_back(BoolKey("URLShow", [&G] { return G.URLShow(); }, [&G](bool b) { G.SetURLShow(b); }));
  k.push_back(BoolKey("URLShowInText", [&G] { return G.URLShowInText(); }, [&G](bool b) { G.SetURLShowInText(b); }));
  k.push_back(FieldColorKey("ScrollColor", G.ScrollColor));
  k.push_back(ColorKey("ActiveRowColor", [&G] { return G.ActiveRowColor(); }, [&G](TColor c) { G.SetActiveRowColor(c); }));
  k.push_back(BoolKey("ActiveRowShow", [&G] { return G.ActiveRowShow(); }, [&G](bool b) { G.SetActiveRowShow(b); }));
  k.push_back(BoolKey("ActiveCellShow", [&G] { return G.ActiveCellShow(); }, [&G](bool b) { G.SetActiveCellShow(b); }));
  AddFontKeys(k, "Font", G.Font());
  k.push_back(ColorKey("ActiveCellColor", [&G] { return G.ActiveCellColor(); }, [&G](TColor c) { G.SetActiveCellColor(c); }));
  k.push_back(ColorKey("ActiveCellColorTo", [&G] { return G.ActiveCellColorTo(); }, [&G](TColor c) { G.SetActiveCellColorTo(c); }));
  AddFontKeys(k, "ActiveCellFont", G.ActiveCellFont());
  AddFontKeys(k, "FixedFont", G.FixedFont());
  TBalloonSettings* balloon = G.Balloon();
  k.push_back(FieldColorKey("Balloon.BackgroundColor", balloon->BackgroundColor));
  k.push_back(FieldColorKey("Balloon.TextColor", balloon->TextColor));
  // The tooltip takes 0 (opaque) to 255; a file's value outside that is held to it.
  k.push_back(IntKey("Balloon.Transparency", [balloon] { return int(balloon->Transparency); },
                     [balloon](int v) { balloon->Transparency = static_cast<uint8_t>(std::clamp(v, 0, 255)); }));
  TBands* bands = G.Bands();
  k.push_back(ColorKey("Bands.PrimaryColor", [bands] { return bands->PrimaryColor(); }, [bands](TColor c) { bands->SetPrimaryColor(c); }));
  k.push_back(ColorKey("Bands.SecondaryColor", [bands] { return bands->SecondaryColor(); }, [bands](TColor c) { bands->SetSecondaryColor(c); }));
  k.push_back(BoolKey("Bands.Active", [bands] { return bands->Active(); }, [bands](bool b) { bands->SetActive(b); }));
  k.push_back(FieldColorKey("SortSettings.IndexColor", G.SortSettings()->IndexColor));
  TFloatingFooter* footer = G.FloatingFooter();
  k.push_back(ColorKey("FloatingFooter.Color", [footer] { return footer->Color(); }, [footer](TColor c) { footer->SetColor(c); }));
  TControlLook* cl = G.ControlLook();
  k.push_back(SizeKey("ControlLook.CheckSize", [cl] { return cl->CheckSize(); }, [cl](int v) { cl->SetCheckSize(v); }));
  k.push_back(ColorKey("ControlLook.Color", [cl] { return cl->Color(); }, [cl](TColor c) { cl->SetColor(c); }));
  k.push_back(ColorKey("ControlLook.CommentColor", [cl] { return cl->CommentColor(); }, [cl](TColor c) { cl->SetCommentColor(c); }));
  const std::vector<String> styles = {"csClassic", "csFlat", "csWinXP", "csBevel", "csVAV", "csGlyph", "csTheme"};
  k.push_back(ChoiceKey("ControlLook.ControlStyle", styles, styles.size(), [cl] { return static_cast<int>(cl->ControlStyle()); },
                        [cl](int v) { cl->SetControlStyle(static_cast<RivGrid::TControlStyle>(v)); }));
  k.push_back(ColorKey("ControlLook.FixedGradientFrom", [cl] { return cl->FixedGradientFrom(); }, [cl](TColor c) { cl->SetFixedGradientFrom(c); }));
  k.push_back(ColorKey("ControlLook.FixedGradientTo", [cl] { return cl->FixedGradientTo(); }, [cl](TColor c) { cl->SetFixedGradientTo(c); }));
  k.push_back(SizeKey("ControlLook.RadioSize", [cl] { return cl->RadioSize(); }, [cl](int v) { cl->SetRadioSize(v); }));
  k.push_back(BoolKey("ControlLook.FlatButton", [cl] { return cl->FlatButton(); }, [cl](bool b) { cl->SetFlatButton(b); }));
  k.push_back(ColorKey("ControlLook.ProgressBorderColor", [cl] { return cl->ProgressBorderColor(); }, [cl](TColor c) { cl->SetProgressBorderColor(c); }));
  k.push_back(BoolKey("ControlLook.ProgressXP", [cl] { return cl->ProgressXP(); }, [cl](bool b) { cl->SetProgressXP(b); }));
  // A file may name every look but glCustom, which only colours set one by one make.
  const std::vector<String> looks = {"glStandard", "glSoft", "glClassic", "glVAV", "glXP", "glListView",
                                     "glVista", "glWin7", "glOffice2007", "glCustom"};
  k.push_back(ChoiceKey("Look", looks, looks.size() - 1, [&G] { return static_cast<int>(G.Look()); },
                        [&G](int v) { G.SetLook(static_cast<TGridLook>(v)); }));
  TSearchFooter* search = G.SearchFooter();
  k.push_back(ColorKey("SearchFooter.Color", [search] { return search->Color(); }, [search](TColor c) { search->SetColor(c); }));
  k.push_back(ColorKey("SearchFooter.ColorTo", [search] { return search->ColorTo(); }, [search](TColor c) { search->SetColorTo(c); }));
  TGrouping* gr = G.Grouping();
  k.push_back(ColorKey("Grouping.HeaderColor", [gr] { return gr->HeaderColor(); }, [gr](TColor c) { gr->SetHeaderColor(c); }));
  k.push_back(ColorKey("Grouping.HeaderColorTo", [gr] { return gr->HeaderColorTo(); }, [gr](TColor c) { gr->SetHeaderColorTo(c); }));
  k.push_back(ColorKey("Grouping.HeaderTextColor", [gr] { return gr->HeaderTextColor(); }, [gr](TColor c) { gr->SetHeaderTextColor(c); }));
  k.push_back(BoolKey("Grouping.HeaderUnderline", [gr] { return gr->HeaderUnderline(); }, [gr](bool b) { gr->SetHeaderUnderline(b); }));
  k.push_back(ColorKey("Grouping.HeaderLineColor", [gr] { return gr->HeaderLineColor(); }, [gr](TColor c) { gr->SetHeaderLineColor(c); }));
  k.push_back(SizeKey("Grouping.HeaderLineWidth", [gr] { return gr->HeaderLineWidth(); }, [gr](int v) { gr->SetHeaderLineWidth(v); }));
  k.push_back(ColorKey("Grouping.SummaryColor", [gr] { return gr->SummaryColor(); }, [gr](TColor c) { gr->SetSummaryColor(c); }));
  k.push_back(ColorKey("Grouping.SummaryColorTo", [gr] { return gr->SummaryColorTo(); }, [gr](TColor c) { gr->SetSummaryColorTo(c); }));
  k.push_back(ColorKey("Grouping.SummaryTextColor", [gr] { return gr->SummaryTextColor(); }, [gr](TColor c) { gr->SetSummaryTextColor(c); }));
  k.push_back(BoolKey("Grouping.SummaryLine", [gr] { return gr->SummaryLine(); }, [gr](bool b) { gr->SetSummaryLine(b); }));
  k.push_back(ColorKey("Grouping.SummaryLineColor", [gr] { return gr->SummaryLineColor(); }, [gr](TColor c) { gr->SetSummaryLineColor(c); }));
  k.push_back(SizeKey("Grouping.SummaryLineWidth", [gr] { return gr->SummaryLineWidth(); }, [gr](int v) { gr->SetSummaryLineWidth(v); }));
  k.push_back(ColorKey("GridLineColor", [&G] { return G.GridLineColor(); }, [&G](TColor c) { G.SetGridLineColor(c); }));
  k.push_back(ColorKey("GridFixedLineColor", [&G] { return G.GridFixedLineColor(); }, [&G](TColor c) { G.SetGridFixedLineColor(c); }));
  TBackGround* bg = G.BackGround();
  k.push_back(IntKey("BackGround.Top", [bg] { return bg->Top(); }, [bg](int v) { bg->SetTop(v); }));
  k.push_back(IntKey("BackGround.Left", [bg] { return bg->Left(); }, [bg](int v) { bg->SetLeft(v); }));
  const std::vector<String> displays = {"bdTile", "bdFixed", "bdGradientHorz", "bdGradientVert"};
  k.push_back(ChoiceKey("BackGround.Display", displays, displays.size(), [bg] { return static_cast<int>(bg->Display()); },
                        [bg](int v) { bg->SetDisplay(static_cast<TBackGroundDisplay>(v)); }));
  const std::vector<String> cells = {"bcNormal", "bcFixed", "bcAll"};
  k.push_back(ChoiceKey("BackGround.Cells", cells, cells.size(), [bg] { return static_cast<int>(bg->Cells()); },
                        [bg](int v) { bg->SetCells(static_cast<TBackGroundCells>(v)); }));
  k.push_back(ColorKey("BackGround.Color", [bg] { return bg->Color(); }, [bg](TColor c) { bg->SetColor(c); }));
  k.push_back(ColorKey("BackGround.ColorTo", [bg] { return bg->ColorTo(); }, [bg](TColor c) { bg->SetColorTo(c); }));
  return k;
}

}  // namespace

void TRivErodovOzar::SaveVisualProps(const String& FileName) {
  String out;
  for (const VisualKey& key : VisualKeys(*this)) {
    // Every value is one line: a line break in a text (a font name) would start a line that
    // reads as another key, so it is written as a space.
    String value = key.Get();
    std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    out += key.Name + "=" + value + "\r\n";
  }
  try {
    WriteFileAtomically(FileName, out);
  } catch (const EStreamError&) {
    throw Exception("Cannot Create " + FileName);
  }
}

void TRivErodovOzar::LoadVisualProps(const String& FileName) {
  String bytes;
  try {
    bytes = ReadFileBytes(FileName);
  } catch (const EStreamError&) {
    throw Exception("Cannot open file " + FileName);
  }
  // The first line of a key counts, whatever the letter case of its name.
  std::vector<std::pair<String, String>> values;
  for (const String& line : GridCSV::SplitTextLines(bytes)) {
    const size_t eq = line.find('=');
    if (eq != String::npos) values.emplace_back(UpperCase(Trim(line.substr(0, eq))), line.substr(eq + 1));
  }
  auto valueOf = [&](const String& Name, String& Value) {
    for (const auto& [key, value] : values)
      if (key == UpperCase(Name)) {
        Value = value;
        return true;
      }
    return false;
  };
  ApplyStep look;
  std::vector<ApplyStep> steps;
  for (const VisualKey& key : VisualKeys(*this)) {
    String value;
    if (!valueOf(key.Name, value)) continue;
    ApplyStep step = key.Parse(value);
    if (!step) continue;
    if (key.Name == "Look") look = std::move(step);
    else steps.push_back(std::move(step));
  }
  BeginUpdate();
  try {
    if (look) look();
    for (const ApplyStep& step : steps) step();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}
