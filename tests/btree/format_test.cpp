// The bytes on disk: file headers, header record, nodes, deleted records,
// file names; and the refusals of btCreate and btOpen.
#include <array>

#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree_fixture.h"

namespace {

class Format : public BtreeDir {};

TEST_F(Format, FreshRecordFileHeadersFieldByField) {
  makeunique("T", 16);
  std::string d = get("T.dt");
  ASSERT_EQ(d.size(), 198u + 16u);
  EXPECT_EQ(le16(d, 0), 16);   // itemlen
  EXPECT_EQ(le16(d, 2), 6);    // filetype
  EXPECT_EQ(le16(d, 4), 7);    // version
  EXPECT_EQ(le16(d, 6), 16);   // recsize
  EXPECT_EQ(le16(d, 10), 0);   // updating
  EXPECT_EQ(le32(d, 12), 1u);  // nrecs: the header record
  EXPECT_EQ(le32(d, 16), 0u);
  EXPECT_EQ(le32(d, 20), 0u);  // freehead
  EXPECT_EQ(le32(d, 24), 0u);  // root
  EXPECT_EQ(le16(d, 91), 0);   // dups
  EXPECT_EQ(le32(d, 93), 0u);  // dupseq
  EXPECT_EQ(std::string(d.c_str() + 97), "T.dt");
  EXPECT_EQ(d.substr(162, 32), std::string(32, '\0'));
  EXPECT_EQ(le16(d, 194), 1);  // opencount
  EXPECT_EQ(le16(d, 196), 0);
  // The header record: one descriptor (0, 4, 4), the rest zero.
  EXPECT_EQ(d.substr(198), std::string("\x01\x00\x00\x00\x04\x00\x04\x00", 8) + std::string(8, '\0'));

  std::string x = get("T.nx0");
  ASSERT_EQ(x.size(), 198u);
  EXPECT_EQ(le16(x, 0), 4);
  EXPECT_EQ(le16(x, 2), 4);
  EXPECT_EQ(le16(x, 4), 7);
  EXPECT_EQ(le16(x, 6), 145);
  EXPECT_EQ(le16(x, 8), 0);
  EXPECT_EQ(le32(x, 12), 0u);
  EXPECT_EQ(le32(x, 16), 0u);
  EXPECT_EQ(le32(x, 24), 0u);
  EXPECT_EQ(le16(x, 91), 0);
  EXPECT_EQ(le16(x, 194), 0);
  EXPECT_EQ(std::string(x.c_str() + 97), "T.nx0");
}

TEST_F(Format, DuplicateIndicesCarryTheSuffixInTheirKeyLength) {
  IndexDesc all[] = {{0, 4, 4}, {4, 17, 0}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("A", 32, all, 1), 1);
  EXPECT_EQ(le16(get("A.nx0"), 0), 7);
  EXPECT_EQ(le16(get("A.nx0"), 6), 187);
  EXPECT_EQ(le16(get("A.nx0"), 91), 1);
  EXPECT_EQ(le16(get("A.nx1"), 0), 20);
  EXPECT_EQ(le16(get("A.nx1"), 6), 369);
  // Bit 7 of a type asks for duplicates in that index alone, and is not stored.
  IndexDesc one[] = {{0, 4, 0x84}, {4, 4, 8}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("B", 16, one, 0), 1);
  EXPECT_EQ(le16(get("B.nx0"), 2), 4);
  EXPECT_EQ(le16(get("B.nx0"), 91), 1);
  EXPECT_EQ(le16(get("B.nx1"), 91), 0);
  EXPECT_EQ(le16(get("B.dt"), 198 + 6), 0x84);  // the header record keeps it
}

TEST_F(Format, CreateRefusals) {
  IndexDesc d[] = {{0, 4, 4}, {4, 4, 4}, {-1, 0, 0}};
  EXPECT_EQ(btCreate("R", 13, d, 0), -1);  // 6 x 2 + 2 = 14 needed
  EXPECT_STREQ(btErrText(), "btCreate: ");
  std::vector<IndexDesc> eleven(11, IndexDesc{0, 4, 4});
  eleven.push_back({-1, 0, 0});
  EXPECT_EQ(btCreate("R", 100, eleven.data(), 0), -1);
  EXPECT_FALSE(exists("R.dt"));
  EXPECT_FALSE(exists("R.nx0"));

  makeunique("T");
  std::string before = get("T.dt");
  EXPECT_EQ(btCreate("T", 16, d, 0), 0);  // the data file exists
  EXPECT_EQ(get("T.dt"), before);
  EXPECT_FALSE(exists("T.nx1"));

  // An 18-byte key cannot take the suffix: the files before it stay.
  IndexDesc longkey[] = {{0, 4, 4}, {4, 18, 0}, {-1, 0, 0}};
  EXPECT_EQ(btCreate("L", 40, longkey, 1), -1);
  EXPECT_TRUE(exists("L.dt"));
  EXPECT_TRUE(exists("L.nx0"));
  EXPECT_FALSE(exists("L.nx1"));

  IndexDesc zero[] = {{0, 0, 4}, {-1, 0, 0}};
  EXPECT_EQ(btCreate("Z", 16, zero, 0), -1);
  IndexDesc outside[] = {{14, 4, 4}, {-1, 0, 0}};  // reaches past a 16-byte record
  EXPECT_EQ(btCreate("O", 16, outside, 0), -1);
  IndexDesc tiny[] = {{0, 4, 4}, {-1, 0, 0}};  // no room for a deleted record's link
  EXPECT_EQ(btCreate("S", 8, tiny, 0), -1);
}

TEST_F(Format, NodeNumbersAreThreeBytesBigEndian) {
  ASSERT_EQ(lioCreate("N.nx0", 4, 4, 0), 0);
  int slot = lioOpen("N.nx0", true);
  ASSERT_GE(slot, 0);
  const std::array<RecNo, 4> values = {1, 255, 256, 16777215};
  NodeImage img;
  ASSERT_EQ(nodNew(slot, img), 1);
  img.count = 4;
  img.child0 = 258;
  for (int i = 0; i < 4; ++i) {
    img.e[i].key[0] = static_cast<std::uint8_t>(i + 1);
    img.e[i].rec = values[i];
    img.e[i].child = values[3 - i];
  }
  ASSERT_EQ(nodStore(slot, 1, img), 0);
  ASSERT_EQ(lioFlush(slot), 0);  // the node, then the header, onto the disk
  nodRelease();
  std::string x = get("N.nx0");
  ASSERT_GE(x.size(), 198u + 4 + 4 * 10);
  const std::string node = x.substr(198);
  EXPECT_EQ(node.substr(0, 4), std::string("\x04\x00\x01\x02", 4));
  const char* recbytes[] = {"\x00\x00\x01", "\x00\x00\xFF", "\x00\x01\x00", "\xFF\xFF\xFF"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::size_t at = 4 + i * 10;
    EXPECT_EQ(static_cast<std::uint8_t>(node[at]), i + 1);
    EXPECT_EQ(node.substr(at + 7, 3), std::string(recbytes[i], 3)) << i;
    EXPECT_EQ(node.substr(at + 4, 3), std::string(recbytes[3 - i], 3)) << i;
  }
  NodeImage back;
  ASSERT_EQ(nodLoad(slot, 1, back), 0);
  EXPECT_EQ(back.child0, 258);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.e[i].rec, values[i]);
    EXPECT_EQ(back.e[i].child, values[3 - i]);
  }
  nodRelease();
  EXPECT_EQ(lioClose(slot), 0);
}

