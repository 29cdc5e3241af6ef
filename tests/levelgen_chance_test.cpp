/*
 * Tests the weighted table in the global `chanceTable`. lgChanceAdd appends an id with a weight
 * and adds it to the total, and lgChanceDraw picks an id from a random draw against that total,
 * giving 0 when the table is empty.
 */
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "levelgen/chance_table.h"
#include "support/temp_folder.h"

namespace {

TEST(LevelgenChance, EmptyAndZeroWeightsDrawNothing) {
  lgChanceClear();
  EXPECT_EQ(lgChanceDraw(), 0);
  lgChanceAdd(5, 0.0f);
  // An entry with zero weight is never stored.
  EXPECT_EQ(chanceTable.count, 0);
  EXPECT_EQ(lgChanceDraw(), 0);
}

TEST(LevelgenChance, SingleFractionalEntryAlwaysDrawn) {
  RandomSeed(99);
  lgChanceClear();
  lgChanceAdd(7, 0.5f);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(lgChanceDraw(), 7);
}

// Each loop first takes `RandomBelow(30)` and then restores `randomState`, so the draw sees the
// same `r`. This shows r up to 10 picks id 1.
TEST(LevelgenChance, FirstEntryTakesRunningSumUpToAndIncludingItsWeight) {
  // Weights 10 and 20: r from 0 to 10 draws the first id, 11 to 29 the second.
  RandomSeed(1234);
  lgChanceClear();
  lgChanceAdd(1, 10.0f);
  lgChanceAdd(2, 20.0f);
  int seen[30] = {};
  for (int i = 0; i < 3000; ++i) {
    RandomState before = randomState;
    int r = RandomBelow(30);
    randomState = before;
    int id = lgChanceDraw();
    EXPECT_EQ(id, r <= 10 ? 1 : 2) << "r=" << r;
    seen[r]++;
  }
  for (int r = 0; r < 30; ++r) EXPECT_GT(seen[r], 0) << "r=" << r;
}

TEST(LevelgenChance, LimitOf256EntriesLogsAndDropsExtra) {
  TempGameFolder folder;
  lgChanceClear();
  for (int i = 1; i <= 256; ++i) lgChanceAdd(i, 1.0f);
  EXPECT_EQ(folder.Log().find("ChanceTable"), std::string::npos);
  // A 257th entry is rejected and logged. Its weight of 1000 never reaches `total`, which stays
  // 256.
  lgChanceAdd(999, 1000.0f);
  EXPECT_EQ(chanceTable.count, 256);
  EXPECT_FLOAT_EQ(chanceTable.total, 256.0f);
  EXPECT_NE(folder.Log().find("[LevelGen] ChanceTable limit exceed!\n"), std::string::npos);
  RandomSeed(5);
  for (int i = 0; i < 200; ++i) {
    int id = lgChanceDraw();
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 256);
  }
}

}  // namespace
