// The group analyses' run steps by the names a reader of the run looks for: the group list
// the run builds, and the group matrices and indices one group at a time, over the same shared
// body the run uses for all groups at once.
#include "analysis/common/ZorvanHelpersMatrix.h"
#include "analysis/presence_absence/GroupResults.h"
#include "analysis/presence_absence/GuildStructureSims.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

bool TGroupResults::BuildGuildList(Integer& GroupCount) {
  FSetup = Setup();
  Matrix presence;
  std::vector<std::string> labels;
  FData.Read(Zorvan->MainGrid);
  FSetup.CopyMainGrid(FData, presence, labels);
  FSims.Begin(FSetup.Axis, presence, labels);
  GroupCount = FSims.GroupCount();
  GuildList.assign(FSims.GroupNames().begin(), FSims.GroupNames().end());
  GuildCounts.assign(FSims.GroupSizes().begin(), FSims.GroupSizes().end());
  GuildCount = GroupCount;
  if (FSims.SmallestGroup() >= 2) return true;
  ShowMessage(FSetup.SmallGroupMessage);
  return false;
}

bool TGroupResults::BuildRegionList(Integer& GroupCount) { return BuildGuildList(GroupCount); }

bool TGroupResults::InitMatrices(Integer Group) {
  const bool bySpecies = FSims.Axis() == GroupAxis::Species;
  std::vector<int32_t> members;
  for (int32_t u = 0; u < FSims.Units(); ++u)
    if (FSims.LabelOf(u) == Group) members.push_back(u + 1);
  const int32_t k = static_cast<int32_t>(members.size());
  const int32_t sites = bySpecies ? FSims.Sites() : k, species = bySpecies ? k : FSims.Species();
  O_Mat.SetLength(sites + 1, species + 1);
  F_Mat.SetLength(sites + 1, species + 1);
  for (int32_t c = 1; c <= sites; ++c)
    for (int32_t r = 1; r <= species; ++r)
      O_Mat[c][r] = bySpecies ? FSims.Present(c, members[static_cast<size_t>(r - 1)])
                              : FSims.Present(members[static_cast<size_t>(c - 1)], r);
  InfoMat& info = Zorvan->info_Mat;
  info = {sites + 1, species + 1, sites, species};
  CalculateMargins(O_Mat, info);
  if (O_Mat[0][0] < 1) return false;
  CopyNonEmptyRows(O_Mat, F_Mat, info);
  CalculateMargins(F_Mat, info);
  Calculate_Row_Pairs();
  return true;
}

void TGroupResults::Calculate_Row_Pairs() {
  const int64_t m = Zorvan->info_Mat[3];
  Row_Pairs = static_cast<Integer>(m * (m - 1) / 2);
}

void TGroupResults::Do_Sim(Integer, std::vector<double>&, Matrix& M, double& Value) {
  Matrix copy = M;
  InfoMat info = Zorvan->info_Mat;
  RemoveEmptyColumns(copy, info);
  CalculateMargins(copy, info);
  GroupSims::MatrixScratch scratch;
  Value = GroupSims::MatrixIndex(FSetup.Index, copy, info, scratch);
}

void TGroupResults::Do_Observed(Integer P, std::vector<double>& A, Matrix& M) { Do_Sim(P, A, M, Mean); }

void TGroupResults::RegionsDisplay(const std::vector<double>& Observed) { GuildsDisplay(Observed); }

Matrix TGroupResults::Favored_Mat() const {
  Matrix favored;
  GuildGridToMatrix(FSims, favored);
  CalculateMargins_Size(favored, FSims.Sites(), FSims.Species());
  return favored;
}
