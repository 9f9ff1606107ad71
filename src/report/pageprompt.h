// The start of a report page: the screen's page prompt, the clearing of the
// screen body and the page-header routine.
#pragma once

// Runs before the first line of a page is written. ESC at the prompt sets
// the escape flag and ends it at once (the page stays pending).
void rptpagestart();
