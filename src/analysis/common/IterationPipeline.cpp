#include "analysis/common/IterationPipeline.h"

#include <sched.h>

#include <algorithm>
#include <thread>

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
  FWorkerCount = std::max(Workers, 0);
  FThreads.assign(static_cast<size_t>(FWorkerCount), pthread_t{});
  // Without its first worker the run goes on without workers.
  if (FWorkerCount > 0 && !StartWorker(0)) FWorkerCount = 0;
}

namespace {
// Small stacks, which the C library keeps for the next run's workers: a run's evaluations use
// their own scratch, not the stack.
constexpr size_t kWorkerStack = 2u << 20;
}  // namespace

bool IterationPipeline::StartWorker(int Worker) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kWorkerStack);
  auto* start = new WorkerStart{this, Worker};
  const bool started =
      pthread_create(&FThreads[static_cast<size_t>(Worker)], &attributes, &IterationPipeline::WorkerMain, start) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) delete start;
  return started;
}

void* IterationPipeline::WorkerMain(void* Start) {
  const WorkerStart start = *static_cast<WorkerStart*>(Start);
  delete static_cast<WorkerStart*>(Start);
  IterationPipeline& p = *start.Pipeline;
  // Each worker starts the next, so that the calling thread goes on drawing while they come up.
  // A thread the system refuses leaves the run with the workers it has.
  const int next = start.Worker + 1;
  const bool started = next < p.FWorkerCount && p.StartWorker(next);
  p.Work(start.Worker);
  if (started) pthread_join(p.FThreads[static_cast<size_t>(next)], nullptr);
  return nullptr;
}

IterationPipeline::~IterationPipeline() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    FQueue.clear();
  }
  FWorkReady.notify_all();
  // Each worker ends the one it started.
  if (FWorkerCount > 0) pthread_join(FThreads[0], nullptr);
}

int IterationPipeline::Acquire() {
  if (FFilled == 0 && !(FWorkerCount == 0)) {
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
        Evaluate(batch, FWorkerCount, lock);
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
  if ((FWorkerCount == 0)) return;
  std::unique_lock<std::mutex> lock(FLock);
  // Batches still waiting for a worker are evaluated here too.
  while (!FQueue.empty() && !FError) {
    const QueuedBatch batch = FQueue.front();
    FQueue.pop_front();
    Evaluate(batch, FWorkerCount, lock);
  }
  FBatchDone.wait(lock, [&] { return FUnderWay == 0; });
  if (FError) RaiseFirstError(lock);
}

void IterationPipeline::Dispatch(int Count) {
  const int batch = FFilling;
  FFilled = 0;
  if ((FWorkerCount == 0)) {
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
