#include "analysis/common/IterationPipeline.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <semaphore>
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

namespace {

// Threads kept from one run to the next and lent to each run's pipeline: starting a thread
// costs more than a short run's whole evaluation (about 50 us each on a virtual machine), so
// a run only wakes threads that wait from the run before. They are started when a run first
// asks for more than wait, and wait for the next run until the process ends; the object is
// never destroyed, so no thread can find it gone at exit.
//
// Each thread waits on its own semaphore and is handed its job before it is woken: woken
// together on one lock, threads would take their jobs one after another, each wake-up
// waiting for the one before (a wake-up costs tens of microseconds on a virtual machine).
class LentThreads {
 public:
  using WorkFn = void (*)(IterationPipeline*, int);

  static LentThreads& Instance() {
    static LentThreads* threads = new LentThreads;
    return *threads;
  }

  // Runs Work(Pipeline, 0) .. Work(Pipeline, Count - 1) on threads of their own, each then
  // Done(Pipeline); returns how many began (fewer only when the system refuses a thread).
  int Lend(IterationPipeline* Pipeline, int Count, WorkFn Work, WorkFn Done) {
    std::vector<Thread*> lent;
    {
      std::lock_guard<std::mutex> lock(FLock);
      while (FIdle.size() < static_cast<size_t>(Count) && FThreads < kMostThreads) {
        if (!StartThread()) break;
      }
      const size_t n = std::min(static_cast<size_t>(std::max(Count, 0)), FIdle.size());
      lent.assign(FIdle.end() - static_cast<std::ptrdiff_t>(n), FIdle.end());
      FIdle.resize(FIdle.size() - n);
    }
    for (size_t w = 0; w < lent.size(); ++w) {
      lent[w]->Task = {Pipeline, static_cast<int>(w), Work, Done};
      lent[w]->Go.release();
    }
    return static_cast<int>(lent.size());
  }

 private:
  struct Job {
    IterationPipeline* Pipeline = nullptr;
    int Worker = 0;
    WorkFn Work = nullptr;
    WorkFn Done = nullptr;
  };
  struct Thread {
    LentThreads* Owner = nullptr;
    std::binary_semaphore Go{0};
    Job Task;
  };
  // Far more than any machine's processors: a bound against a fault, not a setting.
  static constexpr size_t kMostThreads = 1024;
  // Small stacks: the evaluations use their own scratch, not the stack.
  static constexpr size_t kStack = 2u << 20;

  // With the lock held.
  bool StartThread() {
    auto* thread = new Thread;
    thread->Owner = this;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStack);
    pthread_t id;
    const bool started = pthread_create(&id, &attributes, &LentThreads::Main, thread) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) {
      delete thread;
      return false;
    }
    pthread_detach(id);
    ++FThreads;
    FIdle.push_back(thread);
    return true;
  }

  static void* Main(void* Raw) {
    Thread& self = *static_cast<Thread*>(Raw);
    LentThreads& t = *self.Owner;
    for (;;) {
      self.Go.acquire();
      const Job job = self.Task;
      job.Work(job.Pipeline, job.Worker);
      // Waiting again before the pipeline hears that its worker is out, so that the next run,
      // which may begin the moment it hears, finds this thread free.
      {
        std::lock_guard<std::mutex> lock(t.FLock);
        t.FIdle.push_back(&self);
      }
      job.Done(job.Pipeline, job.Worker);
    }
  }

  std::mutex FLock;
  std::vector<Thread*> FIdle;  // waiting for a job
  size_t FThreads = 0;         // started
};

}  // namespace

namespace {

// How long a thread with nothing to do keeps looking before it sleeps: a sleep and its wake-up
// go through the system and cost tens of microseconds on a virtual machine, longer than most
// hand-overs between the run's thread and its workers take.
constexpr auto kSpin = std::chrono::microseconds(100);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

bool SpinFor(const std::function<bool()>& Ready) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (unsigned i = 1;; ++i) {
    if (Ready()) return true;
    Pause();
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) return Ready();
  }
}

namespace {

// A run's slots and scratch (a megabyte or more) are freed when it ends and taken again by the
// next; by default the allocator hands such memory back to the system and takes it anew, and
// fresh memory is slow to touch the first time (milliseconds a megabyte on a virtual machine,
// a tenth of a short run). So freed memory is kept for reuse up to a bound, once per process.
void KeepRunMemory() {
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return true;
  }();
  (void)kept;
}

}  // namespace

IterationPipeline::IterationPipeline(int Workers, int BatchSize, EvaluateFn Evaluate)
    : FEvaluate(std::move(Evaluate)),
      FBatchSize(std::max(BatchSize, 1)),
      // Each worker busy with a batch, one more waiting and one being drawn into: as few as
      // that, so that the slots stay in the caches.
      FBatches(Workers > 0 ? Workers + 2 : 1),
      FBusy(static_cast<size_t>(FBatches), 0) {
  KeepRunMemory();
  if (Workers > 0) {
    // Held while lending, so that no worker begins before the count of those lent is set.
    std::lock_guard<std::mutex> lock(FLock);
    FWorkerCount = LentThreads::Instance().Lend(
        this, Workers, [](IterationPipeline* p, int Worker) { p->Work(Worker); },
        [](IterationPipeline* p, int) {
          std::lock_guard<std::mutex> lock(p->FLock);
          // The pipeline may go the moment the last worker has said so.
          if (--p->FWorkersIn == 0) p->FWorkersOut.notify_all();
        });
    FWorkersIn = FWorkerCount;
  }
}

