#include "analysis/niche_overlap/NichePairBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Four lanes (AVX2, and the plain build), or eight where the processor has AVX-512.
typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));
typedef int64_t LaneBits __attribute__((vector_size(4 * sizeof(double))));
typedef double WideLanes __attribute__((vector_size(8 * sizeof(double))));
typedef int64_t WideLaneBits __attribute__((vector_size(8 * sizeof(double))));
// The most rows of a group, and the room the buffers leave past S for the widest block.
constexpr int kMostRows = 8;
constexpr int kWideBlock = 64;

// First slot of species i's pairs (i, i + 1) .. (i, S - 1) in pair order.
inline size_t PairBase(int Species, int i) {
  return static_cast<size_t>(i) * static_cast<size_t>(2 * Species - i - 1) / 2;
}

// The pair sums of the Rows species i .. i + Rows - 1 (values a[r]) with the species of each
// block from i + 1 on: for each listed state c in order, the block's values are loaded once and
// one vector step per row and lane group adds the term of c to its sums. Sharing the loads
// between rows is what counts: the transposed copy outgrows the first-level cache, and one row
// at a time would read it once per row. Sums of row r go to Sums + r * SumStride, pair (i + r, j)
// at j - i - 1. Absolute: |a - b| terms (Czekanowski), else a b (Pianka). Vectors stay inside this body (no vector
// passes through a call), so nothing depends on the calling convention.
template <bool Absolute, typename V, typename VBits, int Rows, int Vectors>
[[gnu::always_inline]] inline void RowGroupSums(int S, int Stride, const double* const* a, const int32_t* States,
                                                int Count, const double* Columns, int i, double* Sums,
                                                int SumStride) {
#if defined(__clang__)
  // Clang is told not to fuse here directly: it refuses the register barrier below for a
  // 512-bit vector in a body not itself built for AVX-512.
#pragma clang fp contract(off)
#endif
  constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));
  constexpr int kBlock = Vectors * kLanes;
  for (int j0 = i + 1; j0 < S; j0 += kBlock) {
    V s[Rows][Vectors] = {};
    const double* column = Columns + j0;
    for (int k = 0; k < Count; ++k) {
      const int c = States[k];
      const double* t = column + static_cast<size_t>(c) * Stride;
      V y[Vectors];
#pragma GCC unroll 8
      for (int v = 0; v < Vectors; ++v) std::memcpy(&y[v], t + v * kLanes, sizeof y[v]);
#pragma GCC unroll 8
      for (int r = 0; r < Rows; ++r) {
        // Less a zero vector rather than plus one: x - 0 is x for every x, so the compiler
        // drops it and broadcasts the value straight from memory (0 + x is not x for -0).
        const V x = a[r][c] - V{};
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
          if constexpr (Absolute) {
            const VBits mask = VBits{} + INT64_MAX;
            s[r][v] += reinterpret_cast<V>(reinterpret_cast<VBits>(x - y[v]) & mask);
          } else {
            // The product rounded on its own before it is added: the AVX-512 target may fuse
            // a multiplication with an addition, which rounds once and so differently.
            V product = x * y[v];
#if !defined(__clang__)
            if constexpr (sizeof(V) == 64) asm("" : "+v"(product));
#endif
            s[r][v] += product;
          }
        }
      }
    }
#pragma GCC unroll 8
    for (int r = 0; r < Rows; ++r) {
      double* to = Sums + static_cast<size_t>(r) * SumStride + (j0 - i - 1);
#pragma GCC unroll 8
      for (int v = 0; v < Vectors; ++v) std::memcpy(to + v * kLanes, &s[r][v], sizeof s[r][v]);
    }
  }
}

