// Mouse reports on real curses: the SGR and the X10 form as a terminal sends them, turned into the
// presses and wheel steps the viewer reads, in their order among the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pipe_terminal.h"
#include "case_name.h"
#include "key_input.h"
#include "pc_keys.h"

namespace {

void noResize() {}

// What the viewer reads, a mouse event written as "press 4,10" (row, column from 0), a code as
// its number.
std::vector<std::string> readAll(KeyRing& ring) {
  std::vector<std::string> read;
  for (;;) {
    MouseEvent event;
    if (popMouseEvent(ring, event)) {
      const char* action = event.action == MouseAction::press        ? "press "
                           : event.action == MouseAction::wheelUp    ? "up "
                           : event.action == MouseAction::pressThird ? "third "
                                                                     : "down ";
      read.push_back(action + std::to_string(event.row) + "," + std::to_string(event.column));
    } else if (ring.count > 0) {
      read.push_back(std::to_string(popKeyCode(ring)));
    } else {
      return read;
    }
  }
}

std::vector<std::string> decode(const std::string& bytes) {
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  KeyRing ring = {};
  std::vector<std::string> read;
  do {
    takeKeyInput(ring, readCursesKey, noResize);
    for (const std::string& one : readAll(ring)) read.push_back(one);
  } while (pipeTerminalPending() > 0);
  return read;
}

class MouseInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pipeTerminalStart())
        << "no curses on a pipe (is the xterm-256color terminfo there?)";
    ASSERT_TRUE(startMouseReports()) << "xterm-256color has kmous";
    decode("");
  }
};

// SGR: ESC [ < button ; column ; row, then M for a press and m for a release. X10: ESC [ M and
// the button, the column and the row, each plus 32.
std::string sgr(int button, int column, int row, char end = 'M') {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + end;
}
std::string sgrClick(int column, int row) {
  return sgr(0, column, row) + sgr(0, column, row, 'm');
}
std::string x10(int button, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}
std::string x10Click(int column, int row) {
  return x10(0, column, row) + x10(3, column, row);
}

struct ReportCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> read;
};

const ReportCase reportCases[] = {
    {"SGR press and release", sgrClick(11, 5), {"press 4,10"}},
    {"SGR press alone", sgr(0, 1, 1), {"press 0,0"}},
    {"SGR release alone", sgr(0, 1, 1, 'm'), {}},
    {"SGR wheel up", sgr(64, 3, 2), {"up 1,2"}},
    {"SGR wheel down", sgr(65, 80, 25), {"down 24,79"}},
    {"SGR second and third button",
     sgr(1, 5, 5) + sgr(1, 5, 5, 'm') + sgr(2, 6, 6) + sgr(2, 6, 6, 'm'),
     {"third 5,5"}},
    {"SGR Ctrl and click", sgr(16, 7, 3) + sgr(16, 7, 3, 'm'), {"press 2,6"}},
    {"SGR click far right", sgrClick(200, 60), {"press 59,199"}},
    {"SGR drag: a press, a release elsewhere", sgr(0, 2, 2) + sgr(0, 40, 12, 'm'), {"press 1,1"}},
    {"X10 press and release", x10Click(11, 5), {"press 4,10"}},
    {"X10 wheel up and down", x10(64, 1, 1) + x10(65, 2, 2), {"up 0,0", "down 1,1"}},
    {"X10 second and third button",
     x10(1, 5, 5) + x10(3, 5, 5) + x10(2, 6, 6) + x10(3, 6, 6),
     {"third 5,5"}},
    {"X10 motion", x10(32, 9, 9), {}},
    {"X10 Shift and click", x10(4, 3, 4), {"press 3,2"}},
    {"X10 cut short by a key", "\x1b[M x", {}},
    {"X10 with a byte past 127", "\x1b[M \xc3\xa9!", {}},
    {"clicks and keys in their order",
     "a" + sgrClick(1, 1) + "\x1bOA" + x10Click(2, 2) + sgr(65, 3, 3) + "b",
     {"97", "press 0,0", "0", std::to_string(scanUp), "press 1,1", "down 2,2", "98"}},
    {"a run of clicks sent at once",
     sgrClick(1, 1) + sgrClick(2, 1) + sgrClick(3, 1),
     {"press 0,0", "press 0,1", "press 0,2"}},
    {"a run of wheel steps sent at once",
     sgr(65, 1, 1) + sgr(65, 1, 1) + sgr(64, 1, 1),
     {"down 0,0", "down 0,0", "up 0,0"}},
};

class MouseReports : public MouseInputTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(MouseReports, GiveThePressesAndWheelSteps) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Forms, MouseReports, ::testing::ValuesIn(reportCases),
                         test_support::caseName<ReportCase>);

// A release curses was not asked for would keep it reading: the key after it must come through.
TEST_F(MouseInputTest, AReleaseNeverHoldsBackTheNextKey) {
  EXPECT_EQ(decode(sgr(0, 4, 4)), (std::vector<std::string>{"press 3,3"}));
  EXPECT_EQ(decode(sgr(0, 4, 4, 'm')), std::vector<std::string>{});
  EXPECT_EQ(decode("z"), std::vector<std::string>{"122"});
  EXPECT_EQ(decode(sgr(2, 4, 4) + sgr(2, 4, 4, 'm')), std::vector<std::string>{"third 3,3"});
  EXPECT_EQ(decode("z"), std::vector<std::string>{"122"});
}

// A key read passes over the mouse events before it, as the level prompt does.
TEST_F(MouseInputTest, AKeyReadPassesOverTheMouseEventsBeforeIt) {
  const std::string bytes = sgrClick(1, 1) + "2" + sgr(64, 1, 1) + "c" + sgrClick(5, 5);
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  KeyRing ring = {};
  takeKeyInput(ring, readCursesKey, noResize);
  EXPECT_EQ(popKeyCode(ring), '2');
  EXPECT_EQ(popKeyCode(ring), 'c');
  EXPECT_EQ(readAll(ring), (std::vector<std::string>{"press 4,4"}));
}

// While nobody reads them, the newest mouse events are kept and the keys are never held back.
TEST_F(MouseInputTest, MouseEventsNobodyReadsGiveWayToNewerOnes) {
  std::string bytes;
  for (int i = 1; i <= 3 * mouseCapacity; ++i) bytes += sgr(65, i, 1);
  bytes += "k";
  pipeTerminalSend(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  KeyRing ring = {};
  do takeKeyInput(ring, readCursesKey, noResize);
  while (pipeTerminalPending() > 0);
  EXPECT_EQ(ring.mouseCount, mouseCapacity);
  MouseEvent event;
  ASSERT_TRUE(popMouseEvent(ring, event));
  EXPECT_EQ(event.column, 2 * mouseCapacity);
  EXPECT_EQ(popKeyCode(ring), 'k');
  EXPECT_EQ(ring.mouseCount, 0);
}

}  // namespace
