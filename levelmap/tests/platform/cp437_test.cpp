// Code page 437: the glyph of every code, the ASCII stand-ins and the way back from typed text.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "case_name.h"
#include "cp437.h"

namespace {

// One row of the glyph table: the code and the character cp437Glyph must give for it, with what
// naming the case in the test list.
struct GlyphCase {
  const char* what;
  std::uint8_t code;
  char32_t glyph;
};

// The rows sample the places a shifted table would show first: the control graphics 0x01 to 0x1F,
// 0x7F, the first high letters, the shades and box lines, the Greek and math signs near the end,
// and both blank ends, 0x00 and 0xFF, which draw as a space just as 0x20 does.
const GlyphCase glyphCases[] = {
    {"null is blank", 0x00, U' '},
    {"first face", 0x01, U'☺'},
    {"section sign", 0x15, U'§'},
    {"up arrow", 0x18, U'↑'},
    {"down arrow", 0x19, U'↓'},
    {"right arrow not EOF", 0x1A, U'→'},
    {"left arrow not escape", 0x1B, U'←'},
    {"last control graphic", 0x1F, U'▼'},
    {"space", 0x20, U' '},
    {"backslash", 0x5C, U'\\'},
    {"tilde", 0x7E, U'~'},
    {"house", 0x7F, U'⌂'},
    {"first high code", 0x80, U'Ç'},
    {"u umlaut", 0x81, U'ü'},
    {"yen", 0x9D, U'¥'},
    {"reversed not", 0xA9, U'⌐'},
    {"right guillemet", 0xAF, U'»'},
    {"light shade", 0xB0, U'░'},
    {"medium shade", 0xB1, U'▒'},
    {"dark shade", 0xB2, U'▓'},
    {"vertical line", 0xB3, U'│'},
    {"horizontal line", 0xC4, U'─'},
    {"full block", 0xDB, U'█'},
    {"sharp s", 0xE1, U'ß'},
    {"Phi", 0xE8, U'Φ'},
    {"Omega", 0xEA, U'Ω'},
    {"infinity", 0xEC, U'∞'},
    {"identical to", 0xF0, U'≡'},
    {"almost equal", 0xF7, U'≈'},
    {"square", 0xFE, U'■'},
    {"no-break space is blank", 0xFF, U' '},
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

// Both sides are cast to std::uint32_t so the glyphs compare as plain numbers.
TEST_P(Cp437GlyphTest, DrawsTheCodePagesGlyph) {
  EXPECT_EQ(static_cast<std::uint32_t>(cp437Glyph(GetParam().code)),
            static_cast<std::uint32_t>(GetParam().glyph));
}

INSTANTIATE_TEST_SUITE_P(Codes, Cp437GlyphTest, ::testing::ValuesIn(glyphCases),
                         test_support::caseName<GlyphCase>);

// A shifted or repeated entry anywhere in the table shows up as a duplicate.
TEST(Cp437Test, EveryCodeButTheBlanksHasItsOwnGlyph) {
  // The range 1 to 254 leaves out the blank ends 0x00 and 0xFF, so every pair a < b is checked
  // once, 254 × 253 / 2 = 32,131 pairs; ASSERT stops at the first duplicate instead of reporting
  // every pair a shift would spoil.
  for (int a = 1; a < 255; ++a)
    for (int b = a + 1; b < 255; ++b) {
      // 0x20 is the one blank left inside the range.
      if (a == 0x20 || b == 0x20) continue;
      ASSERT_NE(cp437Glyph(static_cast<std::uint8_t>(a)), cp437Glyph(static_cast<std::uint8_t>(b)))
          << a << " " << b;
    }
}

// Only 0x20 to 0x7E are bound to themselves; 0x7F draws the house, not DEL.
TEST(Cp437Test, ASCIIDrawsAsItself) {
  for (int code = 0x20; code < 0x7F; ++code)
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(code)), char32_t(code));
}

// A glyph two columns wide, or none, would push every later cell of its row out of place.
TEST(Cp437Test, EveryGlyphTakesOneColumn) {
  // wcwidth measures by the LC_CTYPE locale, so the widths mean something only under UTF-8.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437Glyph(static_cast<std::uint8_t>(code)))), 1)
        << code;
  // Puts the C locale back so later tests in the process do not run under UTF-8.
  std::setlocale(LC_CTYPE, "C");
}

// A round trip over 1 to 254: 0x20 comes back from the space, while 0xFF, blank like 0x00 and
// 0x20, is reached through the no-break space U+00A0.
TEST(Cp437Test, TypedGlyphsGiveTheirCodeBack) {
  for (int code = 1; code < 255; ++code)
    EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(code))), code);
  EXPECT_EQ(cp437FromUnicode(U'\u00A0'), 0xFF);
}

struct TypedCase {
  const char* what;
  char32_t typed;
  int code;
};

// Control codes and 127 stay their own values instead of mapping through their glyphs, and
// characters that only look like a glyph, such as β beside ß, give -1.
const TypedCase typedCases[] = {
    {"letter", U'a', 'a'},
    {"escape stays a control code", U'\x1B', 27},
    {"tab stays a control code", U'\t', 9},
    {"delete stays 127", U'\x7F', 127},
    {"u umlaut", U'ü', 129},
    {"right guillemet", U'»', 175},
    {"pound", U'£', 156},
    {"euro is not in the code page", U'€', -1},
    {"o double acute is not either", U'ő', -1},
    {"Greek small beta is not sharp s", U'β', -1},
    {"emoji", U'\U0001F600', -1},
};

class Cp437TypedTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(Cp437TypedTest, GivesTheCodeOrNone) {
  // -1 stands for a character with no code.
  EXPECT_EQ(cp437FromUnicode(GetParam().typed), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp437TypedTest, ::testing::ValuesIn(typedCases),
                         test_support::caseName<TypedCase>);

TEST(Cp437Test, AsciiStandInsArePrintable) {
  for (int code = 0; code < 256; ++code) {
    const char shown = cp437AsciiGlyph(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(shown, code);
    }
  }
  EXPECT_EQ(cp437AsciiGlyph(0xB0), '#');
  EXPECT_EQ(cp437AsciiGlyph(0xB3), '|');
  EXPECT_EQ(cp437AsciiGlyph(0xC4), '-');
  EXPECT_EQ(cp437AsciiGlyph(0x18), '^');
  EXPECT_EQ(cp437AsciiGlyph(0x1B), '<');
  EXPECT_EQ(cp437AsciiGlyph(0x00), ' ');
}

}  // namespace
