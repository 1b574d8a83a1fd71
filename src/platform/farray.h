// Arrays indexed the way the algorithms count: from 1, 2-D arrays by columns.
//
//   Array1<T, N>       N elements, a(i) for i = 1..N
//   Array2<T, N1, N2>  N1 x N2 by columns, a(i, j); a.col(j) points at a(1, j)
//   View1<T>, View2<T> the same over someone else's memory (array arguments
//                      passed with their declared dimensions)
// Fixed arrays live inside the global blocks; no bounds are checked here,
// the routines check their limits as their callers expect.
#pragma once

#include <algorithm>
#include <cstddef>

template <class T, int N>
struct Array1 {
  T a[N]{};
  T& operator()(int i) { return a[i - 1]; }
  const T& operator()(int i) const { return a[i - 1]; }
  T* data() { return a; }
  const T* data() const { return a; }
  static constexpr int size() { return N; }
  void fill(const T& v) { std::fill(a, a + N, v); }
};

template <class T, int N1, int N2>
struct Array2 {
  T a[N1 * N2]{};
  T& operator()(int i, int j) { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * N1]; }
  const T& operator()(int i, int j) const { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * N1]; }
  T* col(int j) { return a + static_cast<std::ptrdiff_t>(j - 1) * N1; }
  const T* col(int j) const { return a + static_cast<std::ptrdiff_t>(j - 1) * N1; }
  T* data() { return a; }
  const T* data() const { return a; }
  static constexpr int rows() { return N1; }
  static constexpr int cols() { return N2; }
  void fill(const T& v) { std::fill(a, a + N1 * N2, v); }
};

// 1-based view of n elements at p.
template <class T>
struct View1 {
  T* p = nullptr;
  int n = 0;
  View1() = default;
  View1(T* p_, int n_) : p(p_), n(n_) {}
  T& operator()(int i) const { return p[i - 1]; }
  int size() const { return n; }
};

// 1-based column-major view with leading dimension ld.
template <class T>
struct View2 {
  T* p = nullptr;
  int ld = 0;
  int ncol = 0;
  View2() = default;
  View2(T* p_, int ld_, int ncol_ = 0) : p(p_), ld(ld_), ncol(ncol_) {}
  T& operator()(int i, int j) const { return p[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld]; }
  T* col(int j) const { return p + static_cast<std::ptrdiff_t>(j - 1) * ld; }
};
