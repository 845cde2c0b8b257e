// The line editor over scripted key bytes: the limit, Backspace, Esc, ignored keys, UTF-8, Enter,
// Ctrl-C.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "line_editor.h"

namespace {

// What one editing run left: the line and its character count, the echo notation and how it ended.
struct Outcome {
  std::string line;
  int chars;
  std::string echo;  // the terminal's view: echoed bytes, "<" per erased character, "|" at Enter
  bool enter;
  bool userBreak;
  // Stays at keys.size() when neither Enter nor Ctrl-C came.
  std::size_t used;  // bytes consumed up to Enter or Ctrl-C
};

Outcome edit(const std::string& keys, bool idleAtEnd = false) {
  LineEditor editor;
  lineEditorReset(editor);
  Outcome outcome{"", 0, "", false, false, keys.size()};
  auto show = [&](const LineEvent& event) {
    outcome.echo.append(static_cast<std::size_t>(event.eraseChars), '<');
    // Reads the newest bytes from the end of the line, so it must run right after each feed,
    // before the next byte changes the line.
    outcome.echo.append(editor.line + editor.size - event.echoBytes,
                        static_cast<std::size_t>(event.echoBytes));
    if (event.enter) outcome.echo += '|';
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    LineEvent event = lineEditorFeed(editor, static_cast<unsigned char>(keys[i]));
    show(event);
    if (event.enter || event.userBreak) {
      outcome.enter = event.enter;
      outcome.userBreak = event.userBreak;
      outcome.used = i + 1;
      break;
    }
  }
  // Stands for the input going quiet after the last key, which lets the editor settle a pending
  // Esc or sequence.
  if (idleAtEnd) show(lineEditorIdle(editor));
  // Taken once after the loop, so it shows the line as it stood at Enter or Ctrl-C.
  outcome.line = editor.line;
  outcome.chars = editor.chars;
  return outcome;
}

struct EditCase {
  const char* what;
  std::string keys;
  std::string line;
  std::string echo;
};

const std::string u = "\xC3\xBC";  // u with diaeresis in UTF-8

// In the echo, each "<" is one erased character, not one byte. So "abc" then Esc gives "abc<<<".
const EditCase editCases[] = {
    {"Plain", "12\r", "12", "12|"},
    {"LineFeedEnds", "ab\n", "ab", "ab|"},
    {"EmptyLine", "\r", "", "|"},
    {"BlanksKept", " 1 2 \r", " 1 2 ", " 1 2 |"},
    {"DeleteTakesOneBack",
     "123\x7F"
     "4\r",
     "124", "123<4|"},
    {"CtrlHTakesOneBack", "123\x08\x08\r", "1", "123<<|"},
    {"BackspaceOnEmptyLine",
     "\x7F\x08"
     "a\r",
     "a", "a|"},
    {"EscClearsLine",
     "abc\x1B"
     "d\r",
     "d", "abc<<<d|"},
    {"EscThenEnter", "abc\x1B\r", "", "abc<<<|"},
    {"EscEsc",
     "ab\x1B\x1B"
     "c\r",
     "c", "ab<<c|"},
    {"ArrowKeysIgnored",
     "1\x1B[D\x1B[A\x1B[C\x1B[B"
     "2\r",
     "12", "12|"},
    {"FunctionKeysIgnored",
     "1\x1B[15~\x1B[1;5P\x1BOP\x1BOS"
     "2\r",
     "12", "12|"},
    {"LinuxConsoleFunctionKeyIgnored",
     "1\x1B[[A"
     "2\r",
     "12", "12|"},
    {"HomeEndDeleteIgnored",
     "1\x1B[H\x1B[F\x1B[3~"
     "2\r",
     "12", "12|"},
    {"SequenceCutByEnter", "1\x1B[1\r", "1", "1|"},
    {"ControlCharsIgnored",
     "1\x01\x02\t\x0C\x1A\x1F"
     "2\r",
     "12", "12|"},
    {"Utf8CharacterIsOne", "x" + u + "\r", "x" + u, "x" + u + "|"},
    {"BackspaceTakesWholeUtf8Character", "a" + u + "\x7F\r", "a", "a" + u + "<|"},
    {"ThreeAndFourByteCharacters", "\xE2\x82\xAC\xF0\x9F\x98\x80\r", "\xE2\x82\xAC\xF0\x9F\x98\x80",
     "\xE2\x82\xAC\xF0\x9F\x98\x80|"},
    {"MalformedUtf8Dropped",
     "a\xC3"
     "b\x80\xFF"
     "c\r",
     "abc", "abc|"},
    {"Utf8ControlCharacterIgnored",
     "a\xC2\x85"
     "b\r",
     "ab", "ab|"},
};

class LineEditorCase : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorCase, GivesLineAndEcho) {
  const EditCase& c = GetParam();
  Outcome outcome = edit(c.keys);
  EXPECT_TRUE(outcome.enter);
  EXPECT_EQ(outcome.line, c.line);
  EXPECT_EQ(outcome.echo, c.echo);
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorCase, testing::ValuesIn(editCases),
                         test_support::caseName<EditCase>);

