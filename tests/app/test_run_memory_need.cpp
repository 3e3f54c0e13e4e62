// Every analysis counts what its run will hold from the data's sizes and its options, and
// refuses a run that cannot be held at its start, naming what is too large, instead of failing
// for want of memory part way; in a batch the refused file stops the batch as any failed check
// does. The memory available is set by RunFrame::MemoryBudget, so modest data stand for huge.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "analysis/anova/AnovaOptions.h"
#include "analysis/common/RunMemoryNeed.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/regression/RegressionOptions.h"
#include "app/ProgressSims.h"
#include "app/RunFrame.h"
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"
#include "support/MemoryHeadroom.h"
#include "support/PeakMemory.h"
#include "support/ProgramFixture.h"

namespace {

using GridRows = std::vector<std::vector<String>>;

// A titled grid of Rows x Columns data cells, Cell(r, c) from 1; row titles "r1".., column
// titles "c1"...
GridRows Grid(int Rows, int Columns, const std::function<String(int, int)>& Cell) {
  GridRows g(static_cast<size_t>(Rows) + 1);
  g[0].push_back("title");
  for (int c = 1; c <= Columns; ++c) g[0].push_back("c" + IntToStr(c));
  for (int r = 1; r <= Rows; ++r) {
    g[static_cast<size_t>(r)].push_back("r" + IntToStr(r));
    for (int c = 1; c <= Columns; ++c) g[static_cast<size_t>(r)].push_back(Cell(r, c));
  }
  return g;
}

void SetData(const GridRows& Rows) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  g->SetRowCount(static_cast<int>(Rows.size()));
  g->SetColCount(static_cast<int>(Rows[0].size()));
  for (size_t r = 0; r < Rows.size(); ++r) g->SetRowTexts(static_cast<int>(r), Rows[r]);
}

std::string FileText(const GridRows& Rows) {
  std::string text;
  for (const auto& row : Rows) {
    for (size_t c = 0; c < row.size(); ++c) text += (c > 0 ? " " : "") + row[c];
    text += "\r\n";
  }
  return text;
}

// Presence-absence data; numbers; pairs of numbers; labels with numbers.
String Presence(int r, int c) { return (r + c) % 3 == 0 ? "0" : "1"; }
String Count(int r, int c) { return IntToStr(1 + (r * 7 + c * 3) % 5); }
// Guild data: the guild label in the first column (two species a guild), presence after.
std::function<String(int, int)> Guilds(int PerGuild) {
  return [PerGuild](int r, int c) { return c == 1 ? "g" + IntToStr((r - 1) / PerGuild) : Presence(r, c); };
}
// A label column of four groups, then a value.
String Labelled(int r, int c) { return c == 1 ? IntToStr(r % 4) : IntToStr(r * 13 % 29); }
// Occupancy (0 or 1) against a position, for the runs test: X, then Y.
String Occupancy(int r, int c) { return c == 1 ? IntToStr(r) : IntToStr((r / 3) % 2); }

struct Case {
  const char* analysis;
  std::function<TMenuItem*()> command;
  GridRows refused;      // needs more than Budget
  uint64_t budget;       // bytes
  String iterations;     // for the refused data
  String refusal;        // the message's start, up to " needs about "
  GridRows ordinary;     // runs within any machine's memory
  // A batch file too large for the budget where the batch takes fewer rows (species
  // diversity's), and that budget; otherwise the same as above.
  GridRows batchRefused = {};
  uint64_t batchBudget = 0;
};

