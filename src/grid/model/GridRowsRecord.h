// What a workbook sheet keeps of its rows' grouping and sort while another sheet fills the
// grid: the grouped column's record, the marks of the group and sub-group headers (the cell
// stream does not carry them) and the sort cross-reference. Real rows throughout.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "classlib/Grids.h"
#include "classlib/SysUtils.h"

struct TGridRowsRecord {
  int GroupColumn = -1;
  int GroupWidth = 0;
  TCellText GroupCaption;  // with the flag saying the grid tagged it
  TCellText GroupFooter;
  int GroupFooterRows = 0;  // the footer rows at the bottom when the grid was grouped
  int SubGroupFooterRows = 0;
  bool GroupHidden = false;
  std::vector<std::pair<int, int64_t>> NodeMarks;  // (real row, the node's mark)
  std::vector<int> SortXRef;
};
