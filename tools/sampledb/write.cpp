/*
 * Writes the set under bare file names, so the caller must change into the wanted directory first.
 * writeset looks for clashes, then writes each database's header and contacts, then the reminders,
 * and copies the help file last. The first failure stops the run and leaves the files written so
 * far for the caller to remove. Both record writers set the global extensions dataExt and indexExt
 * before they create their file.
 */
#include "write.h"

#include <filesystem>
#include <fstream>

#include "btree/btree.h"
#include "pc/dosfile.h"

namespace sampledb {
namespace {

// Returns false so that a caller can set the text and leave in one statement.
bool fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

bool btfail(std::string& error, const std::string& file) {
  return fail(error, file + ": " + btErrText());
}

template <std::size_t N>
bool writefile(const std::string& name, const std::array<std::uint8_t, N>& bytes, std::string& error) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(N));
  return out.good() || fail(error, "cannot write " + name);
}

// The contacts are added to a fresh file, so contact k becomes record k + 2
// (record 1 is the header record); the reminders rely on that.
bool writecontacts(const Database& d, std::string& error) {
  // These globals still hold the reminder file's extensions if writereminders ran before, so they
  // are set on each call. The index number is added to the second: ".nx" gives NAME.nx0.
  dataExt = ".dt";
  indexExt = ".nx";
  // One index on the name, as the contact manager looks contacts up;
  // 17 bytes is the longest key an index with duplicates can hold.
  const IndexDesc descs[] = {{16, 17, 1}, {-1, 0, 0}};
  if (btCreate(d.name.c_str(), contactlen, descs, 1) != 1) return btfail(error, d.name + ".dt");
  const int h = btOpen(d.name.c_str());
  if (h <= 0) return btfail(error, d.name + ".dt");
  bool ok = true;
  for (std::size_t k = 0; ok && k < d.contacts.size(); ++k) {
    ContactBytes rec = contactrecord(d.contacts[k]);
    // An add that lands on another record number counts as a failure: contact 0 must become record
    // 2, contact 1 record 3.
    ok = btAdd(h, rec.data()) == 1 && btCurrent(h, nullptr) == static_cast<RecNo>(k + 2);
  }
  // Deleting waits until all contacts are in, so it cannot disturb the numbering checked above.
  // The list holds positions in contacts, hence the + 2.
  for (std::size_t i = 0; ok && i < d.deleted.size(); ++i)
    ok = btGoto(h, d.deleted[i] + 2) == 1 && btDelete(h) == 1;
  // The error text is fetched before btClose, while the failed call is still the latest one.
  if (!ok) btfail(error, d.name + ".dt");
  // btClose stands first so that the file is closed even when ok is false.
  return btClose(h) == 1 && ok;
}

bool writereminders(const std::vector<Reminder>& reminders, std::string& error) {
  dataExt = ".rem";
  indexExt = ".re";
  const IndexDesc descs[] = {{0, 4, 4}, {-1, 0, 0}};
  if (btCreate("C", reminderlen, descs, 1) != 1) return btfail(error, "C.rem");
  const int h = btOpen("C");
  if (h <= 0) return btfail(error, "C.rem");
  bool ok = true;
  // Records go in as the set orders them; unlike for contacts, their numbers are not checked.
  for (std::size_t i = 0; ok && i < reminders.size(); ++i) {
    ReminderBytes rec = reminderrecord(reminders[i]);
    ok = btAdd(h, rec.data()) == 1;
  }
  if (!ok) btfail(error, "C.rem");
  return btClose(h) == 1 && ok;
}

// Checks the names of all databases before anything is written, so a clash on the last one leaves
// no files of the first.
bool refuseexisting(const SampleSet& set, std::string& error) {
  std::vector<std::string> names = {"C.rem", "C.re0"};
  for (const Database& d : set.databases) {
    names.push_back(d.name + ".hdr");
    names.push_back(d.name + ".dt");
    names.push_back(d.name + ".nx0");
  }
  for (const std::string& n : names)
    if (pc::dosexists(n)) return fail(error, n + " exists already; choose an empty directory");
  return true;
}

}  // namespace

int writeset(const SampleSet& set, const std::string& helpfile, std::string& error) {
  if (!refuseexisting(set, error)) return 0;
  for (const Database& d : set.databases)
    if (!writefile(d.name + ".hdr", headerrecord(d.header), error) || !writecontacts(d, error)) return 0;
  if (!writereminders(set.reminders, error)) return 0;
  std::error_code ec;
  std::filesystem::copy_file(helpfile, "orrery.hlp", std::filesystem::copy_options::overwrite_existing, ec);
  // The comma drops the false from fail and returns 0, the failure value of this function.
  if (ec) return fail(error, "cannot copy " + helpfile + ": " + ec.message()), 0;
  return 1;
}

}  // namespace sampledb
