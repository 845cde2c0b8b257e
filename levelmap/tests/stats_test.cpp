// The cell counts of a map, and --stats over a folder of levels on the in-memory level files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "cell_counts.h"
#include "fake_platform.h"
#include "level_map.h"
#include "level_stats.h"

namespace {

// The folder every fake level is put in; its name also appears in the error messages below.
constexpr char levels[] = "game";

// Bytes of a level whose cell i is value(i), for the first cells cells.
template <class Value>
std::vector<std::uint8_t> levelOf(int cells, Value value) {
  // Each cell goes high byte first, and only the given number of cells is written, so a level can
  // be shorter than a full map.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < cells; ++i) {
    const MapCell cell = value(i);
    bytes.push_back(static_cast<std::uint8_t>(cell >> 8));
    bytes.push_back(static_cast<std::uint8_t>(cell & 0xFF));
  }
  return bytes;
}

std::string contents(std::FILE* file) {
  // The file was written up to its end, so it is rewound before reading; it is closed here, so
  // each file is read only once.
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A null only asks for every level in the folder; output and errors go to temporary files, whose
// text is returned with the status.
Outcome stats(const LevelId* only) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = levelStats(levels, only, out, err);
  return {status, contents(out), contents(err)};
}

// Large enough for the case where every cell of a map holds a different value.
CellCount counts[mapRows * mapColumns];

TEST(CellCounts, MostFrequentFirstThenByValueOfTheCellsTheFileHeld) {
  // Static, so every cell starts as 0x0000 before the seven below are set.
  static LevelMap map = {};
  // Three 0x0102, two 0x0201, two 0x0101, the rest 0x0000.
  for (const int i : {5, 6, 700}) map[i / mapColumns][i % mapColumns] = 0x0102;
  for (const int i : {1, 2}) map[i / mapColumns][i % mapColumns] = 0x0201;
  for (const int i : {9, 11519}) map[i / mapColumns][i % mapColumns] = 0x0101;
  // levelFileBytes is a full file's length, so every cell of the map counts.
  ASSERT_EQ(countCellValues(map, levelFileBytes, counts), 4);
  EXPECT_EQ(counts[0].value, 0x0000);
  EXPECT_EQ(counts[0].count, mapRows * mapColumns - 7);
  EXPECT_EQ(counts[1].value, 0x0102);
  EXPECT_EQ(counts[1].count, 3);
  EXPECT_EQ(counts[2].value, 0x0101) << "a tie goes by value";
  EXPECT_EQ(counts[3].value, 0x0201);
  // A file of 21 bytes held ten whole cells: 0, 0x0201 twice, 0, 0, 0x0102 twice, 0, 0, 0x0101.
  ASSERT_EQ(countCellValues(map, 21, counts), 4);
  EXPECT_EQ(counts[0].value, 0x0000);
  EXPECT_EQ(counts[0].count, 5);
  // An empty file holds no cell and so yields no values.
  EXPECT_EQ(countCellValues(map, 0, counts), 0);
}

TEST(Stats, ListsEachLevelsValuesWithTheCountsTheFileHas) {
  fakeReset();
  // Level 11: cell i holds i % 3, so 3840 of each; level 2C: a short file of 3 cells, one byte
  // over.
  fakeFileIn(levels, "worldal1.vt1",
             levelOf(mapRows * mapColumns, [](int i) { return static_cast<MapCell>(i % 3); }));
  // Cells 0x5A30, 0xABCD and 0x5A30, and one stray byte 0x77, which makes no whole cell and is not
  // counted.
  std::vector<std::uint8_t> shortFile =
      levelOf(3, [](int i) { return static_cast<MapCell>(i == 1 ? 0xABCD : 0x5A30); });
  shortFile.push_back(0x77);
  fakeFileIn(levels, "worldalC.vt2", shortFile);
  const int third = mapRows * mapColumns / 3;
  // Each line names the file, then the value in four upper-case hex digits, then its count.
  const std::string level11 = "worldal1.vt1 0000 " + std::to_string(third) +
                              "\nworldal1.vt1 0001 " + std::to_string(third) +
                              "\nworldal1.vt1 0002 " + std::to_string(third) + "\n";
  // Level 11 is listed before level 2C, whose file is worldalC.vt2.
  const Outcome all = stats(nullptr);
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, level11 + "worldalC.vt2 5A30 2\nworldalC.vt2 ABCD 1\n");
  EXPECT_EQ(all.err, "");

  // Asking for level 2C alone lists only that file's lines.
  const LevelId one = {'2', 'C'};
  EXPECT_EQ(stats(&one).out, "worldalC.vt2 5A30 2\nworldalC.vt2 ABCD 1\n");
}

// setUp prepares the fake folder after the reset; onlyLevel11 asks for level 11 alone instead of
// every level; err is the whole expected message.
struct TroubleCase {
  void (*setUp)();
  bool onlyLevel11;
  std::string err;
  const char* what;
};

class StatsTrouble : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(StatsTrouble, IsExitStatus2WithAMessage) {
  fakeReset();
  GetParam().setUp();
  const LevelId one = {'1', '1'};
  const Outcome outcome = stats(GetParam().onlyLevel11 ? &one : nullptr);
  // Every trouble case ends with exit status 2 and exactly one message line.
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, GetParam().err);
}

// In the last case the folder holds only an empty worldal2.vt1, so asking for level 11 fails
// because worldal1.vt1 is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatsTrouble,
    ::testing::Values(TroubleCase{[] { fakeUnreadableFolder(levels); }, false,
                                  "levelmap: cannot read the folder game: Permission denied\n",
                                  "an unreadable folder"},
                      TroubleCase{[] { fakeUnreadableFile(levels, "worldal2.vt1"); }, false,
                                  "levelmap: cannot read worldal2.vt1 in game: Permission denied\n",
                                  "an unreadable level"},
                      TroubleCase{[] { fakeFileIn(levels, "worldal2.vt1", {}); }, true,
                                  "levelmap: no level file worldal1.vt1 in game\n",
                                  "the level asked for missing"}),
    test_support::caseName<TroubleCase>);

}  // namespace
