// rectool run as a user runs it: files made by its create and add, dumped,
// checked, and damaged byte by byte in the ways a bad file can be.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/tempdir.h"

namespace {

struct Result {
  // Stays -1 when the tool did not exit by itself, for example when a signal ended it, so such a
  // run matches no expected exit code.
  int code = -1;
  std::string out;
  std::string err;
};

// Read as binary so that offsets into the string are offsets in the file. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The helpers are public because the functions in the damage table call them from outside the
// class.
class Rectool : public ::testing::Test {
 public:
  Result run(const std::string& args) {
    // RECTOOL is a string literal set by the build and joined to its neighbours. The shell splits
    // args, and the outputs land in the test's directory, replaced at each run.
    const std::string cmd = "cd " + dir + " && " RECTOOL " " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir + "/out.txt");
    r.err = slurp(dir + "/err.txt");
    return r;
  }
  // A failed ASSERT leaves this helper but not the test that called it, which goes on.
  void ok(const std::string& args) {
    const Result r = run(args);
    ASSERT_EQ(r.code, 0) << args << "\n" << r.err;
  }

  // 40 records keyed 10, 20, ... 400 by a unique unsigned index (a root over
  // leaves) and by a text index with duplicates.
  void fill() {
    ok("create T --record 84 --index 0:4:unsigned --index 4:6:text:dups");
    // Record 1 is the header record, so key 10 * k lands in record k + 1: key 10 in record 2, key
    // 70 in record 8. The text key takes four values, n0 to n3, with ten records each.
    for (int k = 1; k <= 40; ++k)
      ok("add T 0:u32=" + std::to_string(10 * k) + " 4:text=n" + std::to_string(k % 4));
  }

  // Every line appears in the text, each after the one before it.
  static void expectinorder(const std::string& text, std::initializer_list<const char*> lines) {
    std::size_t at = 0;
    for (const char* line : lines) {
      const std::size_t found = text.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
      at = found;
    }
  }

  std::string file(const std::string& name) { return slurp(dir + "/" + name); }
  void patch(const std::string& name, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    // Opening for both reading and writing keeps the rest of the file; writing alone would empty
    // it. The stream closes on return, so the bytes are on file before the next run of the tool.
    std::fstream f(dir + "/" + name, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    for (std::uint8_t b : bytes) f.put(static_cast<char>(b));
  }
  // File header fields are stored low byte first, unlike the node numbers inside the index nodes,
  // which be24 reads high byte first.
  static std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
  }
  static std::uint32_t be24(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) << 16 | static_cast<std::uint8_t>(s[at + 1]) << 8 |
           static_cast<std::uint8_t>(s[at + 2]);
  }
  // Offsets in T.nx0 (145-byte nodes of 4-byte keys) and T.dt (84-byte records).
  static std::size_t node(std::uint32_t n) { return 198 + (n - 1) * 145; }
  // Records count from 1 and follow a 198-byte file header, so record 2 starts at 198 + 84 = 282.
  // An n of 0 would wrap around, since the arithmetic is unsigned.
  static std::size_t record(std::uint32_t n) { return 198 + (n - 1) * 84; }
  std::uint32_t root() { return le32(file("T.nx0"), 24); }
  // A node begins with its key count in one byte, then the three bytes of child 0. This is a leaf
  // only while the tree has two levels, as it has after fill.
  std::uint32_t firstleaf() { return be24(file("T.nx0"), node(root()) + 1); }

  TempDir tmp{"rectooltest"};
  // Must stay below tmp: members are initialised in the order they are declared.
  std::string dir = tmp.path().string();
};

