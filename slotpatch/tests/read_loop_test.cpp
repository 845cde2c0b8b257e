// The read loop over a scripted keyboard: how the line ends (Enter, Ctrl-C, the end of a file or
// a pipe, a terminal's hang-up) and what the quiet input does to a lone Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "read_loop.h"

namespace {

// One answer of the keyboard: a byte, or what else a read gives.
struct Answer {
  KeyRead read;
  char byte;
};

std::vector<Answer> script;
std::size_t nextAnswer;
std::string shown;  // echoed bytes, "<" per character taken back
LineEditor editor;

KeyRead scriptedRead(bool, unsigned char& byte) {
  // Past the script the input stays ended, as a file does.
  if (nextAnswer == script.size()) return KeyRead::ended;
  Answer answer = script[nextAnswer++];
  byte = static_cast<unsigned char>(answer.byte);
  return answer.read;
}

void record(const LineEvent& event) {
  shown.append(static_cast<std::size_t>(event.eraseChars), '<');
  shown.append(editor.line + editor.size - event.echoBytes,
               static_cast<std::size_t>(event.echoBytes));
}

std::vector<Answer> bytes(const std::string& text) {
  std::vector<Answer> answers;
  for (char c : text) answers.push_back(Answer{KeyRead::byte, c});
  return answers;
}

std::vector<Answer> operator+(std::vector<Answer> a, const std::vector<Answer>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Answer> hangUp = {{KeyRead::hungUp, 0}};
const std::vector<Answer> quiet = {{KeyRead::quiet, 0}};
const std::vector<Answer> again = {{KeyRead::again, 0}};

struct ReadCase {
  const char* what;
  std::vector<Answer> answers;
  LineEnd end;
  std::string line;
  std::string shown;
  std::size_t used;  // answers read
};

const ReadCase readCases[] = {
    {"Enter ends the line", bytes("12\r") + bytes("3"), LineEnd::enter, "12", "12", 3},
    {"a last line without a line end counts", bytes("12"), LineEnd::enter, "12", "12", 2},
    {"an input that ends at once gives no line", {}, LineEnd::noInput, "", "", 0},
    {"an input of keys that leave the line empty still ends it", bytes("1\x7F"), LineEnd::enter, "",
     "1<", 2},
    {"a hang-up with a line typed gives no line", bytes("1") + hangUp, LineEnd::hungUp, "1", "1",
     2},
    {"a hang-up before any key gives no line", hangUp, LineEnd::hungUp, "", "", 1},
    {"Ctrl-C breaks", bytes("1\x03") + bytes("2\r"), LineEnd::userBreak, "1", "1", 2},
    {"a wake-up reads again", again + bytes("4") + again + bytes("\r"), LineEnd::enter, "4", "4",
     4},
    {"a quiet input makes a lone Esc the Esc key", bytes("ab\x1B") + quiet + bytes("c\r"),
     LineEnd::enter, "c", "ab<<c", 6},
    {"Ctrl-Z typed is an ignored key", bytes("1\x1A") + bytes("2\r"), LineEnd::enter, "12", "12",
     4},
};

class ReadLoop : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLoop, EndsTheLineAsTheInputSays) {
  const ReadCase& c = GetParam();
  script = c.answers;
  nextAnswer = 0;
  shown.clear();
  EXPECT_EQ(readEditedLine(editor, Keyboard{scriptedRead, record}), c.end);
  EXPECT_EQ(std::string(editor.line), c.line);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(nextAnswer, c.used);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadLoop, testing::ValuesIn(readCases),
                         test_support::caseName<ReadCase>);

}  // namespace
