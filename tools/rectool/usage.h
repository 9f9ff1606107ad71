// The text of `rectool --help`.
#pragma once

namespace rectool {

// Holds the whole help text as one constant, built from adjacent literals that the compiler joins.
// Each literal carries its own newline; without it two lines of help would run together. Being
// inline, the constant can be included from several sources and still be one object. The type
// names and numbers listed here match those typelabel returns, so a new key type has to be added
// in both places. Type 6 is left out because the survey reports it as a fault in an index
// descriptor: it marks data files.
inline constexpr const char* usagetext =
    "usage: rectool [--ext DATA,INDEX] COMMAND NAME [ARGUMENTS]\n"
    "\n"
    "Creates, changes, dumps and checks the record files of the record manager:\n"
    "the data file NAME + DATA and the index files NAME + INDEX + 0, 1, ...\n"
    "\n"
    "  --ext DATA,INDEX   file extensions (default \".dt,.nx\"; reminders: \".rem,.re\")\n"
    "  --help, --version  this text, the version\n"
    "\n"
    "commands:\n"
    "  create NAME --record LENGTH --index DESC [--index DESC ...] [--dups]\n"
    "      DESC is OFFSET:LENGTH:TYPE[:dups]; TYPE a number or one of\n"
    "      text (0), nocase (1), int16 (3), unsigned (4), uint16 (8), unsigned9 (9);\n"
    "      \":dups\" lets that index hold equal keys, --dups every index.\n"
    "  add NAME FIELD...            adds a record, zero bytes where no field says\n"
    "  delete NAME [--index I] FIELD...\n"
    "      deletes the record whose key in index I (default 0) the fields give\n"
    "      FIELD is OFFSET:KIND=VALUE, KIND one of u8 u16 i16 u32 i32 (numbers,\n"
    "      0x for hex), text (bytes, NUL-padded by the record) or hex (bytes in hex)\n"
    "      e.g. 0:u32=7 4:text=Smith 40:hex=1b00ff\n"
    "  dump NAME [--index I] [--brief]\n"
    "      file headers field by field, the header record, free lists, the tree\n"
    "      of each index node by node and its records in key order (--brief: no\n"
    "      records); faults found are listed at the end\n"
    "  check NAME [--quiet]\n"
    "      tests every rule of the format: headers, header record, free lists,\n"
    "      key order, key counts, leaf depth, child numbers, keys against their\n"
    "      records, the counts btSize compares; then opens a copy through the\n"
    "      record manager and runs its checker and a walk of every index\n"
    "\n"
    "exit status: 0 done (check: the file is sound), 1 the operation failed or a\n"
    "rule is broken (each named on standard error), 2 bad arguments or no data file\n";

}  // namespace rectool
