// The main menu, its screen and legend, and the way out of the program.
#pragma once

// Registers Alt-Q and the help, opens the terminal and runs the main menu
// until the user confirms the exit question. Never returns.
[[noreturn]] void mainmenu();

// Restores the screen and ends the program with exit code 0; also what
// Alt-Q does. Started by the contact manager, it leaves a farewell line.
[[noreturn]] void appexit();

// "ESC-Exit", "F1-Help" and "F2-SaveScreen" on the last row.
void keylegend();

// Everything of the main menu screen but its items: title, version, the
// shaded background, the frame, the month and the selection count.
void mainmenuscreen();
