// The whole report layer back to its start-up state (tests).
#pragma once

void rptreset();
