// The edit steps on a map: put, fill and paste as one step each, undo and redo across them, and
// the modified state as the history's position against the saved one.
#include <gtest/gtest.h>

#include <cstring>

#include "edit_history.h"

namespace {

LevelMap map;
LevelMap before;
EditHistory history;

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearMap(map);
    clearHistory(history);
  }
  static bool mapIs(const LevelMap& other) { return std::memcmp(map, other, sizeof map) == 0; }
};

TEST_F(EditHistoryTest, AFillAndAPasteAreOneStepEachAndUndoRestoresEveryCell) {
  putCell(map, history, 0, 0, 0x1111);
  std::memcpy(before, map, sizeof map);
  ASSERT_TRUE(fillRect(map, history, {2, 3, 4, 6}, 0x5A30));
  CellClip clip;
  copyRect(map, {2, 3, 3, 4}, clip);
  ASSERT_TRUE(pasteClip(map, history, clip, 88, 127));  // clipped to one cell at the corner
  EXPECT_EQ(map[88][127], 0x5A30);
  EXPECT_EQ(map[89][127], 0x5A30);
  EXPECT_EQ(history.position, 3);
  CellRect touched;
  ASSERT_TRUE(undoStep(map, history, touched));
  EXPECT_EQ(map[88][127], 0);
  EXPECT_EQ(touched.top, 88);
  EXPECT_EQ(touched.bottom, 89);
  ASSERT_TRUE(undoStep(map, history, touched));
  EXPECT_TRUE(mapIs(before));
  EXPECT_EQ(touched.left, 3);
  EXPECT_EQ(touched.right, 6);
  ASSERT_TRUE(redoStep(map, history, touched));
  EXPECT_EQ(map[4][6], 0x5A30);
  ASSERT_TRUE(redoStep(map, history, touched));
  EXPECT_FALSE(redoStep(map, history, touched));
  EXPECT_EQ(map[89][127], 0x5A30);
}

TEST_F(EditHistoryTest, AStepThatChangesNothingIsNoStep) {
  EXPECT_FALSE(putCell(map, history, 5, 5, 0));
  EXPECT_FALSE(fillRect(map, history, {0, 0, 3, 3}, 0));
  EXPECT_FALSE(pasteClip(map, history, CellClip{}, 0, 0));
  EXPECT_EQ(history.position, 0);
  EXPECT_FALSE(historyModified(history));
  CellRect touched;
  EXPECT_FALSE(undoStep(map, history, touched));
}

TEST_F(EditHistoryTest, TheModifiedStateFollowsThePositionAgainstTheSavedOne) {
  CellRect touched;
  putCell(map, history, 1, 1, 1);
  EXPECT_TRUE(historyModified(history));
  undoStep(map, history, touched);
  EXPECT_FALSE(historyModified(history));  // back at the loaded file
  redoStep(map, history, touched);
  putCell(map, history, 1, 2, 2);
  markHistorySaved(history);
  EXPECT_FALSE(historyModified(history));
  undoStep(map, history, touched);
  EXPECT_TRUE(historyModified(history));  // the history survives the save
  redoStep(map, history, touched);
  EXPECT_FALSE(historyModified(history));
  // Undone below the save, then a new step: the saved state can no longer be reached.
  undoStep(map, history, touched);
  putCell(map, history, 7, 7, 7);
  undoStep(map, history, touched);
  EXPECT_TRUE(historyModified(history));
  EXPECT_EQ(history.savedPosition, -1);
}

TEST_F(EditHistoryTest, ANewStepDropsTheStepsThatCouldHaveBeenRedone) {
  CellRect touched;
  putCell(map, history, 0, 0, 1);
  putCell(map, history, 0, 1, 2);
  undoStep(map, history, touched);
  putCell(map, history, 0, 2, 3);
  EXPECT_FALSE(redoStep(map, history, touched));
  undoStep(map, history, touched);
  undoStep(map, history, touched);
  EXPECT_EQ(map[0][0], 0);
  EXPECT_EQ(map[0][1], 0);
  EXPECT_EQ(map[0][2], 0);
  EXPECT_EQ(history.changes.size(), 2u);
}

TEST(SpannedRect, TakesAnyTwoCorners) {
  const CellRect rect = spannedRect(9, 2, 3, 7);
  EXPECT_EQ(rect.top, 3);
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.bottom, 9);
  EXPECT_EQ(rect.right, 7);
}

}  // namespace
