#include "analysis/macroecology/MacroecologyDraws.h"

#include <algorithm>

#include "classlib/Random.h"

namespace {
// Point sets per batch: about 2^15 points, enough that a batch's hand-over costs little.
int BatchFor(size_t Points) {
  return static_cast<int>(std::clamp<size_t>((size_t{1} << 15) / std::max<size_t>(Points, 1), 1, 64));
}
}  // namespace

int MacroDraws::Workers(Integer Iterations) {
  return IterationPipeline::WorkersFor(Iterations, 4, UsableProcessors());
}

MacroDraws::MacroDraws(const TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                       int Workers, std::vector<TPatternValues>& Values)
    : FChoice(Choice), FParameters(Parameters), FCount(P.X.size()), FValues(Values),
      FStep(RandomSteps(2 * static_cast<uint64_t>(P.X.size()))) {
  FPipeline = std::make_unique<IterationPipeline>(Workers, BatchFor(FCount),
                                                  [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  const size_t slots = static_cast<size_t>(FPipeline->Slots());
  FSeed.assign(slots, 0);
  FIteration.assign(slots, 0);
  if (FParameters.Constraint == TConstraint::UserNormal) {
    FX.assign(slots, std::vector<double>(FCount));
    FY.assign(slots, std::vector<double>(FCount));
  }
  FScratch.resize(static_cast<size_t>(FPipeline->ScratchSets()));
}

MacroDraws::~MacroDraws() { FPipeline.reset(); }

bool MacroDraws::Add(Integer Iteration) {
  const int slot = FPipeline->Acquire();
  const size_t s = static_cast<size_t>(slot);
  if (FParameters.Constraint == TConstraint::UserNormal) {
    if (!NormalValues(FX[s], FY[s], FParameters.Normal)) return false;
  } else {
    FSeed[s] = RandSeed;
    FLastSeed = RandSeed;
    RandSeed = FStep.After(RandSeed);
  }
  FIteration[s] = Iteration;
  FLastSlot = slot;
  FPipeline->Submit();
  return true;
}

void MacroDraws::Finish() { FPipeline->Finish(); }

void MacroDraws::Evaluate(int First, int Count, int Worker) {
  TPointSet& p = FScratch[static_cast<size_t>(Worker)];
  if (p.X.size() != FCount)
    for (std::vector<double>* v : {&p.X, &p.Y, &p.XSorted, &p.YSorted}) v->assign(FCount, 0.0);
  for (int j = 0; j < Count; ++j) {
    const size_t s = static_cast<size_t>(First + j);
    if (FParameters.Constraint == TConstraint::UserNormal) {
      std::copy(FX[s].begin(), FX[s].end(), p.X.begin());
      std::copy(FY[s].begin(), FY[s].end(), p.Y.begin());
      SortPointValues(p);
      p.ExtremesFromSorted();
    } else {
      uint32_t seed = FSeed[s];
      UniformPointsFrom(seed, p, FParameters.Box);
    }
    TPatternValues v{};
    MeasurePoints(p, FChoice, v);
    FValues[static_cast<size_t>(FIteration[s] - 1)] = v;
  }
}

void MacroDraws::Last(TPointSet& P) const {
  if (FLastSlot < 0) return;
  for (std::vector<double>* v : {&P.X, &P.Y, &P.XSorted, &P.YSorted}) v->resize(FCount);
  if (FParameters.Constraint == TConstraint::UserNormal) {
    P.X = FX[static_cast<size_t>(FLastSlot)];
    P.Y = FY[static_cast<size_t>(FLastSlot)];
    SortPointValues(P);
    P.ExtremesFromSorted();
  } else {
    uint32_t seed = FLastSeed;
    UniformPointsFrom(seed, P, FParameters.Box);
  }
}

bool SimulateDrawnPoints(TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                         Integer Iterations, int Workers, std::vector<TPatternValues>& Values) {
  MacroDraws draws(P, Choice, Parameters, Workers, Values);
  for (Integer i = 1; i <= Iterations; ++i)
    if (!draws.Add(i)) return false;
  draws.Finish();
  draws.Last(P);
  return true;
}
