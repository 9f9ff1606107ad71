// The scripted host's side of the host interface (the test's side is
// scripted.h).
#pragma once

#include <memory>

#include "host/hostif.h"

namespace pc::detail {

std::unique_ptr<Host> makescriptedhost();

}  // namespace pc::detail
