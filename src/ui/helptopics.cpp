/*
 * Pairs topic names with help file offsets. Names are in capitals because helpshow capitalises the
 * topic before an exact comparison; offset 0 would mean not found.
 */
#include "ui/helptopics.h"

const std::array<HelpTopic, HelpTopicCount> helptopics = {{
    {"OPEN_FS", 11},
    {"C_NO_OPEN", 185},
    {"CONAME", 286},
    {"COMONTH", 396},
    {"MAIN_1", 623},
    {"MAIN_2", 977},
    {"MAIN_3", 1159},
    {"EXIT", 1424},
    {"QSEL", 1537},
    {"EMIT_PAUSE", 1731},
    {"EMIT_WHERE", 1840},
    {"PRINTER_ERROR", 2213},
    {"C_END_REPORT", 2379},
    {"MONTH_SEL", 2467},
    {"YEAR_SEL", 2677},
    {"FS_OPEN", 2826},
    {"WHICH", 3064},
}};
