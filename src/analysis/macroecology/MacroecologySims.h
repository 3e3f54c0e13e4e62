// The macroecology core: how an X-Y point set fills a shape, crowds against a boundary line,
// spreads over the quadrants around its medians and slopes, and the random point sets it is
// compared with. No forms: the run hands in the point set, the choices and the constraint's
// parameters; draws come from the program's one random source in the order given below.
//
// Every edge and boundary is a line through an anchor (x0, y0) with slope s. Its value at x is
// s*x - s*x0 + y0 in extended precision, rounded to a double before it is compared with a
// point's y; comparisons are strict, so a point on a line is not beyond it. A slope whose
// denominator is exactly 0 is 0 (a horizontal line through its anchor).
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/common/MedianBySelection.h"
#include "analysis/common/RunServices.h"
#include "classlib/Types.h"

enum class TDataDistribution { Symmetric, Asymmetric };
enum class TShape { LeftTriangle, RightTriangle, Pyramid, InvertedPyramid };
enum class TBoundary { UpperRight, UpperLeft, LowerRight, LowerLeft };
enum class TConstraint { DataDefined, UserUniform, UserNormal };

struct TLine {
  double X0 = 0;
  double Y0 = 0;
  double Slope = 0;
};

// The line's value at X, as described above (inline: a call would empty the extended
// registers of the loops around it).
inline double LineValue(const TLine& Line, double X) {
  const long double s = Line.Slope;
  return static_cast<double>(s * X - s * Line.X0 + Line.Y0);
}
// Numerator / Denominator, or 0 when the denominator is exactly 0.
double SlopeOf(long double Numerator, long double Denominator);
// (Y - Value)^2 in extended precision, rounded to a double.
inline double Squared(double Y, double Value) {
  const long double d = static_cast<long double>(Y) - Value;
  return static_cast<double>(d * d);
}

// The point set under test: point k is (X[k], Y[k]); XSorted and YSorted hold the same values
// ascending; the extremes are those the shapes and boundaries are built on.
struct TPointSet {
  std::vector<double> X, Y;
  std::vector<double> XSorted, YSorted;
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  Integer Count() const { return static_cast<Integer>(X.size()); }
  // The lists from the given values, the sorted copies, and the extremes from them.
  void Assign(const std::vector<double>& Xs, const std::vector<double>& Ys);
  // MinX .. MaxY := the first and last sorted values.
  void ExtremesFromSorted();
};

// What a point set measures as.
struct TPatternValues {
  Integer WithinSpace = 0;         // points inside the shape
  double SumSquares = 0;           // their squared vertical distances to its edge
  Integer BoundaryWithinSpace = 0; // points beyond the boundary line
  double BoundarySumSquares = 0;
  double BoundaryCoefficient = 0;  // the boundary line's slope
  double Variance = 0;             // dispersion of the quadrant counts
  double Coefficient = 0;          // least-squares slope of Y on X
  // The boundary line's end points, as the charts draw it.
  double BoundaryX1 = 0, BoundaryY1 = 0, BoundaryX2 = 0, BoundaryY2 = 0;
};

struct TPatternChoice {
  TDataDistribution Distribution = TDataDistribution::Symmetric;
  TShape Shape = TShape::LeftTriangle;
  TBoundary Boundary = TBoundary::UpperRight;
};

// ---- shape counters: add to Count and SumSquares (set to 0 by the caller).

// Points below Line; distances to it.
void CountBelow(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line, Integer& Count,
                double& SumSquares);
// Points below both lines (the second tested only after the first passed); distances to the
// lower of the two line values.
void CountBelowBoth(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                    const TLine& Line2, Integer& Count, double& SumSquares);
// Points above both lines; distances to the lower of the two line values.
void CountAboveBoth(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                    const TLine& Line2, Integer& Count, double& SumSquares);
// Points below either line, counted once; distances always to Line1.
void CountBelowEither(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                      const TLine& Line2, Integer& Count, double& SumSquares);

