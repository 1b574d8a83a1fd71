// Arrays on 64-byte boundaries: a cache line, and at least what any vector
// load of the machine or of the FFT library wants. Arrays that the library
// transforms and vector loops read whole then start where a wide load does
// not straddle two cache lines.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace plat {

inline constexpr std::size_t kArrayAlignment = 64;

template <class T>
struct AlignedAllocator {
  using value_type = T;

  constexpr AlignedAllocator() noexcept = default;
  template <class U>
  constexpr AlignedAllocator(const AlignedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kArrayAlignment}));
  }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, std::align_val_t{kArrayAlignment}); }

  template <class U>
  friend constexpr bool operator==(const AlignedAllocator&, const AlignedAllocator<U>&) noexcept {
    return true;
  }
};

// A std::vector whose data start on a 64-byte boundary.
template <class T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;

}  // namespace plat
