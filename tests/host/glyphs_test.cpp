// The characters a terminal is sent, per output form: UTF-8 glyphs, or the
// line-drawing set with the locale's own characters and ASCII stand-ins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "host/glyphs.h"
#include "host/render.h"
#include "host/screenimage.h"

namespace {

using host::GlyphForm;
using host::GlyphTable;

struct Case {
  std::uint8_t c;
  const char* text;
  bool linedrawing;
};

void expecttable(const GlyphTable& table, std::initializer_list<Case> cases, const char* form) {
  for (const Case& k : cases) {
    EXPECT_EQ(table[k.c].text, k.text) << form << " 0x" << std::hex << int{k.c};
    EXPECT_EQ(table[k.c].linedrawing, k.linedrawing) << form << " 0x" << std::hex << int{k.c};
  }
}

TEST(Glyphs, Utf8FormSendsEveryGlyphAsUnicode) {
  expecttable(GlyphTable(GlyphForm::utf8, "UTF-8"),
              {{0xC9, "╔", false}, {0xCD, "═", false}, {0xB3, "│", false}, {0xC5, "┼", false},
               {0xB0, "░", false}, {0xDB, "█", false}, {0xDC, "▄", false}, {'A', "A", false},
               {0x82, "é", false}, {0x18, "↑", false}, {0xE0, "α", false}, {0x00, " ", false}},
              "utf8");
}

// Double lines become single ones: the line-drawing set has no others.
TEST(Glyphs, LineDrawingFormInPlainAscii) {
  expecttable(GlyphTable(GlyphForm::linedrawing, "ANSI_X3.4-1968"),
              {{0xC9, "l", true}, {0xBB, "k", true}, {0xC8, "m", true}, {0xBC, "j", true},
               {0xDA, "l", true}, {0xBF, "k", true}, {0xC0, "m", true}, {0xD9, "j", true},
               {0xCD, "q", true}, {0xC4, "q", true}, {0xBA, "x", true}, {0xB3, "x", true},
               {0xC3, "t", true}, {0xCC, "t", true}, {0xB4, "u", true}, {0xB9, "u", true},
               {0xC1, "v", true}, {0xCA, "v", true}, {0xC2, "w", true}, {0xD1, "w", true},
               {0xC5, "n", true}, {0xCE, "n", true}, {0xD8, "n", true},
               {0xB0, ".", false}, {0xB1, ":", false}, {0xB2, "#", false}, {0xDB, "#", false},
               {0xDC, "_", false}, {0xDF, "\"", false}, {'A', "A", false}, {'q', "q", false},
               {0x82, "e", false}, {0x18, "^", false}, {0x10, ">", false}, {0xE0, "a", false},
               {0xF8, "o", false}, {0x00, " ", false}},
              "linedrawing, ASCII");
}

// A Latin-1 terminal has the accented letters and the degree sign, not Greek;
// shades and blocks still get stand-ins although Latin-1 has none of them.
TEST(Glyphs, LineDrawingFormInLatin1) {
  expecttable(GlyphTable(GlyphForm::linedrawing, "ISO-8859-1"),
              {{0xC9, "l", true}, {0x82, "\xE9", false}, {0x9A, "\xDC", false}, {0xF8, "\xB0", false},
               {0xE0, "a", false}, {0xB0, ".", false}, {0xDB, "#", false}, {'z', "z", false}},
              "linedrawing, Latin-1");
}

TEST(Glyphs, FormFromTheSettingElseFromTheCharacterSet) {
  struct Choice {
    const char* setting;
    const char* codeset;
    GlyphForm form;
  };
  for (const Choice& c : {Choice{nullptr, "UTF-8", GlyphForm::utf8}, Choice{nullptr, "utf8", GlyphForm::utf8},
                          Choice{nullptr, "ANSI_X3.4-1968", GlyphForm::linedrawing},
                          Choice{nullptr, "ISO-8859-1", GlyphForm::linedrawing},
                          Choice{"linedrawing", "UTF-8", GlyphForm::linedrawing},
                          Choice{"utf8", "ANSI_X3.4-1968", GlyphForm::utf8},
                          Choice{"", "ISO-8859-15", GlyphForm::linedrawing},
                          Choice{"bogus", "UTF-8", GlyphForm::utf8}}) {
    EXPECT_EQ(host::glyphform(c.setting, c.codeset), c.form)
        << (c.setting ? c.setting : "(unset)") << " " << c.codeset;
  }
}

TEST(Glyphs, CharacterSetOfTheUsersLocale) {
  struct Env {
    const char* lcall;
    const char* lang;
    const char* codeset;
  };
  unsetenv("LC_CTYPE");
  for (const Env& e : {Env{"C", "C.UTF-8", "ANSI_X3.4-1968"}, Env{nullptr, "C.UTF-8", "UTF-8"},
                       Env{nullptr, "POSIX", "ANSI_X3.4-1968"},
                       // named but not installed: the name says what it is
                       Env{"xx_YY.ISO-8859-1", nullptr, "ISO-8859-1"}, Env{nullptr, "xx_YY.UTF-8@euro", "UTF-8"},
                       Env{nullptr, "xx_YY", "ANSI_X3.4-1968"}}) {
    if (e.lcall) setenv("LC_ALL", e.lcall, 1);
    else unsetenv("LC_ALL");
    if (e.lang) setenv("LANG", e.lang, 1);
    else unsetenv("LANG");
    EXPECT_EQ(host::localecodeset(), e.codeset) << (e.lcall ? e.lcall : "") << " / " << (e.lang ? e.lang : "");
  }
}

using host::Palette;
using host::Renderer;
using host::RenderOptions;

RenderOptions linedrawing() {
  RenderOptions o;
  o.glyphs = GlyphForm::linedrawing;
  o.codeset = "ANSI_X3.4-1968";
  return o;
}

// The set is chosen for a run of lines and left before text and at the end
// of every update, so that nothing else ever meets it.
TEST(GlyphRender, LineDrawingSetOnlyWhileLinesAreWritten) {
  host::ScreenImage d;
  Renderer r(linedrawing());
  r.update(d.screen);
  d.put(0, 0, 0xC9, 0x07);
  d.put(0, 1, 'q', 0x07);
  d.put(0, 2, 0xBB, 0x07);
  EXPECT_EQ(r.update(d.screen), "\x1b[H\x1b(0l\x1b(Bq\x1b(0k\x1b(B");
  // A letter rewritten to join two nearby changes is a letter again.
  d.put(0, 0, 0xB3, 0x07);
  d.put(0, 2, 0xB3, 0x07);
  EXPECT_EQ(r.update(d.screen), "\x1b[G\x1b(0x\x1b(Bq\x1b(0x\x1b(B");
}

// The screen left behind at the end is in the same form.
TEST(GlyphRender, FarewellLinesInTheLineDrawingForm) {
  host::ScreenImage d;
  d.put(0, 0, 0xDA, 0x07);
  d.text(0, 1, "ok", 0x07);
  EXPECT_EQ(Renderer(linedrawing()).lines(d.screen), "\x1b[0;37;40m\x1b(0l\x1b(Bok\x1b[0m\r\n");
}

}  // namespace
