/*
 * Draws subsamples of samples with replacement and replays them on worker threads, writing each
 * iteration's richness and individual count into caller-owned arrays at Row * Stride + t. The
 * constructor sizes the batches, picks the worker count, builds the SeedReplay and gives each
 * worker a scratch set. Add queues iteration t and Finish waits for every subsample. Evaluate is
 * the replay's callback: it draws each subsample again from its noted seed and scores it through
 * the shared SamplePresence.
 */
#include "analysis/species_diversity/SpeciesDiversitySampleReplay.h"

#include <algorithm>

SampleAccumulationReplay::SampleAccumulationReplay(const SamplePresence& Presence, int32_t Samples, int32_t Level,
                                                   int64_t Iterations, std::vector<double>& Richness,
                                                   std::vector<double>& Individuals, size_t Stride, size_t Row)
    : FPresence(Presence),
      FSamples(Samples),
      FLevel(std::max(Level, 0)),
      FRichness(Richness),
      FIndividuals(Individuals),
      FStride(Stride),
      FRow(Row) {
  // A draw costs about the words of a sample's bits it adds.
  const int batch = SeedReplay::BatchFor(static_cast<uint64_t>(FLevel) * (FPresence.Words() + 1));
  // The worker count is chosen from the iteration total, the batch size and the usable processors.
  const int workers = IterationPipeline::WorkersFor(Iterations, batch, UsableProcessors());
  FReplay = std::make_unique<SeedReplay>(static_cast<uint64_t>(FLevel), workers, batch,
                                         [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  // One scratch set per worker slot, indexed by the Worker argument of Evaluate, so no two workers
  // share Drawn or Union buffers.
  FScratch.resize(static_cast<size_t>(FReplay->ScratchSets()));
}

// Stops the replay's workers so that none runs Evaluate while the members it uses are destroyed.
SampleAccumulationReplay::~SampleAccumulationReplay() { FReplay->Stop(); }

void SampleAccumulationReplay::Add(size_t t) { FReplay->Add(static_cast<int64_t>(t)); }

void SampleAccumulationReplay::Finish() { FReplay->Finish(); }

void SampleAccumulationReplay::Evaluate(int First, int Count, int Worker) {
  Scratch& s = FScratch[static_cast<size_t>(Worker)];
  s.Drawn.resize(static_cast<size_t>(FLevel));
  s.Union.resize(FPresence.Words());
  // M is the sample count, so each draw below falls in [0, M).
  const uint64_t M = static_cast<uint32_t>(FSamples);
  for (int k = 0; k < Count; ++k) {
    // The draws Random(M) makes from this seed on.
    uint32_t seed = FReplay->Seed(First + k);
    EachDrawSeed(seed, s.Drawn.size(),
                 [&](size_t d, uint32_t after) { s.Drawn[d] = static_cast<int32_t>((M * after) >> 32); });
    // Each iteration has its own slot, so workers never write the same element: Row 2, Stride 100
    // and iteration 7 give index 207.
    const size_t at = FRow * FStride + static_cast<size_t>(FReplay->Iteration(First + k));
    FRichness[at] = FPresence.RichnessOfDrawn(s.Drawn, s.Union);
    FIndividuals[at] = static_cast<double>(FPresence.IndividualsOfDrawn(s.Drawn));
  }
}
