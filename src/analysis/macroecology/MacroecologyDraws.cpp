/*
 * Produces point sets for the uniform and normal constraints and measures them on worker threads.
 * The calling thread calls Add once per iteration, in order: Add takes a pipeline slot, records
 * what the set needs (a seed, or the normal states), and submits it. The pipeline runs Evaluate on
 * workers over runs of slots, and Evaluate rebuilds each set and writes its values to
 * Values[iteration - 1]. After the last Add, Finish waits for all sets, and Last then rebuilds the
 * final set into P.
 */
#include "analysis/macroecology/MacroecologyDraws.h"

#include <algorithm>

#include "classlib/Random.h"

namespace {
// Point sets per batch: about 2^15 points, enough that a batch's hand-over costs little.
int BatchFor(size_t Points) {
  // 2^15 is 32768 points. With 100 points per set this gives 327, clamped to 64 sets. With 1000
  // points it gives 32, and with 50000 points it gives 0, raised to 1. The max with 1 avoids
  // dividing by zero when there are no points.
  return static_cast<int>(std::clamp<size_t>((size_t{1} << 15) / std::max<size_t>(Points, 1), 1, 64));
}
}  // namespace

// Under the normal constraint the run's thread draws every state in turn, about a third as fast
// as a worker measures the point sets: four workers keep up with it with room to spare, and more
// only wait beside it and slow it (measured on eight processors).
int MacroDraws::Workers(Integer Iterations, TConstraint Constraint) {
  constexpr int kBesideSerialDraws = 4;
  // Under the uniform constraint workers also draw their own sets, so every usable processor can
  // be given work.
  const int useful = Constraint == TConstraint::UserNormal ? kBesideSerialDraws : UsableProcessors();
  return IterationPipeline::WorkersFor(Iterations, 4, useful);
}

MacroDraws::MacroDraws(const TPointSet& P, const TPatternChoice& Choice, const TConstraintParameters& Parameters,
                       int Workers, std::vector<TPatternValues>& Values)
    : FChoice(Choice), FParameters(Parameters), FCount(P.X.size()), FValues(Values),
      FStep(RandomSteps(2 * static_cast<uint64_t>(P.X.size()))) {
  FPipeline = std::make_unique<IterationPipeline>(Workers, BatchFor(FCount),
                                                  [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  // Seeds, iterations and normal states are all stored per slot. A slot is reused once its set has
  // been measured, so these entries are overwritten then.
  const size_t slots = static_cast<size_t>(FPipeline->Slots());
  FSeed.assign(slots, 0);
  FIteration.assign(slots, 0);
  // The normal states are allocated only under that constraint, at 2n states per slot.
  if (FParameters.Constraint == TConstraint::UserNormal) FSeeds.assign(slots, std::vector<uint32_t>(2 * FCount));
  // Evaluate indexes FScratch by its Worker argument, so there is one scratch entry per scratch
  // set the pipeline reports.
  FScratch.resize(static_cast<size_t>(FPipeline->ScratchSets()));
}

// Resetting the pipeline first means no Evaluate can still be running while the seeds, scratch and
// other members it reads are destroyed.
MacroDraws::~MacroDraws() { FPipeline.reset(); }

bool MacroDraws::Add(Integer Iteration) {
  const int slot = FPipeline->Acquire();
  const size_t s = static_cast<size_t>(slot);
  if (FParameters.Constraint == TConstraint::UserNormal) {
    // The seed is copied, moved on by the normal draws, and written back to RandSeed, even when
    // the draws give up.
    uint32_t seed = RandSeed;
    const bool drawn = NormalSeedsFrom(seed, FSeeds[s].data(), 2 * FCount, FParameters.Normal);
    RandSeed = seed;
    if (!drawn) return false;
  } else {
    FSeed[s] = RandSeed;
    // FLastSeed keeps this set's seed for Last, because FSeed[s] may be overwritten when the slot
    // is reused.
    FLastSeed = RandSeed;
    RandSeed = FStep.After(RandSeed);
  }
  FIteration[s] = Iteration;
  // Under the normal constraint, Last rebuilds from this slot's states, which stay intact after
  // Finish because no later Add reuses the slot.
  FLastSlot = slot;
  FPipeline->Submit();
  return true;
}

void MacroDraws::Finish() { FPipeline->Finish(); }

void MacroDraws::Evaluate(int First, int Count, int Worker) {
  Scratch& scratch = FScratch[static_cast<size_t>(Worker)];
  TPointSet& p = scratch.Points;
  // A worker's scratch set is sized only on first use, or when the count differs, not on every
  // batch.
  if (p.X.size() != FCount)
    for (std::vector<double>* v : {&p.X, &p.Y}) v->assign(FCount, 0.0);
  const bool normal = FParameters.Constraint == TConstraint::UserNormal;
  for (int j = 0; j < Count; ++j) {
    const size_t s = static_cast<size_t>(First + j);
    if (normal) {
      NormalValuesOfSeeds(FSeeds[s].data(), 2 * FCount, FParameters.Normal, p.X, p.Y);
    } else {
      uint32_t seed = FSeed[s];
      // A local copy of the seed is drawn from, so FSeed[s] itself is left unchanged.
      UniformValuesFrom(seed, p.X, p.Y, FParameters.Box);
      // A uniform set's extremes are set to the box bounds rather than to the drawn values.
      p.MinX = FParameters.Box.MinX, p.MaxX = FParameters.Box.MaxX;
      p.MinY = FParameters.Box.MinY, p.MaxY = FParameters.Box.MaxY;
    }
    // Iterations are 1-based, so iteration i writes to Values[i - 1]. Each iteration number is
    // added once, so no two workers write the same element.
    MeasureUnsorted(p, FChoice, normal, scratch.Measure, FValues[static_cast<size_t>(FIteration[s] - 1)]);
  }
}

void MacroDraws::Last(TPointSet& P) const {
  // If no iteration was added, P is left exactly as it was.
  if (FLastSlot < 0) return;
  for (std::vector<double>* v : {&P.X, &P.Y, &P.XSorted, &P.YSorted}) v->resize(FCount);
  if (FParameters.Constraint == TConstraint::UserNormal) {
    NormalValuesOfSeeds(FSeeds[static_cast<size_t>(FLastSlot)].data(), 2 * FCount, FParameters.Normal, P.X, P.Y);
    SortPointValues(P);
    P.ExtremesFromSorted();
  } else {
    uint32_t seed = FLastSeed;
    // Drawing again from the last seed reproduces the last uniform set into P.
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
