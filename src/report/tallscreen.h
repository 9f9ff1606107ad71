// The tall screen of screen reports: 43 rows on an EGA, 50 on a VGA.
#pragma once

// Switches to the tall screen when the header asks for it (tallreports).
void rpttallon();
// Back to 25 rows if the screen is not; 1 when it switched (the caller
// redraws what it keeps on the screen), else 0.
int rpttalloff();
