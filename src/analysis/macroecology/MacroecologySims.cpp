#include "analysis/macroecology/MacroecologySims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/common/MedianBySelection.h"
#include "analysis/common/RadixSortReals.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "classlib/Random.h"

double SlopeOf(long double Numerator, long double Denominator) {
  return Denominator == 0 ? 0.0 : static_cast<double>(Numerator / Denominator);
}

namespace {

void SortAscending(std::vector<double>& Values) {
  if (!Values.empty()) QuickSortReals(Values, 0, static_cast<Integer>(Values.size()) - 1);
}

}  // namespace

void TPointSet::Assign(const std::vector<double>& Xs, const std::vector<double>& Ys) {
  X = Xs;
  Y = Ys;
  XSorted = Xs;
  YSorted = Ys;
  SortAscending(XSorted);
  SortAscending(YSorted);
  ExtremesFromSorted();
}

void TPointSet::ExtremesFromSorted() {
  if (XSorted.empty()) return;
  MinX = XSorted.front();
  MaxX = XSorted.back();
  MinY = YSorted.front();
  MaxY = YSorted.back();
}

void CountBelow(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line, Integer& Count,
                double& SumSquares) {
  for (size_t k = 0; k < X.size(); ++k) {
    const double v = LineValue(Line, X[k]);
    if (Y[k] < v) {
      ++Count;
      SumSquares += Squared(Y[k], v);
    }
  }
}

void CountBelowBoth(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                    const TLine& Line2, Integer& Count, double& SumSquares) {
  for (size_t k = 0; k < X.size(); ++k) {
    const double v1 = LineValue(Line1, X[k]);
    if (!(Y[k] < v1)) continue;
    const double v2 = LineValue(Line2, X[k]);
    if (!(Y[k] < v2)) continue;
    ++Count;
    SumSquares += Squared(Y[k], v1 < v2 ? v1 : v2);
  }
}

void CountAboveBoth(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                    const TLine& Line2, Integer& Count, double& SumSquares) {
  for (size_t k = 0; k < X.size(); ++k) {
    const double v1 = LineValue(Line1, X[k]);
    if (!(Y[k] > v1)) continue;
    const double v2 = LineValue(Line2, X[k]);
    if (!(Y[k] > v2)) continue;
    ++Count;
    // The lower of the two values, as for the pyramid (kept as the definition has it).
    SumSquares += Squared(Y[k], v1 < v2 ? v1 : v2);
  }
}

void CountBelowEither(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                      const TLine& Line2, Integer& Count, double& SumSquares) {
  for (size_t k = 0; k < X.size(); ++k) {
    const double v1 = LineValue(Line1, X[k]);
    if (Y[k] < v1 || Y[k] < LineValue(Line2, X[k])) {
      ++Count;
      SumSquares += Squared(Y[k], v1);
    }
  }
}

TShapeLines ShapeLinesOf(const TPointSet& P, TDataDistribution Distribution, TShape Shape, double bX, double bY) {
  const long double minX = P.MinX, maxX = P.MaxX, minY = P.MinY, maxY = P.MaxY, x = bX, y = bY;
  const bool symmetric = Distribution == TDataDistribution::Symmetric;
  switch (Shape) {
    case TShape::LeftTriangle:
      if (symmetric) {
        const TLine line{P.MaxX, P.MinY, -SlopeOf(maxY - minY, maxX - minX)};
        return {TShapeRule::Below, line, line};
      }
      // Bent at the medians: (MinX, MaxY) to (mX, mY) to (MaxX, MinY), both lines extended.
      return {TShapeRule::BelowEither, {bX, bY, SlopeOf(maxY - y, minX - x)}, {bX, bY, SlopeOf(y - minY, x - maxX)}};
    case TShape::RightTriangle:
      if (symmetric) {
        const TLine line{P.MinX, P.MinY, SlopeOf(maxY - minY, maxX - minX)};
        return {TShapeRule::Below, line, line};
      }
      return {TShapeRule::BelowEither, {bX, bY, SlopeOf(minY - y, minX - x)}, {bX, bY, SlopeOf(y - maxY, x - maxX)}};
    case TShape::Pyramid:
      // Edges rise from (MinX, MinY) to the apex (bX, MaxY) and fall to (MaxX, MinY).
      return {TShapeRule::BelowBoth, {P.MinX, P.MinY, SlopeOf(minY - maxY, minX - x)},
              {bX, P.MaxY, SlopeOf(maxY - minY, x - maxX)}};
    case TShape::InvertedPyramid:
      return {TShapeRule::AboveBoth, {P.MinX, P.MaxY, SlopeOf(maxY - minY, minX - x)},
              {bX, P.MinY, SlopeOf(minY - maxY, x - maxX)}};
  }
  return {};
}

