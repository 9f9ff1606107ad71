// The wall calendar as one self-contained HTML page: a table a month (its
// caption the month's title, the weekdays as column heads, each tickler in
// its day cell with its date and time), the agenda of what did not fit
// after its month, a print style sheet that puts each month's grid on a
// landscape page of its own with its agenda after it, and a day list on
// narrow screens. No script, no file beside it.
#pragma once

#include <string>
#include <vector>

#include "export/wallmodel.h"

namespace exports {

std::string wallhtml(const std::vector<WallMonth>& months);

// The text of code page 437 bytes as HTML character data, with &, <, >, "
// and ' written as references.
std::string htmltext(std::string_view cp437);

}  // namespace exports