// The shape counters, one per shape and data distribution, each over its lines (an anchor and
// a slope each): they add to Count and SumSquares as the rule of the shape says.
void LeftTriangle_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                            Integer& Count, double& SumSquares);
void RightTriangle_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                             Integer& Count, double& SumSquares);
void Pyramid_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                       const TLine& Line2, Integer& Count, double& SumSquares);
void InvertedPyramid_Symmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                               const TLine& Line2, Integer& Count, double& SumSquares);
void LeftTriangle_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                             const TLine& Line2, Integer& Count, double& SumSquares);
void RightTriangle_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                              const TLine& Line2, Integer& Count, double& SumSquares);
void Pyramid_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                        const TLine& Line2, Integer& Count, double& SumSquares);
void InvertedPyramid_Asymmetric(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line1,
                                const TLine& Line2, Integer& Count, double& SumSquares);

// Which points a shape counts: below Line1 (Line2 is the same line), below both lines, above
// both, or below either; the distance is to Line1 for the last, to the lower of the two line
// values (Line2 when equal) otherwise.
enum class TShapeRule : int8_t { Below, BelowBoth, AboveBoth, BelowEither };
struct TShapeLines {
  TShapeRule Rule = TShapeRule::Below;
  TLine Line1, Line2;
};
// The shape's lines on the extremes and the apex or bend (bX, bY).
TShapeLines ShapeLinesOf(const TPointSet& P, TDataDistribution Distribution, TShape Shape, double bX, double bY);

// The shape's count and sum of squares on the extremes and the apex or bend (bX, bY): the
// midpoints of the extremes (symmetric) or the medians (asymmetric).
void MeasureShape(const TPointSet& P, TDataDistribution Distribution, TShape Shape, double bX, double bY,
                  Integer& Count, double& SumSquares);

// The boundary line of a corner into Line, its slope and end points into Values; true when it
// counts the points above it (below otherwise).
bool BoundaryLineOf(const TPointSet& P, TDataDistribution Distribution, TBoundary Boundary, double bX, double bY,
                    double mX, double mY, TPatternValues& Values, TLine& Line);

// The boundary counters, one per corner: Count and SumSquares := the points above the line
// (upper corners) or below it (lower corners) and their squared distances to it.
void UpperRightBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                        Integer& Count, double& SumSquares);
void UpperLeftBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                       Integer& Count, double& SumSquares);
void LowerRightBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                        Integer& Count, double& SumSquares);
void LowerLeftBoundary(const std::vector<double>& X, const std::vector<double>& Y, const TLine& Line,
                       Integer& Count, double& SumSquares);

// The boundary line of a corner, its slope, and the count and sum of squares of the points
// beyond it. (bX, bY) as for the shapes; (mX, mY) are the medians.
void MeasureBoundary(const TPointSet& P, TDataDistribution Distribution, TBoundary Boundary, double bX, double bY,
                     double mX, double mY, TPatternValues& Values);

// Sample variance (divisor 3) of the four quadrant totals around (mX, mY): a point on a median
// shares its 1 between the two quadrants on its side, a point on both medians a quarter each.
double CalculateDispersion(const std::vector<double>& X, const std::vector<double>& Y, double mX, double mY);

// ---- the dispersion from cell counts

// A point's cell: its side of the X median (kNeither: not comparable with it) times 3, plus
// its place beside the Y median (below 0, above 1, on it 2), tested in CalculateDispersion's
// order.
inline constexpr int32_t kOnX = 0, kLeftOfX = 1, kRightOfX = 2, kNeither = 3;
inline int32_t XSideOf(double X, double mX) { return X == mX ? kOnX : X < mX ? kLeftOfX : X > mX ? kRightOfX : kNeither; }
inline int32_t YPlaceOf(double Y, double mY) { return (Y > mY ? 1 : 0) + (Y == mY ? 2 : 0); }
// CalculateDispersion's value from the number of points in each cell: every share is a
// multiple of a quarter, so the quadrant totals are exact in any order.
double CellDispersion(const int64_t (&Cells)[12]);

// Median of ascending values: the middle one, or the mean of the two middle ones.
double SortedMedian(const std::vector<double>& Sorted);

// The seven values of a point set: dispersion around the medians, the shape, the least-squares
// slope, the boundary. P must hold at least one point. Do_Symmetric builds the shapes and
// boundaries on the midpoints of the extremes, Do_Asymmetric on the medians; MeasurePoints
// calls the one Choice.Distribution names.
void Do_Symmetric(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& Values);
void Do_Asymmetric(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& Values);
void MeasurePoints(const TPointSet& P, const TPatternChoice& Choice, TPatternValues& Values);

