// Records and index descriptors written on the command line.
//
//   field       OFFSET:KIND=VALUE   KIND u8 u16 i16 u32 i32 text hex
//   descriptor  OFFSET:LENGTH:TYPE[:dups]   TYPE a number or a name
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "btree/format.h"

namespace rectool {

// Writes one field into the record; false with a reason when it is not a
// field or does not fit.
bool putfield(const std::string& field, std::vector<std::uint8_t>& record, std::string& error);
// Reads a descriptor; false with a reason when it is not one.
bool parsedesc(const std::string& text, IndexDesc& desc, std::string& error);
// Reads a key type by number (0 to 255) or name; -1 when it is neither.
int parsetype(const std::string& text);
// Reads a whole number; false when the text is not one or out of range.
bool parsenumber(const std::string& text, long low, long high, long& value);

}  // namespace rectool
