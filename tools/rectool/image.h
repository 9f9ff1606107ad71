// A record file read straight from disk, byte for byte, without the record
// manager: what the dump shows and the check judges, whatever state the
// files are in. Nothing here trusts a number read from a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "btree/fileheader.h"
#include "btree/format.h"

namespace rectool {

// One data or index file: its header and the records after it.
struct FileImage {
  std::string path;                 // the name as built from NAME and the extension
  bool present = false;
  std::vector<std::uint8_t> bytes;  // the whole file
  BtFileHeader header;
  std::uint32_t records = 0;        // whole records the file holds after its header
  long stray = 0;                   // bytes after the last whole record

  // Record n (1-based), or nullptr when it lies beyond the file.
  const std::uint8_t* record(std::uint32_t n) const;
};

// The data file, its header record and the index files it names.
struct RecordFileImage {
  std::string name;
  FileImage data;
  int count = 0;                    // index count of the header record, as stored
  std::vector<IndexDesc> desc;      // the descriptors that fit in the record (at most 10)
  std::vector<FileImage> index;     // one per descriptor
};

// Reads a file through the DOS name rules; the image is not present when the
// file cannot be read or is shorter than its header.
FileImage loadfile(const std::string& path);
// Reads NAME with the data and index extensions now set (dataExt, indexExt).
RecordFileImage loadrecordfile(const std::string& name);

// Whether record bytes carry the deleted-record mark; the next free record.
bool isdeleted(const std::uint8_t* rec, int recsize);
std::uint32_t nextfree(const std::uint8_t* rec);

}  // namespace rectool