void LeftTriangle_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                            Integer& Count, double& SumSquares) {
  CountBelow(X, Y, Line, Count, SumSquares);
}

void RightTriangle_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                             Integer& Count, double& SumSquares) {
  CountBelow(X, Y, Line, Count, SumSquares);
}

void Pyramid_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                       const TLine& Line2, Integer& Count, double& SumSquares) {
  CountBelowBoth(X, Y, Line1, Line2, Count, SumSquares);
}

void InvertedPyramid_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                               const TLine& Line2, Integer& Count, double& SumSquares) {
  CountAboveBoth(X, Y, Line1, Line2, Count, SumSquares);
}

void LeftTriangle_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                             const TLine& Line2, Integer& Count, double& SumSquares) {
  CountBelowEither(X, Y, Line1, Line2, Count, SumSquares);
}

void RightTriangle_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                              const TLine& Line2, Integer& Count, double& SumSquares) {
  CountBelowEither(X, Y, Line1, Line2, Count, SumSquares);
}

void Pyramid_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                        const TLine& Line2, Integer& Count, double& SumSquares) {
  CountBelowBoth(X, Y, Line1, Line2, Count, SumSquares);
}

void InvertedPyramid_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                                const TLine& Line2, Integer& Count, double& SumSquares) {
  CountAboveBoth(X, Y, Line1, Line2, Count, SumSquares);
}

void MeasureShape(const TPointSet& P, TDataDistribution Distribution, TShape Shape, double bX, double bY,
                  Integer& Count, double& SumSquares) {
  const TShapeLines l = ShapeLinesOf(P, Distribution, Shape, bX, bY);
  if (Distribution == TDataDistribution::Symmetric) {
    switch (Shape) {
      case TShape::LeftTriangle: LeftTriangle_Symmetric(P.X, P.Y, l.Line1, Count, SumSquares); break;
      case TShape::RightTriangle: RightTriangle_Symmetric(P.X, P.Y, l.Line1, Count, SumSquares); break;
      case TShape::Pyramid: Pyramid_Symmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
      case TShape::InvertedPyramid: InvertedPyramid_Symmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
    }
    return;
  }
  switch (Shape) {
    case TShape::LeftTriangle: LeftTriangle_Asymmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
    case TShape::RightTriangle: RightTriangle_Asymmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
    case TShape::Pyramid: Pyramid_Asymmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
    case TShape::InvertedPyramid: InvertedPyramid_Asymmetric(P.X, P.Y, l.Line1, l.Line2, Count, SumSquares); break;
  }
}

bool BoundaryLineOf(const TPointSet& P, TDataDistribution Distribution, TBoundary Boundary, double bX, double bY,
                    double mX, double mY, TPatternValues& V, TLine& Line) {
  const long double minX = P.MinX, maxX = P.MaxX, minY = P.MinY, maxY = P.MaxY, x = mX, y = mY;
  const bool symmetric = Distribution == TDataDistribution::Symmetric;
  bool above = false;
  switch (Boundary) {
    case TBoundary::UpperRight:
      V.BoundaryX1 = bX, V.BoundaryY1 = P.MaxY, V.BoundaryX2 = P.MaxX, V.BoundaryY2 = bY;
      Line = {bX, P.MaxY, symmetric ? SlopeOf(maxY - minY, minX - maxX) : SlopeOf(maxY - y, x - maxX)};
      above = true;
      break;
    case TBoundary::UpperLeft:
      V.BoundaryX1 = P.MinX, V.BoundaryY1 = bY, V.BoundaryX2 = bX, V.BoundaryY2 = P.MaxY;
      Line = {P.MinX, bY, symmetric ? SlopeOf(maxY - minY, maxX - minX) : SlopeOf(maxY - y, x - minX)};
      above = true;
      break;
    case TBoundary::LowerRight:
      V.BoundaryX1 = bX, V.BoundaryY1 = P.MinY, V.BoundaryX2 = P.MaxX, V.BoundaryY2 = bY;
      Line = {bX, P.MinY, symmetric ? SlopeOf(maxY - minY, maxX - minX) : SlopeOf(y - minY, maxX - x)};
      break;
    case TBoundary::LowerLeft:
      V.BoundaryX1 = P.MinX, V.BoundaryY1 = bY, V.BoundaryX2 = bX, V.BoundaryY2 = P.MinY;
      Line = {P.MinX, bY, symmetric ? SlopeOf(maxY - minY, minX - maxX) : SlopeOf(y - minY, minX - x)};
      break;
  }
  V.BoundaryCoefficient = Line.Slope;
  return above;
}