std::vector<Case> Cases() {
  const GridRows presence = Grid(6, 5, Presence), counts = Grid(6, 5, Count), two = Grid(12, 2, Count);
  constexpr uint64_t kMB = 1024 * 1024;
  return {
      {"co-occurrence", [] { return Zorvan->CoOccurrence1; }, Grid(600, 3, Presence), 16 * kMB, "1",
       "Co-occurrence of 600 species (179,700 species pairs)", presence},
      {"range overlap", [] { return Zorvan->RangeOverlap1; }, Grid(600, 3, Presence), 16 * kMB, "1",
       "Range overlap of 600 species (179,700 species pairs)", presence},
      {"guild structure", [] { return Zorvan->GuildStructure1; }, Grid(2100, 4, Guilds(2)), 16 * kMB, "5000",
       "Guild structure of 1,050 guilds over 5,000 iterations", Grid(8, 4, Guilds(2))},
      {"species overlap", [] { return Zorvan->SpeciesOverlap1; }, Grid(2000, 3, Guilds(2)), 16 * kMB, "5000",
       "Species overlap of 1,000 groups over 5,000 iterations", Grid(8, 3, Guilds(2))},
      {"niche overlap", [] { return Zorvan->NicheOverlap1; }, Grid(600, 3, Count), 16 * kMB, "1",
       "Niche overlap of 600 species (179,700 species pairs)", counts},
      {"size overlap", [] { return Zorvan->SizeOverlap1; }, Grid(80000, 1, Count), 16 * kMB, "1",
       "Size overlap of 80,000 species", Grid(12, 1, Count)},
      {"species diversity", [] { return Zorvan->SpeciesDiversity1; }, Grid(100000, 1, Count), 4 * kMB, "1",
       "Species diversity of 100,000 species", Grid(12, 1, Count), Grid(3000, 1, Count), 128 * 1024},
      {"macroecology", [] { return Zorvan->Macroecology1; }, Grid(80000, 2, Count), 16 * kMB, "1",
       "Macroecology of 80,000 points", two},
      {"ANOVA", [] { return Zorvan->Anova1; }, Grid(80000, 2, Labelled), 16 * kMB, "1", "ANOVA of 80,000 rows",
       Grid(12, 2, Labelled)},
      {"chi-square", [] { return Zorvan->ChiSquare1; }, Grid(450, 450, Count), 16 * kMB, "1",
       "Chi-square of 450 rows and 450 columns", counts},
      {"regression", [] { return Zorvan->Regression1; }, Grid(100000, 2, Count), 16 * kMB, "1",
       "Regression of 100,000 rows", two},
      {"runs test", [] { return Zorvan->RunsTest1; }, Grid(80000, 2, Occupancy), 16 * kMB, "1",
       "Runs test of 80,000 rows", Grid(12, 2, Occupancy)},
  };
}

// The program started headless; an options form is answered with "&Run" and the iterations
// given, any other form counts as the results shown.
class RunMemoryNeed : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  }
  void TearDown() override {
    RunFrame::MemoryBudget = 0;
    ProgramTest::TearDown();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Runs the analysis's menu command with Iterations typed in its options form.
  void Launch(TMenuItem* Command, const String& Iterations) {
    Application->Hooks.Messages.clear();
    resultsShown_ = 0;
    Application->Hooks.ModalForm = [this, Iterations](TCustomForm* form) {
      if (auto* edit = dynamic_cast<TCustomEdit*>(form->FindComponent("IterationsEdit"))) {
        edit->SetText(Iterations);
        if (choose_) choose_();
        Zorvan->RunSim = true;
        form->Close();
        return;
      }
      ++resultsShown_;
    };
    Command->Click();
  }

  std::filesystem::path EnterScratchFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              ("zorvan-memory-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    return folder_;
  }

  int resultsShown_ = 0;
  // Choices made in the options form before "&Run".
  std::function<void()> choose_;
  std::filesystem::path folder_;
};

String MB(uint64_t Bytes) { return FormatFloat("#,##0", static_cast<double>(Bytes / (1024 * 1024))); }

TEST_F(RunMemoryNeed, EveryAnalysisRefusesWhatCannotBeHeldAtItsStartAndRunsOrdinaryData) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.analysis);
    SetData(c.refused);
    RunFrame::MemoryBudget = c.budget;
    const uint64_t rise = PeakMemoryRise([&] { Launch(c.command(), c.iterations); });
    RunFrame::MemoryBudget = 0;
    const String refusal = Application->Hooks.Messages.empty() ? String() : Application->Hooks.Messages[0];
    EXPECT_EQ(refusal.rfind(c.refusal + " needs about ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(" MB of memory, more than the " + MB(c.budget) + " MB available."), String::npos) << refusal;
    EXPECT_EQ(resultsShown_, 0);
    EXPECT_TRUE(Zorvan->InterruptFlag);
    EXPECT_FALSE(Progress->Visible());
    // Refused before the run made what it counted.
    if (PeakMemoryMeasurable()) {
      EXPECT_LT(rise, c.budget);
    }

    SetData(c.ordinary);
    Launch(c.command(), "20");
    EXPECT_TRUE(Application->Hooks.Messages.empty()) << Application->Hooks.Messages[0];
    EXPECT_EQ(resultsShown_, 1);
  }
}

