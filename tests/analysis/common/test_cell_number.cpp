// One reading of a cell's number for every analysis: the rule itself, then every analysis run
// from its menu on a matrix holding each kind of text.
#include <cmath>
#include <limits>

#include "analysis/common/CellNumber.h"
#include "app/ZorvanMain.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "support/ProgramFixture.h"

namespace {

TEST(CellNumber, ReadsTheLeadingNumberAndRaisesOnOverflow) {
  struct Case {
    const char* text;
    double real;
    Integer integer;
  };
  const Case cases[] = {
      {"1e-400", 0.0, 1},  // underflow: the nearest double, silently
      {"-1e-400", 0.0, -1},
      {"4.9e-324", 4.9e-324, 4},
      {"NaN", 0.0, 0},
      {"inf", 0.0, 0},
      {"-Infinity", 0.0, 0},
      {"1,5", 1.0, 1},  // a comma is no decimal point: the number ends before it
      {"abc", 0.0, 0},
      {"", 0.0, 0},
      {"  2.5x", 2.5, 2},
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(CellReal(k.text), k.real);
    EXPECT_EQ(CellInteger(k.text), k.integer);
  }
  for (const char* text : {"1e400", "-1e400", " 2e308", "1e99999", "1.8e308abc"}) {
    SCOPED_TRACE(text);
    try {
      CellReal(text);
      ADD_FAILURE() << "no error";
    } catch (const EOverflow& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_THROW(CellInteger(text), EOverflow);
  }
  // Digits past an Integer are the caller's to judge.
  bool fits = true;
  EXPECT_EQ(CellInteger("99999999999", fits), 999999999);
  EXPECT_FALSE(fits);
}

// Every analysis started from its menu, its options form answered with "&Run" and 3
// iterations, on a 5 x 5 matrix of counts 1 to 4 whose second data row is Text throughout.
class EveryAnalysis : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Application->Hooks.ModalForm = [](TCustomForm* form) {
      auto* f = dynamic_cast<TForm*>(form);
      TMenuItem* run = f != nullptr && f->Menu() != nullptr ? RunItem(f->Menu()->Items()) : nullptr;
      if (run == nullptr) return;  // a results window: closed again
      if (auto* edit = dynamic_cast<TEdit*>(form->FindComponent("IterationsEdit"))) edit->SetText("3");
      run->Click();
    };
  }
  // An options form's "&Run" command.
  static TMenuItem* RunItem(TMenuItem* Item) {
    if (Item->Caption() == "&Run") return Item;
    for (int i = 0; i < Item->Count(); ++i)
      if (TMenuItem* found = RunItem(Item->Items(i))) return found;
    return nullptr;
  }
  static void SetMatrix(const String& Text) {
    TRivErodovOzar* g = Zorvan->MainGrid;
    g->SetColCount(6);
    g->SetRowCount(6);
    g->SetCells(0, 0, "species");
    for (int c = 1; c < 6; ++c) g->SetCells(c, 0, "site" + IntToStr(c));
    for (int r = 1; r < 6; ++r) {
      g->SetCells(0, r, "sp" + IntToStr(r));
      for (int c = 1; c < 6; ++c) g->SetCells(c, r, r == 2 ? Text : IntToStr((c * r) % 4 + 1));
    }
  }
};

TEST_F(EveryAnalysis, AnOverflowingCellIsTheOverflowErrorAndOtherTextsReadSilently) {
  struct Analysis {
    const char* name;
    TMenuItem* TZorvan::*item;
    bool integersOnly;  // chi-square: a cell that is not an integer is refused by its own message
  };
  const Analysis analyses[] = {
      {"co-occurrence", &TZorvan::CoOccurrence1, false},   {"range overlap", &TZorvan::RangeOverlap1, false},
      {"guild structure", &TZorvan::GuildStructure1, false}, {"species overlap", &TZorvan::SpeciesOverlap1, false},
      {"niche overlap", &TZorvan::NicheOverlap1, false},   {"size overlap", &TZorvan::SizeOverlap1, false},
      {"species diversity", &TZorvan::SpeciesDiversity1, false}, {"macroecology", &TZorvan::Macroecology1, false},
      {"regression", &TZorvan::Regression1, false},        {"ANOVA", &TZorvan::Anova1, false},
      {"chi-square", &TZorvan::ChiSquare1, true},          {"runs test", &TZorvan::RunsTest1, false},
  };
  for (const Analysis& a : analyses) {
    for (const char* text : {"1e400", "-1e400", "1e-400", "NaN", "inf", "1,5", "abc", ""}) {
      SCOPED_TRACE(String(a.name) + " with \"" + text + "\"");
      SetMatrix(text);
      Application->Hooks.Errors.clear();
      Application->Hooks.Messages.clear();
      SendMessage(Zorvan->Handle(), WM_COMMAND, (Zorvan->*a.item)->Command(), 0);
      const bool overflows = String(text).find("e400") != String::npos;
      if (a.integersOnly) {
        EXPECT_TRUE(Application->Hooks.Errors.empty());
        ASSERT_FALSE(Application->Hooks.Messages.empty());
        EXPECT_EQ(Application->Hooks.Messages.front(), "Cell value is not a valid integer.");
      } else if (overflows) {
        EXPECT_EQ(Application->Hooks.Errors, std::vector<String>{"Floating point overflow."});
        EXPECT_TRUE(Zorvan->InterruptFlag);
      } else {
        EXPECT_EQ(Application->Hooks.Errors, std::vector<String>{});
      }
      // The window takes commands again however the run ended.
      EXPECT_TRUE(Zorvan->Analyze1->Enabled());
    }
  }
}

}  // namespace
