// The help window: a topic's lines in a framed window that scrolls.
#pragma once

#include "ui/helptext.h"

namespace detail {

// Shows the text until a key other than the scrolling keys is pressed, then
// puts the screen back. False, with nothing drawn, when there is no memory
// for the screen area it covers.
bool helpwindow(const HelpText& text);

}  // namespace detail
