#include "classlib/AvailableMemory.h"

#include <fstream>
#include <string>

uint64_t MemoryBudget = 0;

uint64_t AvailableMemory() {
  if (MemoryBudget > 0) return MemoryBudget;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return UINT64_MAX;
}
