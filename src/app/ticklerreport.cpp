#include "app/ticklerreport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/calendar.h"
#include "app/dbselect.h"
#include "app/gathershow.h"
#include "app/header.h"
#include "app/jobtitle.h"
#include "app/mainmenu.h"
#include "app/months.h"
#include "app/startup.h"
#include "app/tickahead.h"
#include "btree/errors.h"
#include "dates/template.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/device.h"
#include "report/pause.h"
#include "report/settings.h"
#include "report/tallscreen.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/msgbox.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "ui/picklist.h"
#include "ui/prompts.h"

namespace {

constexpr StatusFilter whichfilter[] = {StatusFilter::notdone, StatusFilter::done, StatusFilter::na,
                                        StatusFilter::all};
const char* const whichitems[] = {filtername(whichfilter[0]), filtername(whichfilter[1]), filtername(whichfilter[2]),
                                  filtername(whichfilter[3]), nullptr};

// Each question's answer list stands at row 19, column 52.
bool yesno(const char* question, const char* topic) {
  askprompt(23, 1, ttyattr(10), question);
  return askyesno(19, 52, 0, topic) == 1;
}

const char* donetext(std::uint8_t status) {
  switch (status) {
    case 1: return "YES";
    case 2: return "NO ";
    case 3: return "N/A";
    default: return "   ";  // a status the contact manager does not write
  }
}

// Blank when its first ten characters are blanks.
bool blankcompany(const char* s) {
  for (int i = 0; i < 10; ++i)
    if (s[i] != ' ') return false;
  return true;
}

// A report line built as the printf of its format would build it, a
// field at a time: the report's lines are most of its cost.
class Line {
 public:
  // The buffer is left as it is: only the characters put in it are read.
  Line() {}
  // The text, or its first `most` characters.
  Line& text(const char* s, std::size_t most = sizeof buf_) {
    const std::size_t n = std::min(strnlen(s, most), room());
    std::memcpy(buf_ + len_, s, n);
    len_ += n;
    return *this;
  }
  // As %-W.Ms: left in `width` columns.
  Line& left(const char* s, std::size_t width, std::size_t most = sizeof buf_) {
    const std::size_t start = len_;
    text(s, most);
    return blanks(width > len_ - start ? width - (len_ - start) : 0);
  }
  Line& blanks(std::size_t n) {
    n = std::min(n, room());
    std::memset(buf_ + len_, ' ', n);
    len_ += n;
    return *this;
  }
  void put() {
    buf_[len_] = '\0';
    rptputs(buf_);
  }

 private:
  std::size_t room() const { return sizeof buf_ - 1 - len_; }
  char buf_[256];
  std::size_t len_ = 0;
};

void indented(const char* text) {
  if (*text) Line().blanks(20).text(text).text("\n").put();
}

// The day of the month as the entry line shows it, made once a day.
struct DayText {
  DaySerial day = 0;
  std::string text;
  const char* of(DaySerial d) {
    if (text.empty() || d != day) text = datfmt("%dd", d), day = d;
    return text.c_str();
  }
};

void printentry(const ReportAnswers& a, const tickler& e, DayText& day) {
  printingshow(e.name);
  if (a.details && e.details)
    rptkeep(6);
  else if (a.company)
    rptkeep(2);
  Line()
      .text(" ")
      .text(day.of(timday(e.when)))
      .text(" ")
      .text(timampm(e.when))
      .text(" ")
      .left(e.db, 8)
      .text(" ")
      .left(e.name, 20, 20)
      .text(" ")
      .left(donetext(e.status), 3)
      .text("    ")
      .left(e.note1, 10)
      .text(" ")
      .left(e.note2, 20, 20)
      .text("\n")
      .put();
  if (a.company && !blankcompany(e.company)) indented(e.company);
  if (a.details && e.details) {
    const tkdetails& d = *e.details;
    indented(d.addr1);
    indented(d.addr2);
    indented(d.cityline);
    if (d.phone1[0]) Line().blanks(20).text(d.phone1).text("   ").text(d.phone2).text("   ").text(d.phone3).text("\n").put();
  }
  printedshow();
}

// Every entry from the head, each taken off the list once printed, then the
// total; ticklers that could not be kept are counted below it. The rest of the
// list goes after the total: that line may start a page whose grid still
// shows the whole list's stars.
void ticklerlines(const ReportAnswers& a) {
  const std::uint32_t total = tickcount;
  const std::uint32_t dropped = tickdropped;
  DayText day;
  TickAhead ahead(tickhead);
  for (std::uint32_t printed = 0; tickhead && printed < total; ++printed, ahead.step()) {
    if (dopause()) break;
    printentry(a, *tickhead, day);
    tickhead = tickhead->next;
  }
  rptprintf("\nTotal ticklers printed = %lu\n", static_cast<unsigned long>(total));
  if (dropped != 0)
    rptprintf("Ticklers left out for want of memory = %lu\n", static_cast<unsigned long>(dropped));
  tickfreeall();
}

// "Done printing", followed by whatever went wrong on the way, so that a
// report that failed never ends looking like one that did not.
std::string donetext(const GatherOutcome& gathered) {
  std::string text = "Done printing";
  if (const std::string faults = gathered.faults(); !faults.empty()) text += " - " + faults;
  if (rptfaulttext()[0] != '\0') text += std::string(" - ") + rptfaulttext();
  return text.substr(0, 79);  // one line, clear of the legend below
}

// The answers the screens have given: the month of the month/year screen
// and the databases of the selection screen.
ReportAnswers screenanswers(GatherMode mode) {
  ReportAnswers a;
  a.mode = mode;
  a.month = calmonth;
  a.year = calyear;
  a.databases = dbselectednames();
  return a;
}

}  // namespace

