/*
 * Measures point sets that differ from one set only in the order of Y, and spreads those
 * permutations over worker threads. Prepare computes once everything that depends on X alone;
 * Measure copies the fixed boundary values and runs a Pass made for the shape's rule over the Y
 * values. MacroPermutations prepares the measure and gives PermutationChain a callback that writes
 * iteration i's values to slot i - 1.
 */
#include "analysis/macroecology/MacroecologyPermutations.h"

void TFixedXMeasure::Prepare(const TPointSet& P, const TPatternChoice& Choice) {
  FCount = P.X.size();
  FX = P.X;
  const double mX = SortedMedian(P.XSorted);
  const double mY = SortedMedian(P.YSorted);
  FMedianY = mY;
  const bool symmetric = Choice.Distribution == TDataDistribution::Symmetric;
  // Symmetric data splits at the middle of the range, asymmetric data at the medians: X from 2 to
  // 10 gives bX = 6 when symmetric, whatever its median.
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
  FSide.assign(FCount, 0);
  for (size_t k = 0; k < FCount; ++k) {
    const double x = P.X[k];
    const double v1 = LineValue(shape.Line1, x);
    const double v2 = LineValue(shape.Line2, x);
    FLine1[k] = v1;
    FLine2[k] = v2;
    FDistance[k] = FRule == TShapeRule::BelowEither ? v1 : (v1 < v2 ? v1 : v2);
    FBoundary[k] = LineValue(boundary, x);
    // Times 3 so that adding a point's Y place, one of three, gives its index among the twelve
    // cells.
    FSide[k] = XSideOf(x, mX) * 3;
  }
  FSums = CalculateRegressionSums(P.X, P.Y, static_cast<Integer>(FCount));
}

template <TShapeRule R>
void TFixedXMeasure::Pass(const double* Y, TPatternScratch& Scratch, TPatternValues& V) const {
  const size_t n = FCount;
  const double* x = FX.data();
  const double* line1 = FLine1.data();
  const double* line2 = FLine2.data();
  const double* distance = FDistance.data();
  const double* boundary = FBoundary.data();
  const int32_t* side = FSide.data();
  const double mY = FMedianY;
  const bool above = FAbove;
  Scratch.Size(n);
  int32_t* inShape = Scratch.InShape.data();
  int32_t* beyond = Scratch.Beyond.data();
  // First the tests, without a branch on a point's place (a permuted Y has no pattern to
  // learn): each point's cell of (side of the X median) x (below, above, on the Y median),
  // counted in four tables in turn so that no count waits on the one before, and the points
  // inside the shape and beyond the boundary listed in point order.
  int32_t cells[4][12] = {};
  size_t shapeCount = 0, boundaryCount = 0;
  for (size_t k = 0; k < n; ++k) {
    const double y = Y[k];
    ++cells[k & 3][side[k] + YPlaceOf(y, mY)];
    const double v1 = line1[k], v2 = line2[k];
    bool in;
    if constexpr (R == TShapeRule::Below) in = y < v1;
    if constexpr (R == TShapeRule::BelowBoth) in = (y < v1) & (y < v2);
    if constexpr (R == TShapeRule::AboveBoth) in = (y > v1) & (y > v2);
    if constexpr (R == TShapeRule::BelowEither) in = (y < v1) | (y < v2);
    // k goes into the next free slot for every point, and the count moves on only when the test
    // passed. For points 0, 1, 2 judged in, out, in, slot 1 takes 1 and then 2, leaving the list
    // 0, 2.
    inShape[shapeCount] = static_cast<int32_t>(k);
    shapeCount += in ? 1 : 0;
    const double vb = boundary[k];
    beyond[boundaryCount] = static_cast<int32_t>(k);
    boundaryCount += (above ? y > vb : y < vb) ? 1 : 0;
  }
  int64_t cell[12] = {};
  for (const auto& table : cells)
    for (int c = 0; c < 12; ++c) cell[c] += table[c];
  // Then the sums, each in point order.
  double shapeSum = 0, boundarySum = 0;
  for (size_t i = 0; i < shapeCount; ++i) shapeSum += Squared(Y[inShape[i]], distance[inShape[i]]);
  for (size_t i = 0; i < boundaryCount; ++i) boundarySum += Squared(Y[beyond[i]], boundary[beyond[i]]);
  long double sxy = 0, sy = 0;
  // The cross sum is always redone, in long double; the Y sum is redone in the permuted order only
  // when FSums marks it as not fixed.
  if (FSums.SumYFixed) {
    for (size_t k = 0; k < n; ++k) sxy += static_cast<long double>(x[k]) * Y[k];
  } else {
    for (size_t k = 0; k < n; ++k) {
      sxy += static_cast<long double>(x[k]) * Y[k];
      sy += Y[k];
    }
  }
  const bool sumY = !FSums.SumYFixed;
  V.WithinSpace = static_cast<Integer>(shapeCount);
  V.SumSquares = shapeSum;
  V.BoundaryWithinSpace = static_cast<Integer>(boundaryCount);
  V.BoundarySumSquares = boundarySum;

  V.Variance = CellDispersion(cell);

  RegressionSums sums = FSums;
  if (sumY) {
    sums.SumY = sy;
    // An empty set keeps a mean of 0 rather than dividing by zero.
    sums.MeanY = n > 0 ? sy / n : 0;
  }
  double intercept = 0, r = 0;
  RegressionFromSums(sums, sxy, V.Coefficient, intercept, r);
}

