// Hides a value from the optimiser (an empty asm statement that may change it), so that code
// written as a branch stays one; elsewhere than GCC and Clang a no-op.
#pragma once

template <typename T>
inline void Opaque(T& value) {
#if defined(__GNUC__)
  asm volatile("" : "+r"(value));
#else
  (void)value;
#endif
}
