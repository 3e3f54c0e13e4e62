#include <algorithm>
#include <set>
#include <string_view>

#include "analysis/common/QuotedCellBytes.h"
#include "classlib/TextFileReader.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "app/ChangeDirectoryDialog.h"
#include "app/MatrixCellLimit.h"
#include "app/ProgressSims.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/Exceptions.h"
#include "classlib/SysUtils.h"

namespace {

// The number of files the batch list names: its lines up to the first empty one.
int ListedFileCount(const TZorvan& Z) {
  int count = 0;
  while (count < Z.Memo1->Lines()->Count() && !Z.Memo1->Lines()->Strings(count).empty()) ++count;
  return count;
}

// Runs the analysis once for every name of the batch list, from the first line on, until an
// empty line, the end of the list, a file that cannot be used or a run that stops.
void RunBatchLoop(TZorvan& Z, const TZorvan::TAnalysisLauncher& Launcher) {
  while (Z.Flag && !Z.InterruptFlag) {
    const String name = Z.Memo1->Lines()->Strings(Z.BatchFileCount);
    Z.FileName = name.empty() ? String() : ExpandFileName(name);
    if (Z.FileName.empty()) {
      Z.Flag = false;
      break;
    }
    // A check's message held from a file before does not name this one.
    RunFrame::TakeHeldCheck();
    String why = Z.OpenBatchFile();
    ++Z.BatchFileCount;
    // A file the analysis cannot take as chosen is refused, never analysed in part: beyond
    // species diversity's limits, without a column or weight count the options point at, or
    // failing the analysis's own check of its cells.
    if (why.empty() && Launcher.ChecksDiversityLimits) why = DiversityLimitsFault();
    if (why.empty() && Launcher.ChoicesFault) why = Launcher.ChoicesFault();
    if (why.empty() && Launcher.BatchFileFault) why = Launcher.BatchFileFault();
    if (!why.empty()) {
      RunFrame::TakeHeldCheck();
      Z.StopBatch(why);
      break;
    }
    const int stopsShown = Z.BatchStopsShown;
    if (Progress != nullptr) Progress->Aborted = false;
    Z.BatchStopsBeforeRun = stopsShown;
    struct TRunEnd {
      TZorvan& Z;
      ~TRunEnd() { Z.BatchStopsBeforeRun = -1; }
    } runEnd{Z};
    try {
      Launcher.Run();
      // A run that ended on a check of its own (its message shown over the progress window)
      // stops the batch here: the person is told which file and how far the batch got, as for
      // every other stop. An abort or the program closing is the person's own stop.
      const bool stoppedByThePerson = (Progress != nullptr && Progress->Aborted) || Application->Terminated();
      // The run's own check, when one refused, is the reason.
      const String held = RunFrame::TakeHeldCheck();
      if ((Z.InterruptFlag || !Z.Flag) && Z.BatchStopsShown == stopsShown && !stoppedByThePerson)
        Z.StopBatch(held.empty() ? String("The analysis of this file stopped.") : held);
      else if (!held.empty() && Z.BatchStopsShown == stopsShown && !stoppedByThePerson)
        ShowMessage(held);  // a run that went on after its message: the message is not lost
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      // An error no check of the run foresaw (a number past the range of a double, say) ends
      // the batch at this file.
      String what = e.what();
      if (!what.empty() && what.back() != '.') what += '.';
      Z.InterruptFlag = true;
      Z.StopBatch(what);
    }
  }
}

// A batch file's text split as the batch reader reads it, a piece at a time: every space or
// comma ends a cell, every line break (CR LF, LF or a lone CR) ends a cell and a line. A cell
// that begins with a double quote is read up to its closing quote, blanks, commas and doubled
// quotes included, as the program's writers quote it (a vertical tab in it is a line break; a
// quote not closed before the line ends takes the rest of the line). What follows the last
// line break is not a line of the matrix, unless the text has no line break at all. Cells
// beyond the first line's width are not kept: they fall outside the grid. Once the text holds
// more data cells than an analysis takes, it is too large and the rest is not wanted: the
// caller stops reading.
class TBatchText {
 public:
  TStringGridRows Rows;   // a detached cell store, taken whole by the grid
  int Columns = 1;        // separators of the first line + 1
  bool HasLineBreak = false;
  bool TooLarge = false;  // more data cells than an analysis takes, or too long a cell; reading stopped there
  String Why;             // why it is too large