namespace {

void CountBeyond(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line, bool Above,
                 Integer& Count, double& SumSquares) {
  Count = 0;
  SumSquares = 0;
  for (size_t k = 0; k < X.size(); ++k) {
    const double v = LineValue(Line, X[k]);
    if (Above ? Y[k] > v : Y[k] < v) {
      ++Count;
      SumSquares += Squared(Y[k], v);
    }
  }
}

}  // namespace

void UpperRightBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                        Integer& Count, double& SumSquares) {
  CountBeyond(X, Y, Line, true, Count, SumSquares);
}

void UpperLeftBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                       Integer& Count, double& SumSquares) {
  CountBeyond(X, Y, Line, true, Count, SumSquares);
}

void LowerRightBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                        Integer& Count, double& SumSquares) {
  CountBeyond(X, Y, Line, false, Count, SumSquares);
}

void LowerLeftBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                       Integer& Count, double& SumSquares) {
  CountBeyond(X, Y, Line, false, Count, SumSquares);
}

void MeasureBoundary(const TPointSet& P, TDataDistribution Distribution, TBoundary Boundary, double bX, double bY,
                     double mX, double mY, TPatternValues& V) {
  TLine line;
  BoundaryLineOf(P, Distribution, Boundary, bX, bY, mX, mY, V, line);
  switch (Boundary) {
    case TBoundary::UpperRight: UpperRightBoundary(P.X, P.Y, line, V.BoundaryWithinSpace, V.BoundarySumSquares); break;
    case TBoundary::UpperLeft: UpperLeftBoundary(P.X, P.Y, line, V.BoundaryWithinSpace, V.BoundarySumSquares); break;
    case TBoundary::LowerRight: LowerRightBoundary(P.X, P.Y, line, V.BoundaryWithinSpace, V.BoundarySumSquares); break;
    case TBoundary::LowerLeft: LowerLeftBoundary(P.X, P.Y, line, V.BoundaryWithinSpace, V.BoundarySumSquares); break;
  }
}

double CalculateDispersion(const std::vector<double>& X, const std::vector<double>& Y, double mX, double mY) {
  // Quadrants: 0 upper right, 1 upper left, 2 lower left, 3 lower right.
  std::vector<double> q(4, 0.0);
  for (size_t k = 0; k < X.size(); ++k) {
    const double x = X[k], y = Y[k];
    if (x == mX && y == mY) {
      for (double& t : q) t += 0.25;
    } else if (x == mX) {
      if (y > mY) {
        q[0] += 0.5, q[1] += 0.5;
      } else {
        q[3] += 0.5, q[2] += 0.5;
      }
    } else if (y == mY) {
      if (x < mX) {
        q[2] += 0.5, q[1] += 0.5;
      } else {
        q[0] += 0.5, q[3] += 0.5;
      }
    } else if (x > mX) {
      q[y > mY ? 0 : 3] += 1;
    } else {
      q[y > mY ? 1 : 2] += 1;
    }
  }
  double mean = 0, variance = 0;
  CalculateMeanVariance(4, q, mean, variance);
  return variance;
}

double SortedMedian(const std::vector<double>& Sorted) {
  const size_t n = Sorted.size();
  if (n == 0) return 0;
  const size_t m = n / 2;
  return n % 2 == 1 ? Sorted[m] : (Sorted[m - 1] + Sorted[m]) * 0.5;
}

namespace {

// The steps both distributions take, on the apex or bend (bX, bY) each names.
void MeasureOn(const TPointSet& P, const TPatternChoice& Choice, bool Symmetric, TPatternValues& V) {
  V.WithinSpace = 0;
  V.SumSquares = 0;
  V.BoundaryWithinSpace = 0;
  const double mX = SortedMedian(P.XSorted);
  const double mY = SortedMedian(P.YSorted);
  V.Variance = CalculateDispersion(P.X, P.Y, mX, mY);
  const TDataDistribution distribution = Symmetric ? TDataDistribution::Symmetric : TDataDistribution::Asymmetric;
  const double bX = Symmetric ? (P.MinX + P.MaxX) / 2 : mX;
  const double bY = Symmetric ? (P.MinY + P.MaxY) / 2 : mY;
  MeasureShape(P, distribution, Choice.Shape, bX, bY, V.WithinSpace, V.SumSquares);
  CalculateSlope(P.X, P.Y, P.Count(), V.Coefficient);
  MeasureBoundary(P, distribution, Choice.Boundary, bX, bY, mX, mY, V);
}

}  // namespace

