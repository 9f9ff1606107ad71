/*
 * Loads whole files into memory and derives the record layout from their headers. The data file
 * comes first, because its record 1 says how many indices there are and describes them; one index
 * file is then loaded per descriptor. A file that fails to load leaves an image with no records,
 * not an error.
 */
#include "image.h"

#include <algorithm>
#include <cstring>

#include "btree/fsys.h"
#include "pc/dosfile.h"

using namespace bt::detail;

namespace rectool {

namespace {

bool readall(const std::string& path, std::vector<std::uint8_t>& out) {
  int h = pc::dosopen(path, pc::Access::read);
  if (h < 0) return false;
  std::uint8_t chunk[65536];
  long got = 0;
  while ((got = pc::dosread(h, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + got);
  pc::dosclose(h);
  // The loop ends on 0 at the end of the file or on a negative result; only the first counts as
  // success.
  return got == 0;
}

}  // namespace

const std::uint8_t* FileImage::record(std::uint32_t n) const {
  if (n < 1 || n > records) return nullptr;
  return bytes.data() + bt::headersize + static_cast<std::size_t>(n - 1) * header.recsize;
}

FileImage loadfile(const std::string& path) {
  FileImage f;
  f.path = path;
  if (pc::doskind(path) != pc::FileKind::file || !readall(path, f.bytes) ||
      f.bytes.size() < static_cast<std::size_t>(bt::headersize))
    return f;
  f.present = true;
  HeaderBytes hb;
  std::copy_n(f.bytes.begin(), bt::headersize, hb.begin());
  f.header = btHeaderDecode(hb);
  const long body = static_cast<long>(f.bytes.size()) - bt::headersize;
  // A body of 100 bytes with recsize 30 gives 3 records and 10 stray bytes. A recsize of 0 or less
  // gives no records, so record() returns nullptr.
  if (f.header.recsize > 0) {
    f.records = static_cast<std::uint32_t>(body / f.header.recsize);
    f.stray = body % f.header.recsize;
  } else {
    f.stray = body;
  }
  return f;
}

RecordFileImage loadrecordfile(const std::string& name) {
  RecordFileImage r;
  r.name = name;
  r.data = loadfile(btDataName(name));
  const std::uint8_t* hdr = r.data.record(1);
  if (!hdr || r.data.header.recsize < 2) return r;
  r.count = le::gets16(hdr);
  // The count takes 2 bytes and each descriptor 6, so a 20-byte record has room for 3. A negative
  // count reads none.
  const int fit = std::min({r.count, bt::maxindices, (r.data.header.recsize - 2) / 6});
  for (int i = 0; i < fit; ++i) {
    const std::uint8_t* d = hdr + 2 + 6 * i;
    r.desc.push_back(IndexDesc{le::gets16(d), le::gets16(d + 2), le::gets16(d + 4)});
    r.index.push_back(loadfile(btIndexName(name, i)));
  }
  return r;
}

bool isdeleted(const std::uint8_t* rec, int recsize) {
  return recsize >= bt::minrecsize && bt::deleted(rec);
}

std::uint32_t nextfree(const std::uint8_t* rec) { return le::get32(rec + 5); }

}  // namespace rectool
