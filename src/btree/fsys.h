// The table of open record files and the key buffer shared by the API.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "btree/format.h"

struct FsysEntry {
  bool inuse = false;
  std::string name;                            // NAME as given to btOpen
  int data = -1;                               // record-layer slot of the data file
  std::array<int, bt::maxindices> index{};     // slots of the index files
  int current = 0;                             // current index, 0-based
  int count = 0;                               // number of indices
  std::array<IndexDesc, bt::maxindices> desc{};
  RecNo currec = 0;                            // current record, 0 = none
  std::vector<std::uint8_t> curbuf;            // its contents, recsize bytes
  bool damaged = false;                        // a failure could not be undone
  bool readonly = false;                       // opened by btOpenRead
};

inline std::array<FsysEntry, bt::maxfiles> fsys;

// The data-file and index-file extensions (defaults ".dt " and ".nx").
extern const char* dataExt;
extern const char* indexExt;

// 1 when 0 <= entry < 4 and in use; otherwise btFail with empty detail and 0.
int btCheck(int entry);
// btCheck, and 1 only when the record file may be changed; otherwise
// btFail with "opened for reading only" and 0.
int btCheckWritable(int entry);
// Fills the key buffer from the record for index i: 1, or 0 for a bad index.
int btMakeKey(int entry, int i, const void* record);
// The key buffer btMakeKey fills (20 bytes, then a zero byte or two).
std::uint8_t* btKeyBuffer();
void btClearCurrent(int entry);

// NAME + extension (trailing blanks dropped), and NAME + index extension + i;
// with dataExt and indexExt when no extension is given.
std::string btDataName(const std::string& name, const char* ext = dataExt);
std::string btIndexName(const std::string& name, int i, const char* ext = indexExt);

void btFsysReset();
