#include "analysis/macroecology/MacroecologyPermutations.h"

void TFixedXMeasure::Prepare(const TPointSet& P, const TPatternChoice& Choice) {
  FCount = P.X.size();
  FX = P.X;
  const double mX = SortedMedian(P.XSorted);
  const double mY = SortedMedian(P.YSorted);
  FMedianY = mY;
  const bool symmetric = Choice.Distribution == TDataDistribution::Symmetric;
  const double bX = symmetric ? (P.MinX + P.MaxX) / 2 : mX;
  const double bY = symmetric ? (P.MinY + P.MaxY) / 2 : mY;
  const TShapeLines shape = ShapeLinesOf(P, Choice.Distribution, Choice.Shape, bX, bY);
  FRule = shape.Rule;
  TLine boundary;
  FFixed = TPatternValues{};
  FAbove = BoundaryLineOf(P, Choice.Distribution, Choice.Boundary, bX, bY, mX, mY, FFixed, boundary);

  FLine1.resize(FCount);
  FLine2.resize(FCount);
  FDistance.resize(FCount);
  FBoundary.resize(FCount);
  FOnX.assign(FCount, 0);
  FLeftOfX.assign(FCount, 0);
  FRightOfX.assign(FCount, 0);
  for (int64_t& c : FClassCount) c = 0;
  for (size_t k = 0; k < FCount; ++k) {
    const double x = P.X[k];
    const double v1 = LineValue(shape.Line1, x);
    const double v2 = LineValue(shape.Line2, x);
    FLine1[k] = v1;
    FLine2[k] = v2;
    FDistance[k] = FRule == TShapeRule::BelowEither ? v1 : (v1 < v2 ? v1 : v2);
    FBoundary[k] = LineValue(boundary, x);
    // The dispersion's tests in its order: on the median, right of it, and otherwise left.
    if (x == mX) {
      FOnX[k] = 1;
      ++FClassCount[0];
    } else if (x < mX) {
      FLeftOfX[k] = 1;
      ++FClassCount[1];
    } else if (x > mX) {
      FRightOfX[k] = 1;
      ++FClassCount[2];
    } else {
      ++FClassCount[3];
    }
  }
  FSums = CalculateRegressionSums(P.X, P.Y, static_cast<Integer>(FCount));
}

