// The visual-styles calls over the platform's style: no theme while themes are off, and each
// part drawn so that its states can be told apart.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "classlib/Graphics.h"
#include "classlib/PlatformInfo.h"
#include "classlib/UxTheme.h"

namespace {

struct ThemesOn {
  ThemesOn() { SetPlatformInfo(ThemedPlatformInfo()); }
  ~ThemesOn() { ResetPlatformInfo(); }
};

// The pixels of one part in one state, drawn on white.
std::vector<TColor> Drawn(const char* ClassName, int Part, int State, int W = 24, int H = 20) {
  TBitmap b(W, H);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 0, W, H));
  HTHEME theme = OpenThemeData(nullptr, ClassName);
  EXPECT_NE(theme, nullptr) << ClassName;
  EXPECT_TRUE(DrawThemeBackground(theme, b.Canvas(), Part, State, Rect(2, 2, W - 2, H - 2)));
  CloseThemeData(theme);
  std::vector<TColor> px;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) px.push_back(b.Canvas()->Pixel(x, y));
  return px;
}

TEST(UxTheme, NoThemeWhileThemesAreOffOrForAnUnknownClass) {
  ResetPlatformInfo();
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(nullptr, "button"), nullptr);
  ThemesOn on;
  EXPECT_TRUE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(nullptr, "window"), nullptr);
  HTHEME theme = OpenThemeData(nullptr, "BUTTON");
  ASSERT_NE(theme, nullptr) << "class names are not case sensitive";
  EXPECT_FALSE(DrawThemeBackground(theme, nullptr, BP_PUSHBUTTON, PBS_NORMAL, Rect(0, 0, 10, 10)));
  CloseThemeData(theme);
}

// Every state a look asks for draws differently from the others of its part; the part leaves
// the pixels outside its rectangle alone.
TEST(UxTheme, EveryStateOfAPartLooksDifferent) {
  ThemesOn on;
  const struct {
    const char* cls;
    int part;
    std::vector<int> states;
  } cases[] = {
      {"button", BP_PUSHBUTTON, {PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED}},
      {"button", BP_CHECKBOX, {CBS_UNCHECKEDNORMAL, CBS_UNCHECKEDDISABLED, CBS_CHECKEDNORMAL, CBS_CHECKEDDISABLED,
                               CBS_MIXEDNORMAL, CBS_MIXEDDISABLED}},
      {"button", BP_RADIOBUTTON, {RBS_UNCHECKEDNORMAL, RBS_UNCHECKEDDISABLED, RBS_CHECKEDNORMAL, RBS_CHECKEDDISABLED}},
      {"combobox", CP_DROPDOWNBUTTON, {CBXS_NORMAL, CBXS_HOT, CBXS_PRESSED, CBXS_DISABLED}},
      {"spin", SPNP_UP, {1, 3, 4}},
      {"spin", SPNP_DOWN, {1, 3, 4}},
      {"header", HP_HEADERITEM, {HIS_NORMAL, HIS_HOT, HIS_PRESSED}},
  };
  for (const auto& k : cases) {
    std::set<std::vector<TColor>> looks;
    for (int state : k.states) {
      const std::vector<TColor> px = Drawn(k.cls, k.part, state);
      EXPECT_EQ(px[0], ColorToRGB(clWhite)) << k.cls << " " << k.part << " " << state;
      looks.insert(px);
    }
    EXPECT_EQ(looks.size(), k.states.size()) << k.cls << " part " << k.part;
  }
  EXPECT_NE(Drawn("spin", SPNP_UP, 1), Drawn("spin", SPNP_DOWN, 1));
  EXPECT_NE(Drawn("progress", PP_BAR, 1), Drawn("progress", PP_CHUNK, 1));
}

}  // namespace
