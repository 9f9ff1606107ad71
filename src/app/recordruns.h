// Records of a file of fixed-size records read in runs of neighbours: the
// wanted records, sorted by number, are read a run at a time, a run going on
// over small gaps of records not wanted, so that a pass over many records
// all over a file reads each stretch of it once, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Records first..first+count-1 (numbered from 1, after a header of `header`
// bytes, each `size` bytes) into `into`, by one seek and as few reads as the
// file allows: how many of them arrived whole.
std::uint32_t readrecordrun(int fd, long header, std::size_t size, std::uint32_t first, std::uint32_t count,
                            std::uint8_t* into);

// Where the run that begins at items[i] ends: the items are in the order of
// record(item), and a run takes the next item while it is `together` with
// the run's first, lies within `most` records of it and within `gap` of the
// item before.
template <class T, class Record, class Together>
std::size_t runend(const std::vector<T>& items, std::size_t i, std::uint32_t most, std::uint32_t gap, Record record,
                   Together together) {
  const std::uint32_t head = record(items[i]);
  std::size_t end = i + 1;
  while (end < items.size() && together(items[i], items[end]) && record(items[end]) - head < most &&
         record(items[end]) - record(items[end - 1]) <= gap)
    ++end;
  return end;
}