void Do_Symmetric(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& V) { MeasureOn(P, Choice, true, V); }

void Do_Asymmetric(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& V) {
  MeasureOn(P, Choice, false, V);
}

void MeasurePoints(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& V) {
  if (Choice.Distribution == TDataDistribution::Asymmetric)
    Do_Asymmetric(P, Choice, V);
  else
    Do_Symmetric(P, Choice, V);
}

double CellDispersion(const int64_t (&Cells)[12]) {
  auto at = [&Cells](int32_t Side, int32_t Place) { return Cells[Side * 3 + Place]; };
  constexpr int32_t kBelow = 0, kAbove = 1, kOnY = 2;
  // Quadrant totals in quarters (0 upper right, 1 upper left, 2 lower left, 3 lower right).
  int64_t q[4] = {0, 0, 0, 0};
  // On the X median: a quarter each on the Y median, a half to each side's two otherwise.
  for (int64_t& t : q) t += at(kOnX, kOnY);
  q[0] += 2 * at(kOnX, kAbove), q[1] += 2 * at(kOnX, kAbove);
  q[3] += 2 * at(kOnX, kBelow), q[2] += 2 * at(kOnX, kBelow);
  // On the Y median: a half to each of the two quadrants of the point's X side (not left: right).
  q[2] += 2 * at(kLeftOfX, kOnY), q[1] += 2 * at(kLeftOfX, kOnY);
  const int64_t onYRight = at(kRightOfX, kOnY) + at(kNeither, kOnY);
  q[0] += 2 * onYRight, q[3] += 2 * onYRight;
  // Elsewhere a whole point: right of the X median, or otherwise left.
  q[0] += 4 * at(kRightOfX, kAbove), q[3] += 4 * at(kRightOfX, kBelow);
  q[1] += 4 * (at(kLeftOfX, kAbove) + at(kNeither, kAbove));
  q[2] += 4 * (at(kLeftOfX, kBelow) + at(kNeither, kBelow));
  std::vector<double> quadrants(4);
  for (int i = 0; i < 4; ++i) quadrants[static_cast<size_t>(i)] = static_cast<double>(q[i]) * 0.25;
  double mean = 0, variance = 0;
  CalculateMeanVariance(4, quadrants, mean, variance);
  return variance;
}