// Keys of an index with duplicates are stored with a 3-byte big-endian
// sequence suffix: 0 for the first, then dupseq + 1.
TEST_F(Format, StoredDuplicateKeysCarryTheirSequenceSuffix) {
  IndexDesc d[] = {{0, 4, 0x80}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("D", 16, d, 0), 1);
  int h = btOpen("D");
  ASSERT_EQ(h, 1);
  for (char mark : {'a', 'b', 'c'}) {
    std::vector<std::uint8_t> r(16, 0);
    std::memcpy(r.data(), "AB", 2);
    r[8] = static_cast<std::uint8_t>(mark);
    ASSERT_EQ(btAdd(h, r.data()), 1);
  }
  ASSERT_EQ(btClose(h), 1);
  std::string x = get("D.nx0");
  EXPECT_EQ(le16(x, 0), 7);
  EXPECT_EQ(le32(x, 93), 2u);  // dupseq
  ASSERT_GE(x.size(), 198u + 187u);
  const std::string node = x.substr(198, 4 + 3 * 13);
  std::string want("\x03\x00\x00\x00", 4);
  for (char seq : {'\0', '\1', '\2'})
    want += std::string("AB\0\0\0\0", 6) + seq + std::string(5, '\0') + static_cast<char>(seq + 2);
  EXPECT_EQ(node, want);

  // A file written elsewhere: the suffixes, not the node order of
  // insertion, decide the order of equal keys.
  std::string f = x;
  const char recs[] = {4, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) f[198 + 4 + i * 13 + 12] = recs[i];
  put("D.nx0", f);
  h = btOpen("D");
  ASSERT_EQ(h, 1) << btErrText();
  std::vector<std::uint8_t> buf(16, 0);
  std::memcpy(buf.data(), "AB", 2);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  EXPECT_EQ(btCurrent(h, nullptr), 4);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(btCurrent(h, nullptr), 2);
  EXPECT_EQ(buf[8], 'a');
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(btCurrent(h, nullptr), 3);
  EXPECT_EQ(btStatus(), -3);
  sound(h);
}