template <TShapeRule R>
void TFixedXMeasure::Pass(const double* Y, std::vector<double>& Quadrants, TPatternValues& V) const {
  const size_t n = FCount;
  const double* x = FX.data();
  const double* line1 = FLine1.data();
  const double* line2 = FLine2.data();
  const double* distance = FDistance.data();
  const double* boundary = FBoundary.data();
  const int32_t* onX = FOnX.data();
  const int32_t* leftX = FLeftOfX.data();
  const int32_t* rightX = FRightOfX.data();
  const double mY = FMedianY;
  const bool above = FAbove;
  const bool sumY = !FSums.SumYFixed;
  // Points above and on the Y median by their side of the X median (all, on, left, right).
  int64_t upAll = 0, upOn = 0, upLeft = 0, upRight = 0, atAll = 0, atOn = 0, atLeft = 0, atRight = 0;
  Integer shapeCount = 0, boundaryCount = 0;
  double shapeSum = 0, boundarySum = 0;
  long double sxy = 0, sy = 0;
  // No branch on a point's place: a permuted Y has no pattern to learn. A point outside adds
  // 0 to a sum, which leaves it as it is (no sum here is ever -0).
  for (size_t k = 0; k < n; ++k) {
    const double y = Y[k];
    const int32_t up = y > mY ? 1 : 0;
    const int32_t at = y == mY ? 1 : 0;
    upAll += up, atAll += at;
    upOn += up & onX[k], atOn += at & onX[k];
    upLeft += up & leftX[k], atLeft += at & leftX[k];
    upRight += up & rightX[k], atRight += at & rightX[k];

    const double v1 = line1[k], v2 = line2[k];
    bool in;
    if constexpr (R == TShapeRule::Below) in = y < v1;
    if constexpr (R == TShapeRule::BelowBoth) in = (y < v1) & (y < v2);
    if constexpr (R == TShapeRule::AboveBoth) in = (y > v1) & (y > v2);
    if constexpr (R == TShapeRule::BelowEither) in = (y < v1) | (y < v2);
    const double squared = Squared(y, distance[k]);
    shapeSum += in ? squared : 0.0;
    shapeCount += in ? 1 : 0;

    const double vb = boundary[k];
    const bool beyond = above ? y > vb : y < vb;
    const double squaredB = Squared(y, vb);
    boundarySum += beyond ? squaredB : 0.0;
    boundaryCount += beyond ? 1 : 0;

    sxy += static_cast<long double>(x[k]) * y;
    if (sumY) sy += y;
  }
  V.WithinSpace = shapeCount;
  V.SumSquares = shapeSum;
  V.BoundaryWithinSpace = boundaryCount;
  V.BoundarySumSquares = boundarySum;

  // Quadrant totals in quarters (0 upper right, 1 upper left, 2 lower left, 3 lower right):
  // every share is a multiple of a quarter, so the totals are exact in any order.
  const int64_t upOther = upAll - upOn - upLeft - upRight, atOther = atAll - atOn - atLeft - atRight;
  const int64_t downOn = FClassCount[0] - upOn - atOn, downLeft = FClassCount[1] - upLeft - atLeft;
  const int64_t downRight = FClassCount[2] - upRight - atRight, downOther = FClassCount[3] - upOther - atOther;
  int64_t q[4] = {0, 0, 0, 0};
  // On the X median: a quarter each on the Y median, a half to each side's two otherwise.
  for (int64_t& t : q) t += atOn;
  q[0] += 2 * upOn, q[1] += 2 * upOn;
  q[3] += 2 * downOn, q[2] += 2 * downOn;
  // On the Y median: a half to each of the two quadrants of the point's X side (not left: right).
  q[2] += 2 * atLeft, q[1] += 2 * atLeft;
  q[0] += 2 * (atRight + atOther), q[3] += 2 * (atRight + atOther);
  q[0] += 4 * upRight, q[3] += 4 * downRight;
  q[1] += 4 * (upLeft + upOther), q[2] += 4 * (downLeft + downOther);
  Quadrants.resize(4);
  for (int i = 0; i < 4; ++i) Quadrants[static_cast<size_t>(i)] = static_cast<double>(q[i]) * 0.25;
  double mean = 0;
  CalculateMeanVariance(4, Quadrants, mean, V.Variance);

  RegressionSums sums = FSums;
  if (sumY) {
    sums.SumY = sy;
    sums.MeanY = n > 0 ? sy / n : 0;
  }
  double intercept = 0, r = 0;
  RegressionFromSums(sums, sxy, V.Coefficient, intercept, r);
}

void TFixedXMeasure::Measure(const double* Y, std::vector<double>& Quadrants, TPatternValues& V) const {
  V = FFixed;
  switch (FRule) {
    case TShapeRule::Below: Pass<TShapeRule::Below>(Y, Quadrants, V); break;
    case TShapeRule::BelowBoth: Pass<TShapeRule::BelowBoth>(Y, Quadrants, V); break;
    case TShapeRule::AboveBoth: Pass<TShapeRule::AboveBoth>(Y, Quadrants, V); break;
    case TShapeRule::BelowEither: Pass<TShapeRule::BelowEither>(Y, Quadrants, V); break;
  }
}

MacroPermutations::MacroPermutations(const TPointSet& P, const TPatternChoice& Choice, int Workers, bool EachInTurn,
                                     std::vector<TPatternValues>& Values)
    : FY(P.Y), FValues(Values) {
  FMeasure.Prepare(P, Choice);
  FChain = std::make_unique<PermutationChain>(P.Y.size(), Workers, EachInTurn,
                                              [this](const PermutationBatch& Batch, int Worker) {
                                                Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]);
                                              });
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

const std::vector<double>& MacroPermutations::Permuted() {
  const std::vector<int32_t>& order = FChain->Order();
  FPermuted.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) FPermuted[k] = FY[static_cast<size_t>(order[k])];
  return FPermuted;
}

void MacroPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const size_t n = Batch.Size();
  if (S.Y.size() != n) {
    S.Start.assign(n, 0.0);
    S.Y.assign(n, 0.0);
    S.Quadrants.assign(4, 0.0);
  }
  Batch.StartValues(FY.data(), S.Start.data());
  for (int j = 0; j < Batch.Count(); ++j) {
    Batch.Gather(j, S.Start.data(), S.Y.data());
    FMeasure.Measure(S.Y.data(), S.Quadrants, FValues[static_cast<size_t>(Batch.Iteration(j) - 1)]);
  }
}

void SimulateDataDefined(TPointSet& P, const TPatternChoice& Choice, Integer Iterations, int Workers,
                         std::vector<TPatternValues>& Values) {
  MacroPermutations chain(P, Choice, Workers, false, Values);
  for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
  chain.Finish();
  P.Y = chain.Permuted();
}
