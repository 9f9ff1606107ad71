/*
 * Closes the capture before its name is emptied, then puts the remaining report state back.
 */
#include "report/reset.h"

#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/device.h"
#include "report/settings.h"

void rptreset() {
  capclose();
  capname[0] = '\0';
  rptdest = -1;
  rptchannelreset();
  rptpagesink(nullptr);
  rptsettingsreset();
}