TEST_F(Format, DeletedRecordsAndTheFreeListOrder) {
  ASSERT_EQ(lioCreate("F.dt", 16, 6, 0), 0);
  int slot = lioOpen("F.dt", true);
  ASSERT_GE(slot, 0);
  std::vector<std::uint8_t> rec(16, 0xAB);
  for (RecNo n = 1; n <= 10; ++n) {
    ASSERT_EQ(lioAlloc(slot), n);
    ASSERT_EQ(lioWrite(slot, n, rec.data()), 16);
  }
  ASSERT_EQ(lioFree(slot, 5), 0);
  ASSERT_EQ(lioFree(slot, 9), 0);
  EXPECT_EQ(lioHeader(slot).freehead, 9u);
  EXPECT_EQ(lioHeader(slot).nrecs, 8u);
  ASSERT_EQ(lioFlush(slot), 0);
  std::string f = get("F.dt");
  EXPECT_EQ(f.substr(198 + 8 * 16, 16), std::string("\x1B" "del" "\x1B\x05", 6) + std::string(10, '\0'));
  EXPECT_EQ(f.substr(198 + 4 * 16, 16), std::string("\x1B" "del" "\x1B", 5) + std::string(11, '\0'));
  EXPECT_EQ(le32(f, 20), 9u);
  EXPECT_EQ(lioAlloc(slot), 9);
  EXPECT_EQ(lioAlloc(slot), 5);
  EXPECT_EQ(lioAlloc(slot), 11);
  EXPECT_EQ(lioFree(slot, 1), -1);  // the header record is never free
  EXPECT_EQ(lioClose(slot), 0);
}

TEST_F(Format, ReminderExtensionsOpenCRemAndCRe0) {
  dataExt = ".rem";
  indexExt = ".re";
  IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("C", 84, d, 0), 1);
  EXPECT_TRUE(exists("C.rem"));
  EXPECT_TRUE(exists("C.re0"));
  EXPECT_FALSE(exists("C.dt"));
  // Names match without regard to case, as on DOS.
  std::filesystem::rename("C.rem", "C.REM");
  std::filesystem::rename("C.re0", "C.RE0");
  int h = btOpen("C");
  ASSERT_EQ(h, 1) << btErrText();
  EXPECT_EQ(btAdd(h, rec32(7, 84).data()), 1);
  EXPECT_EQ(btClose(h), 1);
  EXPECT_EQ(le32(get("C.REM"), 12), 2u);
  EXPECT_EQ(le32(get("C.RE0"), 16), 1u);
}

// Opened for reading, a record file is named by the extensions of the call;
// the manager's own stay as they were, for the next btOpen.
TEST_F(Format, OpenReadNamesTheFilesByItsOwnExtensions) {
  dataExt = ".rem";
  indexExt = ".re";
  IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("C", 84, d, 0), 1);
  dataExt = ".dt ";
  indexExt = ".nx";
  EXPECT_EQ(btOpenRead("C", ".dt ", ".nx"), 0) << "no C.dt";
  const int h = btOpenRead("C", ".rem", ".re");
  ASSERT_EQ(h, 1) << btErrText();
  EXPECT_STREQ(dataExt, ".dt ");
  EXPECT_STREQ(indexExt, ".nx");
  std::vector<std::uint8_t> r = rec32(0, 84);
  EXPECT_EQ(btFind(h, r.data()), 0) << "an empty reminder file";
  EXPECT_EQ(btClose(h), 1);
  EXPECT_EQ(btOpenRead("C", ".rem", ".xx"), -1) << "no C.xx0";
}