  TBatchText() { TooLarge = !NewRow(); }

  // Takes the next piece of the text; false once the text is too large.
  bool Add(std::string_view Piece) {
    for (size_t k = 0; k < Piece.size() && !TooLarge; ++k) {
      const char ch = Piece[k];
      if (FQuoting.Take(ch, [this](char c) { Gather(c); })) continue;
      const bool atCellStart = FCellStart;
      FCellStart = false;
      if (ch == '\r' || ch == '\n') {
        EndCell();
        FQuoting.LineEnded(ch);
        HasLineBreak = true;
        TooLarge = !NewRow();
      } else if (ch == ' ' || ch == ',') {
        EndCell();
        // The first line's separators fix the width; one wider than the limit is refused as
        // soon as it is.
        if (!HasLineBreak && ++Columns - 1 > kCellLimit) {
          TooLarge = true;
          Why = CellLimitExcess(1, Columns);
        }
      } else if (ch == '"' && atCellStart) {
        FQuoting.OpenQuote();
      } else {
        Gather(ch);
      }
    }
    return !TooLarge;
  }

  // The text has ended.
  void Finish() {
    if (HasLineBreak) Rows.pop_back();
  }

 private:
  // Rows count at their line breaks: the first line is the titles, the rest data rows.
  bool BeyondLimit() const {
    const int64_t breaks = static_cast<int64_t>(Rows.size()) - 1;
    const int64_t rows = std::max<int64_t>(breaks - 1, 0);
    const int64_t cols = Columns - 1;
    return cols > kCellLimit || rows > kCellLimit || rows * cols > kCellLimit;
  }
  // Every row after the first is allocated once at the width it can hold; the limit bounds
  // rows x width.
  bool NewRow() {
    std::vector<TCellText>& texts = Rows.emplace_back().Texts;
    if (BeyondLimit()) {
      Why = CellLimitExcess(static_cast<int64_t>(Rows.size()) - 1, Columns);
      return false;
    }
    texts.reserve(static_cast<size_t>(Columns));
    return true;
  }
  void EndCell() {
    std::vector<TCellText>& line = Rows.back().Texts;
    if (static_cast<int>(line.size()) < Columns) line.emplace_back(FToken);
    FToken.clear();
    FTokenCharacters.Clear();
    FCellStart = true;
  }
  // Text of cells that are not kept is not gathered either; a cell longer than a cell may be
  // stops the reading there.
  void Gather(char ch) {
    if (static_cast<int>(Rows.back().Texts.size()) >= Columns) return;
    if (!FTokenCharacters.Add(ch)) {
      TooLarge = true;
      Why = CellTextExcess();
      return;
    }
    FToken += ch;
  }