// Out[k] := Sums[k] / sqrt(Qi Q[k]), or 0 where that root is 0. Square roots and quotients are
// correctly rounded in vectors as in scalars, so four at a time give the same doubles.
[[gnu::target("default")]] void DivideByRoots(double Qi, const double* Q, const double* Sums, int Count, double* Out) {
  for (int k = 0; k < Count; ++k) {
    const double root = std::sqrt(Qi * Q[k]);
    Out[k] = root == 0 ? 0.0 : Sums[k] / root;
  }
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void DivideByRoots(double Qi, const double* Q, const double* Sums, int Count, double* Out) {
  const __m256d qi = _mm256_set1_pd(Qi);
  const __m256d zero = _mm256_setzero_pd();
  int k = 0;
  for (; k + 4 <= Count; k += 4) {
    const __m256d root = _mm256_sqrt_pd(_mm256_mul_pd(qi, _mm256_loadu_pd(Q + k)));
    const __m256d quotient = _mm256_div_pd(_mm256_loadu_pd(Sums + k), root);
    _mm256_storeu_pd(Out + k, _mm256_andnot_pd(_mm256_cmp_pd(root, zero, _CMP_EQ_OQ), quotient));
  }
  for (; k < Count; ++k) {
    const double root = std::sqrt(Qi * Q[k]);
    Out[k] = root == 0 ? 0.0 : Sums[k] / root;
  }
}

[[gnu::target("avx512f")]] void DivideByRoots(double Qi, const double* Q, const double* Sums, int Count, double* Out) {
  const __m512d qi = _mm512_set1_pd(Qi);
  int k = 0;
  for (; k + 8 <= Count; k += 8) {
    const __m512d root = _mm512_maskz_sqrt_pd(0xFF, _mm512_mul_pd(qi, _mm512_loadu_pd(Q + k)));
    const __mmask8 zero = _mm512_cmp_pd_mask(root, _mm512_setzero_pd(), _CMP_EQ_OQ);
    _mm512_storeu_pd(Out + k, _mm512_maskz_div_pd(static_cast<__mmask8>(~zero), _mm512_loadu_pd(Sums + k), root));
  }
  for (; k < Count; ++k) {
    const double root = std::sqrt(Qi * Q[k]);
    Out[k] = root == 0 ? 0.0 : Sums[k] / root;
  }
}
#endif

// Rows are taken Rows at a time; a group's last rows past S - 2 repeat row i and give no
// pairs. Sums holds Rows rows of SumStride, room for a whole block past the last species.
// A Pianka sum skips the states where none of the group's species has a value: with finite
// values such a term is a zero, and adding a zero to a sum that started at +0 never changes it,
// so the sum is the same double; for the same reason a row may take the zero terms of the
// states its group's other rows list.
template <typename V, typename VBits, int Rows, int Vectors>
[[gnu::always_inline]] inline void PiankaRowsOf(int S, int N, int Stride, const double* P, const double* Columns,
                                                const double* Q, bool SkipZeros, int32_t* States, double* Sums,
                                                int SumStride, double* Out) {
  for (int i = 0; i + 1 < S; i += Rows) {
    const double* a[Rows];
    for (int r = 0; r < Rows; ++r) a[r] = P + static_cast<size_t>(i + r + 1 < S ? i + r : i) * N;
    int count = 0;
    for (int c = 0; c < N; ++c) {
      States[count] = c;
      // Bitwise, without a branch per row: whether a state has values is as good as random.
      bool listed = !SkipZeros;
#pragma GCC unroll 8
      for (int r = 0; r < Rows; ++r) listed = listed | (a[r][c] != 0);
      count += static_cast<int>(listed);
    }
    RowGroupSums<false, V, VBits, Rows, Vectors>(S, Stride, a, States, count, Columns, i, Sums, SumStride);
    for (int r = 0; r < Rows && i + r + 1 < S; ++r) {
      const int row = i + r;
      DivideByRoots(Q[row], Q + row + 1, Sums + static_cast<size_t>(r) * SumStride + r, S - row - 1,
                    Out + PairBase(S, row));
    }
  }
}

template <typename V, typename VBits, int Rows, int Vectors>
[[gnu::always_inline]] inline void CzekanowskiRowsOf(int S, int N, int Stride, const double* P,
                                                     const double* Columns, const int32_t* States, double* Sums,
                                                     int SumStride, double* Out) {
  for (int i = 0; i + 1 < S; i += Rows) {
    const double* a[Rows];
    for (int r = 0; r < Rows; ++r) a[r] = P + static_cast<size_t>(i + r + 1 < S ? i + r : i) * N;
    RowGroupSums<true, V, VBits, Rows, Vectors>(S, Stride, a, States, N, Columns, i, Sums, SumStride);
    for (int r = 0; r < Rows && i + r + 1 < S; ++r) {
      const int row = i + r;
      const double* sums = Sums + static_cast<size_t>(r) * SumStride + r;
      double* out = Out + PairBase(S, row);
      for (int j = row + 1; j < S; ++j) out[j - row - 1] = 1 - 0.5 * sums[j - row - 1];
    }
  }
}

// Four rows by two vectors of four lanes: eight sums, the block values and a row's value fit
// the sixteen AVX2 registers.
[[gnu::target_clones("avx2", "default")]]
void PiankaRows(int S, int N, int Stride, const double* P, const double* Columns, const double* Q, bool SkipZeros,
                int32_t* States, double* Sums, int SumStride, double* Out) {
  PiankaRowsOf<Lanes, LaneBits, 4, 2>(S, N, Stride, P, Columns, Q, SkipZeros, States, Sums, SumStride, Out);
}

[[gnu::target_clones("avx2", "default")]]
void CzekanowskiRows(int S, int N, int Stride, const double* P, const double* Columns, const int32_t* States,
                     double* Sums, int SumStride, double* Out) {
  CzekanowskiRowsOf<Lanes, LaneBits, 4, 2>(S, N, Stride, P, Columns, States, Sums, SumStride, Out);
}

#if defined(__x86_64__)
// Eight rows by two vectors of eight lanes where the processor has AVX-512 (32 registers):
// each block value loaded serves eight rows, half the loads per product of four rows by four
// vectors (measured faster). Every lane still makes its own pair's products and sums in state
// order, so the values are those of the narrower steps.
[[gnu::target("avx512f,avx512dq")]]
void PiankaRowsWide(int S, int N, int Stride, const double* P, const double* Columns, const double* Q,
                    bool SkipZeros, int32_t* States, double* Sums, int SumStride, double* Out) {
  PiankaRowsOf<WideLanes, WideLaneBits, 8, 2>(S, N, Stride, P, Columns, Q, SkipZeros, States, Sums, SumStride, Out);
}

[[gnu::target("avx512f,avx512dq")]]
void CzekanowskiRowsWide(int S, int N, int Stride, const double* P, const double* Columns, const int32_t* States,
                         double* Sums, int SumStride, double* Out) {
  CzekanowskiRowsOf<WideLanes, WideLaneBits, 8, 2>(S, N, Stride, P, Columns, States, Sums, SumStride, Out);
}

const bool kWide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
const bool kWide = false;
#endif

}  // namespace

