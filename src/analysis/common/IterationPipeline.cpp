#include "analysis/common/IterationPipeline.h"

#include <sched.h>

#include <algorithm>

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int IterationPipeline::WorkersFor(int64_t Iterations, int BatchSize, int MostUseful) {
  const int processors = UsableProcessors();
  const int64_t batches = (Iterations + BatchSize - 1) / std::max(BatchSize, 1);
  if (processors < 2 || batches < 2) return 0;
  return static_cast<int>(std::min<int64_t>(std::min(processors, std::max(MostUseful, 1)), batches));
}

IterationPipeline::IterationPipeline(int Workers, int BatchSize, EvaluateFn Evaluate)
    : FEvaluate(std::move(Evaluate)),
      FBatchSize(std::max(BatchSize, 1)),
      // Each worker busy with a batch, one more waiting and one being drawn into: as few as
      // that, so that the slots stay in the caches.
      FBatches(Workers > 0 ? Workers + 2 : 1),
      FBusy(static_cast<size_t>(FBatches), 0) {
  for (int w = 0; w < Workers; ++w) FWorkers.emplace_back([this, w] { Work(w); });
}

IterationPipeline::~IterationPipeline() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    FQueue.clear();
  }
  FWorkReady.notify_all();
  for (std::thread& t : FWorkers) t.join();
}

int IterationPipeline::Acquire() {
  if (FFilled == 0 && !FWorkers.empty()) {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      if (FError) RaiseFirstError(lock);
      // Any free batch will do: the results go to their iterations' places, not in ring order.
      const auto free = std::find(FBusy.begin(), FBusy.end(), 0);
      if (free != FBusy.end()) {
        FFilling = static_cast<int>(free - FBusy.begin());
        break;
      }
      // Workers are busy with at most one batch each, so with every batch handed over one at
      // least is still waiting: take the oldest.
      if (!FQueue.empty()) {
        const QueuedBatch batch = FQueue.front();
        FQueue.pop_front();
        Evaluate(batch, static_cast<int>(FWorkers.size()), lock);
        continue;
      }
      FBatchDone.wait(lock);
    }
  }
  return FFilling * FBatchSize + FFilled;
}

void IterationPipeline::Submit() {
  if (++FFilled == FBatchSize) Dispatch(FFilled);
}

void IterationPipeline::Finish() {
  if (FFilled > 0) Dispatch(FFilled);
  if (FWorkers.empty()) return;
  std::unique_lock<std::mutex> lock(FLock);
  // Batches still waiting for a worker are evaluated here too.
  while (!FQueue.empty() && !FError) {
    const QueuedBatch batch = FQueue.front();
    FQueue.pop_front();
    Evaluate(batch, static_cast<int>(FWorkers.size()), lock);
  }
  FBatchDone.wait(lock, [&] { return FUnderWay == 0; });
  if (FError) RaiseFirstError(lock);
}

void IterationPipeline::Dispatch(int Count) {
  const int batch = FFilling;
  FFilled = 0;
  if (FWorkers.empty()) {
    FEvaluate(batch * FBatchSize, Count, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(FLock);
    FBusy[static_cast<size_t>(batch)] = 1;
    ++FUnderWay;
    FQueue.push_back({batch, Count, FSequence++});
  }
  FWorkReady.notify_one();
}

void IterationPipeline::Work(int Worker) {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWorkReady.wait(lock, [&] { return FStop || !FQueue.empty(); });
    if (FStop) return;
    const QueuedBatch batch = FQueue.front();
    FQueue.pop_front();
    Evaluate(batch, Worker, lock);
  }
}

void IterationPipeline::Evaluate(const QueuedBatch& Batch, int Worker, std::unique_lock<std::mutex>& Lock) {
  Lock.unlock();
  std::exception_ptr error;
  try {
    FEvaluate(Batch.Index * FBatchSize, Batch.Count, Worker);
  } catch (...) {
    error = std::current_exception();
  }
  Lock.lock();
  if (error && (!FError || Batch.Sequence < FErrorSequence)) {
    FError = error;
    FErrorSequence = Batch.Sequence;
  }
  FBusy[static_cast<size_t>(Batch.Index)] = 0;
  --FUnderWay;
  FBatchDone.notify_all();
}

void IterationPipeline::RaiseFirstError(std::unique_lock<std::mutex>& Lock) {
  // A later batch may fail before an earlier one has ended: the earliest decides.
  FBatchDone.wait(Lock, [&] { return FUnderWay == 0; });
  std::exception_ptr error = FError;
  Lock.unlock();
  std::rethrow_exception(error);
}
