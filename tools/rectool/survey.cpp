/*
 * Judges a record file from its images and collects broken rules as lines of text. Judge checks
 * the data file's header and descriptors first, then walks its free list, because the record
 * counts, the deleted marks and the keys of each index are all tested against that list. Each
 * index goes through its own header, free list and tree before its keys are matched with the
 * records, and the key counts are compared last. A fault does not end the run; a check is skipped
 * where an earlier fault leaves it nothing sensible to read.
 */
#include "survey.h"

#include <cstring>

#include "text.h"

using namespace bt::detail;

namespace rectool {

namespace {

// Keeps references, so the file and the survey must outlive it. run appends to the survey, which
// therefore has to start out fresh.
class Judge {
 public:
  Judge(const RecordFileImage& f, Survey& s) : file(f), out(s) {}

  void run() {
    datafile();
    // counts, liverecords and keys read datafree, so it has to be filled before them.
    out.datafree = walkfreelist(file.data);
    take(out.datafree.faults);
    counts(file.data, out.datafree);
    liverecords();
    for (std::size_t i = 0; i < file.desc.size(); ++i) indexfile(static_cast<int>(i));
    sizes();
  }

 private:
  const RecordFileImage& file;
  Survey& out;

  void fault(const std::string& where, const std::string& text) { out.faults.push_back(cat(where, ": ", text)); }
  void take(const std::vector<std::string>& faults) { out.faults.insert(out.faults.end(), faults.begin(), faults.end()); }

  // What every file's header must say, data or index.
  void common(const FileImage& f) {
    if (f.stray != 0) fault(f.path, cat(f.stray, " bytes after the last whole record"));
    if (f.header.updating != 0)
      fault(f.path, "updating flag set: the file was not flushed, and btOpen refuses it");
  }

  void datafile() {
    const FileImage& d = file.data;
    const BtFileHeader& h = d.header;
    if (h.filetype != bt::datatype) fault(d.path, cat("filetype ", h.filetype, " (a data file has 6)"));
    if (h.recsize != h.itemlen) fault(d.path, cat("recsize ", h.recsize, " differs from itemlen ", h.itemlen));
    if (h.recsize < bt::minrecsize)
      fault(d.path, cat("records of ", h.recsize, " bytes cannot hold a deleted record (9 bytes)"));
    common(d);
    if (d.records < 1) {
      fault(d.path, "no header record");
      return;
    }
    // A header record needs 6 bytes per descriptor and 2 more: 3 descriptors take 6 * 3 + 2 = 20
    // bytes.
    if (file.count < 1 || file.count > bt::maxindices)
      fault(d.path, cat("header record: index count ", file.count, " (1 to 10)"));
    else if (h.recsize < 6 * file.count + 2)
      fault(d.path, cat("header record: ", file.count, " descriptors do not fit in ", h.recsize, " bytes"));
    for (std::size_t i = 0; i < file.desc.size(); ++i) descriptor(static_cast<int>(i));
  }

  void descriptor(int i) {
    const IndexDesc& x = file.desc[i];
    const std::string where = cat(file.data.path, ": index ", i);
    if (x.keylen < 1 || x.keylen > bt::maxkeylen) fault(where, cat("key length ", x.keylen, " (1 to 20)"));
    // A key may end exactly where the record ends: in a 100-byte record, offset 96 with length 4
    // gives 100 and passes, offset 97 gives 101 and is a fault.
    if (x.keyoff < 0 || x.keyoff + x.keylen > file.data.header.recsize)
      fault(where, cat("key at ", x.keyoff, " length ", x.keylen, " lies outside the ",
                       file.data.header.recsize, "-byte record"));
    if ((x.keytype & 0x0F) == bt::datatype) fault(where, "key type 6 is kept for data files");
  }

