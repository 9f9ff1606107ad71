// The DOS character devices: which names denote them and where printer
// output goes.
#pragma once

#include <cstddef>
#include <string_view>

namespace pc {

// The printer port (1..3) a device name from dosdevicename() writes to:
// PRN is LPT1. 0 for every other name.
int dosprinterport(std::string_view device);

// Hands printer output to the registered port service. Without one the
// write fails with errno EIO.
long dosprinterwrite(int port, const void* buffer, std::size_t count);

}  // namespace pc
