// The DOS file services under the record manager's access patterns: small
// reads at random offsets (B-tree nodes), small sequential reads (records
// in order) and small writes, each with an 8 MiB read cache (smaller than the
// 32 MiB case, so misses show) and with the cache switched off.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pc/dosfile.h"
#include "pc/pagecache.h"

namespace {

constexpr long filesize = 32L << 20;

struct Workload {
  const char* name;
  long operations;
  long (*run)(int handle, long operations);  // returns a checksum
};

long randomreads(int handle, long operations, long span, std::size_t size) {
  std::mt19937_64 rng(1);
  std::vector<char> buf(size);
  long sum = 0;
  for (long i = 0; i < operations; ++i) {
    long at = static_cast<long>(rng() % static_cast<unsigned long>(span - static_cast<long>(size)));
    pc::dosseek(handle, at, pc::Whence::set);
    sum += pc::dosread(handle, buf.data(), size) + buf[0];
  }
  return sum;
}

long hotnodes(int handle, long operations) { return randomreads(handle, operations, 4L << 20, 512); }
long coldnodes(int handle, long operations) { return randomreads(handle, operations, filesize, 512); }

// A keyed lookup: three index nodes from a 2 MiB index, then the record
// from anywhere in the data.
long lookups(int handle, long operations) {
  std::mt19937_64 rng(3);
  char node[512], record[84];
  long sum = 0;
  for (long i = 0; i < operations; ++i) {
    for (int level = 0; level < 3; ++level) {
      pc::dosseek(handle, static_cast<long>(rng() % (2UL << 20)) & ~511L, pc::Whence::set);
      sum += pc::dosread(handle, node, sizeof node);
    }
    pc::dosseek(handle, (2L << 20) + static_cast<long>(rng() % static_cast<unsigned long>(filesize - (3L << 20))),
                pc::Whence::set);
    sum += pc::dosread(handle, record, sizeof record);
  }
  return sum;
}

long records(int handle, long operations) {
  char buf[84];
  long sum = 0;
  pc::dosseek(handle, 0, pc::Whence::set);
  for (long i = 0; i < operations; ++i) sum += pc::dosread(handle, buf, sizeof buf) + buf[0];
  return sum;
}

long writes(int handle, long operations) {
  std::mt19937_64 rng(2);
  char buf[84] = {1};
  long sum = 0;
  for (long i = 0; i < operations; ++i) {
    pc::dosseek(handle, static_cast<long>(rng() % (4UL << 20)), pc::Whence::set);
    sum += pc::doswrite(handle, buf, sizeof buf);
  }
  return sum;
}

double nanosper(const Workload& w, int handle) {
  auto start = std::chrono::steady_clock::now();
  volatile long sink = w.run(handle, w.operations);
  (void)sink;
  std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  return took.count() / static_cast<double>(w.operations);
}

}  // namespace

int main() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "dosfile_bench";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "BENCH.DAT").string();
  int h = pc::doscreate(path);
  std::vector<char> block(1 << 20, 'x');
  for (long at = 0; at < filesize; at += static_cast<long>(block.size())) pc::doswrite(h, block.data(), block.size());
  pc::dosclose(h);

  const Workload workloads[] = {
      {"512-byte reads, random in 4 MiB", 400000, hotnodes},
      {"512-byte reads, random in 32 MiB", 200000, coldnodes},
      {"lookup: 3 nodes in 2 MiB + 1 record", 100000, lookups},
      {"84-byte reads in order", 400000, records},
      {"84-byte writes, random in 4 MiB", 100000, writes},
  };
  std::printf("%-36s %14s %14s %8s\n", "ns per operation", "cache 8 MiB", "no cache", "ratio");
  for (const Workload& w : workloads) {
    double timed[2];
    for (int off = 0; off < 2; ++off) {
      pc::pagecachelimit(off ? 0 : std::size_t{8} << 20);
      h = pc::dosopen(path, pc::Access::readwrite);
      w.run(h, w.operations / 10);  // warm up the disk's and our cache
      timed[off] = nanosper(w, h);
      pc::dosclose(h);
    }
    std::printf("%-36s %14.0f %14.0f %7.1fx\n", w.name, timed[0], timed[1], timed[1] / timed[0]);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