  // The limits of descriptor as a yes or no. indexfile skips the tree and its keys when this is
  // false, since comparing a key field outside the record would read past it.
  bool keyfits(const IndexDesc& x) const {
    return x.keylen >= 1 && x.keylen <= bt::maxkeylen && x.keyoff >= 0 &&
           x.keyoff + x.keylen <= file.data.header.recsize;
  }

  // Records in use and on the free list make up the whole file.
  void counts(const FileImage& f, const FreeList& free) {
    // In a data file nrecs counts the header record too: 5 live records give nrecs 6, and with 2
    // free ones the file must hold 8.
    const std::uint64_t used = std::uint64_t{f.header.nrecs} + free.order.size();
    if (free.faults.empty() && used != f.records)
      fault(f.path, cat("holds ", f.records, " records, but nrecs ", f.header.nrecs, " and ",
                        free.order.size(), " free make ", used));
  }

  void liverecords() {
    const FileImage& d = file.data;
    // Records this short have no room for the deleted mark, so there is nothing to look for.
    if (d.header.recsize < bt::minrecsize) return;
    int marked = 0;
    for (std::uint32_t n = 2; n <= d.records; ++n) {
      // marked grows only when both tests before it hold, so the first five such records are named
      // and later ones are passed over. If the free list broke off early, the records behind the
      // break turn up here.
      if (isdeleted(d.record(n), d.header.recsize) && !out.datafree.members.count(n) && marked++ < 5)
        fault(d.path, cat("record ", n, " is marked deleted but is not on the free list"));
    }
  }

  void indexfile(int i) {
    const FileImage& f = file.index[i];
    const IndexDesc& x = file.desc[i];
    // Added before the early return, so that entry i of the survey belongs to index i even when
    // its file is missing.
    out.index.emplace_back();
    if (!f.present) {
      fault(f.path, "missing or shorter than its header");
      return;
    }
    const BtFileHeader& h = f.header;
    // Bit 0x80 is masked out before the comparison: a descriptor type of 0x84 expects filetype 4.
    const int type = x.keytype & 0xFF7F;
    if (h.filetype != type) fault(f.path, cat("filetype ", h.filetype, ", the descriptor's key type is ", type));
    if (h.dups != 0 && h.dups != 1) fault(f.path, cat("dups ", h.dups, " (0 or 1)"));
    if (h.dups == 0 && (x.keytype & bt::dupflag))
      fault(f.path, "the descriptor asks for duplicates, the index does not allow them");
    const int itemlen = x.keylen + (h.dups == 1 ? bt::suffixlen : 0);
    // sound says whether the entries of a node can be located at all. A filetype that differs from
    // the descriptor's is a fault but leaves the layout readable, so it does not clear the flag.
    bool sound = keyfits(x) && itemlen <= bt::maxkeylen && (h.dups == 0 || h.dups == 1);
    if (h.itemlen != itemlen) {
      fault(f.path, cat("itemlen ", h.itemlen, ", the descriptor gives ", itemlen));
      sound = false;
    }
    if (h.recsize != bt::noderecsize(h.itemlen)) {
      fault(f.path, cat("recsize ", h.recsize, ", nodes of ", h.itemlen, "-byte keys take ", bt::noderecsize(h.itemlen)));
      sound = false;
    }
    common(f);
    const bool empty = h.root == 0;
    if (empty != (h.nkeys == 0) || empty != (h.nrecs == 0))
      fault(f.path, cat("root ", h.root, ", nkeys ", h.nkeys, " and nrecs ", h.nrecs, " disagree on whether the tree is empty"));
    IndexSurvey& s = out.index.back();
    s.free = walkfreelist(f);
    take(s.free.faults);
    counts(f, s.free);
    // The free list above needs no key layout, but the tree walk computes entry offsets from the
    // key length and stops here without a sound one.
    if (!sound) return;
    // Key order is judged by the type in the index's own header, not by the descriptor's.
    s.tree = walktree(f, x.keylen, h.filetype, s.free);
    take(s.tree.faults);
    if (s.tree.nodes.size() != h.nrecs)
      fault(f.path, cat("the tree has ", s.tree.nodes.size(), " nodes, nrecs says ", h.nrecs));
    if (s.tree.keys.size() != h.nkeys)
      fault(f.path, cat("the tree has ", s.tree.keys.size(), " keys, nkeys says ", h.nkeys));
    keys(i, s.tree);
  }

