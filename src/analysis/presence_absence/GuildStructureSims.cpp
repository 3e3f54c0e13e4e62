#include "analysis/presence_absence/GuildStructureSims.h"

#include "analysis/common/CellNumber.h"
#include "classlib/SysUtils.h"

namespace {

// Grid column and row of the kernel's site c and species r.
void GridCell(GroupAxis Axis, int32_t c, int32_t r, int& col, int& row) {
  if (Axis == GroupAxis::Species) {
    col = c + 1;
    row = r;
  } else {
    col = c;
    row = r + 1;
  }
}

// A cell's text read as an integer above 0; a text of one character (most cells of a
// presence table) without the general scan, to the same result.
bool PresentText(std::string_view Text) {
  if (Text.size() == 1) return Text[0] > '0' && Text[0] <= '9';
  return CellInteger(Text) > 0;
}

bool PresentText(const TCellText& Text) {
  if (Text.size() == 1) return Text.data()[0] > '0' && Text.data()[0] <= '9';
  return PresentText(std::string_view(Text.data(), Text.size()));
}

}  // namespace

GroupAxis GroupingAxis(int Grouping) { return Grouping == 1 ? GroupAxis::Sites : GroupAxis::Species; }

void GuildCopyMainGrid(const GridTexts& Grid, GroupAxis Axis, Matrix& Presence, std::vector<std::string>& Labels) {
  const int R = Grid.Rows();
  const int C = Grid.Cols();
  const bool species = Axis == GroupAxis::Species;
  const int32_t S = std::max(species ? C - 2 : C - 1, 0);
  const int32_t n = std::max(species ? R - 1 : R - 2, 0);
  Presence.SetLength(S + 1, n + 1);
  if (species) {
    // Species by rows: each grid row read along, its sites from the third column on.
    for (int32_t r = 1; r <= n; ++r) {
      const TCellText* row = Grid.Row(r);
      for (int32_t c = 1; c <= S; ++c) Presence[c][r] = PresentText(row[c + 1]) ? 1 : 0;
    }
  } else {
    for (int32_t c = 1; c <= S; ++c)
      for (int32_t r = 1; r <= n; ++r) {
        int col = 0, row = 0;
        GridCell(Axis, c, r, col, row);
        Presence[c][r] = PresentText(Grid.Cell(col, row)) ? 1 : 0;
      }
  }
  Labels.clear();
  if (species)
    for (int r = 1; r < R; ++r) Labels.push_back(Grid.Text(1, r));
  else
    for (int c = 1; c < C; ++c) Labels.push_back(Grid.Text(c, 1));
}

// The data grid's texts with the labels and cells where the working state has them; a cell
// that has not moved keeps its text.
void GuildWorkingToGrid(const GroupSims& Sims, const GridTexts& Data, TStringGrid* Target) {
  GuildWorkingToGrid(Sims, Data, Data.Copy(), Target);
}

void GuildWorkingToGrid(const GroupSims& Sims, const GridTexts& Data, TStringGridRows&& Rows, TStringGrid* Target) {
  TStringGridRows rows = Rows.size() == static_cast<size_t>(Data.Rows()) ? std::move(Rows) : Data.Copy();
  // Only cells inside the grid are shown and kept.
  auto put = [&](int col, int row, std::string_view text) {
    if (col < Data.Cols() && row < Data.Rows())
      rows[static_cast<size_t>(row)].Texts[static_cast<size_t>(col)] = TCellText(text.data(), text.size());
  };
  const GroupAxis axis = Sims.Axis();
  const std::vector<std::string>& names = Sims.GroupNames();
  for (int32_t u = 0; u < Sims.Units(); ++u) {
    const String& label = names[static_cast<size_t>(Sims.LabelOf(u))];
    if (axis == GroupAxis::Species)
      put(1, u + 1, label);
    else
      put(u + 1, 1, label);
  }
  const int32_t sites = Sims.CellsMoved() ? Sims.Sites() : 0;
  for (int32_t c = 1; c <= sites; ++c)
    for (int32_t r = 1; r <= Sims.Species(); ++r) {
      int32_t fc = 0, fr = 0;
      Sims.Source(c, r, fc, fr);
      if (fc == c && fr == r) continue;
      int col = 0, row = 0, fromCol = 0, fromRow = 0;
      GridCell(axis, c, r, col, row);
      GridCell(axis, fc, fr, fromCol, fromRow);
      put(col, row, Data.Cell(fromCol, fromRow));
    }
  PutGridRows(Target, Data.Cols(), std::move(rows));
}

void GuildShuffleLabels(GroupSims& Sims, int Grouping) {
  if (Grouping == 0 || Grouping == 1) Sims.ShuffleLabels();
}

void GuildGridToMatrix(const GroupSims& Sims, Matrix& Favored_Mat) {
  if (Favored_Mat.Cols() != Sims.Sites() + 1 || Favored_Mat.Rows() != Sims.Species() + 1)
    Favored_Mat.SetLength(Sims.Sites() + 1, Sims.Species() + 1);
  for (int32_t c = 1; c <= Sims.Sites(); ++c)
    for (int32_t r = 1; r <= Sims.Species(); ++r) Favored_Mat[c][r] = Sims.Present(c, r) ? 1 : 0;
}

void GuildFavoredTable(const std::vector<int32_t>& GroupSizes, const std::vector<std::string>&,
                       std::vector<int32_t>& Favored) {
  int32_t species = 0;
  for (int32_t size : GroupSizes) species += size;
  Favored.assign(static_cast<size_t>(species), 0);
  GroupSims::FavoredTable(GroupSizes, Favored);
}

int32_t GuildFavoredStates(GroupSims& Sims, const Matrix& Favored_Mat) {
  Sims.SetSiteTotals(Favored_Mat);
  return Sims.FavoredStates();
}
