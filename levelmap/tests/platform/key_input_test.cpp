// The key decoder on real curses: bytes as a terminal sends them, PC codes as the viewer reads
// them.
#include <gtest/gtest.h>

#include <curses.h>

#include <string>
#include <vector>

#include "../pipe_terminal.h"
#include "case_name.h"
#include "key_input.h"
#include "pc_keys.h"

namespace {

// Counts calls of the resize callback; SetUp zeroes it, and so does each scripted case.
int resizes;
void countResize() {
  ++resizes;
}

// Sends the bytes and takes codes through the ring, as the viewer does, until curses has no more.
std::vector<int> decode(const std::string& bytes) {
  // All bytes are in the pipe before the first read; the longest case here is about 305 bytes,
  // within the 4096 the pipe takes.
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  KeyRing ring = {};
  std::vector<int> codes;
  // takeKeyInput can stop with bytes still waiting, so it runs again until the pipe is empty, and
  // emptying the ring each round keeps it from filling.
  do {
    takeKeyInput(ring, readCursesKey, countResize);
    while (ring.count > 0) codes.push_back(popKeyCode(ring));
  } while (pipeTerminalPending() > 0);
  return codes;
}

class KeyInputTest : public ::testing::Test {
 protected:
  // pipeTerminalStart returns at once after its first success, so every test shares one screen;
  // decode("") then takes whatever an earlier test left behind.
  void SetUp() override {
    ASSERT_TRUE(pipeTerminalStart())
        << "no curses on a pipe (is the xterm-256color terminfo there?)";
    decode("");
    resizes = 0;
  }
};

struct BytesCase {
  const char* what;
  std::string bytes;
  std::vector<int> codes;
};

// An extended key comes out as extendedPrefix and then its scan code; F10 is scanF1 + 9 because F1
// to F10 run in a row, and Alt x is scanAltZ + 1 because x follows z on its keyboard row. Alt
// arrives either as a modified sequence or as Esc before the key, a byte that is no character
// gives nothing, and a lone Esc gives keyEsc.
const BytesCase bytesCases[] = {
    {"letter", "l", {'l'}},
    {"Enter", "\r", {keyEnter}},
    {"Backspace", "\x7f", {keyBackspace}},
    {"Up", "\x1bOA", {extendedPrefix, scanUp}},
    {"Left", "\x1bOD", {extendedPrefix, scanLeft}},
    {"PgUp", "\x1b[5~", {extendedPrefix, scanPgUp}},
    {"PgDn", "\x1b[6~", {extendedPrefix, scanPgDn}},
    {"Home", "\x1bOH", {extendedPrefix, scanHome}},
    {"Delete", "\x1b[3~", {extendedPrefix, scanDelete}},
    {"F1", "\x1bOP", {extendedPrefix, scanF1}},
    {"F10", "\x1b[21~", {extendedPrefix, scanF1 + 9}},
    {"F12", "\x1b[24~", {extendedPrefix, scanF12}},
    {"Shift F1", "\x1b[1;2P", {extendedPrefix, scanShiftF1}},
    {"Shift Tab", "\x1b[Z", {extendedPrefix, scanShiftTab}},
    {"Ctrl Left", "\x1b[1;5D", {extendedPrefix, scanCtrlLeft}},
    {"Alt Left", "\x1b[1;3D", {extendedPrefix, scanAltLeft}},
    {"Alt Left as Esc and Left", "\x1b\x1bOD", {extendedPrefix, scanAltLeft}},
    {"Alt x", "\x1bx", {extendedPrefix, scanAltZ + 1}},
    {"Alt X counts as Alt x", "\x1bX", {extendedPrefix, scanAltZ + 1}},
    {"Alt Enter", "\x1b\r", {extendedPrefix, scanAltEnter}},
    {"u umlaut", "\xc3\xbc", {129}},
    {"right guillemet", "\xc2\xbb", {175}},
    {"euro has no code", "\xe2\x82\xac", {}},
    {"lone Esc", "\x1b", {keyEsc}},
    {"Esc twice", "\x1b\x1b", {keyEsc, keyEsc}},
    {"Esc before a character of no Alt key", "\x1b\xc3\xbc", {keyEsc, 129}},
    {"Esc before F1", "\x1b\x1bOP", {keyEsc, extendedPrefix, scanF1}},
    {"Ctrl @ before a letter", std::string("\0a", 2), {extendedPrefix, scanCtrl2, 'a'}},
    {"a key after bytes that are no character", "\xff\x7f", {keyBackspace}},
    {"a character cut short by a key", "\xc3\x1bOA", {extendedPrefix, scanUp}},
    {"a key after more such bytes than curses holds for a character",
     std::string(300, '\xff') + "\x1bOC",
     {extendedPrefix, scanRight}},
    {"keys in a row",
     "\x1bOAl\x1b[6~\r",
     {extendedPrefix, scanUp, 'l', extendedPrefix, scanPgDn, keyEnter}},
};

// Joins the fixture's shared screen to the parameterized cases.
class KeyBytesTest : public KeyInputTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(KeyBytesTest, GivesThePcCodes) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Bytes, KeyBytesTest, ::testing::ValuesIn(bytesCases),
                         test_support::caseName<BytesCase>);

