/*
 * Tests the presence-absence matrix helpers on small matrices built from strings of 0s and 1s:
 * totals, squeezing occupied species rows and non-empty site columns together, and counting
 * occupied rows. Each helper works within the site and species counts it is given, which are the
 * third and fourth InfoMat entries, not within the matrix's own size. It raises ERangeError when
 * those counts reach past the matrix.
 */
#include <gtest/gtest.h>

#include <functional>

#include "analysis/common/ZorvanHelpersMatrix.h"
#include "analysis/presence_absence/PaTestSupport.h"
#include "classlib/Exceptions.h"

using pa_test::MakeMatrix;
using pa_test::Rows;

TEST(MatrixHelpers, MarginsCoverOnlyTheSizesInInfoMat) {
  Matrix m = MakeMatrix({"110", "011"});
  m[0][0] = m[1][0] = m[0][1] = -7;  // stale totals
  // Rows 110 and 011 over sites 1..2 give species totals 2 and 1, site totals 1 and 2, and a grand
  // total of 3. The -7s are overwritten.
  CalculateMargins(m, InfoMat{4, 3, 2, 2});  // only sites 1..2
  EXPECT_EQ(m[0][1], 2);
  EXPECT_EQ(m[0][2], 1);
  EXPECT_EQ(m[1][0], 1);
  EXPECT_EQ(m[2][0], 2);
  EXPECT_EQ(m[3][0], 1);  // outside the sizes: left as it was
  EXPECT_EQ(m[0][0], 3);

  // A zero count in either call leaves every cell unchanged, totals included.
  Matrix before = m;
  CalculateMargins(m, InfoMat{4, 3, 0, 2});
  CalculateMargins_Size(m, 3, 0);
  EXPECT_EQ(m, before);
}

TEST(MatrixHelpers, CopyNonEmptyRowsCompactsOccupiedSpecies) {
  const Matrix p = MakeMatrix({"10", "00", "01", "00", "11"});
  Matrix q(3, 6);
  q.Fill(9);
  InfoMat info{3, 6, 2, 5};
  // The occupied rows 1, 3 and 5 of p become rows 1..3 of q, and the species count drops to 3. q's
  // totals are not recomputed.
  CopyNonEmptyRows(p, q, info);
  EXPECT_EQ(info[3], 3);
  EXPECT_EQ(q[1][1], 1); EXPECT_EQ(q[2][1], 0);
  EXPECT_EQ(q[1][2], 0); EXPECT_EQ(q[2][2], 1);
  EXPECT_EQ(q[1][3], 1); EXPECT_EQ(q[2][3], 1);
  EXPECT_EQ(q[1][4], 9);  // rows beyond the copied ones and the totals keep their values
  EXPECT_EQ(q[0][1], 9);
}

TEST(MatrixHelpers, RemoveEmptyColumnsCompactsSitesAndClearsTotals) {
  Matrix m = MakeMatrix({"0101", "0110"});
  InfoMat info{5, 3, 4, 2};
  // The empty site 1 is dropped and the others shift left, so 0101 becomes 1010. The freed last
  // column is zeroed, the site count becomes 3, and every total is cleared.
  RemoveEmptyColumns(m, info);
  EXPECT_EQ(info[2], 3);
  EXPECT_EQ(pa_test::Rows(m), (std::vector<std::string>{"1010", "1100"}));
  for (int c = 0; c < m.Cols(); ++c) EXPECT_EQ(m[c][0], 0);
  for (int r = 0; r < m.Rows(); ++r) EXPECT_EQ(m[0][r], 0);

  Matrix empty = MakeMatrix({"000", "000"});
  InfoMat info2{4, 3, 3, 2};
  RemoveEmptyColumns(empty, info2);
  EXPECT_EQ(info2[2], 0);
  Matrix before = empty;
  CalculateMargins(empty, info2);
  EXPECT_EQ(empty, before);
}

TEST(MatrixHelpers, OccupiedRowCountReadsRowTotals) {
  const Matrix m = MakeMatrix({"10", "00", "11"});
  // The second argument is one past the last species row checked. With 4, rows 1..3 have totals 1,
  // 0, 2, giving 2; with 2, only row 1 is checked.
  EXPECT_EQ(OccupiedRowCount(m, 4), 2);
  EXPECT_EQ(OccupiedRowCount(m, 2), 1);
}

TEST(MatrixHelpers, SizesBeyondTheMatrixRaiseInsteadOfReachingPastIt) {
  const Matrix small = MakeMatrix({"10", "01"});  // 3 x 3 with totals
  Matrix target(3, 2);                             // room for one species row
  const std::function<void()> cases[] = {
      [&] { Matrix m = small; CalculateMargins(m, InfoMat{3, 3, 3, 2}); },
      [&] { Matrix m = small; CalculateMargins_Size(m, 2, 3); },
      [&] { InfoMat info{3, 3, 2, 3}; CopyNonEmptyRows(small, target, info); },
      [&] { InfoMat info{3, 3, 2, 2}; CopyNonEmptyRows(small, target, info); },  // second row has no room
      [&] { Matrix m = small; InfoMat info{3, 3, 3, 2}; RemoveEmptyColumns(m, info); },
      [&] { Matrix m = small; InfoMat info{2, 3, 2, 2}; RemoveEmptyColumns(m, info); },  // result too narrow
      [&] { OccupiedRowCount(small, 4); },
  };
  // The index is printed so that a case which fails to raise can be identified.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_THROW(cases[i](), ERangeError) << "case " << i;
}