namespace {

// MeasurePoints' counts and sums for the shape rule R, in passes short enough that each keeps
// its values in registers: the regression's extended sums (in point order) beside each line's
// value at every point (extended precision), then the tests without a branch on a point's
// place, the dispersion's cells counted in four tables in turn so that no count waits on the
// one before and the points inside the shape and beyond the boundary listed in point order,
// and last their sums of squares, each in point order.
template <TShapeRule R>
void MeasurePass(const TPointSet& P, double mX, double mY, const TShapeLines& Shape, const TLine& Boundary,
                 bool Above, TUnsortedScratch& Scratch, TPatternValues& V) {
  const size_t n = P.X.size();
  const double* x = P.X.data();
  const double* y = P.Y.data();
  if (Scratch.Line1.size() < n) {
    for (std::vector<double>* v : {&Scratch.Line1, &Scratch.Line2, &Scratch.Boundary}) v->resize(n);
    for (std::vector<int32_t>* v : {&Scratch.InShape, &Scratch.Beyond}) v->resize(n + 1);
  }
  double* line1 = Scratch.Line1.data();
  double* line2 = Scratch.Line2.data();
  double* boundary = Scratch.Boundary.data();
  // Each extended sum waits on itself alone; the line values beside them fill the waits.
  long double sumX = 0, sumY = 0, sxy = 0;
  for (size_t k = 0; k < n; ++k) {
    sumX += x[k];
    sumY += y[k];
    sxy += static_cast<long double>(x[k]) * y[k];
    boundary[k] = LineValue(Boundary, x[k]);
  }
  const long double meanX = sumX / n;
  long double sxx = 0;
  for (size_t k = 0; k < n; ++k) {
    sxx += (x[k] - meanX) * (x[k] - meanX);
    line1[k] = LineValue(Shape.Line1, x[k]);
    if constexpr (R != TShapeRule::Below) line2[k] = LineValue(Shape.Line2, x[k]);
  }
  int32_t cells[4][12] = {};
  int32_t* inShape = Scratch.InShape.data();
  int32_t* beyond = Scratch.Beyond.data();
  size_t shapeCount = 0, boundaryCount = 0;
  for (size_t k = 0; k < n; ++k) {
    const double xk = x[k], yk = y[k];
    ++cells[k & 3][XSideOf(xk, mX) * 3 + YPlaceOf(yk, mY)];
    const double v1 = line1[k];
    bool in;
    if constexpr (R == TShapeRule::Below) in = yk < v1;
    if constexpr (R == TShapeRule::BelowBoth) in = (yk < v1) & (yk < line2[k]);
    if constexpr (R == TShapeRule::AboveBoth) in = (yk > v1) & (yk > line2[k]);
    if constexpr (R == TShapeRule::BelowEither) in = (yk < v1) | (yk < line2[k]);
    inShape[shapeCount] = static_cast<int32_t>(k);
    shapeCount += in ? 1 : 0;
    const double vb = boundary[k];
    beyond[boundaryCount] = static_cast<int32_t>(k);
    boundaryCount += (Above ? yk > vb : yk < vb) ? 1 : 0;
  }
  // The two sums side by side while both have points, so that their waits overlap.
  auto shapeSquare = [&](size_t i) {
    const size_t k = static_cast<size_t>(inShape[i]);
    double distance = line1[k];
    if constexpr (R == TShapeRule::BelowBoth || R == TShapeRule::AboveBoth)
      distance = line1[k] < line2[k] ? line1[k] : line2[k];
    return Squared(y[k], distance);
  };
  auto boundarySquare = [&](size_t i) {
    const size_t k = static_cast<size_t>(beyond[i]);
    return Squared(y[k], boundary[k]);
  };
  double shapeSum = 0, boundarySum = 0;
  const size_t both = std::min(shapeCount, boundaryCount);
  for (size_t i = 0; i < both; ++i) {
    shapeSum += shapeSquare(i);
    boundarySum += boundarySquare(i);
  }
  for (size_t i = both; i < shapeCount; ++i) shapeSum += shapeSquare(i);
  for (size_t i = both; i < boundaryCount; ++i) boundarySum += boundarySquare(i);
  int64_t cell[12] = {};
  for (const auto& table : cells)
    for (int c = 0; c < 12; ++c) cell[c] += table[c];
  V.Variance = CellDispersion(cell);
  V.WithinSpace = static_cast<Integer>(shapeCount);
  V.SumSquares = shapeSum;
  V.BoundaryWithinSpace = static_cast<Integer>(boundaryCount);
  V.BoundarySumSquares = boundarySum;
  // The slope as CalculateSlope takes it (its other sums do not enter the slope).
  RegressionSums sums;
  sums.Count = n;
  sums.SumX = sumX;
  sums.MeanX = meanX;
  sums.Sxx = sxx;
  sums.SumY = sumY;
  sums.MeanY = sumY / n;
  double intercept = 0, r = 0;
  RegressionFromSums(sums, sxy, V.Coefficient, intercept, r);
}

}  // namespace

void MeasureUnsorted(TPointSet& P, const TPatternChoice& Choice, bool ExtremesOfValues, TUnsortedScratch& Scratch,
                     TPatternValues& V) {
  const size_t n = P.X.size();
  double mX = 0, mY = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (n == 0 || !MedianBySelection(P.X.data(), n, Scratch.Medians, mX, minX, maxX) ||
      !MedianBySelection(P.Y.data(), n, Scratch.Medians, mY, minY, maxY)) {
    SortPointValues(P);
    if (ExtremesOfValues) P.ExtremesFromSorted();
    V = TPatternValues{};
    MeasurePoints(P, Choice, V);
    return;
  }
  if (ExtremesOfValues) P.MinX = minX, P.MaxX = maxX, P.MinY = minY, P.MaxY = maxY;
  V = TPatternValues{};
  const bool symmetric = Choice.Distribution == TDataDistribution::Symmetric;
  const double bX = symmetric ? (P.MinX + P.MaxX) / 2 : mX;
  const double bY = symmetric ? (P.MinY + P.MaxY) / 2 : mY;
  const TShapeLines shape = ShapeLinesOf(P, Choice.Distribution, Choice.Shape, bX, bY);
  TLine boundary;
  const bool above = BoundaryLineOf(P, Choice.Distribution, Choice.Boundary, bX, bY, mX, mY, V, boundary);
  switch (shape.Rule) {
    case TShapeRule::Below: MeasurePass<TShapeRule::Below>(P, mX, mY, shape, boundary, above, Scratch, V); break;
    case TShapeRule::BelowBoth: MeasurePass<TShapeRule::BelowBoth>(P, mX, mY, shape, boundary, above, Scratch, V); break;
    case TShapeRule::AboveBoth: MeasurePass<TShapeRule::AboveBoth>(P, mX, mY, shape, boundary, above, Scratch, V); break;
    case TShapeRule::BelowEither: MeasurePass<TShapeRule::BelowEither>(P, mX, mY, shape, boundary, above, Scratch, V); break;
  }
}