  // Every key names a live record whose key field it holds, each record once.
  void keys(int i, const Tree& tree) {
    const FileImage& f = file.index[i];
    const FileImage& d = file.data;
    const IndexDesc& x = file.desc[i];
    const bool dups = f.header.dups == 1;
    // Indexed directly by record number, hence one element more than there are records; 0 and 1
    // are not used.
    std::vector<bool> named(d.records + 1, false);
    int reported = 0;
    // Only the first few faults are spelled out; the rest are counted.
    auto report = [&](auto describe) {
      if (reported++ < 5) fault(f.path, describe());
    };
    for (const Entry& e : tree.keys) {
      auto key = [&] { return keytext(e.key.data(), x.keylen, x.keytype, dups); };
      const auto n = static_cast<std::uint32_t>(e.rec);
      // Number 1 is the header record, so live records start at 2. This test also guards the index
      // into named and the record read below.
      if (n < 2 || n > d.records || out.datafree.members.count(n)) {
        report([&] { return cat("key ", key(), " names record ", n, ", which is not a live record"); });
      } else if (named[n]) {
        report([&] { return cat("key ", key(), " names record ", n, ", which another key of this index names too"); });
      } else {
        // Set before the bytes are compared: a record with a wrong key is reported for that, and
        // not again as having no key.
        named[n] = true;
        // Compares raw bytes for all key types, without the sequence suffix, which the record
        // itself does not hold.
        if (std::memcmp(d.record(n) + x.keyoff, e.key.data(), static_cast<std::size_t>(x.keylen)) != 0)
          report([&] {
            return cat("key ", key(), " of record ", n, " differs from the record's key field (",
                       keytext(d.record(n) + x.keyoff, x.keylen, x.keytype, false), ")");
          });
      }
      // dupseq is capped at the highest record number before the cast, so the limit fits a RecNo.
      if (dups && get24be(e.key.data() + x.keylen) > static_cast<RecNo>(std::min<std::uint32_t>(f.header.dupseq, bt::maxrecno)))
        report([&] { return cat("key ", key(), " has a sequence suffix above dupseq ", f.header.dupseq); });
    }
    for (std::uint32_t n = 2; n <= d.records; ++n)
      if (!named[n] && !out.datafree.members.count(n))
        report([&] { return cat("record ", n, " has no key in this index"); });
    // With 8 faults, five are spelled out and this line adds "and 3 more".
    if (reported > 5) fault(f.path, cat("and ", reported - 5, " more faults of keys and records"));
  }

  void sizes() {
    // Index 0 sets the count the others are held to; without it size stays -1.
    if (file.index.empty() || !file.index[0].present) return;
    const std::uint32_t k = file.index[0].header.nkeys;
    bool agree = true;
    for (std::size_t i = 1; i < file.index.size(); ++i) {
      if (file.index[i].present && file.index[i].header.nkeys != k) {
        fault(file.index[i].path, cat("Indices out of sync: ", file.index[i].header.nkeys,
                                      " keys, index 0 holds ", k));
        agree = false;
      }
    }
    // The extra one is the header record: 12 keys go with nrecs 13.
    if (file.data.header.nrecs != k + 1) {
      fault(file.data.path, cat("Data file out of sync: nrecs ", file.data.header.nrecs, " for ", k, " keys"));
      agree = false;
    }
    if (agree) out.size = static_cast<long>(k);
  }
};

}  // namespace

Survey survey(const RecordFileImage& file) {
  Survey s;
  Judge(file, s).run();
  return s;
}

}  // namespace rectool
