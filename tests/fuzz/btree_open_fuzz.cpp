// fuzz-libs: rectool_inspect btree pc
// Record files from arbitrary bytes: the input is a data file and two index
// files (two 16-bit little-endian lengths, then the data file, index file 0
// and, to the end, index file 1). The manager opens them, walks every index
// both ways, searches for a few keys and runs its checker. A file the checker
// passes must also walk in exactly btSize steps, and must stay sound when a
// record is added and deleted again. The record-file tool reads and dumps
// the same files on its own; a file it finds sound the manager must open
// and its checker pass.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "btree/btree.h"
#include "dump.h"
#include "fuzzkit.h"
#include "image.h"
#include "pc/dosfile.h"
#include "survey.h"

using fuzzkit::check;

namespace {

// Steps a walk may take: more than any file of the fuzzer's size can hold.
constexpr long stepbound = 4000;

// The files live in a scratch directory of this process.
const std::string base = "F";

// Records met walking forwards from the first (or backwards from the last).
long walk(int h, std::vector<std::uint8_t>& rec, bool forwards) {
  if ((forwards ? btStart(h, rec.data()) : btEnd(h, rec.data())) != 1) return 0;
  long met = 1;
  const int end = forwards ? -1 : -2;
  for (long i = 0; i < stepbound; ++i) {
    if ((forwards ? btNext(h, rec.data()) : btPrev(h, rec.data())) != 1) return -1;
    if (btStatus() == end) return met;
    ++met;
  }
  return -1;
}

void searches(int h, std::vector<std::uint8_t>& rec, const std::uint8_t* data, std::size_t size) {
  for (int fill : {0x00, 0x41, 0x7F, 0xFF}) {
    std::fill(rec.begin(), rec.end(), fill);
    btFind(h, rec.data());
    std::fill(rec.begin(), rec.end(), fill);
    btRead(h, rec.data());
  }
  // Keys taken from the input itself are likelier to be present.
  for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = data[i % size];
  btRead(h, rec.data());
}

// On a file the checker passes: every index walks in btSize steps both ways,
// and an added and deleted record leaves it sound.
void soundfile(int h, std::vector<std::uint8_t>& rec) {
  const std::int32_t size = btSize(h);
  check(size >= 0);
  const int count = fsys[h - 1].count;
  for (int i = 0; i < count; ++i) {
    check(btSelect(h, i) != -1);
    check(walk(h, rec, true) == size);
    check(walk(h, rec, false) == size);
  }
  btSelect(h, 0);
  if (size > 0) {
    check(btStart(h, rec.data()) == 1);
    const std::size_t at = static_cast<std::size_t>(fsys[h - 1].desc[0].keyoff);
    rec[at] = static_cast<std::uint8_t>(rec[at] ^ 0x5A);
  }
  if (btAdd(h, rec.data()) == 1) {
    check(btVerify(h).empty());
    check(btSize(h) == size + 1);
    check(btDelete(h) == 1);
  }
  check(btVerify(h).empty());
  check(btSize(h) == size);
}

}  // namespace

// Every run walks whole files and hits many features.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::start(argc, argv, "btfuzz", fuzzkit::Schedule::plain);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzkit::InScratch here;
  if (size < 4) return 0;
  const std::size_t datalen = data[0] | data[1] << 8;
  const std::size_t index0len = data[2] | data[3] << 8;
  const std::uint8_t* body = data + 4;
  const std::size_t bodylen = size - 4;
  if (datalen + index0len > bodylen) return 0;
  fuzzkit::dosfresh();
  btReset();
  fuzzkit::writefile(base + ".dt", body, datalen);
  fuzzkit::writefile(base + ".nx0", body + datalen, index0len);
  fuzzkit::writefile(base + ".nx1", body + datalen + index0len, bodylen - datalen - index0len);

  const rectool::RecordFileImage image = rectool::loadrecordfile(base);
  const rectool::Survey survey = rectool::survey(image);
  static std::FILE* const devnull = std::fopen("/dev/null", "w");
  rectool::dump(devnull, image, survey, {});

  const int h = btOpen(base.c_str());
  if (survey.faults.empty()) check(h > 0 && btVerify(h).empty());
  if (h <= 0) return 0;
  std::vector<std::uint8_t> rec(fsys[h - 1].curbuf.size(), 0);
  const int count = fsys[h - 1].count;
  for (int i = 0; i < count; ++i) {
    btSelect(h, i);
    walk(h, rec, true);
    walk(h, rec, false);
    searches(h, rec, data, size);
  }
  btSelect(h, 0);
  if (btVerify(h).empty()) soundfile(h, rec);
  btSize(h);
  btClose(h);
  return 0;
}
