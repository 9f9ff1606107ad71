// The record manager against SQLite, LMDB and Berkeley DB on the same data:
// 4-byte unsigned keys with 84-byte records, N = 1e3 ... 1e6 (... 1e7 with
// --max 10000000, which takes some minutes and a few GB of disk); random insert,
// exact lookup, find-greater-or-equal, in-order scan, an index build over
// the records and random delete. Prints operations per second, the record
// manager's ratio to each peer (above 1: faster), the bytes a record the
// files take after the inserts, and the cost per operation as N grows.
//
//   bench_btree_bench [--max N] [--store NAME] [--cache MIB] [--runs R] [--no-sync]
//
// The record manager's commit (btSync) puts the files on the disk, as a
// database's does; --no-sync leaves them to the kernel, as the SQLite and
// LMDB stores here do.
//
// --cache sets the memory bound of the DOS file services' page cache, which
// the record manager reads through (its own default otherwise). --runs
// repeats each size R times, the stores taking turns within a round, and
// reports the median time of each phase.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "btree_stores.h"
#include "pc/dosfile.h"
#include "pc/pagecache.h"

namespace bench {

Record makerecord(std::uint32_t key, std::uint32_t key2) {
  Record r{};
  std::memcpy(r.data(), &key, 4);
  std::memcpy(r.data() + 4, &key2, 4);
  for (std::size_t i = 8; i < reclen; ++i) r[i] = static_cast<std::uint8_t>(key >> (i % 4 * 8)) ^ static_cast<std::uint8_t>(i);
  return r;
}

std::uint32_t recordkey(const std::uint8_t* rec) {
  std::uint32_t k = 0;
  std::memcpy(&k, rec, 4);
  return k;
}

}  // namespace bench

namespace {

using namespace bench;

const char* const phases[] = {"insert", "lookup", "find >=", "scan", "index", "delete"};
constexpr int phasecount = 6;

// Seconds per phase, negative when the phase failed.
using Timings = std::array<double, phasecount>;

struct Result {
  Timings t{};
  double bytes = 0;  // the files' size a record after the inserts
};

struct Data {
  std::vector<std::uint32_t> insertorder;
  std::vector<std::uint32_t> lookuporder;
  std::vector<std::uint32_t> deleteorder;
  std::uint32_t groups = 1;  // distinct second keys

  explicit Data(std::size_t n) : groups(static_cast<std::uint32_t>(std::max<std::size_t>(1, n / 4))) {
    // Distinct keys spread over the whole 32-bit range (an odd multiplier
    // is a permutation modulo 2^32), then three independent orders.
    for (std::size_t i = 1; i <= n; ++i) insertorder.push_back(static_cast<std::uint32_t>(i * 2654435761u));
    std::mt19937 random(20261220);
    std::shuffle(insertorder.begin(), insertorder.end(), random);
    lookuporder = deleteorder = sorted = insertorder;
    std::shuffle(lookuporder.begin(), lookuporder.end(), random);
    std::shuffle(deleteorder.begin(), deleteorder.end(), random);
    std::sort(sorted.begin(), sorted.end());
  }
  std::uint32_t key2(std::uint32_t key) const { return (key * 40503u) % groups; }
  // The first key not below k (keys are never 0, so k - 1 of a key has one).
  std::uint32_t atorabove(std::uint32_t k) const { return *std::lower_bound(sorted.begin(), sorted.end(), k); }
  std::vector<std::uint32_t> sorted;
};

class Stopwatch {
 public:
  Stopwatch() : start(std::chrono::steady_clock::now()) {}
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

 private:
  std::chrono::steady_clock::time_point start;
};

// Runs one phase as one transaction; its time, or -1 when it failed.
template <class Work>
double phase(Store& s, Work work) {
  Stopwatch w;
  s.begin();
  const bool ok = work();
  return s.commit() && ok ? w.seconds() : -1;
}

double directorybytes(const std::string& dir) {
  std::uintmax_t total = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir))
    if (f.is_regular_file()) total += f.file_size();
  return static_cast<double>(total);
}

Result measure(Store& s, const Data& d, const std::string& dir) {
  Result r;
  Timings& t = r.t;
  t.fill(-1);
  if (!s.open(dir)) return r;
  const long n = static_cast<long>(d.insertorder.size());
  Record rec;
  t[0] = phase(s, [&] {
    return std::all_of(d.insertorder.begin(), d.insertorder.end(),
                       [&](std::uint32_t k) { return s.insert(makerecord(k, d.key2(k))); });
  });
  r.bytes = directorybytes(dir) / static_cast<double>(n);
  t[1] = phase(s, [&] {
    return std::all_of(d.lookuporder.begin(), d.lookuporder.end(), [&](std::uint32_t k) {
      return s.lookup(k, rec) && rec == makerecord(k, d.key2(k));
    });
  });
  t[2] = phase(s, [&] {
    return std::all_of(d.lookuporder.begin(), d.lookuporder.end(), [&](std::uint32_t k) {
      const std::uint32_t want = d.atorabove(k - 1);
      return s.findge(k - 1, rec) && rec == makerecord(want, d.key2(want));
    });
  });
  t[3] = phase(s, [&] { return s.scan() == n; });
  t[4] = phase(s, [&] { return s.buildindex(); });
  phase(s, [&] {
    s.dropindex();
    return true;
  });
  t[5] = phase(s, [&] {
    return std::all_of(d.deleteorder.begin(), d.deleteorder.end(), [&](std::uint32_t k) { return s.remove(k); });
  });
  s.close();
  return r;
}