// A reminder file laid out byte by byte as the contact manager keeps it: an
// 84-byte record, one unsigned 32-bit key, three reminders in one leaf
// whose tail holds stale bytes, and working fields left by another run.
TEST_F(Format, HandMadeReminderFileReadsInKeyOrder) {
  std::string data(198 + 4 * 84, '\0');
  setle16(data, 0, 84);
  setle16(data, 2, 6);
  setle16(data, 4, 7);
  setle16(data, 6, 84);
  setle16(data, 8, 9);       // a handle from another run
  setle32(data, 12, 4);      // header record + 3
  std::memcpy(&data[97], "C:\\QM\\C.REM", 11);
  setle16(data, 194, 57);
  std::size_t r1 = 198;
  setle16(data, r1, 1);
  setle16(data, r1 + 2, 0);
  setle16(data, r1 + 4, 4);
  setle16(data, r1 + 6, 4);
  const std::uint32_t when[] = {0x9C400000u, 0x9B000000u, 0x9C400001u};  // records 2, 3, 4
  for (std::size_t i = 0; i < 3; ++i) {
    setle32(data, 198 + (i + 1) * 84, when[i]);
    data[198 + (i + 1) * 84 + 8] = static_cast<char>('a' + i);
  }
  put("C.rem", data);

  std::string index(198 + 145, '\xEE');
  std::fill(index.begin(), index.begin() + 198, '\0');
  setle16(index, 0, 4);
  setle16(index, 2, 4);
  setle16(index, 4, 7);
  setle16(index, 6, 145);
  setle32(index, 12, 1);  // one node
  setle32(index, 16, 3);  // three keys
  setle32(index, 24, 1);  // root
  setle16(index, 28, 3);  // a stale cursor
  setle32(index, 30, 77);
  std::size_t n = 198;
  index[n] = 3;
  index.replace(n + 1, 3, std::string(3, '\0'));
  const std::uint32_t order[] = {0x9B000000u, 0x9C400000u, 0x9C400001u};
  const char recno[] = {3, 2, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    std::size_t at = n + 4 + i * 10;
    setle32(index, at, order[i]);
    index.replace(at + 4, 3, std::string(3, '\0'));
    index.replace(at + 7, 3, std::string("\0\0", 2) + recno[i]);
  }
  put("C.re0", index);

  dataExt = ".rem";
  indexExt = ".re";
  int h = btOpen("C");
  ASSERT_EQ(h, 1) << btErrText();
  sound(h);
  std::vector<std::uint8_t> buf = rec32(0x9C000000u, 84);
  ASSERT_EQ(btFind(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 0x9C400000u);
  EXPECT_EQ(buf[8], 'a');
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(btStatus(), -3);
  EXPECT_EQ(key32(buf), 0x9C400001u);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(btStatus(), -1);
  EXPECT_EQ(btCurrent(h, nullptr), 4);
  EXPECT_EQ(btSize(h), 3);
  EXPECT_EQ(btClose(h), 1);
  // Reading changed nothing, so closing writes nothing: the files stay as
  // the other program left them, open count included.
  EXPECT_EQ(get("C.re0"), index);
  EXPECT_EQ(get("C.rem"), data);
  EXPECT_EQ(le16(data, 194), 57);
}

TEST_F(Format, OpenRefusesWhatItCannotUse) {
  makeunique("T");
  for (int h = 1; h <= 4; ++h) ASSERT_EQ(btOpen("T"), h);
  EXPECT_EQ(btOpen("T"), 0);
  EXPECT_STREQ(btErrText(), "btOpen: fsys[] full!");
  for (int h = 1; h <= 4; ++h) ASSERT_EQ(btClose(h), 1);
  EXPECT_EQ(btOpen("NONE"), 0);
  EXPECT_STREQ(btErrText(), "btOpen: ");
  EXPECT_EQ(btClose(1), -1);
  EXPECT_EQ(btClose(0), -1);
  EXPECT_EQ(btClose(5), -1);
}

TEST_F(Format, OpenRefusesAFileLeftUpdating) {
  for (const char* file : {"T.dt", "T.nx0"}) {
    makeunique("T");
    std::string bytes = get(file);
    setle16(bytes, 10, 1);
    put(file, bytes);
    EXPECT_EQ(btOpen("T"), -1) << file;
    EXPECT_STREQ(btErrText(), "btOpen: ");
    EXPECT_FALSE(lioValid(0)) << "a file stayed open";
    EXPECT_FALSE(lioValid(1)) << "a file stayed open";
    std::filesystem::remove("T.dt");
    std::filesystem::remove("T.nx0");
  }
}

TEST_F(Format, UpdatingFlagFollowsTheFirstWriteAndTheFlush) {
  makeunique("T");
  int h = btOpen("T");
  ASSERT_EQ(h, 1);
  EXPECT_EQ(le16(get("T.dt"), 10), 0);
  ASSERT_EQ(btAdd(h, rec32(1).data()), 1);
  EXPECT_EQ(le16(get("T.dt"), 10), 1);
  EXPECT_EQ(btSync(h), 1);
  EXPECT_EQ(le16(get("T.dt"), 10), 0);
  EXPECT_EQ(le16(get("T.nx0"), 10), 0);
  EXPECT_EQ(le32(get("T.nx0"), 16), 1u);  // the node reached the disk with the flush
  EXPECT_EQ(btClose(h), 1);
}

TEST_F(Format, HeaderImageRoundTripsEveryByte) {
  HeaderBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  EXPECT_EQ(btHeaderEncode(btHeaderDecode(bytes)), bytes);
  BtFileHeader h = btHeaderDecode(bytes);
  EXPECT_EQ(h.dups, static_cast<std::int16_t>(bytes[91] | bytes[92] << 8));  // odd offsets
  EXPECT_EQ(h.dupseq, static_cast<std::uint32_t>(bytes[93] | bytes[94] << 8 | bytes[95] << 16 | bytes[96] << 24));
}

}  // namespace
