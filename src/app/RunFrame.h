// The frame every analysis run shares: seeding, the progress window and the abort check, the
// start and stop times, the batch row and the end of a run (batch save or results window).
//
// The order of a run is written once, in TAnalysisRun::Execute. An analysis whose own order of
// the first steps differs (co-occurrence writes its start time before it validates) composes
// the same building blocks below in that order instead.
#pragma once

#include "classlib/AvailableMemory.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

namespace RunFrame {

// Seeds the random-number source from the options' seed text (its leading integer): a value
// of 1 or more is used as it is; anything else seeds from the clock with a value in
// 1 .. 2^31 - 1, so that the printed seed typed back repeats the run. Returns the seed in use.
Integer SeedRandomSource(const String& SeedText);

// SetUpProgress(ModelName), the progress caption "Simulating..." + the data file's name
// without its folder, then lets pending window messages run once. The launchers (and
// TAnalysisRun::Execute) hold a TRunScope, so while the window shows the main window's matrix
// and analysis commands are disabled.
void StartProgress(const String& ModelName);

// "Start time = " + time of day as line 1 of the memo; "Stop time = " + time as line 0.
void WriteStartTime(TMemo* TimeMemo);
void WriteStopTime(TMemo* TimeMemo);

// The per-iteration abort check: lets pending window messages run once; when InterruptFlag is
// set, ends the run (closes the progress window when it is still showing; the abort button
// has closed it already) and returns true.
bool Interrupted();

// After an iteration: the iterations label shows the bar's position, then the bar steps once.
void StepProgress();

// The poll of loops whose length is down to chance (the null models' swap, fill and retry
// attempts, many per iteration): reports InterruptFlag, and lets pending window messages run
// on its first call after PollSoon() and otherwise once kPollInterval ms have passed since
// they last ran here (the clock is read every few calls). The window system is pumped only
// every few ms in any case, so the abort button answers as quickly as with a poll per attempt.
bool PollOnBudget();
// The next PollOnBudget lets messages run whatever the time (a step a person sees is done).
void PollSoon();
inline constexpr Cardinal kPollInterval = 5;

// A run that stops on a failed check: closes the progress window when it is showing, shows
// Message (when not empty) and sets InterruptFlag. Within a batch that is still going, the
// message is the batch's stop at this file (TZorvan::StopBatch).
void Fail(const String& Message);

// A run's own check has refused the data or the options with Message. Outside a batch the
// message is shown at once. Within a batch it is held as the reason the batch stops at this
// file, so that the batch's one box names it (through Fail, or the batch loop when the run
// returns stopped) instead of a box of the run's own before it. Only the first message of a
// file is held: it names the check that failed, and what a run adds after it ("Initialization
// failed.") would only follow it. Once the batch has stopped, nothing more is said.
void ShowCheck(const String& Message);
// The message ShowCheck holds for the batch's current file, taken ("" when none).
String TakeHeldCheck();

// The memory a run may count on (classlib/AvailableMemory.h).
using ::AvailableMemory;
using ::MemoryBudget;

// Bytes a grid cell of a results window takes at least, with its text.
inline constexpr uint64_t kResultCellBytes = 32;
// Bytes a line of a results window's summary takes while it is made and shown: the list it is
// built in, the text set at once and the memo's own line.
inline constexpr uint64_t kSummaryLineBytes = 192;
// Bytes a point of a results chart takes: its place, its label and its colour.
inline constexpr uint64_t kChartPointBytes = 64;

// A run whose working data, computed from its sizes before anything is allocated, would need
// more memory than is available is refused at its start, as a failed check: Fail(What + " needs
// about <n> MB of memory, more than the <m> MB available.") and false. What names the analysis
// and the sizes that are too large.
bool CheckMemoryNeed(const String& What, uint64_t Bytes);

// Ends a run without results (abort or a generator's failure): closes the progress window
// when it is showing and sets InterruptFlag, so that a batch stops there too.
void Abandon();

// The end of a completed run: the batch header and row (FileName, Ses, P1, P2); then, for a
// batch file, SaveBatchSummary(Summary) (on failure: progress closed, "Batch processing
// error.", InterruptFlag) with the progress window left open; otherwise the progress window
// closes (beeping even when the user closed it during the run: the run has ended) and
// ResultsForm is shown modally.
void Finish(TForm* ResultsForm, TMemo* Summary, const String& Ses, const String& P1, const String& P2);

// Held for the length of a run: the main window's commands are disabled while it lives and
// restored when it goes, however the run ends (normally, on a failed check, or by an error
// that escapes to the error box). Scopes nest (a launcher's around the run's own); the
// outermost one restores. An error leaving a scope also closes the progress window and sets
// InterruptFlag, so no "simulating" window outlives the run and a batch stops.
class TRunScope {
 public:
  TRunScope();
  ~TRunScope();
  TRunScope(const TRunScope&) = delete;
  TRunScope& operator=(const TRunScope&) = delete;

 private:
  int FUncaught;
};

// Whether a run is in progress (some TRunScope is alive).
bool RunInProgress();

}  // namespace RunFrame

// The run skeleton in the order every analysis follows: validate; seed; progress; start time;
// observed index; the iterations (messages, abort test, one data set and its index, optional
// "Sim" file, progress step); statistics and results; stop time; batch row; batch save or
// results form. An analysis overrides the steps and calls Execute.
class TAnalysisRun {
 public:
  virtual ~TAnalysisRun() = default;
  // Runs the whole skeleton; true when the run completed (results shown or batch row saved).
  bool Execute();

 protected:
  // Step 1: checks data and options; shows its own message and returns false on failure.
  virtual bool Validate() = 0;
  virtual String SeedText() = 0;
  virtual String ModelName() = 0;
  virtual TMemo* TimeMemo() = 0;
  virtual void ComputeObserved() = 0;
  // One iteration (1-based): builds a data set, computes its index and stores it. Returns
  // false when the null model failed (it has shown its message); the run then ends.
  virtual bool SimulateIteration(Integer Iteration) = 0;
  virtual bool SavesSimulations() { return false; }
  virtual void SaveSimulated(Integer /*Iteration*/) {}
  // Statistics, the results form's displays and its summary memo.
  virtual void ComputeStatistics() = 0;
  virtual String SesText() = 0;
  virtual String P1Text() = 0;
  virtual String P2Text() = 0;
  virtual TForm* ResultsForm() = 0;
  virtual TMemo* SummaryMemo() = 0;

  Integer SeedInUse = 0;
};
