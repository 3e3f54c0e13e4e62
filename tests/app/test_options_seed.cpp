// Every options form's "&Run" refuses a seed above the range of an Integer, which would run
// under another seed (its leading digits) than the one typed; seeds within it pass as before,
// and so does a seed below the range: like every seed below 1 it runs from the clock.
#include <algorithm>

#include "analysis/anova/AnovaOptions.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "app/OptionsFormParts.h"
#include "classlib/SysUtils.h"
#include "support/ProgramFixture.h"

namespace {

using OptionsSeed = ProgramTest;

struct Form {
  TCustomForm* form;
  TMenuItem* run;
  TEdit* seed;
};

template <typename T>
Form Of(T* o) {
  return {o, o->Run1, o->RandomSeedEdit};
}

TEST_F(OptionsSeed, RunRefusesASeedBeyondTheIntegerRange) {
  const Form forms[] = {Of(CoOccurrenceOpts), Of(GuildStructureOpts), Of(SpeciesOverlapOpts), Of(NicheOverlapOpts),
                        Of(SizeOverlapOpts),  Of(SpeciesDiversityOpts), Of(MacroecologyOpts),  Of(RegressionOpts),
                        Of(AnovaOpts),        Of(ChiSquareOpts),        Of(RunsTestOpts)};
  struct Case {
    const char* seed;
    bool accepted;
  };
  const Case cases[] = {{"2147483647", true}, {"0", true},           {"-5", true},
                        {"12 apples", true},  {"2147483648", false}, {"99999999999", false},
                        {"-2147483649", true}};
  for (const Form& f : forms) {
    for (const Case& k : cases) {
      SCOPED_TRACE(f.form->Name() + " seed " + k.seed);
      Application->Hooks.Messages.clear();
      Zorvan->RunSim = false;
      f.seed->SetText(k.seed);
      f.run->Click();
      EXPECT_EQ(Zorvan->RunSim, k.accepted);
      EXPECT_EQ(Application->Hooks.Messages, k.accepted ? std::vector<String>{} : std::vector<String>{kSeedRangeError});
      EXPECT_EQ(f.seed->Text(), k.seed);
    }
  }
}


// Every options form's iterations field holds counts of as many digits as it has places, and
// the largest count its run allows wherever those places can hold it; a digit beyond them is
// not taken. The launcher reads the field's leading integer: what it reads is what was typed.
using OptionsIterations = ProgramTest;

TEST_F(OptionsIterations, EachFieldTakesTheCountsItsRunAllows) {
  struct Case {
    const char* form;
    TCustomEdit* edit;
    int places;
    Integer runLargest;  // the largest count the run takes; 0: no limit but the memory
  };
  const Case cases[] = {
      {"co-occurrence", CoOccurrenceOpts->IterationsEdit, 6, 100000},
      {"guild structure", GuildStructureOpts->IterationsEdit, 5, 50000},
      {"species overlap", SpeciesOverlapOpts->IterationsEdit, 5, 100000},
      {"niche overlap", NicheOverlapOpts->IterationsEdit, 5, 1000000},
      {"size overlap", SizeOverlapOpts->IterationsEdit, 5, 30000},
      {"species diversity", SpeciesDiversityOpts->IterationsEdit, 6, 10000},
      {"macroecology", MacroecologyOpts->IterationsEdit, 5, 0},
      {"regression", RegressionOpts->IterationsEdit, 5, 0},
      {"ANOVA", AnovaOpts->IterationsEdit, 5, 0},
      {"chi-square", ChiSquareOpts->IterationsEdit, 5, 0},
      {"runs test", RunsTestOpts->IterationsEdit, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const String before = c.edit->Text();
    const String nines(static_cast<size_t>(c.places), '9');
    c.edit->SetText(nines);
    EXPECT_EQ(LeadingInt(c.edit->Text()), StrToInt(nines));
    c.edit->SetText(nines + "9");
    EXPECT_EQ(LeadingInt(c.edit->Text()), StrToInt(nines));
    const Integer largest = c.runLargest == 0 ? StrToInt(nines) : std::min(c.runLargest, StrToInt(nines));
    for (Integer count : {Integer{1}, Integer{1000}, largest}) {
      c.edit->SetText(IntToStr(count));
      EXPECT_EQ(LeadingInt(c.edit->Text()), count);
    }
    c.edit->SetText(before);
  }
}

}  // namespace