// The median of each phase over the rounds (a failure in any round fails it).
Result median(std::vector<Result> rounds) {
  Result m;
  for (int p = 0; p < phasecount; ++p) {
    std::vector<double> x;
    for (const Result& r : rounds) x.push_back(r.t[static_cast<std::size_t>(p)]);
    std::sort(x.begin(), x.end());
    m.t[static_cast<std::size_t>(p)] = x.front() < 0 ? -1 : x[x.size() / 2];
  }
  m.bytes = rounds.front().bytes;
  return m;
}

double opspersecond(double seconds, std::size_t n) { return seconds > 0 ? static_cast<double>(n) / seconds : 0; }

void table(std::size_t n, const std::vector<std::unique_ptr<Store>>& stores, const std::vector<Result>& results) {
  std::vector<Timings> t;
  for (const Result& r : results) t.push_back(r.t);
  std::printf("\nN = %zu: operations per second", n);
  for (std::size_t j = 1; j < stores.size(); ++j) std::printf(", %s/%s", stores[0]->name(), stores[j]->name());
  std::printf(" (above 1: %s faster)\n%-8s", stores[0]->name(), "");
  for (const auto& s : stores) std::printf(" %12s", s->name());
  for (std::size_t j = 1; j < stores.size(); ++j) std::printf(" %10s", (std::string("/") + stores[j]->name()).c_str());
  std::printf("\n");
  for (int p = 0; p < phasecount; ++p) {
    std::printf("%-8s", phases[p]);
    for (const Timings& x : t) {
      if (x[p] < 0)
        std::printf(" %12s", "FAILED");
      else
        std::printf(" %12.0f", opspersecond(x[p], n));
    }
    for (std::size_t j = 1; j < stores.size(); ++j)
      std::printf(" %10.2f", t[0][p] > 0 && t[j][p] > 0 ? t[j][p] / t[0][p] : 0.0);
    std::printf("\n");
  }
  std::printf("%-8s", "bytes");
  for (const Result& r : results) std::printf(" %12.1f", r.bytes);
  std::printf("   (a record, after the inserts)\n");
}

void costs(const std::vector<std::size_t>& sizes, const std::vector<std::unique_ptr<Store>>& stores,
           const std::vector<std::vector<Result>>& all) {
  std::printf("\nnanoseconds per operation as N grows\n%-16s", "");
  for (std::size_t n : sizes) std::printf(" %10zu", n);
  std::printf("\n");
  for (int p = 0; p < phasecount; ++p) {
    for (std::size_t j = 0; j < stores.size(); ++j) {
      std::printf("%-7s %-8s", phases[p], stores[j]->name());
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double s = all[i][j].t[static_cast<std::size_t>(p)];
        std::printf(" %10.0f", s > 0 ? s * 1e9 / static_cast<double>(sizes[i]) : -1.0);
      }
      std::printf("\n");
    }
  }
}

std::vector<std::unique_ptr<Store>> storesnamed(const std::string& only) {
  std::vector<std::unique_ptr<Store>> all;
  all.push_back(recordmanager());
  all.push_back(sqlite());
  if (auto s = lmdb()) all.push_back(std::move(s));
  if (auto s = berkeleydb()) all.push_back(std::move(s));
  if (!only.empty())
    std::erase_if(all, [&](const std::unique_ptr<Store>& s) { return s->name() != only; });
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t max = 1000000;
  std::string only;
  int runs = 1;
  bool sync = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-sync") == 0) sync = false;
    if (i + 1 == argc) break;
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--max") == 0) max = std::strtoul(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--store") == 0) only = argv[++i];
    else if (std::strcmp(argv[i], "--cache") == 0) pc::pagecachelimit(std::strtoul(argv[++i], nullptr, 10) << 20);
  }
  pc::dossynccommits(sync);
  const std::vector<std::unique_ptr<Store>> stores = storesnamed(only);
  if (stores.empty()) {
    std::fprintf(stderr, "no store named %s\n", only.c_str());
    return 2;
  }
  std::printf("4-byte unsigned keys, 84-byte records, files in %s; calgen commits %s\n",
              std::filesystem::temp_directory_path().c_str(),
              sync ? "with fdatasync" : "without fdatasync (--no-sync)");
  std::vector<std::size_t> sizes;
  std::vector<std::vector<Result>> all;
  for (std::size_t n = 1000; n <= max; n *= 10) {
    const Data data(n);
    const pc::PageCacheStats before = pc::pagecachestats();
    std::vector<std::vector<Result>> rounds(stores.size());
    for (int round = 0; round < runs; ++round) {
      // Each round starts with the next store, so that none always runs
      // first (or last) in a round.
      for (std::size_t k = 0; k < stores.size(); ++k) {
        const std::size_t j = (static_cast<std::size_t>(round) + k) % stores.size();
        std::string dir = (std::filesystem::temp_directory_path() / "btbench.XXXXXX").string();
        if (!mkdtemp(dir.data())) return 1;
        rounds[j].push_back(measure(*stores[j], data, dir));
        std::filesystem::remove_all(dir);
      }
    }
    std::vector<Result> row;
    for (auto& r : rounds) row.push_back(median(r));
    table(n, stores, row);
    // Only the record manager reads through the DOS file services.
    const pc::PageCacheStats after = pc::pagecachestats();
    const long hits = after.hits - before.hits;
    const long misses = after.misses - before.misses;
    if (hits + misses > 0)
      std::printf("calgen through the DOS page cache: %ld hits, %ld misses (%.1f%% hits)\n", hits, misses,
                  100.0 * static_cast<double>(hits) / static_cast<double>(hits + misses));
    std::fflush(stdout);
    sizes.push_back(n);
    all.push_back(row);
  }
  costs(sizes, stores, all);
  return 0;
}
