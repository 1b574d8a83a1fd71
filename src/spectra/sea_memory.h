// Allocation of the sea-input and irregular-sea work arrays without exceptions.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

// v := n values of T(); false (and v empty) when the memory cannot be had.
template <class T, class A>
bool try_allocate(std::vector<T, A>& v, long long n) {
  try {
    v.assign(static_cast<std::size_t>(n < 0 ? 0 : n), T());
  } catch (const std::bad_alloc&) {
    v.clear();
    return false;
  }
  return true;
}