// The ring stops taking input while it is nearly full; what stays behind in curses is not lost.
TEST_F(KeyInputTest, AFullRingLeavesTheRestForLater) {
  // One call is expected to stop once fewer than codesPerRead slots are left, so the count lands
  // between keyCapacity - codesPerRead and keyCapacity; the rest stays behind, and decode("") must
  // bring the total to 200.
  const std::string typed(200, 'a');
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size());
  KeyRing ring = {};
  takeKeyInput(ring, readCursesKey, countResize);
  EXPECT_GT(ring.count, keyCapacity - codesPerRead);
  EXPECT_LE(ring.count, keyCapacity);
  int taken = 0;
  while (ring.count > 0) {
    popKeyCode(ring);
    ++taken;
  }
  EXPECT_EQ(taken + static_cast<int>(decode("").size()), 200);
}

// A press of three codes must fit: the ring stops before one could overflow it.
TEST_F(KeyInputTest, EscBeforeAnExtendedKeyNeverOverflowsTheRing) {
  std::string presses;
  // Each press "\x1b\x1bOP" gives three codes, keyEsc, extendedPrefix and scanF1, so 40 presses
  // make 120.
  for (int i = 0; i < 40; ++i) presses += "\x1b\x1bOP";
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(presses.data()), presses.size());
  KeyRing ring = {};
  // Starting at the last slot makes the codes wrap past the end of the ring's storage while it
  // fills.
  ring.first = keyCapacity - 1;
  takeKeyInput(ring, readCursesKey, countResize);
  EXPECT_LE(ring.count, keyCapacity);
  std::vector<int> codes;
  while (ring.count > 0) codes.push_back(popKeyCode(ring));
  for (int code : decode("")) codes.push_back(code);
  ASSERT_EQ(codes.size(), 120u);
  // Checking by threes shows any press split, dropped or reordered at the ring's limit, since
  // every later triple would shift.
  for (std::size_t i = 0; i < codes.size(); i += 3)
    EXPECT_EQ((std::vector<int>{codes[i], codes[i + 1], codes[i + 2]}),
              (std::vector<int>{keyEsc, extendedPrefix, scanF1}))
        << i;
}

// One scripted read: kind is what the read returns (OK or KEY_CODE_YES) and key the character or
// key code.
struct Read {
  int kind;
  wint_t key;
};

std::vector<Read> script;
std::size_t scriptAt;

// Stands in for readCursesKey: the script's reads come in order, then ERR once the script is used
// up.
int scriptedRead(wint_t* key) {
  if (scriptAt == script.size()) return ERR;
  *key = script[scriptAt].key;
  return script[scriptAt++].kind;
}

// A resize comes from curses itself, never from bytes, so scripted reads stand in for curses.
TEST_F(KeyInputTest, AResizeGivesNoCodeEvenAfterEsc) {
  // Each case must call the resize callback exactly once and give no code for the resize; an Esc
  // just before it still comes out as keyEsc alone.
  const struct {
    const char* what;
    std::vector<Read> reads;
    std::vector<int> codes;
  } cases[] = {
      {"resize", {{KEY_CODE_YES, KEY_RESIZE}}, {}},
      {"Esc then resize", {{OK, keyEsc}, {KEY_CODE_YES, KEY_RESIZE}}, {keyEsc}},
      {"resize between keys", {{OK, 'a'}, {KEY_CODE_YES, KEY_RESIZE}, {OK, 'b'}}, {'a', 'b'}},
  };
  for (const auto& c : cases) {
    script = c.reads;
    scriptAt = 0;
    resizes = 0;
    KeyRing ring = {};
    takeKeyInput(ring, scriptedRead, countResize);
    std::vector<int> codes;
    while (ring.count > 0) codes.push_back(popKeyCode(ring));
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(resizes, 1) << c.what;
  }
}

}  // namespace