IterationPipeline::~IterationPipeline() {
  std::unique_lock<std::mutex> lock(FLock);
  FStop = true;
  FStopping.store(true, std::memory_order_relaxed);
  FQueue.clear();
  FQueued.store(0, std::memory_order_relaxed);
  FWorkReady.notify_all();
  // The threads go back to wait for the next run; none touches this pipeline afterwards.
  FWorkersOut.wait(lock, [&] { return FWorkersIn == 0; });
}

int IterationPipeline::Acquire() {
  if (FFilled == 0 && FWorkerCount > 0) {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
      if (FError) RaiseFirstError(lock);
      // Any free batch will do: the results go to their iterations' places, not in ring order.
      const auto free = std::find(FBusy.begin(), FBusy.end(), 0);
      if (free != FBusy.end()) {
        FFilling = static_cast<int>(free - FBusy.begin());
        break;
      }
      // Every batch is with a worker or waiting for one. A batch comes free within a fraction
      // of a batch's time while the workers run; one still waiting after several batches'
      // time means they are not given time, and it is evaluated here.
      if (!WaitForBatchDone(lock, Patience()) && !FQueue.empty()) TakeOldest(lock, FWorkerCount);
    }
  }
  return FFilling * FBatchSize + FFilled;
}

void IterationPipeline::Submit() {
  if (++FFilled == FBatchSize) Dispatch(FFilled);
}

void IterationPipeline::Finish() {
  if (FFilled > 0) Dispatch(FFilled);
  if (FWorkerCount == 0) return;
  std::unique_lock<std::mutex> lock(FLock);
  // Nothing more to draw: batches still waiting for a worker are evaluated here too.
  while (!FQueue.empty() && !FError) TakeOldest(lock, FWorkerCount);
  while (FUnderWay > 0) WaitForBatchDone(lock, std::chrono::hours(1));
  if (FError) RaiseFirstError(lock);
}

void IterationPipeline::Dispatch(int Count) {
  const int batch = FFilling;
  FFilled = 0;
  if (FWorkerCount == 0) {
    FEvaluate(batch * FBatchSize, Count, 0);
    return;
  }
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(FLock);
    FBusy[static_cast<size_t>(batch)] = 1;
    ++FUnderWay;
    FQueue.push_back({batch, Count, FSequence++});
    FQueued.store(static_cast<int>(FQueue.size()), std::memory_order_release);
    wake = FWorkersAsleep > 0;
  }
  if (wake) FWorkReady.notify_one();
}

void IterationPipeline::Work(int Worker) {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    if (!FStop && FQueue.empty()) {
      lock.unlock();
      SpinFor([&] {
        return FQueued.load(std::memory_order_acquire) > 0 || FStopping.load(std::memory_order_relaxed);
      });
      lock.lock();
      ++FWorkersAsleep;
      FWorkReady.wait(lock, [&] { return FStop || !FQueue.empty(); });
      --FWorkersAsleep;
    }
    if (FStop) return;
    TakeOldest(lock, Worker);
  }
}

void IterationPipeline::TakeOldest(std::unique_lock<std::mutex>& Lock, int Worker) {
  const QueuedBatch batch = FQueue.front();
  FQueue.pop_front();
  FQueued.store(static_cast<int>(FQueue.size()), std::memory_order_relaxed);
  Evaluate(batch, Worker, Lock);
}

void IterationPipeline::Evaluate(const QueuedBatch& Batch, int Worker, std::unique_lock<std::mutex>& Lock) {
  Lock.unlock();
  const auto start = std::chrono::steady_clock::now();
  std::exception_ptr error;
  try {
    FEvaluate(Batch.Index * FBatchSize, Batch.Count, Worker);
  } catch (...) {
    error = std::current_exception();
  }
  const auto took = std::chrono::steady_clock::now() - start;
  Lock.lock();
  if (error && (!FError || Batch.Sequence < FErrorSequence)) {
    FError = error;
    FErrorSequence = Batch.Sequence;
  }
  FBusy[static_cast<size_t>(Batch.Index)] = 0;
  --FUnderWay;
  FBatchTime += took;
  ++FBatchesDone;
  FDone.store(FBatchesDone, std::memory_order_release);
  if (FDoneAwaited) FBatchDone.notify_all();
}

bool IterationPipeline::WaitForBatchDone(std::unique_lock<std::mutex>& Lock, std::chrono::nanoseconds Longest) {
  const int64_t done = FBatchesDone;
  Lock.unlock();
  if (SpinFor([&] { return FDone.load(std::memory_order_acquire) != done; })) {
    Lock.lock();
    return true;
  }
  Lock.lock();
  FDoneAwaited = true;
  const bool came = FBatchDone.wait_for(Lock, Longest, [&] { return FBatchesDone != done; });
  FDoneAwaited = false;
  return came;
}

std::chrono::nanoseconds IterationPipeline::Patience() const {
  // Four batches' time (a batch comes free about every batch's time / workers), at least 2 ms;
  // 20 ms before the first batch has ended.
  if (FBatchesDone == 0) return std::chrono::milliseconds(20);
  return std::max<std::chrono::nanoseconds>(std::chrono::milliseconds(2), 4 * FBatchTime / FBatchesDone);
}

void IterationPipeline::RaiseFirstError(std::unique_lock<std::mutex>& Lock) {
  // A later batch may fail before an earlier one has ended: the earliest decides.
  while (FUnderWay > 0) WaitForBatchDone(Lock, std::chrono::hours(1));
  std::exception_ptr error = FError;
  Lock.unlock();
  std::rethrow_exception(error);
}
