// The month/year screen: the month picked from a list, the year typed.
#pragma once

// Changes calmonth and calyear; returns to the main menu.
void monthyear();
