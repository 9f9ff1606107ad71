// Invariant checks, written where a comment states the invariant. They are on
// in the test and sanitizer builds (CALGEN_CHECKS) and compile to nothing in
// the release build, so a check may cost what it must.
#pragma once

#if defined(CALGEN_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace base {

[[noreturn]] inline void checkfailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace base

#define CALGEN_CHECK(cond) ((cond) ? static_cast<void>(0) : ::base::checkfailed(#cond, __FILE__, __LINE__))
#else
#define CALGEN_CHECK(cond) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
