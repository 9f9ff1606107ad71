#include "app/tickpool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <vector>

#include "base/check.h"

namespace {

// A block is one huge page where the system has them: a million entries
// then take a few hundred page faults and the report's walk along the list,
// from entry to entry all over the blocks, as few TLB misses.
constexpr std::size_t blocksize = std::size_t{2} << 20;

std::vector<void*> blocks;
std::size_t used = blocksize;  // in the last block: none left until one is taken

}  // namespace

// Each entry takes only its own alignment: a tickler of 120 bytes rounded to
// 16 would be a million times 8 bytes more.
void* tickpooltake(std::size_t size, std::size_t alignment) {
  // Blocks start at a multiple of their size: an offset so aligned is an address so aligned.
  CALGEN_CHECK(alignment != 0 && (alignment & (alignment - 1)) == 0 && alignment <= blocksize);
  const std::size_t at = (used + alignment - 1) & ~(alignment - 1);
  if (size > blocksize) return nullptr;
  if (blocks.empty() || at > blocksize || size > blocksize - at) {
    void* block = std::aligned_alloc(blocksize, blocksize);
    if (block == nullptr) return nullptr;
    madvise(block, blocksize, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
    try {
      blocks.push_back(block);
    } catch (const std::bad_alloc&) {
      std::free(block);
      return nullptr;
    }
    used = 0;
  } else {
    used = at;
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
