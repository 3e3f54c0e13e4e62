// The peak of resident memory a body adds to the process: the kernel's high-water mark is set
// back to what the process holds now, the body runs, and the new mark less the start is the
// answer. A reader that must stop at its limit shows it here as a bound in bytes, whatever
// the machine's speed; the body runs in the test's own process and is not limited.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace peakmemory {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when absent.
inline uint64_t StatusBytes(const char* Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(Field);
  while (std::getline(status, line))
    if (line.compare(0, length, Field) == 0 && line.size() > length && line[length] == ':')
      return std::stoull(line.substr(length + 1)) * 1024;
  return 0;
}

// Whether the high-water mark can be set back (Linux 4.0 and later).
inline bool ResetHighWaterMark() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace peakmemory

// Whether a peak measured here says anything of the body: the sanitizers hold freed memory back
// and shadow every byte, which a bound in bytes does not allow for.
constexpr bool PeakMemoryMeasurable() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#else
  return true;
#endif
}

// Runs Body and gives the most resident bytes it added at any moment (0 when the mark cannot be
// read or set back).
template <class F>
uint64_t PeakMemoryRise(F&& Body) {
  if (!peakmemory::ResetHighWaterMark()) {
    Body();
    return 0;
  }
  const uint64_t start = peakmemory::StatusBytes("VmRSS");
  Body();
  const uint64_t peak = peakmemory::StatusBytes("VmHWM");
  return peak > start ? peak - start : 0;
}

// Bytes this process has read through read() and its kin so far (0 where not reported).
inline uint64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}
