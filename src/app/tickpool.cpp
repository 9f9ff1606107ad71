#include "app/tickpool.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t blocksize = std::size_t{1} << 20;
constexpr std::size_t alignment = alignof(std::max_align_t);

std::vector<void*> blocks;
std::size_t used = blocksize;  // in the last block: none left until one is taken

}  // namespace

void* tickpooltake(std::size_t size) {
  size = (size + alignment - 1) / alignment * alignment;
  if (size > blocksize) return nullptr;
  if (blocks.empty() || used + size > blocksize) {
    void* block = std::malloc(blocksize);
    if (block == nullptr) return nullptr;
    try {
      blocks.push_back(block);
    } catch (const std::bad_alloc&) {
      std::free(block);
      return nullptr;
    }
    used = 0;
  }
  void* room = static_cast<char*>(blocks.back()) + used;
  used += size;
  return room;
}

void tickpoolrelease() {
  for (void* block : blocks) std::free(block);
  blocks.clear();
  used = blocksize;
}
