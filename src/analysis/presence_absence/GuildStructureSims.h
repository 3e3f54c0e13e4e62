// The guild-structure null model over the shared group body (GroupSims): reading the data
// grid in the layout of the chosen grouping, writing the working table back as a grid, the
// label shuffle and the favored-states count.
//
// Layouts (R rows and C columns of the grid, titles included):
//   by guild  (Species axis): labels in column 1 of rows 1..R-1, sites in columns 2..C-1;
//   by region (Sites axis):   labels in row 1 of columns 1..C-1, species in rows 2..R-1.
// A cell is present when its text, read as an integer (leading blanks and sign, then digits;
// no digits give 0), is above 0.
#pragma once

#include <string>
#include <vector>

#include "analysis/common/GridTexts.h"
#include "analysis/presence_absence/GroupSims.h"
#include "classlib/Grids.h"

// The options form's "Grouping" item: 1 groups the site columns by region, anything else the
// species rows by guild.
GroupAxis GroupingAxis(int Grouping);

// The presence table [site][species] and the labels of the grid (its texts as read once) in
// the axis's layout.
void GuildCopyMainGrid(const GridTexts& Grid, GroupAxis Axis, Matrix& Presence, std::vector<std::string>& Labels);

// Target := the working state as a grid of the data grid's size: the data grid's titles, the
// labels where they now stand and every cell's own text where the cell now stands; Data holds
// the data grid's texts.
void GuildWorkingToGrid(const GroupSims& Sims, const GridTexts& Data, TStringGrid* Target);
// The same from Rows, a copy of Data's texts made beforehand (Data.Copy()).
void GuildWorkingToGrid(const GroupSims& Sims, const GridTexts& Data, TStringGridRows&& Rows, TStringGrid* Target);

// The label shuffle of grouping 0 (guilds) or 1 (regions); any other value does nothing.
void GuildShuffleLabels(GroupSims& Sims, int Grouping);

// The presence values of the working table as the simulation grid shows them (grouping by
// guild: grid column c, c = 2 .. C-1, is matrix column c-1) into Favored_Mat, sized to C-1
// columns and R rows; its totals are left as they were.
void GuildGridToMatrix(const GroupSims& Sims, Matrix& Favored_Mat);

// The table of minimal spreads of groups of the given sizes (GroupSims::FavoredTable): entry k
// the smallest spread that k + 1 species dealt to the groups in turn can have. GuildList, the
// group names, gives the table's group order.
void GuildFavoredTable(const std::vector<int32_t>& GroupSizes, const std::vector<std::string>& GuildList,
                       std::vector<int32_t>& Favored);

// Favored sites under the labels as they stand, against the table of minimal spreads that
// GroupSims::Begin builds from the guild sizes: a site's species count is its total in
// Favored_Mat (GuildGridToMatrix, then its totals). A label shuffle moves no cell, so the
// later counts of a run, those of the worker threads included, read the totals handed on here.
// A present cell counts for its guild whatever its text ("2", "1.0"), as it counts in the
// site's total: guild counts that fell short of the total would be held against the table's
// entry for another number of species.
int32_t GuildFavoredStates(GroupSims& Sims, const Matrix& Favored_Mat);
