// The save file name's case folding: the ASCII letters only, nothing around them, no other letter.
#include <gtest/gtest.h>

#include "ascii_case.h"
#include "case_name.h"

namespace {

// One pair of names and whether sameIgnoringAsciiCase is expected to call them equal; what gives
// the test's name through caseName.
struct FoldCase {
  const char* what;
  const char* a;
  const char* b;
  bool same;
};

// Every pair with a byte above 0x7F expects a difference, so only the 26 ASCII letters fold. The
// punctuation pair lies just before and after each run of letters and differs by 32 as A and a do,
// so a fold that adds 32 to any byte would wrongly match it.
const FoldCase foldCases[] = {
    {"equal names", "saved1.ck1", "saved1.ck1", true},
    {"ASCII letters in either case", "SAVEDI.CK1", "savedi.ck1", true},
    {"every ASCII letter", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", true},
    {"a dotless i is no I", "SAVEDI.CK1", "saved\xC4\xB1.ck1", false},
    {"a dotted capital I is no i", "saved\xC4\xB0.ck1", "savedi.ck1", false},
    {"letters beyond ASCII keep their case", "saved\xC3\x9C.ck1", "saved\xC3\xBC.ck1", false},
    {"Latin-1 letters keep their case", "saved\xDC", "saved\xFC", false},
    {"the characters beside the letters are not letters", "@[\\]^_", "`{|}~\x7F", false},
    {"a digit differs", "saved1.ck1", "saved2.ck1", false},
    {"a longer name", "saved1.ck1", "saved1.ck10", false},
    {"a shorter name", "saved1.ck", "saved1.ck1", false},
    {"empty names", "", "", true},
};

class AsciiCase : public testing::TestWithParam<FoldCase> {};

TEST_P(AsciiCase, FoldsOnlyTheAsciiLetters) {
  const FoldCase& c = GetParam();
  // Both orders are checked, so the comparison has to give the same answer whichever name comes
  // first.
  EXPECT_EQ(sameIgnoringAsciiCase(c.a, c.b), c.same);
  EXPECT_EQ(sameIgnoringAsciiCase(c.b, c.a), c.same);
}

INSTANTIATE_TEST_SUITE_P(Names, AsciiCase, testing::ValuesIn(foldCases),
                         test_support::caseName<FoldCase>);

}  // namespace
