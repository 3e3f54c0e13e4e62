// The group analyses' run steps of one group at a time: the group list, and the group's
// matrices and index through the group body's own steps (GroupSims::InitMatrices and
// GroupSims::Do_Sim), which the iterations take for every group at once.
#include "analysis/presence_absence/GroupResults.h"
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
  RunFrame::ShowCheck(FSetup.SmallGroupMessage);
  return false;
}

bool TGroupResults::BuildRegionList(Integer& GroupCount) { return BuildGuildList(GroupCount); }

bool TGroupResults::InitMatrices(Integer Group) {
  // The units are sorted by label once for every group of the labels as they stand.
  if (FMembersVersion != FSims.LabelsVersion()) {
    FSims.SortMembers(FSims.Labels().data(), FGroupScratch);
    FMembersVersion = FSims.LabelsVersion();
  }
  if (!FSims.InitMatrices(Group, FSims.Working(), FGroupScratch, O_Mat, F_Mat, Zorvan->info_Mat)) return false;
  Calculate_Row_Pairs();
  return true;
}

void TGroupResults::Calculate_Row_Pairs() {
  const int64_t m = Zorvan->info_Mat[3];
  Row_Pairs = static_cast<Integer>(m * (m - 1) / 2);
}

// The index reads the pairs from info_Mat, which describes M; A becomes the work array of
// the pair values for the call.
void TGroupResults::Do_Sim(Integer, std::vector<double>& A, Matrix& M, double& Value) {
  FIndexMat = M;
  A.swap(FGroupScratch.Pairs);
  Value = GroupSims::Do_Sim(FSetup.Index, FIndexMat, Zorvan->info_Mat, FGroupScratch);
  A.swap(FGroupScratch.Pairs);
}

void TGroupResults::Do_Observed(Integer P, std::vector<double>& A, Matrix& M) { Do_Sim(P, A, M, Mean); }

void TGroupResults::RegionsDisplay(const std::vector<double>& Observed) { GuildsDisplay(Observed); }
