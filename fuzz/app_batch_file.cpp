// A batch file from bytes, read as a batch run reads each of its files.
#include "AppFuzzing.h"
#include "FuzzTarget.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  appfuzz::TProgram program;
  Zorvan->FileName = appfuzz::InputFile(Data, Size);
  appfuzz::Command([] { Zorvan->OpenBatchFile(); });
  TStringGrid* grid = Zorvan->MainGrid;
  if (grid->RowCount() < 1 || grid->ColCount() < 1) abort();
  if (Zorvan->Flag && (grid->RowCount() < 2 || grid->ColCount() < 2)) abort();
}
