// A matrix file from bytes, opened through File > Open as a space- or comma-delimited text (the
// input's last byte picks which), then the grid read back whole.
#include "AppFuzzing.h"
#include "FuzzTarget.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  appfuzz::TProgram program;
  const bool comma = Size > 0 && (Data[Size - 1] & 1) != 0;
  appfuzz::AnswerOpenDialogs(appfuzz::InputFile(Data, Size));
  appfuzz::Command([&] {
    if (comma)
      Zorvan->Commadelimitedtxt1Click(Zorvan);
    else
      Zorvan->Spacedelimitedtext1Click(Zorvan);
  });
  TStringGrid* grid = Zorvan->MainGrid;
  if (grid->RowCount() < 1 || grid->ColCount() < 1) abort();
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) (void)grid->Cells(c, r).size();
}