// Of the 130 sevens only 126 are stored; the other four are neither kept nor echoed.
TEST(LineEditor, HoldsAtMost126Characters) {
  std::string keys(130, '7');
  Outcome outcome = edit(keys + "\r");
  EXPECT_EQ(outcome.line, std::string(126, '7'));
  EXPECT_EQ(outcome.echo, std::string(126, '7') + "|");
}

// 126 a's fill the line and "b" is refused. Backspace leaves 125, "c" fits and "d" is refused
// again.
TEST(LineEditor, BackspaceAtTheLimitMakesRoomAgain) {
  Outcome outcome = edit(std::string(126, 'a') +
                         "b\x7F"
                         "cd\r");
  EXPECT_EQ(outcome.line, std::string(125, 'a') + "c");
}

// 127 two-byte characters give 126 characters and 252 bytes, so the limit counts characters.
TEST(LineEditor, LimitCountsUtf8CharactersNotBytes) {
  std::string keys;
  for (int i = 0; i < 127; ++i) keys += u;
  Outcome outcome = edit(keys + "\r");
  EXPECT_EQ(outcome.chars, 126);
  EXPECT_EQ(outcome.line.size(), 252u);
}

TEST(LineEditor, EnterLeavesLaterBytesUnread) {
  Outcome outcome = edit("5\rrest");
  EXPECT_EQ(outcome.line, "5");
  // Two bytes consumed: "5" and the carriage return.
  EXPECT_EQ(outcome.used, 2u);
}

TEST(LineEditor, CtrlCBreaks) {
  Outcome outcome = edit(
      "12\x03"
      "3\r");
  EXPECT_TRUE(outcome.userBreak);
  EXPECT_FALSE(outcome.enter);
  // Ctrl-C is the third byte; "3\r" stays unread.
  EXPECT_EQ(outcome.used, 3u);
}

TEST(LineEditor, LoneEscClearsWhenInputGoesQuiet) {
  // An Esc alone cannot be told from the start of a sequence until the input goes quiet; then it
  // clears the line.
  Outcome outcome = edit("abc\x1B", true);
  EXPECT_EQ(outcome.line, "");
  EXPECT_EQ(outcome.echo, "abc<<<");
}

TEST(LineEditor, UnfinishedSequenceIsDroppedWhenInputGoesQuiet) {
  // The cut sequence erases nothing and adds nothing.
  Outcome outcome = edit("ab\x1B[1;", true);
  EXPECT_EQ(outcome.line, "ab");
  EXPECT_EQ(outcome.echo, "ab");
}

TEST(LineEditor, EchoCellsGiveTheCharacterWidth) {
  LineEditor editor;
  lineEditorReset(editor);
  EXPECT_EQ(lineEditorFeed(editor, 'a').echoCells, 1);
  // The width is reported on the byte that completes the character.
  lineEditorFeed(editor, 0xE6);
  lineEditorFeed(editor, 0xBC);
  EXPECT_EQ(lineEditorFeed(editor, 0xA2).echoCells, 2);  // a CJK ideograph takes two columns
}

TEST(CharacterSize, SplitsAsTheEditorDoes) {
  EXPECT_EQ(characterSize("a", 1), 1);
  EXPECT_EQ(characterSize(u.c_str(), 2), 2);
  EXPECT_EQ(characterSize("\xF0\x9F\x98\x80", 4), 4);
  EXPECT_EQ(characterSize("\xC3", 1), 1);  // cut short: taken as a byte of its own
}

}  // namespace
