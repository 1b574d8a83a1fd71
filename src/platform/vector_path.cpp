// The processor's vector paths and the one the array routines take.
#include "platform/vector_path.h"

namespace plat {

namespace detail {

// constinit sets kUnresolved before any start-up code of other files runs; a zero here would
// already read as VectorPath::plain.
constinit unsigned char gVectorPath = kUnresolved;

VectorPath resolve_vector_path() {
  const VectorPath path = processor_vector_path();
  gVectorPath = static_cast<unsigned char>(path);
  return path;
}

}  // namespace detail

const char* vector_path_name(VectorPath path) {
  switch (path) {
    case VectorPath::plain:
      return "plain";
    case VectorPath::avx2:
      return "avx2";
    case VectorPath::avx512:
      return "avx512";
  }
  return "?";
}

VectorPath processor_vector_path() {
  static const VectorPath widest = [] {
    // The avx2 path also uses fused multiply-adds, so a processor without fma gets plain even if
    // it has AVX2.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return VectorPath::plain;
    if (!__builtin_cpu_supports("avx512f")) return VectorPath::avx2;
    return VectorPath::avx512;
  }();
  return widest;
}

// saved_ may be kUnresolved, in which case the next vector_path() after the destructor resolves
// afresh. Asking for avx512 where avx2 is widest holds avx2.
ScopedVectorPath::ScopedVectorPath(VectorPath path) : saved_(detail::gVectorPath) {
  const VectorPath widest = processor_vector_path();
  detail::gVectorPath = static_cast<unsigned char>(path < widest ? path : widest);
}

ScopedVectorPath::~ScopedVectorPath() { detail::gVectorPath = saved_; }

}  // namespace plat