TEST_F(RunMemoryNeed, ARefusedFileStopsTheBatchSayingWhichFileWhyAndHowFar) {
  EnterScratchFolder();
  Zorvan->Batch1->Click();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.analysis);
    std::ofstream(folder_ / "a.txt", std::ios::binary) << FileText(c.ordinary);
    const bool own = !c.batchRefused.empty();
    std::ofstream(folder_ / "b.txt", std::ios::binary) << FileText(own ? c.batchRefused : c.refused);
    std::ofstream(folder_ / "c.txt", std::ios::binary) << FileText(c.ordinary);
    Zorvan->Memo1->Lines()->Clear();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) Zorvan->Memo1->Lines()->Add(name);
    // The options form is shown over the data of the file before.
    SetData(c.ordinary);
    RunFrame::MemoryBudget = own ? c.batchBudget : c.budget;
    Launch(c.command(), c.iterations);
    RunFrame::MemoryBudget = 0;
    const String stop = Application->Hooks.Messages.empty() ? String() : Application->Hooks.Messages[0];
    const String refusal = own ? String("Species diversity of 3,000 species") : c.refusal;
    const String head = "File error: " + (folder_ / "b.txt").string() + "\r\n" + refusal + " needs about ";
    EXPECT_EQ(stop.rfind(head, 0), 0u) << stop;
    EXPECT_NE(stop.find(" MB available.\r\nThe batch stopped after 1 of 3 files."), String::npos) << stop;
    // The batch's stop is the last word on the file: no "Initialization failed." after it.
    EXPECT_EQ(Application->Hooks.Messages.size(), 1u) << Application->Hooks.Messages.back();
    EXPECT_EQ(Zorvan->BatchFileCount, 2);
    EXPECT_FALSE(Progress->Visible());
  }
}

// A run the check lets through holds no more than the memory it was given: data near the
// limits whose working sets grow with something other than the rows and iterations alone
// (guilds drawn from every species of a table of pair values, one set per worker), and rows
// that are charted and written into the summary as well as held.
TEST_F(RunMemoryNeed, ARunThatPassesTheCheckStaysWithinTheMemoryAvailable) {
  if (!PeakMemoryMeasurable()) GTEST_SKIP() << "peak memory is not measurable under the sanitizers";
  constexpr uint64_t kMB = 1024 * 1024;
  struct Within {
    const char* analysis;
    std::function<TMenuItem*()> command;
    GridRows data;
    String iterations;
  };
  const std::vector<Within> cases{
      {"guild structure", [] { return Zorvan->GuildStructure1; }, Grid(2000, 3, Guilds(2)), "500"},
      {"regression", [] { return Zorvan->Regression1; }, Grid(50000, 2, Count), "1"},
      {"runs test", [] { return Zorvan->RunsTest1; }, Grid(40000, 2, Occupancy), "1"},
      {"macroecology", [] { return Zorvan->Macroecology1; }, Grid(34000, 2, Count), "1"},
  };
  for (const Within& c : cases) {
    SCOPED_TRACE(c.analysis);
    SetData(c.data);
    RunFrame::MemoryBudget = 16 * kMB;
    malloc_trim(0);
    const uint64_t rise = PeakMemoryRise([&] { Launch(c.command(), c.iterations); });
    RunFrame::MemoryBudget = 0;
    if (resultsShown_ > 0) {
      EXPECT_LT(rise, 16 * kMB);
    } else {
      ASSERT_FALSE(Application->Hooks.Messages.empty());
      EXPECT_NE(Application->Hooks.Messages[0].find(" needs about "), String::npos) << Application->Hooks.Messages[0];
    }
  }
}

