// The versions of the array loops that a processor can run, and the one the
// routines take: the widest the processor has, or a narrower one held by a
// ScopedVectorPath, so that a test can run every version on one machine and
// compare each with the plain one bit for bit.
#pragma once

namespace plat {

// plain: x86-64 as the build targets it (SSE2); avx2: AVX2 with fused
// multiply-adds; avx512: AVX-512F (vectors of eight doubles) besides. A
// processor that runs a path runs every path before it.
enum class VectorPath : unsigned char { plain, avx2, avx512 };

// "plain", "avx2" or "avx512".
const char* vector_path_name(VectorPath path);

// The widest path this processor runs (asked of it once).
VectorPath processor_vector_path();

namespace detail {
// The path taken, or kUnresolved until it is first asked for.
inline constexpr unsigned char kUnresolved = 0xff;
extern unsigned char gVectorPath;
VectorPath resolve_vector_path();
}  // namespace detail

// The path the array routines take: one load and one test once resolved.
inline VectorPath vector_path() {
  const unsigned char path = detail::gVectorPath;
  if (path == detail::kUnresolved) [[unlikely]]
    return detail::resolve_vector_path();
  return static_cast<VectorPath>(path);
}

// For tests: while it lives, the routines take the path given, or the
// processor's widest where that is narrower; then the path they took before.
class ScopedVectorPath {
 public:
  explicit ScopedVectorPath(VectorPath path);
  ~ScopedVectorPath();
  ScopedVectorPath(const ScopedVectorPath&) = delete;
  ScopedVectorPath& operator=(const ScopedVectorPath&) = delete;

 private:
  unsigned char saved_;
};

// A loop in two versions, compiled for AVX2 and for plain x86-64, and the
// call of the version of the path taken:
//   plain_or_avx2<some_loop>(n, x, y)
// Loop is an always-inline function of the caller's file, so that each
// version compiles its whole body for its own target (a target_clones
// function is chosen at load time, out of a test's reach). Without fused
// multiply-adds under either target, the versions form the same operations
// and give the same bits. Every pointer argument is taken as __restrict
// (the arrays do not overlap), as the loop's own parameters say: the
// compiler goes by the parameters of the outermost function, and does not
// vectorise these loops without it.
namespace detail {

template <class T>
struct NoAlias {
  using type = T;
};
template <class T>
struct NoAlias<T*> {
  using type = T* __restrict;
};

template <auto Loop, class... Args>
[[gnu::noinline]] __attribute__((target("avx2"))) auto avx2_version(typename NoAlias<Args>::type... args) {
  return Loop(args...);
}

template <auto Loop, class... Args>
[[gnu::noinline]] auto plain_version(typename NoAlias<Args>::type... args) {
  return Loop(args...);
}

}  // namespace detail

template <auto Loop, class... Args>
inline auto plain_or_avx2(Args... args) {
  if (vector_path() >= VectorPath::avx2) return detail::avx2_version<Loop, Args...>(args...);
  return detail::plain_version<Loop, Args...>(args...);
}

}  // namespace plat
