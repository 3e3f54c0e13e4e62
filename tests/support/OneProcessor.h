// Runs part of a test on the first processor the test may use, so that an analysis run inside it
// starts no worker threads (the replays size their workers by the usable processors); the test
// gets all its processors back afterwards, also when the part throws.
#pragma once

#include <sched.h>

#include <utility>

template <class Fn>
bool OnOneProcessor(Fn&& Run) {
  cpu_set_t all;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  if (sched_setaffinity(0, sizeof one, &one) != 0) return false;
  struct Restore {
    cpu_set_t& All;
    ~Restore() { sched_setaffinity(0, sizeof All, &All); }
  } restore{all};
  std::forward<Fn>(Run)();
  return true;
}