void TPatternScratch::Size(size_t n) {
  // Reassigned only when n changes, so a worker's repeated passes over sets of one size allocate
  // nothing.
  if (InShape.size() == n + 1) return;
  InShape.assign(n + 1, 0);
  Beyond.assign(n + 1, 0);
}

void TFixedXMeasure::Measure(const double* Y, TPatternScratch& Scratch, TPatternValues& V) const {
  // Starting from the fixed values keeps Prepare's boundary slope and end points; the switch picks
  // the Pass made for the rule, so the point loop holds no test of the rule.
  V = FFixed;
  switch (FRule) {
    case TShapeRule::Below: Pass<TShapeRule::Below>(Y, Scratch, V); break;
    case TShapeRule::BelowBoth: Pass<TShapeRule::BelowBoth>(Y, Scratch, V); break;
    case TShapeRule::AboveBoth: Pass<TShapeRule::AboveBoth>(Y, Scratch, V); break;
    case TShapeRule::BelowEither: Pass<TShapeRule::BelowEither>(Y, Scratch, V); break;
  }
}

MacroPermutations::MacroPermutations(const TPointSet& P, const TPatternChoice& Choice, int Workers, bool EachInTurn,
                                     std::vector<TPatternValues>& Values)
    : FY(P.Y), FValues(Values) {
  FMeasure.Prepare(P, Choice);
  FChain = std::make_unique<PermutationChain>(P.Y.size(), Workers, EachInTurn,
                                              [this](const PermutationBatch& Batch, int Worker) {
                                                Evaluate(Batch, FScratch[static_cast<size_t>(Worker)]);
                                              },
                                              static_cast<Integer>(Values.size()));
  // One scratch set for each worker number the chain passes to the callback.
  FScratch.resize(static_cast<size_t>(FChain->ScratchSets()));
}

const std::vector<double>& MacroPermutations::Permuted() {
  const std::vector<int32_t>& order = FChain->Order();
  FPermuted.resize(order.size());
  // Order holds positions in the starting Y: order 2, 0, 1 over Y = a, b, c gives c, a, b.
  for (size_t k = 0; k < order.size(); ++k) FPermuted[k] = FY[static_cast<size_t>(order[k])];
  return FPermuted;
}

void MacroPermutations::Evaluate(const PermutationBatch& Batch, Scratch& S) {
  const size_t n = Batch.Size();
  // Each batch starts from Y as the run began and permutes in place; Iteration counts from 1,
  // hence the slot at Iteration - 1.
  if (S.Y.size() != n) S.Y.assign(n, 0.0);
  Batch.StartValues(FY.data(), S.Y.data());
  for (int j = 0; j < Batch.Count(); ++j) {
    Batch.Permute(j, S.Y.data());
    FMeasure.Measure(S.Y.data(), S.Pattern, FValues[static_cast<size_t>(Batch.Iteration(j) - 1)]);
  }
}

void SimulateDataDefined(TPointSet& P, const TPatternChoice& Choice, Integer Iterations, int Workers,
                         std::vector<TPatternValues>& Values) {
  MacroPermutations chain(P, Choice, Workers, false, Values);
  for (Integer i = 1; i <= Iterations; ++i) chain.Add(i);
  chain.Finish();
  P.Y = chain.Permuted();
}
