// Fault injection. Each operation has a call counter and at most one armed
// failure, stored as the counter value at which it fires; a short write is
// armed the same way on the write counter.
#include "pc/faults.h"

#include <array>
#include <cerrno>

namespace pc {
namespace {

constexpr std::size_t nops = static_cast<std::size_t>(FaultOp::count_);

struct Faults {
  std::array<long, nops> calls{};
  std::array<long, nops> failat{};  // 0: not armed
  long shortat = 0;                 // write number that goes short; 0: none
  std::size_t shortbytes = 0;
};

Faults state;

std::size_t slot(FaultOp op) { return static_cast<std::size_t>(op); }

}  // namespace

void faultfailnth(FaultOp op, long n) {
  if (op == FaultOp::count_) return;
  state.failat[slot(op)] = n > 0 ? state.calls[slot(op)] + n : 0;
}

void faultshortwrite(long n, std::size_t bytes) {
  state.shortat = n > 0 ? state.calls[slot(FaultOp::write)] + n : 0;
  state.shortbytes = bytes;
}

long faultcount(FaultOp op) { return op == FaultOp::count_ ? 0 : state.calls[slot(op)]; }

void faultreset() { state = Faults{}; }

bool faulthit(FaultOp op) {
  std::size_t i = slot(op);
  long call = ++state.calls[i];
  if (state.failat[i] == 0 || call != state.failat[i]) return false;
  state.failat[i] = 0;
  errno = op == FaultOp::write ? ENOSPC : EIO;
  return true;
}

std::size_t faultwritesize(std::size_t count) {
  if (state.shortat == 0 || state.calls[slot(FaultOp::write)] != state.shortat) return count;
  state.shortat = 0;
  return state.shortbytes < count ? state.shortbytes : count;
}

}  // namespace pc
