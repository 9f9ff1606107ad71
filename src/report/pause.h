// The operator's pause and stop, polled between report lines.
#pragma once

#include <cstdint>

inline constexpr const char* pausetext = "PAUSED!  Press any key to continue, ESC to stop - ";

// 1 when the report is to stop (ESC now or earlier: the escape flag), else
// 0. Never waits unless Space was pressed; other keys typed meanwhile are
// thrown away. Space shows the pause message and waits for a key, and turns
// the screen page prompts back on.
std::int16_t dopause();

namespace report::detail {

// Whether an operator sits at a console is asked again at the next poll
// (once per report, not at every line).
void pauserecheck();

}  // namespace report::detail
