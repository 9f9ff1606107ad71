/*
 * Gives each test a scratch directory, made in SetUp and let go in TearDown. Programs run inside
 * it, so relative names reach the files the other helpers put there.
 */
#include "e2e.h"

#include <filesystem>
#include <fstream>

namespace e2e {

void Scratch::SetUp() {
  tmp.emplace("calgen-e2e");
  dir = tmp->path();
  // The unprivileged runs must be able to enter it.
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
}

void Scratch::TearDown() { tmp.reset(); }

proc::Ran Scratch::run(const std::string& exe, proc::Run how) const {
  how.dir = dir;
  return proc::run(exe, how);
}

void Scratch::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Scratch::database(const std::string& name) const {
  std::vector<std::uint8_t> header(9422, 0);
  header[0] = 0x0B;
  header[1] = 0x34;
  write(name + ".hdr", header);
  // Writing no bytes still creates the file, since opening the stream does.
  write(name + ".dt", {});
}

void Scratch::samples(const std::vector<std::string>& options) const {
  proc::Run how;
  how.args = options;
  how.args.push_back(dir);
  const proc::Ran r = run(SAMPLEDB_EXE, how);
  // A failure ends just this function; the calling test goes on unless it checks.
  ASSERT_EQ(r.rc, 0) << r.err;
}

}  // namespace e2e
