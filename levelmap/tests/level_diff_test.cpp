// The differences between two folders of levels as text, on the in-memory level files.
#include "level_diff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "case_name.h"
#include "fake_platform.h"
#include "level_map.h"

namespace {

// The folder names are the text that diffLevels writes into its messages, as "only in game" and
// "in orig" in the expected output show, so renaming either changes the expected text of every
// case.
constexpr char levels[] = "game";
constexpr char other[] = "orig";

// A level of zero cells but for the given ones, by map row and column.
struct Cell {
  // The row and column must lie inside the map, since levelWith writes to the bytes they select
  // without any check.
  int row;
  int column;
  MapCell value;
};

// Builds a zero-filled level file with one high byte and then one low byte per cell, in row order;
// for example, {10, 40, 0x5AC4} puts 0x5A at 2 * (10 * mapColumns + 40) and 0xC4 in the byte after
// it.
std::vector<std::uint8_t> levelWith(const std::vector<Cell>& cells) {
  std::vector<std::uint8_t> bytes(2 * mapRows * mapColumns);
  for (const Cell& cell : cells) {
    const std::size_t at = 2 * static_cast<std::size_t>(cell.row * mapColumns + cell.column);
    bytes[at] = static_cast<std::uint8_t>(cell.value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(cell.value & 0xFF);
  }
  return bytes;
}

// Holds the status that diffLevels returned and the text it wrote to each of its two streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The stream is rewound because the writes leave its position at the end, and it is closed after
// reading, so each temporary file can be read only once.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// Runs diffLevels with the "game" folder as levels and "orig" as other; a null only compares every
// level, and otherwise only the level it points to is compared.
Outcome diff(const LevelId* only) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // Each difference comes out as name, column, row, other's value, levels' value; for example,
  // 0x5AC3 in orig against 0x5AC4 in game at row 10, column 40 prints "worldal1.vt1 40 10 5AC3
  // 5AC4".
  const int status = diffLevels(levels, other, only, out, err);
  return {status, contents(out), contents(err)};
}

// Each side's files: a name with its cells, or unreadable.
struct Side {
  const char* name;
  std::vector<Cell> cells;
  bool unreadable = false;
  // The default is a full level file; a smaller length cuts off its later cells, whole or by half.
  std::size_t length = levelFileBytes;  // the file's first bytes only, for a short file
};

struct DiffCase {
  std::vector<Side> inLevels;
  std::vector<Side> inOther;
  // The expected messages show that this level's file is worldal1.vt2.
  bool onlyLevel12;  // -l 12
  // The cases show 0 when the folders agree, 1 when cells or files differ, and 2 on any trouble,
  // even when differences are still listed.
  int status;
  const char* out;
  const char* err;
  const char* what;
};

// Unreadable sides get no bytes at all; every other side gets its cells, then is resized, so a
// length below a full level drops the cells past it.
void place(const char* folder, const std::vector<Side>& sides) {
  for (const Side& side : sides) {
    if (side.unreadable)
      fakeUnreadableFile(folder, side.name);
    else
      fakeFileIn(folder, side.name, [&] {
        std::vector<std::uint8_t> bytes = levelWith(side.cells);
        // In the "short files" case, the cell {0, 1, 0x0C42} sits in bytes 2 and 3, so it survives
        // a length of 10.
        bytes.resize(side.length);
        return bytes;
      }());
  }
}

class LevelDiff : public ::testing::TestWithParam<DiffCase> {
 protected:
  // Clearing the fake files keeps one case's files from showing up in the next case's folders.
  void SetUp() override { fakeReset(); }
};

TEST_P(LevelDiff, ListsTheDifferingCellsAndGivesTheStatus) {
  const DiffCase& p = GetParam();
  place(levels, p.inLevels);
  place(other, p.inOther);
  const LevelId level12 = {'2', '1'};
  const Outcome got = diff(p.onlyLevel12 ? &level12 : nullptr);
  EXPECT_EQ(got.status, p.status);
  EXPECT_EQ(got.out, p.out);
  EXPECT_EQ(got.err, p.err);
}

// In "short files", 10 bytes hold cells 0 to 4 and 6 bytes hold cells 0 to 2, so cells 3 and 4
// print ---- for orig. In "an odd last byte", 8 bytes against 7 leave only cell 3 unshared,
// because the seventh byte is half a cell. In "-l", worldal1.vt1 also differs, but only
// worldal1.vt2 is listed.
INSTANTIATE_TEST_SUITE_P(
    Folders, LevelDiff,
    ::testing::Values(DiffCase{{{"worldal1.vt1", {{10, 40, 0x5AC4}}}},
                               {{"worldal1.vt1", {{10, 40, 0x5AC4}}}},
                               false,
                               0,
                               "",
                               "",
                               "the same level on both sides"},
                      DiffCase{{}, {}, false, 0, "", "", "two empty folders"},
                      DiffCase{{{"worldal1.vt1", {{10, 40, 0x5AC4}, {89, 127, 0x0001}}}},
                               {{"worldal1.vt1", {{10, 40, 0x5AC3}, {0, 0, 0xFFFF}}}},
                               false,
                               1,
                               "worldal1.vt1 0 0 FFFF 0000\n"
                               "worldal1.vt1 40 10 5AC3 5AC4\n"
                               "worldal1.vt1 127 89 0000 0001\n",
                               "",
                               "cells in file order, the other folder's value first"},
                      DiffCase{{{"worldal1.vt1", {}}, {"worldalC.vt3", {{0, 1, 0x0100}}}},
                               {{"worldal1.vt1", {}}, {"worldal2.vt1", {}}, {"worldalC.vt3", {}}},
                               false,
                               1,
                               "worldal2.vt1 only in orig\n"
                               "worldalC.vt3 1 0 0000 0100\n",
                               "",
                               "a level in the other folder only, and the last level"},
                      DiffCase{{{"worldal5.vt2", {}}},
                               {},
                               false,
                               1,
                               "worldal5.vt2 only in game\n",
                               "",
                               "a level in the levels folder only"},
                      DiffCase{{{"worldal1.vt1", {}}, {"worldal1.vt2", {{0, 0, 1}}}},
                               {{"worldal1.vt1", {{0, 0, 1}}}, {"worldal1.vt2", {}}},
                               true,
                               1,
                               "worldal1.vt2 0 0 0000 0001\n",
                               "",
                               "-l restricts to one level"},
                      DiffCase{{{"worldal1.vt1", {}}},
                               {{"worldal1.vt1", {}}},
                               true,
                               2,
                               "",
                               "levelmap: no level file worldal1.vt2 in orig or in game\n",
                               "-l on a level neither folder has"},
                      DiffCase{{{"worldal1.vt1", {}}, {"worldal2.vt1", {}}},
                               {{"worldal1.vt1", {}, true}, {"worldal2.vt1", {{0, 0, 2}}}},
                               false,
                               2,
                               "worldal2.vt1 0 0 0002 0000\n",
                               "levelmap: cannot read worldal1.vt1 in orig: Permission denied\n",
                               "an unreadable file is trouble; the other levels are still listed"},
                      // Five cells against three: the two that only one file has are listed with
                      // ---- for the other; those neither has are no difference.
                      DiffCase{{{"worldal1.vt1", {{0, 1, 0x0C42}}, false, 10}},
                               {{"worldal1.vt1", {}, false, 6}},
                               false,
                               1,
                               "worldal1.vt1 1 0 0000 0C42\n"
                               "worldal1.vt1 3 0 ---- 0000\n"
                               "worldal1.vt1 4 0 ---- 0000\n",
                               "levelmap: worldal1.vt1 in orig holds 6 of 23040 bytes\n"
                               "levelmap: worldal1.vt1 in game holds 10 of 23040 bytes\n",
                               "short files"},
                      DiffCase{{{"worldal1.vt1", {}, false, 8}},
                               {{"worldal1.vt1", {}, false, 7}},
                               false,
                               1,
                               "worldal1.vt1 3 0 ---- 0000\n",
                               "levelmap: worldal1.vt1 in orig holds 7 of 23040 bytes\n"
                               "levelmap: worldal1.vt1 in game holds 8 of 23040 bytes\n",
                               "an odd last byte is no cell"}),
    test_support::caseName<DiffCase>);

// A FIFO, a folder, a device or a loop of links where a level should be is trouble with its
// reason, not a level that only the other folder has.
TEST(LevelDiffFolders, ANameThatIsNoRegularFileIsTrouble) {
  // This is a plain test with no fixture, so it clears the fake files itself.
  fakeReset();
  fakeFileIn(other, "worldal1.vt1", levelWith({}));
  // No folder is given here, and the expected messages show both folders failing on the name; the
  // game side therefore counts as trouble, not as a level found only in orig.
  fakeFileError("worldal1.vt1", levelFileNotRegular);
  const LevelId level11 = {'1', '1'};
  // Sets {'1', '1'}, which selects worldal1.vt1.
  const Outcome got = diff(&level11);
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err,
            "levelmap: cannot read worldal1.vt1 in orig: not a regular file\n"
            "levelmap: cannot read worldal1.vt1 in game: not a regular file\n");
}

TEST(LevelDiffFolders, AFolderThatCannotBeReadIsTroubleAndListsNothing) {
  // Each pass resets the fakes, so the first pass's unreadable folder does not carry into the
  // second.
  for (const char* unreadable : {levels, other}) {
    fakeReset();
    // The two files differ at cell 0, 0, so the empty output below shows that nothing is listed
    // once a folder fails.
    fakeFileIn(levels, "worldal1.vt1", levelWith({{0, 0, 1}}));
    fakeFileIn(other, "worldal1.vt1", levelWith({}));
    fakeUnreadableFolder(unreadable);
    const Outcome got = diff(nullptr);
    EXPECT_EQ(got.status, 2) << unreadable;
    EXPECT_EQ(got.out, "") << unreadable;
    EXPECT_EQ(got.err, "levelmap: cannot read the folder " + std::string(unreadable) +
                           ": Permission denied\n");
  }
}

}  // namespace
