// Runs a body in a forked child held to its present address space plus a little, and reports
// the child's exit code: a reader that must refuse a header without allocating for it is shown
// to do so even where the system would let it allocate gigabytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace memoryheadroom {

// True when the sanitizers' own reservations make an address-space limit meaningless.
constexpr bool Unavailable() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

// Called inside the child: limits it to what it has now plus Bytes, runs Body and exits with
// its result.
template <class F>
[[noreturn]] void Run(size_t Bytes, F Body) {
  std::ifstream status("/proc/self/status");
  std::string line;
  rlim_t used = 0;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) * 1024;
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = used + Bytes;
  setrlimit(RLIMIT_AS, &limit);
  int code = 9;
  try {
    code = Body();
  } catch (...) {
    code = 8;
  }
  std::_Exit(code);
}

}  // namespace memoryheadroom

// Expects Body (returning an int exit code) to return 0 inside a child with Bytes of headroom.
#define EXPECT_WITHIN_MEMORY(Bytes, Body)                                                            \
  do {                                                                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                                 \
    EXPECT_EXIT(memoryheadroom::Run((Bytes), (Body)), testing::ExitedWithCode(0), "");              \
  } while (0)
