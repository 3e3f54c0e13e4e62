/*
 * Clears the wide registers' upper halves on x86 only when the processor reports AVX, probing
 * once; elsewhere it does nothing.
 */
#include "classlib/qt/VectorState.h"

namespace VectorState {

#if defined(__x86_64__) || defined(__i386__)
namespace {
// Compiled for AVX alone, so it runs only after HasWide confirms support.
__attribute__((target("avx"))) void ZeroUpper() { __builtin_ia32_vzeroupper(); }

bool HasWide() {
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return wide;
}
}  // namespace

void ClearUpper() {
  if (HasWide()) ZeroUpper();
}
#else
void ClearUpper() {}
#endif

}  // namespace VectorState
