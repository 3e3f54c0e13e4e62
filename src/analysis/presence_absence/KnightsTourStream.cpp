#include "analysis/presence_absence/KnightsTourStream.h"

#include <algorithm>
#include <atomic>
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
// The tour reads about one byte of counts where a worker makes 64 pairs of states: a few
// workers keep well ahead of it.
constexpr int kMostWorkers = 3;

std::atomic<bool> forced{false};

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
      wake_.wait(lock, [&] { return rings_[ring].Writers == 0; });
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
  }

  // The tour reads no chunk before Chunk; returns its counts when a worker has written them.
  const uint8_t* Counts(uint64_t Tour, int Ring, int64_t Chunk, int64_t& Reached) {
    if (Chunk > Reached) {
      Reached = Chunk;
      // Released after the reads of the chunks before: a worker may write over them now.
      reached_.store(Chunk, std::memory_order_release);
      // Workers that fell behind the tour go on from here; workers asleep on a full ring are
      // woken when half of it is free (a wake-up costs more than reading a chunk).
      const int64_t next = next_.load(std::memory_order_relaxed);
      if (next < Chunk || (asleepFull_.load(std::memory_order_relaxed) > 0 && next - Chunk <= kRing / 2)) Wake(Chunk);
    }
    // An earlier chunk may be written over already.
    if (Chunk < Reached || Chunk >= (int64_t{1} << 32)) return nullptr;
    const size_t slot = static_cast<size_t>(Chunk % kRing);
    const uint64_t want = Tag(Tour, Chunk);
    std::atomic<uint64_t>& tag = rings_[Ring].Tags[slot];
    if (tag.load(std::memory_order_acquire) != want) {
      if (!forced.load(std::memory_order_relaxed)) return nullptr;
      Wake(Chunk);
      while (tag.load(std::memory_order_acquire) != want) std::this_thread::yield();
    }
    return rings_[Ring].Counts[slot];
  }

 private:
  struct Ring {
    std::atomic<uint64_t> Tags[kRing] = {};  // the chunk a slot holds, Tag(tour, chunk)
    uint8_t Counts[kRing][kStreamChunkRounds] = {};
    // Under the lock: workers writing to it, and to each slot. A slot's next chunk is not
    // begun while a worker still writes its last one (a worker that fell behind).
    int Writers = 0;
    bool Writing[kRing] = {};
  };

  void Wake(int64_t Reached) {
    std::lock_guard<std::mutex> lock(lock_);
    if (next_.load(std::memory_order_relaxed) < Reached) next_.store(Reached, std::memory_order_relaxed);
    if (asleep_ > 0) wake_.notify_all();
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
        lock.unlock();
        SpinFor([&] {
          return tour_.load(std::memory_order_relaxed) != 0 &&
                 next_.load(std::memory_order_relaxed) < reached_.load(std::memory_order_relaxed) + kRing;
        });
        lock.lock();
        if (!HasWork()) {
          const bool full = tour_.load(std::memory_order_relaxed) != 0;
          ++asleep_;
          if (full) asleepFull_.fetch_add(1, std::memory_order_relaxed);
          wake_.wait(lock, [&] { return HasWork() || (full && tour_.load(std::memory_order_relaxed) == 0); });
          if (full) asleepFull_.fetch_sub(1, std::memory_order_relaxed);
          --asleep_;
          continue;
        }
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
      CountValidRounds(RandomSteps(2 * first).After(seed), columns, rows, ring.Counts[slot], kStreamChunkRounds);
      ring.Tags[slot].store(Tag(tour, chunk), std::memory_order_release);

      lock.lock();
      ring.Writing[slot] = false;
      --ring.Writers;
      // For a worker waiting on this slot, or a tour waiting on this ring.
      if (asleep_ > 0 && (ring.Writers == 0 || next_.load(std::memory_order_relaxed) % kRing == static_cast<int64_t>(slot)))
        wake_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  int started_ = 0;
  int asleep_ = 0;
  std::atomic<int> asleepFull_{0};  // asleep with a tour under way: waiting for the tour to read on
  uint64_t tours_ = 0;
  // The tour being counted, set under the lock; read without it too.
  std::atomic<uint64_t> tour_{0};
  std::atomic<int64_t> next_{0};     // the next chunk to count
  std::atomic<int64_t> reached_{0};  // the earliest chunk the tour may still read
  uint32_t seed_ = 0, columns_ = 2, rows_ = 2;
  int ring_ = 0;
  Ring rings_[2];
};

}  // namespace

MissStream::MissStream(uint32_t Seed, uint32_t Columns, uint32_t Rows, bool Wanted) {
  if (!WideMissScan() || !(Wanted || forced.load(std::memory_order_relaxed))) return;
  tour_ = StreamCounters::Instance().Begin(Seed, Columns, Rows, ring_);
}

MissStream::~MissStream() { Leave(); }

const uint8_t* MissStream::Counts(int64_t Chunk) {
  if (tour_ == 0) return nullptr;
  return StreamCounters::Instance().Counts(tour_, ring_, Chunk, reached_);
}

void MissStream::Leave() {
  if (tour_ == 0) return;
  StreamCounters::Instance().End();
  tour_ = 0;
}

void ForceMissStream(bool On) { forced.store(On, std::memory_order_relaxed); }
bool MissStreamForced() { return forced.load(std::memory_order_relaxed); }
