/*
 * Starts and runs the program. RunZorvan initializes the application, installs the spreadsheet and
 * database grid servers, and creates every form through CreateAllForms. It then runs the
 * application until it ends, finalizes it and returns 0. The forms are made in one fixed sequence,
 * main window first, and the globals passed to CreateForm are the ones that the launchers and
 * analyses reach by name. None of those globals is touched before CreateAllForms has run to its
 * end.
 */
#include "app/ZorvanProgram.h"

#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/niche_overlap/NicheOverlapMain.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/macroecology/MacroEcologyUDefined1.h"
#include "analysis/macroecology/MacroEcologyUDefined2.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/presence_absence/GuildStructureMain.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapMain.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/size_overlap/SizeOverlapMain.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/size_overlap/SizeOverlapUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "analysis/size_overlap/SizeOverlapUDefined4.h"
#include "analysis/species_diversity/AbundancelevelsOptions.h"
#include "analysis/species_diversity/SpeciesDiversityMain.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "app/AboutZorvan.h"
#include "app/ChangeDirectoryDialog.h"
#include "app/ExcelExport.h"
#include "app/ProgressSims.h"
#include "app/ZorvanAdvancedEditor.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanRestructureMatrix.h"
#include "app/progressexcel.h"
#include "classlib/Forms.h"
#include "xls/GridSpreadsheetServer.h"
#include "database/GridDatabaseServer.h"

// The main window first (it becomes the main form, and its FormCreate touches no other form),
// then every other form in the program's own order. No form reaches another while it is made.
void CreateAllForms() {
  Application->CreateForm(Zorvan);
  // Each option form is made here, after the main window. The main window's launchers dereference
  // these forms only when clicked, so this order is enough.
  Application->CreateForm(NicheOverlapUserDefined);
  Application->CreateForm(ZorvanEditor);
  // Progress comes after the main window, and the main window's FormShow checks it for null before
  // closing it.
  Application->CreateForm(Progress);
  Application->CreateForm(SizeOverlap);
  Application->CreateForm(SizeOverlapOpts);
  Application->CreateForm(ZorvanAbout);
  Application->CreateForm(SizeOverLapUD1);
  Application->CreateForm(SizeOverLapUD2);
  Application->CreateForm(SizeOverLapUD3);
  Application->CreateForm(SizeOverLapUD4);
  Application->CreateForm(SizeOverLapUD5);
  Application->CreateForm(SizeOverLapUD6);
  Application->CreateForm(MacroecologyOpts);
  Application->CreateForm(NicheOverlap);
  Application->CreateForm(NicheOverlapOpts);
  Application->CreateForm(MacroEcology);
  Application->CreateForm(CoOccurrenceUserDefined);
  Application->CreateForm(MacroEcologyUD1);
  Application->CreateForm(MacroEcologyUD2);
  Application->CreateForm(RegressionOpts);
  Application->CreateForm(RegressionShell);
  Application->CreateForm(AnovaShell);
  Application->CreateForm(ChiSquareShell);
  Application->CreateForm(AnovaOpts);
  Application->CreateForm(RunsTestShell);
  Application->CreateForm(ChangeDirectory);
  Application->CreateForm(SpeciesOverlapOpts);
  Application->CreateForm(ChiSquareOpts);
  Application->CreateForm(ZorvanRedoMatrix);
  Application->CreateForm(SpeciesDiversityOpts);
  Application->CreateForm(SpeciesDiversity);
  Application->CreateForm(RunsTestOpts);
  Application->CreateForm(AbundanceLevelsOpts);
  Application->CreateForm(Excelstatus);
  // Co-occurrence and range overlap share these two forms, so both menu items depend on this pair.
  Application->CreateForm(CoOccurrence);
  Application->CreateForm(CoOccurrenceOpts);
  Application->CreateForm(ExportExcel);
  Application->CreateForm(GuildStructure);
  Application->CreateForm(GuildStructureOpts);
  Application->CreateForm(SpeciesOverlap);
}

int RunZorvan(int argc, char** argv) {
  Application->Initialize(argc, argv);
  Application->Title = "Zorvan";
  // Both servers are installed before any form, and so before the main grid, is created.
  InstallGridSpreadsheetServer();
  InstallGridDatabaseServer();
  // All forms exist before Run begins, so no menu click can reach a form not yet made.
  CreateAllForms();
  // Returns when the application ends, after the main window's close query has agreed.
  Application->Run();
  Application->Finalize();
  // The exit code is 0 on every path that reaches here.
  return 0;
}