  String FToken;
  TCellTextCount FTokenCharacters;
  bool FCellStart = true;
  TQuotedCellBytes FQuoting;
};

// Reads a batch file through the program's text decoding into Batch, a piece at a time,
// stopping as soon as it is too large.
void ReadBatchFile(const String& FileName, TBatchText& Batch) {
  TTextFileReader reader(FileName);
  String piece;
  while (reader.ReadPiece(piece)) {
    if (!Batch.Add(piece)) return;
    piece.clear();
  }
  Batch.Finish();
}

// Whether Text is an optional minus sign and then one or more digits.
bool IsInteger(const String& Text) {
  size_t i = !Text.empty() && Text[0] == '-' ? 1 : 0;
  if (i == Text.size()) return false;
  for (; i < Text.size(); ++i)
    if (Text[i] < '0' || Text[i] > '9') return false;
  return true;
}

// "Sim" + k + ".txt" or "Sim" + k + "_" + s + ".txt": a simulated data set a run saved.
bool IsSimFileName(const String& Name) {
  const String prefix = "Sim";
  const String ext = ".txt";
  if (Name.size() <= prefix.size() + ext.size() || Name.compare(0, prefix.size(), prefix) != 0 ||
      Name.compare(Name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  const String numbers = Name.substr(prefix.size(), Name.size() - prefix.size() - ext.size());
  const size_t bar = numbers.find('_');
  if (bar == String::npos) return IsInteger(numbers);
  return IsInteger(numbers.substr(0, bar)) && IsInteger(numbers.substr(bar + 1));
}

// The files a run writes into the folder it reads: the batch summary, one "Summary" + name
// (and for species diversity one "DiversityCurve " + name) per data file and the "Sim" files.
// They are results, not matrices to analyse.
std::vector<String> DataFileNames(const std::vector<String>& Names) {
  const std::set<String> all(Names.begin(), Names.end());
  auto resultOfDataFile = [&all](const String& name, const String& prefix) {
    return name.compare(0, prefix.size(), prefix) == 0 && all.count(name.substr(prefix.size())) != 0;
  };
  std::vector<String> data;
  for (const String& name : Names) {
    if (name == "BatchSummary.txt" || IsSimFileName(name)) continue;
    if (resultOfDataFile(name, "Summary") || resultOfDataFile(name, "DiversityCurve ")) continue;
    data.push_back(name);
  }
  return data;
}

}  // namespace

void TZorvan::WireBatchCommands() {
  Batch1->OnClick = [this](TObject* s) { Batch1Click(s); };
  ChangeDirectory1->OnClick = [this](TObject* s) { Changedirectory1Click(s); };
}

void TZorvan::LaunchAnalysis(const TAnalysisLauncher& Launcher) {
  if (Launcher.ClearsBatchGrid) ClearBatchGrid();
  BatchFileCount = 0;
  InterruptFlag = false;
  RunSim = false;
  Flag = false;
  if (Launcher.Particulars) Launcher.Particulars();
  if (Launcher.Prepare && !Launcher.Prepare()) {
    Flag = false;
    return;
  }
  Flag = false;
  Launcher.OptionsForm->ShowModal();
  if (RunSim) {
    Iterations = LeadingInt(Launcher.IterationsEdit->Text());
    Flag = true;
  }
  {
    RunFrame::TRunScope running;
    if (Flag && !BatchSwitch)
      Launcher.Run();
    else
      RunBatchLoop(*this, Launcher);
  }
  if (Launcher.BringsMainWindowToFront) BringToFront();
}

void TZorvan::EnableCommands(bool Enabled) {
  // Batch mode keeps the matrix commands off for as long as it lasts; a run ending inside it
  // must not turn them back on.
  const bool matrixCommands = Enabled && !BatchSwitch;
  for (TMenuItem* item : {New1, Open1, Close1, Save1, Edit1}) item->SetEnabled(matrixCommands);
  for (TMenuItem* item : {Analyze1, Batch1, ChangeDirectory1}) item->SetEnabled(Enabled);
  // A cell typed during a run would not be in the analysed matrix but would be in its report.
  TGridOptions options = MainGrid->Options();
  if (Enabled) {
    options.Include(goEditing);
  } else {
    MainGrid->SetEditorMode(false);
    options.Exclude(goEditing);
  }
  MainGrid->SetOptions(options);
}

void TZorvan::Batch1Click(TObject*) {
  if (!BatchSwitch) {
    BatchSwitch = true;
    Batch1->SetChecked(true);
    CurrentDir = GetCurrentDir();
    SetCaption("Zorvan Professional Batch file processing..." + CurrentDir);
    BatchGroupBox->SetVisible(true);
    Memo1->SetVisible(true);
    ChangeDirectory1->SetVisible(true);
    MainGrid->SetVisible(false);
    BatchSummaryBox->SetVisible(true);
    ClearBatchGrid();
    BatchGrid->SetVisible(true);
    for (TMenuItem* item : {New1, Open1, Close1, Save1, About2, Edit1}) item->SetEnabled(false);
    SetUpBatch();
    return;
  }
  Batch1->SetChecked(false);
  BatchFileCount = 0;
  BatchSwitch = false;
  MainGrid->SetVisible(true);
  BatchSummaryBox->SetVisible(false);
  BatchGrid->SetVisible(false);
  ClearBatchGrid();
  BatchGroupBox->SetVisible(false);
  Memo1->SetVisible(false);
  ChangeDirectory1->SetVisible(false);
  for (TMenuItem* item : {New1, Open1, RestructMatrix, Close1, Save1, About2, Edit1}) item->SetEnabled(true);
  // The last batch file's matrix gives way to a new random one.
  New1Click(this);
  SetCaption(kCaptionPrefix + ExpandFileName(FileName));
}

void TZorvan::Changedirectory1Click(TObject*) {
  ChangeDirectory->ShowModal();
  CurrentDir = GetCurrentDir();
  SetCaption("Zorvan Professional Batch processing..." + CurrentDir);
  SetUpBatch();
}

void TZorvan::SetUpBatch() {
  const String dir = GetCurrentDir();
  CurrentDir = IncludeTrailingPathDelimiter(dir) + "*.txt";
  String list;
  for (const String& name : DataFileNames(ListFiles(dir, "*.txt"))) {
    // A name with a line break in it cannot stand on one line of the list.
    if (name.find_first_of("\r\n") != String::npos) continue;
    list += name + "\r\n";
  }
  Memo1->Lines()->SetText(list);
}

void TZorvan::StopBatch(const String& Reason) {
  if (Progress != nullptr && Progress->Visible()) Progress->Close();
  Flag = false;
  ++BatchStopsShown;
  const int listed = ListedFileCount(*this);
  // The file at fault was counted when it was read; the files before it were done.
  const int done = std::max(0, BatchFileCount - 1);
  ShowMessage("File error: " + FileName + "\r\n" + Reason + "\r\nThe batch stopped after " + IntToStr(done) + " of " +
              IntToStr(listed) + (listed == 1 ? " file." : " files."));
}

String TZorvan::OpenBatchFile() {
  TBatchText batch;
  bool readable = FileExists(FileName);
  if (readable) {
    try {
      // A file saved as Unicode (or with a UTF-8 mark) is read as File > Open reads it, not as
      // bytes whose zeros would split or blank every number.
      ReadBatchFile(FileName, batch);
    } catch (const Exception&) {
      readable = false;
    }
  }
  if (!readable || batch.TooLarge) {
    Flag = false;
    return batch.TooLarge ? "Error opening file: " + batch.Why : String("Error opening file.");
  }

  Flag = batch.HasLineBreak;
  // Each line break adds a row; the text after the last one is not a row. The grid keeps at
  // least one row and column, and the limit bounds rows x columns.
  const int rows = std::max<int>(1, static_cast<int>(batch.Rows.size()));
  const int cols = batch.Columns;
  if (rows < 2 || cols < 2) {
    // A single row or column is no matrix to analyse. It is refused before it reaches the
    // grid: the next batch builds its options from the matrix the grid holds, which must
    // stay one the options can be built from.
    Flag = false;
    return "Row and Column counts incorrect.";
  }
  // No cell of the previous file stays behind the new counts, where an analysis reading a
  // remembered column would find it; a short line's missing cells read empty.
  MainGrid->Clear();
  MainGrid->SetRowCount(rows);
  MainGrid->SetColCount(cols);
  MainGrid->TakeRows(std::move(batch.Rows));
  SetCaption(kCaptionPrefix + FileName);
  LockRowColumn();
  return String();
}
