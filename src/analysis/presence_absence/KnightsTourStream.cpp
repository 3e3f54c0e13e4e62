#include "analysis/presence_absence/KnightsTourStream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/presence_absence/KnightsTourScan.h"

namespace {

// Chunks a worker may count ahead of the tour.
constexpr int kRing = 32;
// A worker counts a chunk about as fast as the tour would scan it, and the tour scans much of
// its stream itself (where cells are open) and reads the rest a byte a round: two keep ahead.
constexpr int kMostWorkers = 2;
// How often a worker with nothing to count looks again, and for how long after a tour's end.
constexpr auto kLookAgain = std::chrono::microseconds(50);
constexpr auto kTourGap = std::chrono::milliseconds(20);

std::atomic<bool> forced{false};

// Steps between two runs of misses beyond which the tour leaves its stream.
constexpr int64_t kLongestFollow = int64_t{1} << 28;

// The counting workers and their rings, one process-wide: threads kept from one tour to the next
// (a tour takes about 2 ms, waking a sleeping thread tens of microseconds), never destroyed, so
// no thread finds them gone. Two rings, taken by turns: a worker still writing a chunk of the
// tour before writes to the other ring than the tour after, and a tour begins only on a ring
// no worker writes to.
class StreamCounters {
 public:
  static StreamCounters& Instance() {
    static StreamCounters* counters = new StreamCounters;
    return *counters;
  }

  // The tour number (0: the workers stay with another tour or there are none) and its ring.
  uint64_t Begin(uint32_t Seed, uint32_t Columns, uint32_t Rows, int& Ring) {
    const bool force = forced.load(std::memory_order_relaxed);
    const int workers = force ? std::max(1, std::min(UsableProcessors() - 1, kMostWorkers))
                              : std::min(UsableProcessors() - 1, kMostWorkers);
    if (workers < 1) return 0;
    std::unique_lock<std::mutex> lock(lock_);
    if (tour_.load(std::memory_order_relaxed) != 0) return 0;
    const int ring = static_cast<int>(tours_ % 2);
    if (rings_[ring].Writers > 0) {
      if (!force) return 0;
      while (rings_[ring].Writers > 0) wake_.wait_for(lock, kLookAgain);
    }
    try {
      for (; started_ < workers; ++started_) std::thread(&StreamCounters::Work, this).detach();
    } catch (const std::system_error&) {
      if (started_ == 0) return 0;  // the system refuses a thread: the tour scans on its own
    }
    ++tours_;
    seed_ = Seed;
    columns_ = Columns;
    rows_ = Rows;
    ring_ = ring;
    next_.store(0, std::memory_order_relaxed);
    reached_.store(0, std::memory_order_relaxed);
    tour_.store(tours_, std::memory_order_release);
    if (asleep_ > 0) wake_.notify_all();
    Ring = ring;
    return tours_;
  }

  void End() {
    std::lock_guard<std::mutex> lock(lock_);
    tour_.store(0, std::memory_order_relaxed);
    ended_ = std::chrono::steady_clock::now();
  }

  // The tour reads no chunk before Chunk; returns its counts when a worker has written them.
  const uint8_t* Counts(uint64_t Tour, int Ring, int64_t Chunk, int64_t& Reached) {
    if (Chunk > Reached) {
      Reached = Chunk;
      // Released after the reads of the chunks before: a worker may write over them now.
      reached_.store(Chunk, std::memory_order_release);
      if (next_.load(std::memory_order_relaxed) < Chunk) Wake(Chunk, false);
    }
    // An earlier chunk may be written over already.
    if (Chunk < Reached || Chunk >= (int64_t{1} << 32)) return nullptr;
    const size_t slot = static_cast<size_t>(Chunk % kRing);
    const uint64_t want = Tag(Tour, Chunk);
    std::atomic<uint64_t>& tag = rings_[Ring].Slots[slot].Tag;
    if (tag.load(std::memory_order_acquire) != want) {
      if (!forced.load(std::memory_order_relaxed)) return nullptr;
      Wake(Chunk, true);
      while (tag.load(std::memory_order_acquire) != want) std::this_thread::yield();
    }
    // The tour reads on in this chunk and into the next soon: their lines come over from the
    // workers' caches meanwhile.
    for (const Slot* ahead : {&rings_[Ring].Slots[slot], &rings_[Ring].Slots[(slot + 1) % kRing]})
      for (size_t at = 0; at < sizeof(Slot); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(ahead) + at);
    return rings_[Ring].Slots[slot].Counts;
  }

 private:
  // A chunk's counts and its tag, Tag(tour, chunk), in cache lines of their own: the tour reads
  // them once they are written, and a line another processor writes costs a long wait.
  struct alignas(64) Slot {
    std::atomic<uint64_t> Tag{0};
    alignas(64) uint8_t Counts[kStreamChunkRounds] = {};
  };
  struct Ring {
    Slot Slots[kRing];
    // Under the lock: workers writing to it, and to each slot. A slot's next chunk is not
    // begun while a worker still writes its last one (a worker that fell behind).
    int Writers = 0;
    bool Writing[kRing] = {};
  };