TEST_F(Rectool, DumpShowsHeadersDescriptorsTreeAndRecordsInKeyOrder) {
  ok("create T --record 84 --index 0:4:unsigned --index 4:6:nocase:dups");
  ok("add T 0:u32=30 4:text=bob");
  ok("add T 0:u32=10 4:text=Bob");
  // The hex bytes go to offset 20, after five 4-byte groups. The dump shows them padded to
  // cafe0000 and sums up the remaining 84 - 24 = 60 bytes as zeros.
  ok("add T 0:u32=20 4:text=al 20:hex=cafe");
  const Result r = run("dump T");
  ASSERT_EQ(r.code, 0) << r.err;
  // nrecs is 4 for three added records because the header record counts too.
  for (const char* text : {"data file T.dt", "  recsize   84", "  nrecs     4", "header record: 2 indices",
                           "index 0: offset 0 length 4 type 4 (unsigned)",
                           "index 1: offset 4 length 6 type 129 (nocase, dups)", "index 1 file T.nx1",
                           "  itemlen   9", "  dups      1", "tree: 1 level, 1 nodes, 3 keys", "btSize 3"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  // Unsigned order 10, 20, 30; equal nocase keys in the order added.
  expectinorder(r.out, {"    10  record 3: 0a000000 426f6200",
                        "    20  record 4: 14000000 616c0000 00000000 00000000 00000000 cafe0000 +60 zero bytes",
                        "    30  record 2: 1e000000 626f6200"});
  // The number after # tells equal keys apart: bob and Bob are the same without case, and bob was
  // added first.
  expectinorder(r.out, {"    \"al\"#0  record 4", "    \"bob\"#0  record 2", "    \"Bob\"#1  record 3"});
}

TEST_F(Rectool, ExtensionsNameTheReminderFiles) {
  // The first extension is the data file's; the second gets the index number appended, so .re
  // becomes .re0 for index 0.
  ok("--ext .rem,.re create C --record 20 --index 0:4:unsigned9:dups");
  EXPECT_TRUE(std::filesystem::exists(dir + "/C.rem"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/C.re0"));
  ok("--ext .rem,.re add C 0:u32=5");
  const Result r = run("--ext .rem,.re dump C --brief");
  EXPECT_NE(r.out.find("data file C.rem"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("index 0 file C.re0"), std::string::npos) << r.out;
  EXPECT_EQ(run("--ext .rem,.re check C").code, 0);
  EXPECT_EQ(run("check C").code, 2) << "no C.dt";
}

TEST_F(Rectool, CheckPassesOnAGoodFileAfterAddsAndDeletes) {
  fill();
  ok("delete T 0:u32=70");
  ok("delete T --index 1 4:text=n2");
  const Result r = run("check T");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "T: sound, 38 records, 2 indices\n");
  const Result d = run("dump T --brief");
  // Key 70 was record 8, and the first n2 was key 20 in record 3. A freed record goes to the front
  // of the list, so the one deleted last comes first.
  EXPECT_NE(d.out.find("free list (2): 3 8\n"), std::string::npos) << d.out;
  EXPECT_EQ(run("delete T 0:u32=70").code, 1) << "gone already";
}

TEST_F(Rectool, BadArgumentsExitWithTwo) {
  // Code 2 stands for a command that cannot be carried out as written, code 1 for a proper one
  // that fails on the files.
  for (const char* args : {"", "frobnicate T", "create T --record 84", "create T --record 84 --index 0:21:text",
                           "create T --record 84 --index 0:4:nosuchtype", "dump", "--ext .rem dump C"})
    EXPECT_EQ(run(args).code, 2) << args;
  ok("create T --record 84 --index 0:4:unsigned");
  // Four bytes from offset 82 would end at 86, beyond the 84 of the record. Below, 70000 does not
  // fit the 16 bits of a u16.
  EXPECT_EQ(run("add T 82:u32=1").code, 2) << "field past the record";
  EXPECT_EQ(run("add T 0:u16=70000").code, 2);
  // The type may be given by its number, 4 being unsigned. The exit code 1 shows that the
  // arguments were accepted and the existing file was the obstacle.
  EXPECT_EQ(run("create T --record 84 --index 0:4:4").code, 1) << "exists already";
  const Result help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("OFFSET:KIND=VALUE"), std::string::npos);
}

TEST_F(Rectool, VersionAndUnknownOptions) {
  const Result version = run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("rectool, calgen 3.1", 0), 0u) << version.out;
  // An unknown option is refused before, between or after the other arguments, with the complaint
  // on the error output and nothing on the normal one.
  for (const char* args : {"-V", "--frob dump T", "dump T -x"}) {
    const Result r = run(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_NE(r.err.find("unknown option"), std::string::npos) << args << ": " << r.err;
  }
}

// A damage done to a good file, and what check must say about it.
struct Damage {
  const char* name;
  // Runs after fill, so it can look up the root and first leaf in the real file instead of relying
  // on fixed node numbers.
  std::function<void(Rectool&)> apply;
  // The whole message, without the "rectool: " before it. Node and record numbers in it depend on
  // what fill adds and in which order.
  const char* message;
};

class Damaged : public Rectool, public ::testing::WithParamInterface<int> {};

// The offsets follow from the layout. In a node, 4 bytes of count and child 0 come before items of
// 10 bytes, so + 4 + 10 is key 1; FF FF 00 00 makes it 65535, above the 30 that follows. In T.dt,
// nrecs is at 12 and freehead at 20. For 40 keys nrecs should be 41, with the header record, so 40
// is out of sync.
const Damage damages[] = {
    {"keys out of order",
     [](Rectool& t) { t.patch("T.nx0", t.node(t.firstleaf()) + 4 + 10, {0xFF, 0xFF, 0, 0}); },
     "T.nx0: node 1: keys out of order: key 2 (30) is not above key 1 (65535)"},
    {"key count above 14",
     [](Rectool& t) { t.patch("T.nx0", t.node(t.firstleaf()), {15}); },
     "T.nx0: node 1 holds 15 keys (at most 14)"},
    {"child past end of file",
     [](Rectool& t) { t.patch("T.nx0", t.node(t.root()) + 1, {0, 0, 99}); },
     "T.nx0: node 99 (child 0 of node 3) lies past the end of the file (6 nodes)"},
    {"tree loop",
     [](Rectool& t) { t.patch("T.nx0", t.node(t.root()) + 1, {0, 0, static_cast<std::uint8_t>(t.root())}); },
     "T.nx0: node 3 (child 0 of node 3) is reached a second time (a loop or a shared subtree)"},
    {"free list loop",
     [](Rectool& t) {
       t.ok("delete T 0:u32=50");
       t.ok("delete T 0:u32=60");  // records 6 then 7: 7 -> 6 -> end
       // The link to the next free record is 5 bytes into a free one. Record 6 ended the list;
       // pointing it back at 7 closes the loop 7, 6, 7.
       t.patch("T.dt", t.record(6) + 5, {7, 0, 0, 0});
     },
     "T.dt: free record 7 (after 6) is on the list already (the free list loops)"},
    {"free list names the header record",
     [](Rectool& t) { t.patch("T.dt", 20, {1, 0, 0, 0}); },
     "T.dt: free record 1 (freehead) is the header record"},
    {"record count out of sync",
     [](Rectool& t) { t.patch("T.dt", 12, {40, 0, 0, 0}); },
     "T.dt: Data file out of sync: nrecs 40 for 40 keys"},
    {"key that is not its record's",
     [](Rectool& t) { t.patch("T.dt", t.record(2), {11}); },
     "T.nx0: key 10 of record 2 differs from the record's key field (11)"},
    {"unflushed file",
     [](Rectool& t) { t.patch("T.nx1", 10, {1}); },
     "T.nx1: updating flag set: the file was not flushed, and btOpen refuses it"},
};

TEST_P(Damaged, CheckNamesTheBrokenRuleAndFails) {
  fill();
  // Shows that the file was good before, so that the fault found below comes from the damage
  // alone.
  ASSERT_EQ(run("check T").code, 0);
  const Damage& d = damages[GetParam()];
  d.apply(*this);
  const Result r = run("check T");
  EXPECT_EQ(r.code, 1) << d.name;
  // The line end in the search text makes sure that nothing follows the expected message.
  EXPECT_NE(r.err.find(std::string("rectool: ") + d.message + "\n"), std::string::npos) << d.name << "\n" << r.err;
  EXPECT_NE(r.err.find("rectool: T: "), std::string::npos) << r.err;
  // The dump still shows the file and lists the same fault.
  const Result dump = run("dump T");
  // Unlike check, dump exits with 0 on a damaged file, so that it can be used to look at one.
  EXPECT_EQ(dump.code, 0);
  EXPECT_NE(dump.out.find(std::string("fault: ") + d.message), std::string::npos) << dump.out;
}

// The range comes from the table's size, so a new entry is run without a change here.
INSTANTIATE_TEST_SUITE_P(Rectool, Damaged, ::testing::Range(0, static_cast<int>(std::size(damages))),
                         [](const ::testing::TestParamInfo<int>& param) {
                           // Test names may hold letters, digits and underscores, so "tree loop"
                           // becomes tree_loop. Two entries must not end up with the same name.
                           std::string name = damages[param.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
