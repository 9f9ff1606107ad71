// A walk forward through the reminder file in key order, as btFind and then
// btNext give it, with the records read in file order: the index's steps
// come first, a run of them at a time, then the run's records, sorted by
// number and read in runs of neighbours straight from the file. Read in key
// order they lie all over the file, and a read of each through the DOS page
// cache would hold the whole file in its pages for one pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "btree/format.h"
#include "dates/timestamp.h"

// What the walk keeps of a reminder record: its stamp, contact record and
// slot, and the place of its database text among those seen.
struct Reminder {
  TimeStamp when = 0;
  std::uint32_t contact = 0;
  std::uint32_t db = 0;
  RecNo record = 0;  // in the reminder file
  std::uint8_t slot = 0;
};

// A reminder's database text's place when it could not be kept.
inline constexpr std::uint32_t notext = UINT32_MAX;

// Fills a reminder's fields from its record (`longest` bytes, zeros after
// the record's own), as the walk reads it.
using ReminderFields = std::function<void(const std::uint8_t* record, Reminder& r)>;

class ReminderWalk {
 public:
  // On the reminder file of `handle` (opened by btOpenRead), its data file
  // `datafile`, for records of at most `longest` bytes.
  ReminderWalk(int handle, const std::string& datafile, int longest, ReminderFields fields);

  // As btFind with the stamp `when` in the record: the first reminder whose
  // key is not below it (else the last): 1; 0 the index is empty; -1
  // failure. The walk reads ahead up to the first key beyond `upto`'s.
  int find(TimeStamp when, TimeStamp upto, Reminder& out);
  // As btNext: 1 the next reminder; 0 none (btStatus -1); -1 failure.
  int next(Reminder& out);
  // Reminders read ahead and not yet handed out.
  std::size_t ahead() const { return run_.size() - at_; }
  // The whole record of a reminder handed out, into `record` (`longest`
  // bytes, zeros after the record): false when it cannot be read.
  bool whole(const Reminder& r, std::uint8_t* record) const;

  using Key = std::array<std::uint8_t, bt::maxkeylen + 8>;

 private:
  // What the walk holds at a place of its run.
  enum class Step : std::uint8_t { reminder, end, failed };
  struct Place {
    Reminder r;
    Step step = Step::failed;
  };
  // A record wanted by the run and its place there.
  struct Wanted {
    std::uint32_t record;
    std::uint32_t place;
  };
  bool beyond() const;
  void fill(RecNo first);
  void readrecords();
  std::uint32_t readrun(RecNo first, std::uint32_t count);
  bool readone(RecNo n, std::uint8_t* record) const;

  int handle_;
  int slot_;  // the index's record-layer slot
  std::string datafile_;
  int fd_ = 0;  // the data file while a run is read; 0 when it could not be opened
  int recsize_;
  int longest_;
  ReminderFields fields_;
  std::vector<Place> run_;  // the run's steps in key order
  std::size_t at_ = 0;      // the next place of run_ handed out
  Key limit_{};             // the key of the last stamp wanted
  Key key_{};               // the key the index's cursor stands on
  RecNo last_ = 0;          // the record of the last step taken
  std::vector<Wanted> wanted_, room_;  // the run's records to read, by number
  std::vector<std::uint8_t> buf_;      // a run of records as read
};