  // Workers behind the tour go on from Reached.
  void Wake(int64_t Reached, bool Now) {
    std::lock_guard<std::mutex> lock(lock_);
    if (next_.load(std::memory_order_relaxed) < Reached) next_.store(Reached, std::memory_order_relaxed);
    if (Now || asleep_ > 0) wake_.notify_all();
  }

  static uint64_t Tag(uint64_t Tour, int64_t Chunk) { return (Tour << 32) | static_cast<uint64_t>(Chunk); }

  // With the lock held: whether there is a chunk to count.
  bool HasWork() const {
    const int64_t next = next_.load(std::memory_order_relaxed);
    return tour_.load(std::memory_order_relaxed) != 0 && next < reached_.load(std::memory_order_acquire) + kRing &&
           !rings_[ring_].Writing[next % kRing];
  }

  void Work() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      if (!HasWork()) {
        // While tours follow one another, a worker looks again after a while: being woken would
        // cost the tour a system call (tens of microseconds on a virtual machine). Otherwise it
        // sleeps until a tour wakes it.
        if (tour_.load(std::memory_order_relaxed) != 0 || std::chrono::steady_clock::now() - ended_ < kTourGap) {
          wake_.wait_for(lock, kLookAgain);
        } else {
          ++asleep_;
          wake_.wait(lock, [&] { return HasWork(); });
          --asleep_;
        }
        continue;
      }
      const uint64_t tour = tour_.load(std::memory_order_relaxed);
      const int64_t chunk = next_.load(std::memory_order_relaxed);
      next_.store(chunk + 1, std::memory_order_relaxed);
      const uint32_t seed = seed_, columns = columns_, rows = rows_;
      Ring& ring = rings_[ring_];
      const size_t slot = static_cast<size_t>(chunk % kRing);
      ++ring.Writers;
      ring.Writing[slot] = true;
      lock.unlock();

      const uint64_t first = static_cast<uint64_t>(chunk) * kStreamChunkRounds * kStreamRoundPairs;
      CountValidRounds(RandomSteps(2 * first).After(seed), columns, rows, ring.Slots[slot].Counts, kStreamChunkRounds);
      ring.Slots[slot].Tag.store(Tag(tour, chunk), std::memory_order_release);

      lock.lock();
      ring.Writing[slot] = false;
      --ring.Writers;
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  int started_ = 0;
  int asleep_ = 0;
  std::chrono::steady_clock::time_point ended_;  // the last tour's end
  uint64_t tours_ = 0;
  // The tour being counted, set under the lock; read without it too.
  std::atomic<uint64_t> tour_{0};
  std::atomic<int64_t> next_{0};     // the next chunk to count
  alignas(64) std::atomic<int64_t> reached_{0};  // the earliest chunk the tour may still read (the tour writes it)
  alignas(64) uint32_t seed_ = 0, columns_ = 2, rows_ = 2;
  int ring_ = 0;
  Ring rings_[2];
};

}  // namespace

MissStream::MissStream(uint32_t Seed, uint32_t Columns, uint32_t Rows, bool Wanted) : known_(Seed) {
  if (!WideMissScan() || !(Wanted || forced.load(std::memory_order_relaxed))) return;
  tour_ = StreamCounters::Instance().Begin(Seed, Columns, Rows, ring_);
}

int64_t MissStream::Follow(uint32_t Seed, int64_t Steps) {
  // Each step draws a pair, one in four at least valid: far fewer states than 2^32.
  if (Steps - knownSteps_ >= kLongestFollow) {
    Leave();
    return 0;
  }
  // The step has full period mod 2^32, so the states from known_ to Seed are found a bit at a
  // time: the step taken 2^k times where bit k of the two still differs.
  uint32_t at = known_, states = 0;
  StepMap power = RandomSteps(1);
  for (uint32_t bit = 1; at != Seed; bit <<= 1) {
    if ((at ^ Seed) & bit) {
      at = power.After(at);
      states |= bit;
    }
    power = {power.A * power.A, power.C * power.A + power.C};
  }
  if (states % 2 != 0) {
    Leave();
    return 0;
  }
  knownPair_ += states / 2;
  known_ = Seed;
  knownSteps_ = Steps;
  return knownPair_;
}

MissStream::~MissStream() { Leave(); }

const uint8_t* MissStream::Counts(int64_t Chunk) {
  if (tour_ == 0) return nullptr;
  // Most runs of misses begin in the chunk the one before ended in.
  if (Chunk == counted_) return counts_;
  const uint8_t* counts = StreamCounters::Instance().Counts(tour_, ring_, Chunk, reached_);
  if (counts != nullptr) {
    counted_ = Chunk;
    counts_ = counts;
  }
  return counts;
}

void MissStream::Leave() {
  if (tour_ == 0) return;
  StreamCounters::Instance().End();
  tour_ = 0;
}

void ForceMissStream(bool On) { forced.store(On, std::memory_order_relaxed); }
