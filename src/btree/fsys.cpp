/*
 * Guards access to the table of open record files, builds index keys from records and forms file
 * names. Entries here count from 0, while API handles count from 1, so callers pass handle - 1.
 * The single key buffer is shared by all files: each btMakeKey overwrites the last key.
 */
#include "btree/fsys.h"

#include <algorithm>
#include <cstring>

#include "btree/errors.h"
#include "btree/records.h"

const char* dataExt = ".dt ";
const char* indexExt = ".nx";

namespace {

std::array<std::uint8_t, bt::maxkeylen + 4> keybuffer{};

// Linux keeps trailing blanks in names; DOS treated them as padding.
std::string trimmed(const char* ext) {
  std::string s = ext ? ext : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

int btCheck(int entry) {
  if (entry >= 0 && entry < bt::maxfiles && fsys[entry].inuse) return 1;
  return btFail(0, "");
}

int btCheckWritable(int entry) {
  if (!btCheck(entry)) return 0;
  return fsys[entry].readonly ? btFail(0, "opened for reading only") : 1;
}

int btMakeKey(int entry, int i, const void* record) {
  // Cleared before the index is checked, so a refused call leaves zeros, and a short key is
  // followed by zeros.
  keybuffer.fill(0);
  const FsysEntry& e = fsys[entry];
  if (i < 0 || i >= e.count) return 0;
  const IndexDesc& d = e.desc[i];
  std::memcpy(keybuffer.data(), static_cast<const std::uint8_t*>(record) + d.keyoff,
              static_cast<std::size_t>(std::clamp<int>(d.keylen, 0, bt::maxkeylen)));
  return 1;
}

std::uint8_t* btKeyBuffer() { return keybuffer.data(); }

void btClearCurrent(int entry) {
  FsysEntry& e = fsys[entry];
  e.currec = 0;
  // Zeroes the contents but keeps the buffer's size.
  std::fill(e.curbuf.begin(), e.curbuf.end(), 0);
}

std::string btDataName(const std::string& name, const char* ext) { return name + trimmed(ext); }

// With the default extension, name "A" and i = 2 give "A.nx2".
std::string btIndexName(const std::string& name, int i, const char* ext) {
  return name + trimmed(ext) + std::to_string(i);
}

void btFsysReset() {
  for (FsysEntry& e : fsys) e = FsysEntry{};
  dataExt = ".dt ";
  indexExt = ".nx";
}
