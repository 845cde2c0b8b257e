// The key table: what the PC keyboard gives for each key a terminal reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../case_name.h"
#include "keys.h"

namespace {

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

const NamedCase namedCases[] = {
    {"Up", "KEY_UP", {0, 72}},
    {"Down", "KEY_DOWN", {0, 80}},
    {"Left", "KEY_LEFT", {0, 75}},
    {"Right", "KEY_RIGHT", {0, 77}},
    {"PgUp", "KEY_PPAGE", {0, 73}},
    {"PgDn", "KEY_NPAGE", {0, 81}},
    {"Home", "KEY_HOME", {0, 71}},
    {"End", "KEY_END", {0, 79}},
    {"Insert", "KEY_IC", {0, 82}},
    {"Delete", "KEY_DC", {0, 83}},
    {"F11", "KEY_F(11)", {0, 133}},
    {"F12", "KEY_F(12)", {0, 134}},
    {"Shift F11", "KEY_F(23)", {0, 135}},
    {"Ctrl F12", "KEY_F(36)", {0, 138}},
    {"Alt F12", "KEY_F(60)", {0, 140}},
    {"Shift Tab", "KEY_BTAB", {0, 15}},
    {"Shift Up is Up", "KEY_SR", {0, 72}},
    {"Shift Left is Left", "KEY_SLEFT", {0, 75}},
    {"Shift PgDn is PgDn", "KEY_SNEXT", {0, 81}},
    {"Ctrl Left", "kLFT5", {0, 115}},
    {"Ctrl Right", "kRIT5", {0, 116}},
    {"Ctrl Up", "kUP5", {0, 141}},
    {"Ctrl Down", "kDN5", {0, 145}},
    {"Ctrl Home", "kHOM5", {0, 119}},
    {"Ctrl End", "kEND5", {0, 117}},
    {"Ctrl PgUp", "kPRV5", {0, 132}},
    {"Ctrl PgDn", "kNXT5", {0, 118}},
    {"Ctrl Shift Left counts as Ctrl", "kLFT6", {0, 115}},
    {"Alt Left", "kLFT3", {0, 155}},
    {"Alt Delete", "kDC3", {0, 163}},
    {"Alt Left sent with Esc", "M-KEY_LEFT", {0, 155}},
    {"keypad 8 without Num Lock", "ka2", {0, 72}},
    {"keypad 9 without Num Lock", "KEY_A3", {0, 73}},
    {"Backspace is ordinary", "KEY_BACKSPACE", {8}},
    {"keypad Enter is ordinary", "KEY_ENTER", {13}},
    {"keypad plus", "kpADD", {'+'}},
    {"Alt Q", "M-q", {0, 16}},
    {"Alt M", "M-m", {0, 50}},
    {"Alt 1", "M-1", {0, 120}},
    {"Alt 0", "M-0", {0, 129}},
    {"Alt equals", "M-=", {0, 131}},
    {"Alt Enter", "M-^M", {0, 28}},
    {"Alt Backspace", "M-KEY_BACKSPACE", {0, 14}},
    {"Alt Tab", "M-^I", {0, 165}},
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
  EXPECT_EQ(codesOf(pcKeyForName(GetParam().name)), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest, ::testing::ValuesIn(namedCases), caseName<NamedCase>);

// Terminals number the modified function keys in blocks of twelve from F13 on.
struct FunctionBlock {
  const char* what;
  int firstTerminalKey;
  int firstScanCode;
};

const FunctionBlock functionBlocks[] = {
    {"plain", 1, 59}, {"Shift", 13, 84}, {"Ctrl", 25, 94}, {"Ctrl Shift counts as Ctrl", 37, 94},
    {"Alt", 49, 104},
};

class FunctionKeyTest : public ::testing::TestWithParam<FunctionBlock> {};

TEST_P(FunctionKeyTest, F1ToF10FollowEachOther) {
  for (int i = 0; i < 10; ++i) {
    const std::string name = "KEY_F(" + std::to_string(GetParam().firstTerminalKey + i) + ")";
    EXPECT_EQ(codesOf(pcKeyForName(name.c_str())),
              (std::vector<int>{0, GetParam().firstScanCode + i}))
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, FunctionKeyTest, ::testing::ValuesIn(functionBlocks),
                         caseName<FunctionBlock>);

// Alt with a letter gives the scan code of the letter's key, which runs along the keyboard's rows.
TEST(KeyTableTest, AltLettersFollowTheKeyboardRows) {
  const struct {
    const char* letters;
    int firstScanCode;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  for (const auto& row : rows)
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      const std::string name = std::string("M-") + row.letters[i];
      EXPECT_EQ(codesOf(pcKeyForName(name.c_str())), (std::vector<int>{0, row.firstScanCode + i}))
          << name;
    }
}

struct TypedCase {
  const char* what;
  char32_t typed;
  std::vector<int> codes;
};

const TypedCase typedCases[] = {
    {"letter", U'l', {'l'}},
    {"capital", U'L', {'L'}},
    {"Esc", U'\x1B', {27}},
    {"Tab", U'\t', {9}},
    {"Enter", U'\r', {13}},
    {"Ctrl A", U'\x01', {1}},
    {"NUL is an extended key, not a lone 0", U'\0', {0, 3}},
    {"right guillemet shares PgDn's value", U'»', {175}},
    {"u umlaut", U'ü', {129}},
    {"euro is dropped", U'€', {}},
    {"emoji is dropped", U'\U0001F600', {}},
};

class TypedKeyTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeyTest, GivesThePcCodes) {
  EXPECT_EQ(codesOf(pcKeyForCharacter(GetParam().typed)), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedKeyTest, ::testing::ValuesIn(typedCases),
                         caseName<TypedCase>);

}  // namespace