void DataDefinedPoints(TPointSet& P) {
  const Integer n = P.Count();
  for (Integer k = 0; k < n; ++k) std::swap(P.Y[static_cast<size_t>(k)], P.Y[static_cast<size_t>(Random(n))]);
  P.ExtremesFromSorted();
}

constexpr size_t kPointsSortedByBits = 256;

void SortPointValues(TPointSet& P) {
  P.XSorted = P.X;
  P.YSorted = P.Y;
  // By bits where that gives the same order (no NaN, no -0), else by comparisons: a run sorts
  // two lists every iteration, where a sort by bits gains from a few hundred values on.
  for (std::vector<double>* v : {&P.XSorted, &P.YSorted})
    if (!RadixSortReals(v->data(), v->data() + v->size(), kPointsSortedByBits)) SortAscending(*v);
}

void UniformPointsFrom(uint32_t& Seed, TPointSet& P, const TUniformBox& Box) {
  P.MaxX = Box.MaxX;
  P.MaxY = Box.MaxY;
  P.MinX = Box.MinX;
  P.MinY = Box.MinY;
  UniformValuesFrom(Seed, P.X, P.Y, Box);
  SortPointValues(P);
}

void UniformValuesFrom(uint32_t& Seed, std::vector<double>& X, std::vector<double>& Y, const TUniformBox& Box) {
  const double spanY = Box.MaxY - Box.MinY, spanX = Box.MaxX - Box.MinX;
  double* y = Y.data();
  double* x = X.data();
  // Draw 2k is point k's y, draw 2k + 1 its x.
  EachDrawSeed(Seed, 2 * X.size(), [&](size_t d, uint32_t seed) {
    const size_t k = d >> 1;
    if (d & 1)
      x[k] = Box.MinX + SeedReal(seed) * spanX;
    else
      y[k] = Box.MinY + SeedReal(seed) * spanY;
  });
}

void UserDefinedUniformPoints(TPointSet& P, const TUniformBox& Box) {
  uint32_t seed = RandSeed;
  UniformPointsFrom(seed, P, Box);
  RandSeed = seed;
}

namespace {

// A deviate redrawn until it is positive; false when none comes within the bound.
bool PositiveDeviate(double Mean, double SD, double& Value) {
  for (Integer attempt = 0; attempt < kMaxNormalRedraws; ++attempt) {
    Value = RandG(Mean, SD);
    if (Value > 0) return true;
  }
  return false;
}

}  // namespace

bool NormalValues(std::vector<double>& X, std::vector<double>& Y, const TNormalParameters& Normal) {
  for (size_t k = 0; k < X.size(); ++k) {
    if (!PositiveDeviate(Normal.MeanY, Normal.SDY, Y[k])) return false;
    if (!PositiveDeviate(Normal.MeanX, Normal.SDX, X[k])) return false;
  }
  return true;
}

namespace {

// The first real and the sum of squares of the polar method's attempt that draws from State.
struct TPolarAttempt {
  double U1, S;
};
inline TPolarAttempt PolarAttemptFrom(uint32_t State) {
  constexpr StepMap t1 = RandomSteps(1), t2 = RandomSteps(2);
  const double u1 = 2.0 * SeedReal(t1.After(State)) - 1.0;
  const double u2 = 2.0 * SeedReal(t2.After(State)) - 1.0;
  return {u1, u1 * u1 + u2 * u2};
}

// Whether an accepted attempt surely gives a positive deviate Mean + SD u1 sqrt(-2 ln s / s),
// without the logarithm: so when SD u1 >= 0, and when s is above exp(-(Mean / SD)^2 / 2), for
// then, as u1^2 <= s, |SD u1| sqrt(-2 ln s / s) <= |SD| sqrt(-2 ln s) < Mean (the threshold is
// raised by a part in 10^9, far more than every rounding takes). Every s an attempt gives is
// at least 2^-62, -2 ln s at most 86: past that ratio every deviate is positive. A mean that
// is not positive, or values that are not finite, leave every sign to the deviate itself.
class TSurelyPositive {
 public:
  explicit TSurelyPositive(double Mean, double SD) {
    if (!(Mean > 0) || !std::isfinite(Mean) || !std::isfinite(SD)) return;
    FSD = SD;
    const double ratio = Mean / SD, squared = ratio * ratio;
    FLeast = squared > 90 ? 0.0 : std::exp(-squared / 2) * (1 + 1e-9);
  }
  // The test is SD() u1 >= 0 or s > Least().
  double SD() const { return FSD; }
  double Least() const { return FLeast; }