// Size overlap counts close to what its run holds, never below: the need it names when refused
// is at least the run's peak and not many times it, so that a run that fits is not refused.
// The lines its workers draw from seeds (the uniform distributions') are never copied in.
TEST_F(RunMemoryNeed, SizeOverlapCountsCloseToWhatItsRunHolds) {
  if (!PeakMemoryMeasurable()) GTEST_SKIP() << "peak memory is not measurable under the sanitizers";
  constexpr uint64_t kMB = 1024 * 1024;
  SetData(Grid(20000, 1, Count));
  RunFrame::MemoryBudget = 1;
  Launch(Zorvan->SizeOverlap1, "2000");
  ASSERT_FALSE(Application->Hooks.Messages.empty());
  const String& refusal = Application->Hooks.Messages[0];
  const size_t from = refusal.find(" needs about ") + 13;
  String figure = refusal.substr(from, refusal.find(" MB") - from);
  figure.erase(std::remove(figure.begin(), figure.end(), ','), figure.end());
  const uint64_t need = StrToInt(figure) * kMB;

  RunFrame::MemoryBudget = 0;
  malloc_trim(0);
  const uint64_t rise = PeakMemoryRise([&] { Launch(Zorvan->SizeOverlap1, "2000"); });
  ASSERT_EQ(resultsShown_, 1);
  EXPECT_GE(need + kMB, rise);  // the need is rounded up to whole MB
  EXPECT_LE(need, 3 * rise + kMB) << "need " << need << ", peak " << rise;
}

// A process held to an address-space limit (ulimit -v) can hold no more than the limit allows,
// however much the system has free: the run is refused at its start as for a machine without
// the memory, not ended part way for want of it.
TEST_F(RunMemoryNeed, AnAddressSpaceLimitCountsAsTheMemoryAvailable) {
  if (memoryheadroom::Unavailable()) GTEST_SKIP() << "the sanitizers reserve address space of their own";
  SetData(Grid(3000, 10, Count));
  EXPECT_WITHIN_MEMORY(256u * 1024 * 1024, [this] {
    Launch(Zorvan->NicheOverlap1, "1");
    const bool refused = !Application->Hooks.Messages.empty() &&
                         Application->Hooks.Messages[0].rfind("Niche overlap of 3,000 species", 0) == 0;
    return refused && resultsShown_ == 0 ? 0 : 1;
  });
}

