#include "classlib/AvailableMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

uint64_t MemoryBudget = 0;

namespace {

// A number from a line of a /proc file ("MemAvailable:", "VmSize:") in bytes, the file giving
// kilobytes; 0 when absent.
uint64_t KilobytesField(const char* File, const std::string& Field) {
  std::ifstream in(File);
  std::string key;
  uint64_t kilobytes = 0;
  std::string unit;
  while (in >> key >> kilobytes >> unit)
    if (key == Field) return kilobytes * 1024;
  return 0;
}

// The first number of a file ("max" and anything else unreadable: none, UINT64_MAX).
uint64_t FileNumber(const char* File) {
  std::ifstream in(File);
  uint64_t value = 0;
  return in >> value ? value : UINT64_MAX;
}

}  // namespace

uint64_t AvailableMemory() {
  if (MemoryBudget > 0) return MemoryBudget;
  const uint64_t reported = KilobytesField("/proc/meminfo", "MemAvailable:");
  uint64_t available = reported > 0 ? reported : UINT64_MAX;
  // A process held to an address space (ulimit -v) can map no more than what is left of it,
  // whatever the machine has free.
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t used = KilobytesField("/proc/self/status", "VmSize:");
    available = std::min<uint64_t>(available, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
  }
  // A memory-limited control group (a container) ends the process past its limit.
  const uint64_t groupLimit = FileNumber("/sys/fs/cgroup/memory.max");
  if (groupLimit != UINT64_MAX) {
    const uint64_t groupUsed = FileNumber("/sys/fs/cgroup/memory.current");
    if (groupUsed != UINT64_MAX)
      available = std::min<uint64_t>(available, groupLimit > groupUsed ? groupLimit - groupUsed : 0);
  }
  return available;
}
