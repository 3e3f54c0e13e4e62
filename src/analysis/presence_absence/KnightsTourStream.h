// The knight's tour's valid candidate pairs, counted ahead of the tour on other processors.
//
// Which pairs of the random stream are candidates (no 0 drawn) depends only on the seed the
// tour starts from and the ranges of its draws, not on its cells. So while a tour runs, worker
// threads count the valid pairs of each round of kStreamRoundPairs pairs further along its
// stream, and a run of misses with no cell open goes over whole rounds by their counts instead
// of making their states. The workers are given the stream, not single runs of misses: a run
// takes less time than a hand-over between two processors (about 0.3 us each way on a virtual
// machine). They keep at most a ring's length ahead of the tour; a run that finds its rounds
// not yet counted scans them itself, so a tour on busy processors is as fast as on one.
#pragma once

#include <cstdint>

constexpr int kStreamRoundPairs = 64;
constexpr int kStreamChunkRounds = 1024;  // rounds a worker counts at a time

class MissStream {
 public:
  // Counting for a tour whose pair 0 begins at Seed and draws Random(Columns), Random(Rows);
  // only where Wanted and the processor has the wide scan, with a second processor, and while
  // no other tour has the workers.
  MissStream(uint32_t Seed, uint32_t Columns, uint32_t Rows, bool Wanted);
  // The workers count nothing more for this tour and write none of its chunks afterwards.
  ~MissStream();
  MissStream(const MissStream&) = delete;
  MissStream& operator=(const MissStream&) = delete;

  bool Active() const { return tour_ != 0; }
  // The valid pairs of each round of chunk Chunk (rounds Chunk x kStreamChunkRounds ..), or
  // nullptr when they are not counted yet. The tour reads no earlier chunk afterwards.
  const uint8_t* Counts(int64_t Chunk);
  // The tour reads no chunk at all afterwards.
  void Leave();

  // The number of the pair Seed begins, Steps the tour's steps so far: the states from the
  // seed last passed to Seed, halved. A poll may draw: an odd number of states takes the tour
  // off the stream (its pairs are no longer the stream's), as do more states since than a
  // distance mod 2^32 can tell.
  int64_t PairAt(uint32_t Seed, int64_t Steps) { return tour_ != 0 ? Follow(Seed, Steps) : 0; }
  // The tour went on Pairs pairs from the seed of the last PairAt, to Seed.
  void Passed(uint32_t Seed, int64_t Pairs, int64_t Steps) {
    known_ = Seed;
    knownPair_ += Pairs;
    knownSteps_ = Steps;
  }

 private:
  int64_t Follow(uint32_t Seed, int64_t Steps);

  uint64_t tour_ = 0;  // 0: not counting
  int ring_ = 0;
  int64_t reached_ = 0;
  uint32_t known_ = 0;  // the seed pair knownPair_ begins, after knownSteps_ steps
  int64_t knownPair_ = 0;
  int64_t knownSteps_ = 0;
  int64_t counted_ = -1;  // the chunk last read, at counts_
  const uint8_t* counts_ = nullptr;
};

// Tests: every tour with the wide scan has the stream counted, whatever its size and the
// number of processors, and waits for the counts rather than scanning itself.
void ForceMissStream(bool On);
