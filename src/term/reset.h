// The whole terminal back to its state before ttyopen, for tests that run
// several cases in one process: buffers, position, video, cursor, tables,
// mouse, bar, 3-D switch, settings and the screen-save directory.
#pragma once

void ttyreset();
