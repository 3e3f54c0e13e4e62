// Vectors whose storage begins on a cache line: tables read a whole vector register (64 bytes)
// at a time, where a read that straddles two lines costs two.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

template <typename T>
struct LineAligned {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAligned() = default;
  template <typename U>
  LineAligned(const LineAligned<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kLine); }
  template <typename U>
  bool operator==(const LineAligned<U>&) const { return true; }
};

template <typename T>
using LineAlignedVector = std::vector<T, LineAligned<T>>;
