/*
 * Prints a loaded record file and its survey as text. The data file comes first with its header,
 * free list and index descriptors, then each chosen index with its header, free list, tree shape
 * and, unless brief, its records in key order. Raw values come from the image; free lists, trees
 * and faults come from the survey, and dump passes both to the helpers. The faults are printed
 * last.
 */
#include "dump.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "text.h"

namespace rectool {

namespace {

void header(std::FILE* out, const FileImage& f) {
  const BtFileHeader& h = f.header;
  std::fprintf(out, "  itemlen   %d\n  filetype  %d\n  version   %d\n  recsize   %d\n", h.itemlen,
               h.filetype, h.version, h.recsize);
  std::fprintf(out, "  handle    %d\n  updating  %d\n  nrecs     %u\n  nkeys     %u\n", h.handle,
               h.updating, h.nrecs, h.nkeys);
  std::fprintf(out, "  freehead  %u\n  root      %u\n  depth     %d\n  curpath  ", h.freehead, h.root, h.depth);
  // The depth is printed above as stored, but clamped before it limits the loop: -3 lists no path,
  // and a huge value stops at bt::maxdepth.
  for (int i = 0; i < std::clamp(h.depth, 0, bt::maxdepth); ++i) std::fprintf(out, " %u", h.curpath[i]);
  std::fprintf(out, "\n  curkey    %s\n", hex(h.curkey.data(), h.curkey.size()).c_str());
  // The stored name may fill its array with no closing zero, so its length is bounded by the array
  // size.
  const std::string name(h.filename.data(), strnlen(h.filename.data(), h.filename.size()));
  std::fprintf(out, "  dups      %d\n  dupseq    %u\n  filename  \"%s\"\n  opencount %d\n", h.dups,
               h.dupseq, name.c_str(), h.opencount);
  std::fprintf(out, "  records   %u in the file", f.records);
  if (f.stray) std::fprintf(out, ", %ld stray bytes after them", f.stray);
  std::fputc('\n', out);
}

void freelist(std::FILE* out, const FreeList& list) {
  std::fprintf(out, "  free list (%zu):", list.order.size());
  for (std::size_t i = 0; i < list.order.size(); ++i) {
    // A long list is cut after 20 entries and ended with its last one: of 25 entries, the first 20
    // are shown, then "..." and the 25th.
    if (i == 20) {
      std::fprintf(out, " ... %u", list.order.back());
      break;
    }
    std::fprintf(out, " %u", list.order[i]);
  }
  std::fprintf(out, list.faults.empty() ? "\n" : " (broken)\n");
}

void headerrecord(std::FILE* out, const RecordFileImage& file) {
  std::fprintf(out, "header record: %d indices\n", file.count);
  for (std::size_t i = 0; i < file.desc.size(); ++i) {
    const IndexDesc& d = file.desc[i];
    std::fprintf(out, "  index %zu: offset %d length %d type %d (%s%s)\n", i, d.keyoff, d.keylen,
                 d.keytype, typelabel(d.keytype), (d.keytype & bt::dupflag) ? ", dups" : "");
  }
}

void shape(std::FILE* out, const Tree& tree, int keylen, int type, bool dups) {
  std::fprintf(out, "  tree: %d level%s, %zu nodes, %zu keys\n", tree.depth, tree.depth == 1 ? "" : "s", tree.nodes.size(), tree.keys.size());
  for (const Node& n : tree.nodes) {
    // The width 2 * level indents by depth: a node at level 2 stands four columns further in than
    // one at level 0.
    std::fprintf(out, "  %*snode %d: %d key%s", 2 * n.level, "", n.number, n.count, n.count == 1 ? "" : "s");
    // A node without entries has no first or last key to print.
    if (!n.e.empty())
      std::fprintf(out, " %s .. %s", keytext(n.e.front().key.data(), keylen, type, dups).c_str(),
                   keytext(n.e.back().key.data(), keylen, type, dups).c_str());
    if (n.leaf()) {
      std::fputs(", leaf\n", out);
      continue;
    }
    // child0 stands apart from the entries and each entry adds a child of its own, so a node with
    // 3 entries lists 4 children.
    std::fprintf(out, ", children %d", n.child0);
    for (const Entry& e : n.e) std::fprintf(out, " %d", e.child);
    std::fputc('\n', out);
  }
}

// A record in hex and as text, its trailing zero bytes left out and counted.
std::string recordhex(const std::uint8_t* rec, std::size_t size) {
  std::size_t used = size;
  while (used > 0 && rec[used - 1] == 0) --used;
  // Rounds up to whole groups of four bytes, but not past the record. In a 32-byte record whose
  // last nonzero byte is the sixth, 6 becomes 8 and "+24 zero bytes" follows; in a 10-byte record
  // 9 would become 12 and is held at 10.
  used = std::min(size, (used + 3) / 4 * 4);
  std::string text = hex(rec, used);
  if (used < size) text += cat(used ? " " : "", "+", size - used, " zero bytes");
  text += "  |";
  for (std::size_t i = 0; i < used; ++i) text += rec[i] >= 0x20 && rec[i] < 0x7F ? static_cast<char>(rec[i]) : '.';
  return text + "|";
}

void records(std::FILE* out, const FileImage& data, const Tree& tree, int keylen, int type, bool dups) {
  std::fputs("  records in key order:\n", out);
  for (const Entry& e : tree.keys) {
    std::fprintf(out, "    %s  record %d", keytext(e.key.data(), keylen, type, dups).c_str(), e.rec);
    // Record 1 is the header record, so a key pointing to it or below is not looked up. A non-null
    // result also means recsize is positive, since an image without a positive recsize has no
    // records.
    const std::uint8_t* rec = e.rec > 1 ? data.record(static_cast<std::uint32_t>(e.rec)) : nullptr;
    if (rec)
      std::fprintf(out, ": %s\n", recordhex(rec, static_cast<std::size_t>(data.header.recsize)).c_str());
    else
      std::fputs(" (not a record of the data file)\n", out);
  }
}

}  // namespace

void dump(std::FILE* out, const RecordFileImage& file, const Survey& s, const DumpOptions& options) {
  std::fprintf(out, "data file %s\n", file.data.path.c_str());
  header(out, file.data);
  freelist(out, s.datafree);
  headerrecord(out, file);
  for (std::size_t i = 0; i < file.index.size(); ++i) {
    // A negative option selects all indices. A number beyond the last index matches none, and no
    // index section is printed.
    if (options.index >= 0 && static_cast<std::size_t>(options.index) != i) continue;
    const FileImage& f = file.index[i];
    std::fprintf(out, "index %zu file %s\n", i, f.path.c_str());
    if (!f.present) {
      std::fputs("  (missing)\n", out);
      continue;
    }
    header(out, f);
    // The survey's entries are read with the same i as the image's, so both lists must keep the
    // same order.
    freelist(out, s.index[i].free);
    const int keylen = file.desc[i].keylen;
    // Key texts are formed with the length from the descriptor, but with the type and the dups
    // setting from the index file's own header.
    const bool dups = f.header.dups == 1;
    shape(out, s.index[i].tree, keylen, f.header.filetype, dups);
    if (!options.brief) records(out, file.data, s.index[i].tree, keylen, f.header.filetype, dups);
  }
  // A negative size means there is none to show.
  if (s.size >= 0) std::fprintf(out, "btSize %ld\n", s.size);
  for (const std::string& fault : s.faults) std::fprintf(out, "fault: %s\n", fault.c_str());
}

}  // namespace rectool
