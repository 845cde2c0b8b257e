// Names with control bytes, shown with visible stand-ins and cut to the room there is.
#include "visible_name.h"

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"

namespace {

struct NameCase {
  const char* what;
  const char* name;
  std::size_t size;  // of the output, terminator included
  const char* shown;
};

void PrintTo(const NameCase& test, std::ostream* out) {
  *out << test.what;
}

// clang-format off
const NameCase nameCases[] = {
    {"a plain name", "../levels", 64, "../levels"},
    {"the codes text output obeys", "a\nb\rc\bd\ae", 64, "a^Jb^Mc^Hd^Ge"},
    {"tab, escape and the first code", "\t\x1b[2J\x01", 64, "^I^[[2J^A"},
    {"delete", "x\x7f", 64, "x^?"},
    {"a C1 control in UTF-8", "a\xc2\x9b" "2J\xc2\x85", 64, "aM-^[2JM-^E"},
    {"a C1 control as a byte", "\x9b" "2J", 64, "M-^[2J"},
    {"UTF-8 characters stay", "Stra\xc3\x9f" "e \xc2\xa0 \xe2\x94\x80 \xf0\x9f\x97\xba", 64,
     "Stra\xc3\x9f" "e \xc2\xa0 \xe2\x94\x80 \xf0\x9f\x97\xba"},
    {"a broken UTF-8 lead stays a byte", "\xe2(\xc3", 64, "\xe2(\xc3"},
    {"cut to the room", "abcdef", 4, "abc"},
    {"a stand-in is not split", "ab\n", 4, "ab"},
    {"a stand-in that fits", "ab\n", 5, "ab^J"},
    {"a character is not split", "a\xc3\xa9", 3, "a"},
    {"room for the terminator only", "abc", 1, ""},
};
// clang-format on

class VisibleNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(VisibleNames, ShowControlBytesAsStandIns) {
  const NameCase& test = GetParam();
  char out[64];
  // Filling with 'Z' shows any byte written past the terminator or beyond size.
  std::memset(out, 'Z', sizeof out);
  const char* shown = visibleName(test.name, out, test.size);
  EXPECT_EQ(shown, out);
  EXPECT_EQ(std::string(out), test.shown);
  // Only checked when size leaves a byte in the buffer to inspect.
  if (test.size < sizeof out) {
    EXPECT_EQ(out[test.size], 'Z') << "nothing is written past size";
  }
}

INSTANTIATE_TEST_SUITE_P(Names, VisibleNames, ::testing::ValuesIn(nameCases),
                         test_support::caseName<NameCase>);

TEST(VisibleNames, NoRoomGivesAnEmptyName) {
  char out[1] = {'Z'};
  // With size 0 not even the terminator fits; out[0] must stay 'Z', so the empty string returned
  // is not written into out.
  EXPECT_STREQ(visibleName("abc", out, 0), "");
  EXPECT_EQ(out[0], 'Z');
}

}  // namespace