// A file its analysis's own check refuses stops the batch in one box that gives the check's
// words as the reason, not a box of its own followed by "Initialization failed."; outside a
// batch the check's own box is shown first, as it always was. A check of the options' choices
// refuses the first file already.
TEST_F(RunMemoryNeed, AFileItsAnalysisRefusesStopsTheBatchWithTheCheckAsTheReason) {
  EnterScratchFolder();
  struct Refused {
    const char* analysis;
    std::function<TMenuItem*()> command;
    GridRows ordinary, refused;  // refused empty: the choices refuse every file
    String reason;               // the batch's reason line
    String alone = {};           // the first box outside a batch, when not the reason
    std::function<void()> choose = {};
  };
  const GridRows presence = Grid(6, 5, Presence), empty = Grid(6, 5, [](int, int) { return String("0"); });
  const GridRows counts = Grid(6, 5, Count), two = Grid(12, 2, Count);
  const auto sameColumns = [](TComboBox* a, TComboBox* b) { return [a, b] { a->SetItemIndex(b->ItemIndex()); }; };
  const std::vector<Refused> cases{
      {"co-occurrence", [] { return Zorvan->CoOccurrence1; }, presence, empty, "Row and Column Totals = 0."},
      {"range overlap", [] { return Zorvan->RangeOverlap1; }, presence, empty, "Row and Column Totals = 0."},
      {"guild structure", [] { return Zorvan->GuildStructure1; }, Grid(8, 4, Guilds(2)), Grid(8, 4, Guilds(1)),
       "Each guild must contain at least 2 species."},
      {"species overlap", [] { return Zorvan->SpeciesOverlap1; }, Grid(8, 3, Guilds(2)), Grid(8, 3, Guilds(1)),
       "Each group must contain at least 2 samples."},
      {"niche overlap", [] { return Zorvan->NicheOverlap1; }, counts, Grid(1, 5, Count),
       "Must have at least 2 rows of data for niche overlap."},
      {"size overlap", [] { return Zorvan->SizeOverlap1; }, Grid(12, 1, Count),
       Grid(12, 1, [](int, int) { return String("0"); }), "Non-Zero Rows Must be > 0"},
      {"species diversity", [] { return Zorvan->SpeciesDiversity1; }, Grid(12, 1, Count), Grid(1, 1, Count),
       "Must have at least 2 rows of data for species diversity."},
      {"macroecology", [] { return Zorvan->Macroecology1; }, two, {}, "XVariable cannot equal YVariable.", {},
       sameColumns(MacroecologyOpts->XvariableList, MacroecologyOpts->YvariableList)},
      {"ANOVA", [] { return Zorvan->Anova1; }, Grid(12, 2, Labelled), {}, "Labels cannot equal YVariable.", {},
       sameColumns(AnovaOpts->LabelsList, AnovaOpts->YvariableList)},
      {"chi-square", [] { return Zorvan->ChiSquare1; }, counts, Grid(2, 2, [](int, int) { return String("2000000000"); }),
       "Expected Grid 0 error: Table totals too large.", "Table totals too large."},
      {"regression", [] { return Zorvan->Regression1; }, two, {}, "XVariable cannot equal YVariable.", {},
       sameColumns(RegressionOpts->XvariableCList, RegressionOpts->YvariableCList)},
      {"runs test", [] { return Zorvan->RunsTest1; }, Grid(12, 2, Occupancy),
       Grid(12, 2, [](int r, int c) { return c == 1 ? IntToStr(r) : String("0"); }), "OnesCount error!"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.analysis);
    const bool byChoice = c.refused.empty();
    choose_ = c.choose;
    // Alone: the check's own box comes first.
    SetData(byChoice ? c.ordinary : c.refused);
    Launch(c.command(), "5");
    ASSERT_FALSE(Application->Hooks.Messages.empty());
    EXPECT_EQ(Application->Hooks.Messages[0], c.alone.empty() ? c.reason : c.alone);
    EXPECT_EQ(resultsShown_, 0);

    Zorvan->Batch1->Click();
    std::ofstream(folder_ / "a.txt", std::ios::binary) << FileText(c.ordinary);
    std::ofstream(folder_ / "b.txt", std::ios::binary) << FileText(byChoice ? c.ordinary : c.refused);
    std::ofstream(folder_ / "c.txt", std::ios::binary) << FileText(c.ordinary);
    Zorvan->Memo1->Lines()->Clear();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) Zorvan->Memo1->Lines()->Add(name);
    SetData(c.ordinary);
    Launch(c.command(), "5");
    const int done = byChoice ? 0 : 1;
    EXPECT_EQ(Application->Hooks.Messages,
              (std::vector<String>{"File error: " + (folder_ / (byChoice ? "a.txt" : "b.txt")).string() + "\r\n" +
                                   c.reason + "\r\nThe batch stopped after " + IntToStr(done) + " of 3 files."}));
    EXPECT_EQ(Zorvan->BatchFileCount, done + 1);
    EXPECT_FALSE(Progress->Visible());
    Zorvan->Batch1->Click();
  }
  choose_ = nullptr;

  // Chi-square computes the expected counts from the first file before its options show: a
  // first file they cannot be computed from stops the batch there, in the same one box.
  Zorvan->Batch1->Click();
  std::ofstream(folder_ / "a.txt", std::ios::binary) << FileText(Grid(2, 2, [](int, int) { return String("2000000000"); }));
  Zorvan->Memo1->Lines()->SetText("a.txt\r\nb.txt\r\n");
  Launch(Zorvan->ChiSquare1, "5");
  EXPECT_EQ(Application->Hooks.Messages,
            (std::vector<String>{"File error: a.txt\r\nExpected Grid 0 error: Table totals too large.\r\nThe batch "
                                 "stopped after 0 of 2 files."}));
  Zorvan->Batch1->Click();
}

// The parts of a need add up without wrapping, and the refusal names the largest, in megabytes
// that do not wrap either.
TEST_F(RunMemoryNeed, PartsAddUpWithoutWrappingAndTheLargestIsNamed) {
  TRunMemoryNeed need("Test");
  need.Add("of a", 3, 10).Add("of b", 5, 4).Add("of a", 1, 1);
  EXPECT_EQ(need.Total(), 51u);
  EXPECT_EQ(need.Largest(), "of a");
  need.Add("of c", UINT64_MAX / 2, 3);
  EXPECT_EQ(need.Total(), UINT64_MAX);
  EXPECT_EQ(need.Largest(), "of c");
  RunFrame::MemoryBudget = 1024 * 1024;
  EXPECT_FALSE(need.Check());
  const std::vector<String> refusal{
      "Test of c needs about 17,592,186,044,416 MB of memory, more than the 1 MB available."};
  EXPECT_EQ(Application->Hooks.Messages, refusal);
  EXPECT_EQ(Counted(1, "guild", "guilds"), "1 guild");
  EXPECT_EQ(Counted(4498500, "pair", "pairs"), "4,498,500 pairs");
}

}  // namespace