int askanswers(ReportAnswers& answers) {
  for (;;) {
    ttymove(23, 1);
    ttyclreol(ttyattr(10));
    ttyputsat(23, 1, ttyattr(10), "Which ticklers should be displayed? ");
    const std::int16_t pick = picklist(whichitems, 17, 37, 4, "which", "TICKLERS");
    if (escapeflag) return 0;
    if (pick >= 1 && pick <= 4) answers.filter = whichfilter[pick - 1];
    answers.company = yesno("Print each contact's company name on calendar", "coname");
    answers.calendar = yesno("Print monthly calendar at the top of each page", "comonth");
    if (escapeflag) continue;
    answers.details = yesno("Include address & phone numbers of contact", "codetail");
    if (outdest(ttyattr(3)) == -1) continue;
    return 1;
  }
}

// On the screen the page header once, on a device at the top of every
// page, with the margin added to the width so that a margin never cuts a
// line.
void ticklerbegin(const ReportAnswers& answers) {
  if (rptscreen) {
    rptbegin(nullptr, 80, 0, 0);
    pageheader(answers);
  } else {
    const int pagelen = hdrrec.pagelen();
    rptbegin([answers] { pageheader(answers); }, 80 + rptmargin, pagelen, pagelen - 2);
  }
}

GatherOutcome ticklerprint(const ReportAnswers& answers, const GatherSink& sink, int months) {
  GatherOutcome gathered;
  for (int k = 0; k < months && (k == 0 || rptenabled != 0); ++k) {
    const ReportAnswers a = monthafter(answers, k);
    if (k > 0) rptpage();
    gathered.add(gatherticklers(a, sink));
    if (btFatal().text) return gathered;
    gatherlineclear();
    ticklerbegin(a);
    ticklerlines(a);
  }
  rptfinish();
  return gathered;
}

void ticklerreport(const ReportAnswers& answers, const GatherOutcome& gathered) {
  ticklerlines(answers);
  ttymessage(ttyattr(11), donetext(gathered).c_str());
  ttyflush();
  rptfinish();  // the last writes can fail too
  ttymessage(ttyattr(11), donetext(gathered).c_str());
  ttyprompt(ttyattr(10), "Press any key to continue: ");
  waitkey("c_end_report");
  ttymessage(ttyattr(3), "");
  if (rpttalloff()) keylegend();
}

std::string tickleroptions(GatherMode mode) {
  if (dbselcount() == 0) {
    msgbox(ttyattr(4), 0, 0, 1, "You must first select at least one database.");
    return "";
  }
  ReportAnswers answers = screenanswers(mode);
  reportjobtitle(answers);
  if (!askanswers(answers)) return "";
  const GatherOutcome gathered = gatherticklers(answers, screengather());
  if (btFatal().text) return "";
  if (gathered.status == GatherStatus::fatal) {
    tickfreeall();
    return gathered.fatal;
  }
  gatherlineclear();
  keylegend();
  ticklerbegin(answers);
  ticklerreport(answers, gathered);
  keylegend();
  return "";
}
