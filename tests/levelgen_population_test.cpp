/*
 * Tests the level population code: the parameter table, the monster weight formula and the chance
 * table built from it, monster placement on free floor, and item generation. LoadLevel writes a
 * text map to data/temp.txt and loads it through mapLoadText, and ClearKinds and MakeKind edit the
 * global creatureKinds table directly. The tests share global state (creatures, chanceTable, the
 * lgSetParam values, mapItems and the random seed), so each test that defines kinds clears them
 * again at its end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "creatures/creature.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"
#include "levelgen/chance_table.h"
#include "levelgen/population.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

// A level from a text map: '.' floor, '#' wall; missing rows and columns are wall.
void LoadLevel(TempGameFolder& folder, std::initializer_list<const char*> rows) {
  std::string text;
  auto it = rows.begin();
  for (int y = 0; y < 20; ++y) {
    // Rows past the end of the list become empty strings, which resize turns into full walls, so
    // an empty list gives an all-wall 80 x 20 level.
    std::string row = it != rows.end() ? *it++ : "";
    // resize also cuts rows longer than 80 characters, so every line written is exactly 80 wide.
    row.resize(80, '#');
    text += row + "\n";
  }
  folder.WriteFile("data/temp.txt", text);
  mapLoadText("data/temp.txt", 0);
}

// Every creature slot is marked dead (lifeState 0), which the placement tests rely on when they
// count live creatures.
void ClearKinds() {
  for (int k = 0; k < creatureKinds.capacity; ++k) creatureKinds.At(k) = Creature{};
  for (int i = 0; i < creatures.capacity; ++i) creatures.At(i).lifeState = 0;
}

// A kind is drawn at random only if randomGen and frequency are non-zero; level is compared with
// the danger, and the fixed 10 HP keeps the kinds alike apart from these three values.
void MakeKind(int kind, int level, int randomGen, int frequency) {
  Creature& c = creatureKinds.At(kind);
  c = Creature{};
  std::snprintf(c.name, sizeof c.name, "kind%d", kind);
  c.lifeState = LIFE_ACTIVE;
  c.stat[STAT_LEVEL] = c.baseStat[STAT_LEVEL] = level;
  c.stat[STAT_HP] = c.stat[STAT_MAX_HP] = c.baseStat[STAT_MAX_HP] = 10;
  c.randomGen = randomGen;
  c.frequency = frequency;
}

// Index 4 is inside the parameter table while 7 and -1 are not: writes there are dropped and reads
// give 0.
TEST(LevelgenPopulation, ParametersOutsideTheTableAreIgnored) {
  lgSetParam(4, 123);
  EXPECT_EQ(lgGetParam(4), 123);
  lgSetParam(7, 5);
  lgSetParam(-1, 5);
  EXPECT_EQ(lgGetParam(7), 0);
  EXPECT_EQ(lgGetParam(-1), 0);
}

// The expected weights fit (500 - d) * frequency / 1000, where d is the distance between level *
// 100 and the danger; a d of 500 or more gives 0.
TEST(LevelgenPopulation, MonsterWeightsFollowTheDanger) {
  ClearKinds();
  MakeKind(10, 3, 1, 100);  // d = 0: 500 * 100 / 1000
  MakeKind(11, 1, 1, 100);  // d = 200
  MakeKind(12, 9, 1, 100);  // d = 600: left out
  MakeKind(13, 3, 0, 100);  // not placed at random
  MakeKind(14, 3, 1, 0);    // no frequency
  MakeKind(15, 4, 1, 33);   // 400 * 33 / 1000 = 13 (integer division)
  const std::pair<int, int> expected[] = {{10, 50}, {11, 30}, {12, 0}, {13, 0}, {14, 0}, {15, 13}};
  for (auto [kind, weight] : expected) EXPECT_EQ(lgMonsterWeight(kind, 300), weight) << kind;

  // With a monster count of 0 the chance table is built but nothing is placed; only kinds with a
  // positive weight enter it, in kind order, and the total is 50 + 30 + 13 = 93.
  lgSetParam(kLgParamDanger, 300);
  lgSetParam(kLgParamMonsterCount, 0);
  lgGenerateMonsters();
  ASSERT_EQ(chanceTable.count, 3);
  EXPECT_EQ(chanceTable.ids[0], 10);
  EXPECT_EQ(chanceTable.ids[1], 11);
  EXPECT_EQ(chanceTable.ids[2], 15);
  EXPECT_FLOAT_EQ(chanceTable.total, 93.0f);

  // At danger 5000 every kind is at least 4100 away, so the table ends up empty.
  lgSetParam(kLgParamDanger, 5000);
  lgGenerateMonsters();
  EXPECT_EQ(chanceTable.count, 0);
  ClearKinds();
}

TEST(LevelgenPopulation, MonstersGoOnFreeFloorOneToACell) {
  TempGameFolder folder;
  ClearKinds();
  MakeKind(20, 2, 1, 100);
  // Thirty monsters on forty floor cells: drawn at random they would surely share some.
  LoadLevel(folder, {"", "#........................................#"});
  RandomSeed(17);
  lgSetParam(kLgParamDanger, 200);
  lgSetParam(kLgParamMonsterCount, 30);
  lgGenerateMonsters();
  std::set<int> cells;
  int placed = 0;
  // Slots are scanned from 1, and each live one must be of the only eligible kind and stand on
  // plain floor that records its index.
  for (int i = 1; i < creatures.capacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState == 0) continue;
    placed++;
    EXPECT_EQ(c.kind, 20);
    EXPECT_EQ(GetMapType(c.x, c.y), 0);
    EXPECT_EQ(GetMapCreature(c.x, c.y), i);
    cells.insert(c.y * 80 + c.x);
  }
  EXPECT_EQ(placed, 30);
  EXPECT_EQ(cells.size(), 30u);
  EXPECT_EQ(folder.Log().find("limit exceeded"), std::string::npos);
  ClearKinds();
}

// An all-wall level leaves no floor for the placement search.
TEST(LevelgenPopulation, NoFloorLeftLogsTheLimitAndStillPlaces) {
  TempGameFolder folder;
  ClearKinds();
  MakeKind(21, 1, 1, 100);
  LoadLevel(folder, {});
  RandomSeed(3);
  // Even so, exactly one creature of kind 21 is made and keeps the tag 7.
  lgPutMonster(21, 7);
  EXPECT_NE(folder.Log().find("[lgPutMonster] limit exceeded!\n"), std::string::npos);
  int found = 0;
  for (int i = 1; i < creatures.capacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState == 0) continue;
    found++;
    EXPECT_EQ(c.kind, 21);
    EXPECT_EQ(c.placementTag, 7);
  }
  EXPECT_EQ(found, 1);
  ClearKinds();
}

// The level has 30 floor cells in row 1 and, in row 2, floor with a '+' and a '<' cell that the
// items must avoid.
TEST(LevelgenPopulation, ItemsLieOnPlainFloorWithDrawableKindsAndLevels) {
  TempGameFolder folder;
  iInit();
  LoadLevel(folder, {"", "#..............................#", "#...+......<...................#"});
  RandomSeed(99);
  // Zero and negative item counts both place nothing, so no pile is created.
  for (int count : {0, -4}) {
    lgSetParam(kLgParamItemCount, count);
    lgGenerateItems();
    for (auto& pile : mapItems) EXPECT_EQ(pile, nullptr);
  }
  lgSetParam(kLgParamItemCount, 200);
  lgGenerateItems();
  int items = 0;
  for (int i = 0; i < kMapItemCells; ++i) {
    if (!mapItems[i]) continue;
    int x = i % 80, y = i / 80;
    EXPECT_EQ(GetMapType(x, y), 0) << x << "," << y;
    for (int j = 0; j < mapItems[i]->count; ++j) {
      const Item& item = mapItems[i]->Get(j);
      // Entries of kind 0 in a pile are skipped as empty.
      if (item.kind == 0) continue;
      items += item.quantity;
      const ItemKind& kind = iKind(item.kind);
      EXPECT_GT(kind.weight, 0) << kind.name;
      EXPECT_GE(item.level, 0);
      EXPECT_LE(item.level, 3);
    }
  }
  // Draws of herbs, food, ranged weapons and missiles place nothing.
  EXPECT_GT(items, 100);
  EXPECT_LT(items, 200);
  // Frees the piles so that later tests start from an empty item map.
  mapiClear();
}

}  // namespace
