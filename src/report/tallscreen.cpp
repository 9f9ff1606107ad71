#include "report/tallscreen.h"

#include "report/settings.h"
#include "term/video.h"

void rpttallon() {
  // An adapter that cannot show 43 rows keeps its 25.
  if (tallreports != 0) ttysetrows(43, 1);
}

int rpttalloff() {
  if (tallreports == 0 || ttyrows() == 25) return 0;
  ttysetrows(25, 1);
  return 1;
}
