// Global blocks: one instance of a struct per block, owned by the subsystem
// that fills it. Initial values are the struct's default member initialisers;
// reset_block() puts them back in place (no temporary on the stack, since
// some blocks hold tables of many megabytes).
#pragma once

#include <new>
#include <type_traits>

template <class T>
void reset_block(T& block) {
  static_assert(std::is_trivially_destructible_v<T> || std::is_destructible_v<T>);
  block.~T();
  ::new (static_cast<void*>(&block)) T();
}
