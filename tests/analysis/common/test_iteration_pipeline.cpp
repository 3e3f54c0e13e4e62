// Evaluating drawn data sets on worker threads: every data set evaluated once with its own
// results whatever the number of workers, the first error in iteration order, and a pipeline
// left half way (an abort) ending its workers.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/common/IterationPipeline.h"

namespace {

// Each data set is its iteration number; its result a sum that takes a while.
struct Trial {
  std::vector<int> Drawn, Iteration;
  std::vector<double> Results;
  std::vector<int> Evaluations;
};

double Work(int Value) {
  double s = 0;
  for (int k = 1; k <= 2000; ++k) s += static_cast<double>(Value) / k;
  return s;
}

TEST(IterationPipeline, EveryDataSetIsEvaluatedOnceIntoItsOwnPlace) {
  constexpr int kIterations = 103;  // not a whole number of batches
  std::vector<double> expected;
  for (int n = 1; n <= kIterations; ++n) expected.push_back(Work(n));
  for (int workers : {0, 1, 3}) {
    for (int batch : {1, 8}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, batches of " + std::to_string(batch));
      Trial r;
      r.Results.assign(kIterations, 0);
      r.Evaluations.assign(kIterations, 0);
      IterationPipeline pipeline(workers, batch, [&](int First, int Count, int Worker) {
        EXPECT_LE(Worker, workers);
        for (int slot = First; slot < First + Count; ++slot) {
          const size_t i = static_cast<size_t>(r.Iteration[static_cast<size_t>(slot)] - 1);
          r.Results[i] = Work(r.Drawn[static_cast<size_t>(slot)]);
          ++r.Evaluations[i];
        }
      });
      EXPECT_EQ(pipeline.ScratchSets(), workers + 1);
      r.Drawn.assign(static_cast<size_t>(pipeline.Slots()), 0);
      r.Iteration = r.Drawn;
      for (int n = 1; n <= kIterations; ++n) {
        const size_t slot = static_cast<size_t>(pipeline.Acquire());
        r.Drawn[slot] = n;
        r.Iteration[slot] = n;
        pipeline.Submit();
      }
      pipeline.Finish();
      EXPECT_EQ(r.Results, expected);
      EXPECT_EQ(r.Evaluations, std::vector<int>(kIterations, 1));
    }
  }
}

TEST(IterationPipeline, TheFirstErrorInIterationOrderIsRaised) {
  for (int workers : {0, 3}) {
    SCOPED_TRACE(workers);
    std::vector<int> iteration;
    IterationPipeline pipeline(workers, 2, [&](int First, int Count, int) {
      for (int slot = First; slot < First + Count; ++slot) {
        const int n = iteration[static_cast<size_t>(slot)];
        // The later failure comes first in time when there are workers.
        if (n == 9) throw std::runtime_error("9");
        if (n == 5) {
          Work(50000);
          throw std::runtime_error("5");
        }
      }
    });
    iteration.assign(static_cast<size_t>(pipeline.Slots()), 0);
    std::string raised;
    try {
      for (int n = 1; n <= 40; ++n) {
        const size_t slot = static_cast<size_t>(pipeline.Acquire());
        iteration[slot] = n;
        pipeline.Submit();
      }
      pipeline.Finish();
    } catch (const std::runtime_error& e) {
      raised = e.what();
    }
    EXPECT_EQ(raised, "5");
  }
}

// Left after a few data sets, as an abort leaves it: the data sets not begun are dropped and
// the workers end with the pipeline.
TEST(IterationPipeline, APipelineLeftHalfWayEndsItsWorkers) {
  std::atomic<int> evaluated{0};
  {
    IterationPipeline pipeline(4, 1, [&](int, int Count, int) {
      Work(20000);
      evaluated += Count;
    });
    for (int n = 0; n < 5; ++n) {
      pipeline.Acquire();
      pipeline.Submit();
    }
  }
  EXPECT_LE(evaluated.load(), 5);
  // Nothing runs after the pipeline has gone.
  const int after = evaluated.load();
  Work(20000);
  EXPECT_EQ(evaluated.load(), after);
}

TEST(IterationPipeline, NoWorkersOnOneProcessorOrForOneBatch) {
  EXPECT_EQ(IterationPipeline::WorkersFor(8, 8, 16), 0);
  EXPECT_EQ(IterationPipeline::WorkersFor(1000, 1, 1) <= 1, true);
  EXPECT_LE(IterationPipeline::WorkersFor(1000, 1, 16), UsableProcessors());
  EXPECT_LE(IterationPipeline::WorkersFor(1000, 1, 2), 2);
  if (UsableProcessors() > 1) {
    EXPECT_EQ(IterationPipeline::WorkersFor(17, 8, 16), std::min(UsableProcessors(), 3));
  }
}

}  // namespace
