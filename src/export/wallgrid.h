// The wall calendar as a box-drawn text grid for the terminal, in UTF-8:
// each month a grid of seven day columns within `width` columns, the
// ticklers wrapped in their cells, "+ N more" where a cell is full and the
// agenda of what did not fit below, then the neighbouring months, the
// legend and the foot.
#pragma once

#include <string>
#include <vector>

#include "export/wallmodel.h"

namespace exports {

// The narrowest grid drawn; a smaller width gets this one.
inline constexpr int wallgridmin = 29;

std::string wallgrid(const std::vector<WallMonth>& months, int width);

}  // namespace exports
