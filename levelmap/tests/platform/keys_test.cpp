// The key table: what the PC keyboard gives for each key a terminal reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "keys.h"
#include "pc_keys.h"

namespace {

// Copies the first count entries of key.codes, so an empty key becomes an empty vector.
std::vector<int> codesOf(const PcKey& key) {
  std::vector<int> codes;
  for (int i = 0; i < key.count; ++i) codes.push_back(key.codes[i]);
  return codes;
}

struct NamedCase {
  const char* what;
  const char* name;
  std::vector<int> codes;
};

// The names are curses key names: KEY_ names, extended names whose digit gives the modifier (5
// Ctrl, 3 Alt, 6 Ctrl Shift counted as Ctrl, 7 Ctrl Alt with no PC key), and an M- prefix for Alt.
// Worked offsets: M-m is scanAltZ + 6 because m is seventh in "zxcvbnm", M-0 is scanAlt1 + 9, and
// M-= is scanAlt1 + 11. Shifted arrows and pages give the unshifted key, and partial, longer,
// empty or null names give no codes.
const NamedCase namedCases[] = {
    {"Up", "KEY_UP", {extendedPrefix, scanUp}},
    {"Down", "KEY_DOWN", {extendedPrefix, scanDown}},
    {"Left", "KEY_LEFT", {extendedPrefix, scanLeft}},
    {"Right", "KEY_RIGHT", {extendedPrefix, scanRight}},
    {"PgUp", "KEY_PPAGE", {extendedPrefix, scanPgUp}},
    {"PgDn", "KEY_NPAGE", {extendedPrefix, scanPgDn}},
    {"Home", "KEY_HOME", {extendedPrefix, scanHome}},
    {"End", "KEY_END", {extendedPrefix, scanEnd}},
    {"Insert", "KEY_IC", {extendedPrefix, scanInsert}},
    {"Delete", "KEY_DC", {extendedPrefix, scanDelete}},
    {"F11", "KEY_F(11)", {extendedPrefix, scanF11}},
    {"F12", "KEY_F(12)", {extendedPrefix, scanF12}},
    {"Shift F11", "KEY_F(23)", {extendedPrefix, scanShiftF11}},
    {"Ctrl F12", "KEY_F(36)", {extendedPrefix, scanCtrlF12}},
    {"Alt F12", "KEY_F(60)", {extendedPrefix, scanAltF12}},
    {"Shift Tab", "KEY_BTAB", {extendedPrefix, scanShiftTab}},
    {"Shift Up is Up", "KEY_SR", {extendedPrefix, scanUp}},
    {"Shift Left is Left", "KEY_SLEFT", {extendedPrefix, scanLeft}},
    {"Shift PgDn is PgDn", "KEY_SNEXT", {extendedPrefix, scanPgDn}},
    {"Ctrl Left", "kLFT5", {extendedPrefix, scanCtrlLeft}},
    {"Ctrl Right", "kRIT5", {extendedPrefix, scanCtrlRight}},
    {"Ctrl Up", "kUP5", {extendedPrefix, scanCtrlUp}},
    {"Ctrl Down", "kDN5", {extendedPrefix, scanCtrlDown}},
    {"Ctrl Home", "kHOM5", {extendedPrefix, scanCtrlHome}},
    {"Ctrl End", "kEND5", {extendedPrefix, scanCtrlEnd}},
    {"Ctrl PgUp", "kPRV5", {extendedPrefix, scanCtrlPgUp}},
    {"Ctrl PgDn", "kNXT5", {extendedPrefix, scanCtrlPgDn}},
    {"Ctrl Shift Left counts as Ctrl", "kLFT6", {extendedPrefix, scanCtrlLeft}},
    {"Alt Left", "kLFT3", {extendedPrefix, scanAltLeft}},
    {"Alt Delete", "kDC3", {extendedPrefix, scanAltDelete}},
    {"Alt Left sent with Esc", "M-KEY_LEFT", {extendedPrefix, scanAltLeft}},
    {"keypad 8 without Num Lock", "ka2", {extendedPrefix, scanUp}},
    {"keypad 9 without Num Lock", "KEY_A3", {extendedPrefix, scanPgUp}},
    {"Backspace is ordinary", "KEY_BACKSPACE", {keyBackspace}},
    {"keypad Enter is ordinary", "KEY_ENTER", {keyEnter}},
    {"keypad plus", "kpADD", {'+'}},
    {"Alt Q", "M-q", {extendedPrefix, scanAltQ}},
    {"Alt M", "M-m", {extendedPrefix, scanAltZ + 6}},
    {"Alt 1", "M-1", {extendedPrefix, scanAlt1}},
    {"Alt 0", "M-0", {extendedPrefix, scanAlt1 + 9}},
    {"Alt equals", "M-=", {extendedPrefix, scanAlt1 + 11}},
    {"Alt Enter", "M-^M", {extendedPrefix, scanAltEnter}},
    {"Alt Backspace", "M-KEY_BACKSPACE", {extendedPrefix, scanAltBackspace}},
    {"Alt Tab", "M-^I", {extendedPrefix, scanAltTab}},
    {"mouse has no PC key", "KEY_MOUSE", {}},
    {"F64 is past the table", "KEY_F(64)", {}},
    {"Ctrl Alt Left has no PC key", "kLFT7", {}},
    {"Alt with a control code", "M-^A", {}},
    {"a name is matched whole", "KEY_UPX", {}},
    {"a prefix is not enough", "KEY_U", {}},
    {"empty", "", {}},
    {"no name at all", nullptr, {}},
};

class KeyNameTest : public ::testing::TestWithParam<NamedCase> {};

TEST_P(KeyNameTest, GivesThePcCodes) {
  // The last case passes nullptr, which must give an empty key.
  EXPECT_EQ(codesOf(pcKeyForName(GetParam().name)), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest, ::testing::ValuesIn(namedCases),
                         test_support::caseName<NamedCase>);

// Terminals number the modified function keys in blocks of twelve from F13 on.
struct FunctionBlock {
  const char* what;
  // The curses number of the block's F1, such as 13 for Shift F1.
  int firstTerminalKey;
  int firstScanCode;
};

// Blocks start at 1, 13, 25, 37 and 49; the Ctrl Shift block maps onto the Ctrl scan codes. Only
// F1 to F10 are checked as a run, while F11 and F12 are checked by name.
const FunctionBlock functionBlocks[] = {
    {"plain", 1, scanF1},     {"Shift", 13, scanShiftF1},
    {"Ctrl", 25, scanCtrlF1}, {"Ctrl Shift counts as Ctrl", 37, scanCtrlF1},
    {"Alt", 49, scanAltF1},
};

class FunctionKeyTest : public ::testing::TestWithParam<FunctionBlock> {};

TEST_P(FunctionKeyTest, F1ToF10FollowEachOther) {
  for (int i = 0; i < 10; ++i) {
    // For example, the Alt block at i = 3 builds "KEY_F(52)" and expects scanAltF1 + 3.
    const std::string name = "KEY_F(" + std::to_string(GetParam().firstTerminalKey + i) + ")";
    EXPECT_EQ(codesOf(pcKeyForName(name.c_str())),
              (std::vector<int>{extendedPrefix, GetParam().firstScanCode + i}))
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, FunctionKeyTest, ::testing::ValuesIn(functionBlocks),
                         test_support::caseName<FunctionBlock>);

// Alt with a letter gives the scan code of the letter's key, which runs along the keyboard's rows.
TEST(KeyTableTest, AltLettersFollowTheKeyboardRows) {
  // Each row's scan codes run along its letters: "M-e", at index 2 of "qwertyuiop", gives scanAltQ
  // + 2.
  const struct {
    const char* letters;
    int firstScanCode;
  } rows[] = {{"qwertyuiop", scanAltQ}, {"asdfghjkl", scanAltA}, {"zxcvbnm", scanAltZ}};
  for (const auto& row : rows)
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      const std::string name = std::string("M-") + row.letters[i];
      EXPECT_EQ(codesOf(pcKeyForName(name.c_str())),
                (std::vector<int>{extendedPrefix, row.firstScanCode + i}))
          << name;
    }
}

struct TypedCase {
  const char* what;
  char32_t typed;
  std::vector<int> codes;
};

// Plain characters come out as one code, except NUL, which comes out as extendedPrefix and
// scanCtrl2. The » case gives 175, which its name says is also PgDn's value, so a plain character
// never carries extendedPrefix. Characters outside the code page give nothing.
const TypedCase typedCases[] = {
    {"letter", U'l', {'l'}},
    {"capital", U'L', {'L'}},
    {"Esc", U'\x1B', {keyEsc}},
    {"Tab", U'\t', {keyTab}},
    {"Enter", U'\r', {keyEnter}},
    {"Ctrl A", U'\x01', {1}},
    {"NUL is an extended key, not a lone 0", U'\0', {extendedPrefix, scanCtrl2}},
    {"right guillemet shares PgDn's value", U'»', {175}},
    {"u umlaut", U'ü', {129}},
    {"euro is dropped", U'€', {}},
    {"emoji is dropped", U'\U0001F600', {}},
};

class TypedKeyTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeyTest, GivesThePcCodes) {
  // The expected codes follow cp437FromUnicode: a character with no code gives an empty key.
  EXPECT_EQ(codesOf(pcKeyForCharacter(GetParam().typed)), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedKeyTest, ::testing::ValuesIn(typedCases),
                         test_support::caseName<TypedCase>);

}  // namespace
