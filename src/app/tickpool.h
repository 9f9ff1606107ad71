// The gathered entries' memory: taken from blocks and given back all at
// once when the list is emptied, so that a list of a million entries is a
// few hundred allocations, not three million, and releasing it is as few.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

// Room for `size` bytes aligned to `alignment` (a power of two, at most a
// block's); nullptr without memory.
void* tickpooltake(std::size_t size, std::size_t alignment);
// Every block given back: what was taken is gone.
void tickpoolrelease();

// A value-initialised T from the pool; nullptr without memory.
template <class T>
T* tickpoolnew() {
  static_assert(std::is_trivially_destructible_v<T>, "pool entries are never destroyed one by one");
  void* room = tickpooltake(sizeof(T), alignof(T));
  return room != nullptr ? new (room) T{} : nullptr;
}
