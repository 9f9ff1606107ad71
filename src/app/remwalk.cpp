#include "app/remwalk.h"

#include <algorithm>
#include <new>
#include <cstring>
#include <utility>

#include "app/radixsort.h"
#include "app/recordruns.h"
#include "base/lebytes.h"
#include "btree/btree.h"
#include "btree/records.h"
#include "btree/search.h"
#include "btree/traverse.h"
#include "pc/dosfile.h"

namespace {

// The most steps of one run: their places and records' fields are the
// walk's memory, far less than the records themselves.
constexpr std::size_t moststeps = std::size_t{1} << 22;
// Records are read in runs of up to this many, a run going on over gaps of
// up to gaprecords records not wanted; a run this long bypasses the DOS page
// cache.
constexpr std::uint32_t runrecords = 1024;
constexpr std::uint32_t gaprecords = 8;

const FsysEntry& entryof(int handle) { return fsys[static_cast<std::size_t>(handle - 1)]; }

// The key of index `i` of a reminder with that stamp and zeros besides.
ReminderWalk::Key keyof(int handle, int i, TimeStamp when, int longest) {
  std::vector<std::uint8_t> record(static_cast<std::size_t>(std::max(longest, 4)), 0);
  le::put32(record.data(), when);
  btMakeKey(handle - 1, i, record.data());
  ReminderWalk::Key key{};
  std::memcpy(key.data(), btKeyBuffer(), bt::maxkeylen);
  return key;
}

}  // namespace

ReminderWalk::ReminderWalk(int handle, const std::string& datafile, int longest, ReminderFields fields)
    : handle_(handle),
      slot_(entryof(handle).index[static_cast<std::size_t>(entryof(handle).current)]),
      datafile_(datafile),
      recsize_(lioRecSize(entryof(handle).data)),
      longest_(longest),
      fields_(std::move(fields)) {}

int ReminderWalk::find(TimeStamp when, TimeStamp upto, Reminder& out) {
  const int current = entryof(handle_).current;
  limit_ = keyof(handle_, current, upto, longest_);
  const Key from = keyof(handle_, current, when, longest_);
  const RecNo r = lioFindGE(slot_, from.data(), key_.data());
  if (r <= 0) return r == 0 ? 0 : -1;
  fill(r);
  return next(out);
}

int ReminderWalk::next(Reminder& out) {
  if (at_ >= run_.size()) fill(0);
  const Place& p = run_[at_];
  if (p.step != Step::reminder) return p.step == Step::end ? 0 : -1;  // and so again
  ++at_;
  out = p.r;
  return 1;
}

bool ReminderWalk::whole(const Reminder& r, std::uint8_t* record) const { return readone(r.record, record); }

bool ReminderWalk::readone(RecNo n, std::uint8_t* record) const {
  std::memset(record, 0, static_cast<std::size_t>(longest_));
  return lioRead(entryof(handle_).data, n, record) == recsize_;
}

// Whether the key the cursor stands on lies beyond the walk's limit.
bool ReminderWalk::beyond() const {
  const KeyOrder order = lioKeyOrder(slot_);
  return keyCompare(order.length, key_.data(), limit_.data(), order.type) > 0;
}

// The index's next steps, then their records: up to the first key beyond
// the limit, whose record tells the walk to stop (or, where the index does
// not follow the records, to go on a step at a time), or as many as the
// run may hold. A step that fails, or one that stays on the record it stood
// on (the end), ends the run there.
void ReminderWalk::fill(RecNo first) {
  run_.clear();
  at_ = 0;
  if (first > 0) run_.push_back(Place{Reminder{0, 0, 0, first, 0}, Step::reminder});
  if (first > 0) last_ = first;
  while ((run_.empty() || !beyond()) && run_.size() < moststeps) {
    const RecNo r = lioNext(slot_, key_.data());
    const Step step = r <= 0 ? Step::failed : r == last_ ? Step::end : Step::reminder;
    try {
      run_.push_back(Place{Reminder{0, 0, 0, r, 0}, step});
    } catch (const std::bad_alloc&) {
      if (run_.empty()) throw;
      break;  // the step is taken again by the next run
    }
    if (step != Step::reminder) break;
    last_ = r;
  }
  readrecords();
}

// Records first.. of the data file into the run buffer: how many arrived whole.
std::uint32_t ReminderWalk::readrun(RecNo first, std::uint32_t count) {
  const std::size_t size = static_cast<std::size_t>(recsize_);
  if (fd_ <= 0) {
    std::uint32_t k = 0;
    while (k < count && lioRead(entryof(handle_).data, first + static_cast<RecNo>(k),
                                buf_.data() + k * size) == recsize_)
      ++k;
    return k;
  }
  return readrecordrun(fd_, bt::headersize, size, static_cast<std::uint32_t>(first), count, buf_.data());
}

// The run's records in file order, each record's fields into its places;
// a record that cannot be read whole fails the step at its place.
void ReminderWalk::readrecords() {
  wanted_.clear();
  for (std::size_t i = 0; i < run_.size(); ++i)
    if (run_[i].step == Step::reminder)
      wanted_.push_back({static_cast<std::uint32_t>(run_[i].r.record), static_cast<std::uint32_t>(i)});
  if (recsize_ <= 0) {
    for (Place& p : run_) p.step = p.step == Step::reminder ? Step::failed : p.step;
    return;
  }
  radixsort(wanted_, room_, [](const Wanted& w) { return std::uint64_t{w.record}; });
  buf_.resize(std::size_t{runrecords} * static_cast<std::size_t>(recsize_));
  std::vector<std::uint8_t> record(static_cast<std::size_t>(longest_), 0);
  // Open only while the run is read: the walk's callers open files of their own.
  fd_ = std::max(pc::dosopenreading(datafile_), 0);
  for (std::size_t i = 0; i < wanted_.size();) {
    const std::uint32_t head = wanted_[i].record;
    const std::size_t end = runend(wanted_, i, runrecords, gaprecords, [](const Wanted& w) { return w.record; },
                                   [](const Wanted&, const Wanted&) { return true; });
    const std::uint32_t whole = readrun(static_cast<RecNo>(head), wanted_[end - 1].record - head + 1);
    for (; i < end; ++i) {
      Place& p = run_[wanted_[i].place];
      const std::uint32_t k = wanted_[i].record - head;
      if (k >= whole) {
        p.step = Step::failed;
        continue;
      }
      std::memcpy(record.data(), buf_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(recsize_),
                  static_cast<std::size_t>(recsize_));
      const RecNo n = p.r.record;
      fields_(record.data(), p.r);
      p.r.record = n;
    }
  }
  if (fd_ > 0) pc::dosclose(fd_);
  fd_ = 0;
}
