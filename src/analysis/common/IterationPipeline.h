// Evaluating the data sets of a run's iterations on worker threads while the run's own thread
// goes on drawing the next ones.
//
// The draws stay on the calling thread, one after another, exactly as a run without workers
// makes them, so the random source sees the same sequence. Each drawn data set sits in a slot
// of a ring until a worker has computed its results, which the evaluation writes to that
// iteration's own place: every statistic is later summed over the iterations in their order, as
// before, so the numbers are the same whatever the number of workers. The calling thread keeps
// the window messages, the progress and the abort; workers touch nothing but their slots, their
// own scratch and the places of their iterations' results.
//
// Slots are handed to the workers a batch at a time (a batch of short evaluations is worth one
// hand-over). Without workers, a full batch is evaluated at once on the calling thread. When no
// batch is free the calling thread waits for one, since the workers are as many as the
// processors; but a batch still waiting for a worker after several batches' time is evaluated
// on the calling thread, so a run goes on at the speed of one thread on a machine whose
// processors are all busy. Workers are threads kept from one run to the next (starting
// threads costs more than a short run), and threads with nothing to do look for work a short
// while before they sleep.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// Processors this process may run on (its affinity mask), at least 1.
int UsableProcessors();

// Looks at Ready again and again for a short while (about 0.1 ms) rather than sleeping until
// another thread says it holds: true when it held within that time.
bool SpinFor(const std::function<bool()>& Ready);

class IterationPipeline {
 public:
  // Computes the results of the data sets in slots FirstSlot .. FirstSlot + Count - 1, in that
  // order, with the scratch of Worker (0 .. ScratchSets() - 1).
  using EvaluateFn = std::function<void(int FirstSlot, int Count, int Worker)>;

  // The number of workers worth starting for Iterations evaluations in batches of BatchSize:
  // one per usable processor up to MostUseful (where the calling thread's draws cannot feed
  // more), none on a single processor or for a single batch.
  static int WorkersFor(int64_t Iterations, int BatchSize, int MostUseful);

  // Takes Workers threads over a ring of enough batches of BatchSize slots to keep them busy.
  IterationPipeline(int Workers, int BatchSize, EvaluateFn Evaluate);
  // Drops the batches not yet begun, waits for those under evaluation and gives the workers
  // back: no thread touches the pipeline after it has gone.
  ~IterationPipeline();
  IterationPipeline(const IterationPipeline&) = delete;
  IterationPipeline& operator=(const IterationPipeline&) = delete;

  int Slots() const { return FBatches * FBatchSize; }
  // Sets of scratch the evaluation needs: one per worker and one for the calling thread.
  int ScratchSets() const { return FWorkerCount + 1; }

  // The slot to draw the next data set into. An error an earlier evaluation raised is raised
  // here (the first in iteration order), once every evaluation under way has ended.
  int Acquire();
  // The slot Acquire gave holds its data set.
  void Submit();
  // Hands over the last batch, full or not, and waits until every data set is evaluated;
  // raises the first evaluation error as Acquire does.
  void Finish();

 private:
  struct QueuedBatch {
    int Index;
    int Count;
    int64_t Sequence;
  };

  void Dispatch(int Count);
  void Work(int Worker);
  // With the lock held: takes the oldest batch waiting for a worker and evaluates it.
  void TakeOldest(std::unique_lock<std::mutex>& Lock, int Worker);
  // With the lock held: waits until another batch has been evaluated, at most Longest; true
  // when one was.
  bool WaitForBatchDone(std::unique_lock<std::mutex>& Lock, std::chrono::nanoseconds Longest);
  // How long the calling thread waits for a free batch before it evaluates one itself.
  std::chrono::nanoseconds Patience() const;
  // Evaluates Batch with the scratch of Worker and records its end; called without the lock.
  void Evaluate(const QueuedBatch& Batch, int Worker, std::unique_lock<std::mutex>& Lock);
  // With the lock held: waits for every evaluation under way, then raises the first error.
  void RaiseFirstError(std::unique_lock<std::mutex>& Lock);

  EvaluateFn FEvaluate;
  int FBatchSize;
  int FBatches;
  // Calling thread only.
  int FFilling = 0;     // batch being drawn into
  int FFilled = 0;      // slots of it drawn
  int64_t FSequence = 0;
  // Shared, under FLock.
  std::mutex FLock;
  std::condition_variable FWorkReady;
  std::condition_variable FBatchDone;
  std::deque<QueuedBatch> FQueue;
  std::vector<uint8_t> FBusy;   // per batch: handed over and not yet evaluated
  int FUnderWay = 0;            // batches handed over and not yet evaluated
  bool FStop = false;
  std::exception_ptr FError;
  int64_t FErrorSequence = 0;
  int FWorkersAsleep = 0;       // waiting on FWorkReady
  bool FDoneAwaited = false;    // the calling thread waits on FBatchDone
  int64_t FBatchesDone = 0;
  std::chrono::nanoseconds FBatchTime{0};  // spent evaluating them
  // What the spinning threads look at without the lock.
  std::atomic<int> FQueued{0};
  std::atomic<int64_t> FDone{0};
  std::atomic<bool> FStopping{false};
  // Workers lent to this pipeline and not yet back; it waits for them before it goes.
  int FWorkerCount = 0;
  int FWorkersIn = 0;
  std::condition_variable FWorkersOut;
};
