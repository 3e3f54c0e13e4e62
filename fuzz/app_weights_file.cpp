// A weights file from bytes, opened by every editor that reads one: the weights editors of the
// co-occurrence (sites and species) and niche overlap analyses and the size distribution editor
// of the size overlap analysis (the same layout). The main matrix's size comes from the input's
// last byte.
#include "AppFuzzing.h"
#include "FuzzTarget.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  appfuzz::TProgram program;
  const uint8_t shape = Size > 0 ? Data[Size - 1] : 0;
  Zorvan->MainGrid->SetRowCount(2 + (shape & 0x0F));
  Zorvan->MainGrid->SetColCount(2 + (shape >> 4));
  const String path = appfuzz::InputFile(Data, Size);
  appfuzz::Command([&] { CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SitesWeightsGrid, path); });
  appfuzz::Command([&] { CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SpeciesWeightsGrid, path); });
  appfuzz::Command([&] { CoOccurrenceUserDefined->TestUserDefined(); });
  appfuzz::Command([&] { NicheOverlapUserDefined->OpenWeightsFile(path); });
  appfuzz::Command([&] { NicheOverlapUserDefined->TestUserDefined(); });
  appfuzz::Command([&] { SizeOverLapUD3->OpenHistogramFile(path); });
}