 private:
  double FSD = std::numeric_limits<double>::quiet_NaN();    // NaN: no product is >= 0
  double FLeast = std::numeric_limits<double>::infinity();  // no s is above it
};

// Attempts looked at in one pass: their states and outcomes fit in the first-level cache.
constexpr size_t kAttemptBlock = 256;

// What an attempt does for either coordinate c due (0 y, 1 x), one byte an attempt: bit c + 1
// is the coordinate due after it (the other one when it gives c a surely positive deviate, c
// again when it is rejected), bit c + 4 marks an accepted attempt whose deviate for c has its
// sign left open.
constexpr uint32_t kOpenForY = 16;

// The outcome byte of an attempt from its three tests (bit 0 accepted, 1 surely positive for
// y, 2 for x), and those of a pair of attempts (the first's tests in bits 0, 2, 4, the second's
// in 1, 3, 5) in the low and the high byte.
constexpr uint8_t OutcomeOf(uint32_t Tests) {
  const bool accepted = Tests & 1, sureY = Tests & 2, sureX = Tests & 4;
  // After a y value the x is due (1) when y is done; after an x, y (0) unless x is not done.
  return static_cast<uint8_t>(((accepted && sureY) ? 2 : 0) | ((accepted && sureX) ? 0 : 4) |
                              ((accepted && !sureY) ? kOpenForY : 0) | ((accepted && !sureX) ? 2 * kOpenForY : 0));
}
constexpr std::array<uint16_t, 64> PairOutcomes() {
  std::array<uint16_t, 64> table{};
  for (uint32_t i = 0; i < 64; ++i) {
    const uint32_t first = (i & 1) | ((i >> 1) & 2) | ((i >> 2) & 4), second = ((i >> 1) & 1) | ((i >> 2) & 2) | ((i >> 3) & 4);
    table[i] = static_cast<uint16_t>(OutcomeOf(first) | (OutcomeOf(second) << 8));
  }
  return table;
}
constexpr std::array<uint16_t, 64> kPairOutcomes = PairOutcomes();

// The outcomes of Count attempts from State into Outcome and the state before each into States
// (States[Count] the state after the last), two attempts at a time in the lanes of a vector:
// no branch on an outcome, and the two conversions, the sums of squares and the tests of a
// pair made by one instruction each. u = 2 r - 1 of a real r = s / 2^32 is exactly the signed
// s - 2^31 over 2^31, which converts as a signed integer in one step. Outcome has room for an
// even count.
void AttemptOutcomes(uint32_t State, size_t Count, const TSurelyPositive (&Sure)[2], uint32_t* States,
                     uint8_t* Outcome) {
  typedef double Pair __attribute__((vector_size(16)));
  typedef int64_t PairMask __attribute__((vector_size(16)));
  typedef int32_t PairInt __attribute__((vector_size(8)));
  constexpr StepMap t1 = RandomSteps(1), t2 = RandomSteps(2), t4 = RandomSteps(4);
  constexpr double kScale = 1.0 / 2147483648.0;
  const Pair sdY = {Sure[0].SD(), Sure[0].SD()}, leastY = {Sure[0].Least(), Sure[0].Least()};
  const Pair sdX = {Sure[1].SD(), Sure[1].SD()}, leastX = {Sure[1].Least(), Sure[1].Least()};
  const Pair one = {1.0, 1.0}, zero = {0.0, 0.0};
  const PairMask bit0 = {1, 1}, bit2 = {4, 4}, bit4 = {16, 16};
  auto centred = [](uint32_t Seed) { return static_cast<int32_t>(Seed ^ 0x80000000u); };
  for (size_t j = 0; j < Count; j += 2) {
    const uint32_t s0 = State, s1 = t2.After(State);
    States[j] = s0;
    States[j + 1] = s1;
    State = t4.After(State);
    const PairInt r1 = {centred(t1.After(s0)), centred(t1.After(s1))};
    const PairInt r2 = {centred(t2.After(s0)), centred(t2.After(s1))};
    const Pair u1 = __builtin_convertvector(r1, Pair) * kScale;
    const Pair u2 = __builtin_convertvector(r2, Pair) * kScale;
    const Pair s = u1 * u1 + u2 * u2;
    const PairMask accepted = (s < one) & (s != zero);
    const PairMask sureY = (sdY * u1 >= zero) | (s > leastY);
    const PairMask sureX = (sdX * u1 >= zero) | (s > leastX);
    const PairMask tests = (accepted & bit0) | (sureY & bit2) | (sureX & bit4);
    const uint16_t pair = kPairOutcomes[static_cast<size_t>(tests[0] | (tests[1] << 1))];
    Outcome[j] = static_cast<uint8_t>(pair);
    Outcome[j + 1] = static_cast<uint8_t>(pair >> 8);
  }
  // With an odd count the last pair's second state is already the state after the last.
  if (Count % 2 == 0) States[Count] = State;
}

}  // namespace

