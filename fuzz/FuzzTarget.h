// The frame of the fuzz targets. Adding a target is one file, fuzz/<folder>_<what>.cpp:
//
//   #include "FuzzTarget.h"
//   ZORVAN_FUZZ_TARGET(Data, Size) { ...hand the bytes to a reader, catch its own errors... }
//
// where <folder> is a folder of tests/ (xls, grid, ...). `make fuzz` builds it with clang,
// libFuzzer, AddressSanitizer and UBSan as build-fuzz/fuzz/fuzz_<folder>_<what>, seeds it with
// the files of tests/data/<folder> (sub-folders included) and runs it; an input that makes it
// fail is copied to tests/data/<folder>/fuzz/<folder>_<what>/. The same file also builds into
// the test program of tests/<folder>, whose test FuzzRegression.<folder>_<what> runs the body
// on every file of that folder, in the sanitized tree too: a fixed fault stays fixed. Seeds in
// the target's own form (when the files of tests/data/<folder> are not) go into that folder too.
// The body fails by crashing, by a sanitizer report or by letting an exception escape.
#pragma once

#include <cstddef>
#include <cstdint>

#define ZORVAN_FUZZ_TEXT2(x) #x
#define ZORVAN_FUZZ_TEXT(x) ZORVAN_FUZZ_TEXT2(x)

#ifdef ZORVAN_FUZZING

#include <cstdlib>

#include "classlib/Forms.h"

namespace zorvanfuzz {
// Readers of the grid and the bridge need the application object and a headless toolkit.
inline void StartApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize(argc, argv);
  Application->SetViewsEnabled(false);
}
}  // namespace zorvanfuzz

#define ZORVAN_FUZZ_TARGET(Data, Size)                                                  \
  static void ZorvanFuzzOne(const uint8_t* Data, size_t Size);                          \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                  \
    zorvanfuzz::StartApplication();                                                     \
    return 0;                                                                           \
  }                                                                                     \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {             \
    ZorvanFuzzOne(Data, Size);                                                          \
    return 0;                                                                           \
  }                                                                                     \
  static void ZorvanFuzzOne(const uint8_t* Data, size_t Size)

#else  // built into a test program

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zorvanfuzz {
// Runs Body on every file kept for the target; the name goes to the log first, so that a
// crash names its input.
inline void RunRegressionFiles(const char* Name, const char* Folder, void (*Body)(const uint8_t*, size_t)) {
  const std::filesystem::path dir = std::filesystem::path(ZORVAN_TEST_DATA) / Folder / "fuzz" / Name;
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(dir))
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    fprintf(stderr, "%s\n", path.string().c_str());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    SCOPED_TRACE(path.string());
    Body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}
}  // namespace zorvanfuzz

#define ZORVAN_FUZZ_TARGET(Data, Size)                                                                       \
  static void ZorvanFuzzOne(const uint8_t* Data, size_t Size);                                               \
  TEST(FuzzRegression, ZORVAN_FUZZ_NAME) {                                                                   \
    zorvanfuzz::RunRegressionFiles(ZORVAN_FUZZ_TEXT(ZORVAN_FUZZ_NAME), ZORVAN_FUZZ_TEXT(ZORVAN_FUZZ_FOLDER), \
                                   ZorvanFuzzOne);                                                           \
  }                                                                                                          \
  static void ZorvanFuzzOne(const uint8_t* Data, size_t Size)

#endif