// ---- random point sets

struct TUniformBox {
  double MinX = 0, MaxX = 1, MinY = 0, MaxY = 1;
};

struct TNormalParameters {
  double MeanX = 5, SDX = 1, MeanY = 5, SDY = 1;
};

struct TConstraintParameters {
  TConstraint Constraint = TConstraint::DataDefined;
  TUniformBox Box;
  TNormalParameters Normal;
};

// How many deviates the normal generator draws for one value before it gives up.
inline constexpr Integer kMaxNormalRedraws = 100000;

// Data-defined: for k = 0 .. n-1, Y[k] and Y[Random(n)] change places (from the order the
// last call left); X, the sorted values and the extremes stay.
void DataDefinedPoints(TPointSet& P);
// Uniform in the box: per point y := MinY + r (MaxY - MinY), then x := MinX + r' (MaxX - MinX);
// the sorted values follow; the extremes are the box's, not the drawn values'.
void UserDefinedUniformPoints(TPointSet& P, const TUniformBox& Box);
// Normal: per point y, then x, each a deviate redrawn until it is > 0; the extremes are the
// drawn ones. False when a value stays <= 0 for kMaxNormalRedraws draws.
bool UserDefinedNormalPoints(TPointSet& P, const TNormalParameters& Normal);
// The draws of UserDefinedUniformPoints from the state Seed, which they leave as the 2n draws
// do, with the sorted values and the box's extremes.
void UniformPointsFrom(uint32_t& Seed, TPointSet& P, const TUniformBox& Box);
// The draws of UserDefinedNormalPoints into X and Y alone (n values each); false as there.
bool NormalValues(std::vector<double>& X, std::vector<double>& Y, const TNormalParameters& Normal);
// XSorted and YSorted := X and Y ascending.
void SortPointValues(TPointSet& P);
// The constraint's generator; false only when the normal generator gives up.
bool RandomizePoints(TPointSet& P, const TConstraintParameters& Parameters);
// One simulated pass: RandomizePoints, then MeasurePoints of the new point set; false (nothing
// measured) when the generator gives up.
bool DoSims(TPointSet& P, const TConstraintParameters& Parameters, const TPatternChoice& Choice,
            TPatternValues& Values);

// ---- point sets measured without sorted copies (the uniform and normal iterations)

// What measuring without sorted copies uses, sized by the largest point set it has seen.
struct TUnsortedScratch {
  TMedianScratch Medians;
  std::vector<double> Line1, Line2, Boundary;  // the lines' values at each point
  std::vector<int32_t> InShape, Beyond;        // points inside the shape, beyond the boundary
};

// MeasurePoints of P from its X and Y alone: the medians found by selection, the extremes
// those P holds or, when ExtremesOfValues, those of the values (as ExtremesFromSorted takes
// them), the counts and sums in a few short passes; the same values bit for bit. Values a
// selection refuses (a NaN or a zero) are sorted into P's sorted copies and measured by
// MeasurePoints.
void MeasureUnsorted(TPointSet& P, const TPatternChoice& Choice, bool ExtremesOfValues, TUnsortedScratch& Scratch,
                     TPatternValues& Values);

// UserDefinedUniformPoints' values from the state Seed into X and Y (of one size), which it
// leaves as their draws do: no sorted copies, no extremes.
void UniformValuesFrom(uint32_t& Seed, std::vector<double>& X, std::vector<double>& Y, const TUniformBox& Box);

// The normal draws of a point set from the state Seed, which they leave as NormalValues
// leaves the random source: Seeds[i] := the state before the pair of reals that gave value i
// (y of point i / 2 for even i, x for odd), Count values. False as NormalValues.
bool NormalSeedsFrom(uint32_t& Seed, uint32_t* Seeds, size_t Count, const TNormalParameters& Normal);
// The values of those seeds into X and Y (Count / 2 points), as NormalValues gives them.
void NormalValuesOfSeeds(const uint32_t* Seeds, size_t Count, const TNormalParameters& Normal, std::vector<double>& X,
                         std::vector<double>& Y);

// The whole randomisation without a user interface (benchmarks): per iteration a random point
// set and its values, stored at [i].
bool SimulateMacroecology(TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                          Integer Iterations, std::vector<TPatternValues>& Values);