bool NormalSeedsFrom(uint32_t& Seed, uint32_t* Seeds, size_t Count, const TNormalParameters& Normal) {
  const double means[2] = {Normal.MeanY, Normal.MeanX}, deviations[2] = {Normal.SDY, Normal.SDX};
  const TSurelyPositive sure[2] = {TSurelyPositive(Normal.MeanY, Normal.SDY), TSurelyPositive(Normal.MeanX, Normal.SDX)};
  uint32_t states[kAttemptBlock + 2];
  uint8_t outcome[kAttemptBlock + 1];
  uint32_t seed = Seed;
  Integer redraws = 0;  // non-positive deviates of the current value
  // The attempts of a block are made first, for both coordinates; then the values take them in
  // turn. The coordinate due is the one chain through the attempts: one shift and one mask each
  // (the outcome byte holds the coordinate due next for both), and an attempt's seed is written
  // where the next value goes and kept by moving on. Only a deviate whose sign the test leaves
  // open steers a branch.
  size_t i = 0;
  uint32_t due = 0;        // the coordinate of value i (0 y, 1 x): i & 1
  size_t redrawn = Count;  // the value redraws counts for
  while (i < Count) {
    // An attempt gives one value at most: no more attempts than values to come are made ahead,
    // and value i stays below Count within the block.
    const size_t block = std::min(kAttemptBlock, Count - i);
    AttemptOutcomes(seed, block, sure, states, outcome);
    size_t j = 0;
    for (; j < block; ++j) {
      const uint32_t o = outcome[j];
      Seeds[i] = states[j];
      if (o & (kOpenForY << due)) [[unlikely]] {
        const TPolarAttempt a = PolarAttemptFrom(states[j]);
        if (PolarDeviate(means[due], deviations[due], a.U1, a.S) > 0) {
          ++i;
          due ^= 1;
          continue;
        }
        redraws = redrawn == i ? redraws + 1 : 1;
        redrawn = i;
        if (redraws >= kMaxNormalRedraws) {
          Seed = states[j + 1];
          return false;
        }
        continue;
      }
      const uint32_t next = (o >> (due + 1)) & 1;
      i += next ^ due;
      due = next;
    }
    seed = states[j];
  }
  Seed = seed;
  return true;
}

void NormalValuesOfSeeds(const uint32_t* Seeds, size_t Count, const TNormalParameters& Normal, std::vector<double>& X,
                         std::vector<double>& Y) {
  for (size_t i = 0; i < Count; ++i) {
    const TPolarAttempt a = PolarAttemptFrom(Seeds[i]);
    if (i & 1)
      X[i >> 1] = PolarDeviate(Normal.MeanX, Normal.SDX, a.U1, a.S);
    else
      Y[i >> 1] = PolarDeviate(Normal.MeanY, Normal.SDY, a.U1, a.S);
  }
}

bool UserDefinedNormalPoints(TPointSet& P, const TNormalParameters& Normal) {
  if (!NormalValues(P.X, P.Y, Normal)) return false;
  SortPointValues(P);
  P.ExtremesFromSorted();
  return true;
}

bool RandomizePoints(TPointSet& P, const TConstraintParameters& Parameters) {
  switch (Parameters.Constraint) {
    case TConstraint::DataDefined:
      DataDefinedPoints(P);
      return true;
    case TConstraint::UserUniform:
      UserDefinedUniformPoints(P, Parameters.Box);
      return true;
    case TConstraint::UserNormal:
      return UserDefinedNormalPoints(P, Parameters.Normal);
  }
  return true;
}

bool DoSims(TPointSet& P, const TConstraintParameters& Parameters, const TPatternChoice& Choice, TPatternValues& V) {
  if (!RandomizePoints(P, Parameters)) return false;
  MeasurePoints(P, Choice, V);
  return true;
}

bool SimulateMacroecology(TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                          Integer Iterations, std::vector<TPatternValues>& Values) {
  for (Integer i = 0; i < Iterations; ++i)
    if (!DoSims(P, Parameters, Choice, Values[static_cast<size_t>(i)])) return false;
  return true;
}
