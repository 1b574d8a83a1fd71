// Global blocks: one instance of a struct per block, owned by the subsystem
// that fills it. Initial values are the struct's default member initialisers;
// reset_block() puts them back in place (no temporary on the stack, since
// some blocks hold tables of many megabytes).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

template <class T>
void reset_block(T& block) {
  static_assert(std::is_trivially_destructible_v<T> || std::is_destructible_v<T>);
  block.~T();
  ::new (static_cast<void*>(&block)) T();
}

// Sets n bytes at p to zero. The whole pages inside go back to the system
// instead of being written, so that clearing a table of megabytes that a run
// never filled touches none of its pages. Only for storage whose pages hold
// no initial value from the program file: zero-initialised globals, the
// heap and the stack.
void clear_zero_storage(void* p, std::size_t n);

// reset_block() for a block of plain numbers whose initial value is all
// zero bits (a zero-initialised global), through clear_zero_storage().
template <class T>
void clear_zero_block(T& block) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  clear_zero_storage(static_cast<void*>(&block), sizeof(T));
}

// Gives a variable (a field of a global block) another value for the length
// of a scope and puts its earlier value back when the scope ends, on every
// return path: a routine that hands a value down through a block raises it
// with one of these rather than restoring it by hand.
template <class T>
class ScopedValue {
 public:
  // Keeps the variable's value; the scope may change it freely.
  explicit ScopedValue(T& variable) : variable_(variable), kept_(variable) {}
  ScopedValue(T& variable, const T& value) : variable_(variable), kept_(variable) { variable_ = value; }
  ~ScopedValue() { variable_ = kept_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  const T kept_;
};
