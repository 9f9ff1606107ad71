// Sorting many small items by an unsigned key: a pass per 11 bits of the key
// that differ among them, each a count and a move, in place of the compares
// and swaps of a comparison sort over items scattered by then in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorts `items` by key(item) (std::uint64_t), stably; `room` is taken for the
// passes and left with no meaning. Throws std::bad_alloc as a vector does.
template <class T, class Key>
void radixsort(std::vector<T>& items, std::vector<T>& room, Key key) {
  constexpr int bits = 11;
  constexpr int digits = (64 + bits - 1) / bits;
  constexpr std::size_t buckets = std::size_t{1} << bits;
  auto digit = [](std::uint64_t k, int d) { return static_cast<std::size_t>(k >> (d * bits)) & (buckets - 1); };
  std::vector<std::array<std::size_t, buckets>> counts(digits);
  for (const T& item : items)
    for (int d = 0; d < digits; ++d) ++counts[static_cast<std::size_t>(d)][digit(key(item), d)];
  room.resize(items.size());
  for (int d = 0; d < digits; ++d) {
    std::array<std::size_t, buckets>& count = counts[static_cast<std::size_t>(d)];
    // A digit all the keys share orders nothing.
    if (items.empty() || count[digit(key(items.front()), d)] == items.size()) continue;
    std::size_t at = 0;
    for (std::size_t& c : count) at += std::exchange(c, at);
    for (T& item : items) room[count[digit(key(item), d)]++] = std::move(item);
    items.swap(room);
  }
}