void NichePairBlocks::Begin(int Species, int States) {
  FSpecies = Species;
  FStates = States;
  // A whole number of blocks past the last species, and one cache line more, so that the rows
  // of the copy do not all fall into the same cache sets.
  FStride = (Species + kWideBlock - 1) / kWideBlock * kWideBlock + kWideBlock + 8;
  FColumns.assign(static_cast<size_t>(FStride) * static_cast<size_t>(std::max(States, 0)), 0.0);
  FSums.assign(static_cast<size_t>(kMostRows) * static_cast<size_t>(FStride), 0.0);
  FAllStates.assign(static_cast<size_t>(std::max(States, 0)), 0);
  for (int c = 0; c < States; ++c) FAllStates[static_cast<size_t>(c)] = c;
  FRowStates = FAllStates;
}

bool NichePairBlocks::Transpose(const double* P) {
  // Infinities and NaNs are the doubles whose exponent bits are all set.
  uint64_t notFinite = 0;
  for (int s = 0; s < FSpecies; ++s) {
    const double* row = P + static_cast<size_t>(s) * FStates;
    for (int c = 0; c < FStates; ++c) {
      FColumns[static_cast<size_t>(c) * FStride + s] = row[c];
      uint64_t bits;
      std::memcpy(&bits, &row[c], sizeof bits);
      notFinite |= ((bits >> 52) & 0x7FF) == 0x7FF ? 1 : 0;
    }
  }
  return notFinite == 0;
}

void NichePairBlocks::Pianka(const double* P, const double* SumSquares, double* Out) {
  const bool finite = Transpose(P);
#if defined(__x86_64__)
  if (kWide)
    return PiankaRowsWide(FSpecies, FStates, FStride, P, FColumns.data(), SumSquares, finite, FRowStates.data(),
                          FSums.data(), FStride, Out);
#endif
  PiankaRows(FSpecies, FStates, FStride, P, FColumns.data(), SumSquares, finite, FRowStates.data(), FSums.data(),
             FStride, Out);
}

void NichePairBlocks::Czekanowski(const double* P, double* Out) {
  Transpose(P);
#if defined(__x86_64__)
  if (kWide)
    return CzekanowskiRowsWide(FSpecies, FStates, FStride, P, FColumns.data(), FAllStates.data(), FSums.data(),
                               FStride, Out);
#endif
  CzekanowskiRows(FSpecies, FStates, FStride, P, FColumns.data(), FAllStates.data(), FSums.data(), FStride, Out);
}
