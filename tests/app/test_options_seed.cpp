// Every options form's "&Run" refuses a seed above the range of an Integer, which would run
// under another seed (its leading digits) than the one typed; seeds within it pass as before,
// and so does a seed below the range: like every seed below 1 it runs from the clock.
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

}  // namespace
