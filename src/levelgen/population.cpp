/*
 * Stocks a level with items and monsters through the shared chance table: each draw clears it,
 * adds weighted entries, then draws one. An item takes three draws in turn (group, category within
 * the group, then a defined item kind of that category) and lands on a random floor cell. Monsters
 * share one table built from each kind's weight at the current danger. Counts and danger are read
 * from lgParams, so lgSetParam must run before generation.
 */
#include "levelgen/population.h"

#include <cstdlib>

#include "creatures/creature.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "items/enchantment.h"
#include "items/item.h"
#include "levelgen/chance_table.h"
#include "world/map_grid.h"
#include "world/map_items.h"

// Zero-filled at start, so both counts read 0 and nothing is placed until they are set.
LevelGenParams lgParams;

namespace {

// Draws cells until one is plain floor, at most `draws` times; otherwise logs the message and
// keeps the last cell drawn. Monsters also need the cell free of creatures, so that two never
// share one cell.
MapPoint DrawFloorCell(int draws, bool forCreature, const char* limitMessage) {
  // With draws of 0 the cell (0, 0) comes back unchecked; after failed draws the last cell, which
  // may be a wall or occupied, is used.
  MapPoint p{0, 0};
  for (int i = 0; i < draws; ++i) {
    p.x = RandomOneTo(MAP_WIDTH) - 1;
    p.y = RandomOneTo(MAP_HEIGHT) - 1;
    if (GetMapType(p.x, p.y) == 0 && (!forCreature || GetMapCreature(p.x, p.y) == 0)) return p;
  }
  LogPrintf("%s", limitMessage);
  return p;
}

void SpawnOnCell(int kind, MapPoint p, bool tagged, int tag) {
  int index = tagged ? SpawnCreature(kind, p.x, p.y, tag) : SpawnCreature(kind, p.x, p.y);
  // An index of 0 or less leaves the cell unmarked; marking it is what makes the next creature
  // draw see the cell as taken.
  if (index > 0) SetMapCreature(p.x, p.y, index);
}

struct CategoryWeight {
  int category;
  int weight;
};

void AddCategories(int group) {
  static const CategoryWeight kWeapons[] = {{IC_WEAPON, 100}, {IC_RANGED, 25}, {IC_MISSILE, 50}};
  static const CategoryWeight kArmour[] = {{IC_HELMET, 300},   {IC_SHIELD, 300}, {IC_BODY, 800},
                                           {IC_FOOTWEAR, 100}, {IC_GLOVES, 100}, {IC_CLOAK, 100},
                                           {IC_GIRDLE, 100}};
  static const CategoryWeight kConsumables[] = {{IC_SCROLL, 100}, {IC_POTION, 100}, {IC_HERB, 100}};
  static const CategoryWeight kJewels[] = {{IC_AMULET, 100}, {IC_RING, 100}};
  static const CategoryWeight kWands[] = {{IC_WAND, 10}};
  static const CategoryWeight kMoney[] = {{IC_MONEY, 100}};
  static const CategoryWeight kFood[] = {{IC_FOOD, 100}};
  struct Group {
    const CategoryWeight* entries;
    int count;
  };
  // Entry 0 is empty so group numbers 1 to 7 index directly; each count must match its array's
  // length.
  static const Group kGroups[] = {{nullptr, 0},      {kWeapons, 3}, {kArmour, 7}, {kConsumables, 3},
                                  {kJewels, 2},      {kWands, 1},   {kMoney, 1},  {kFood, 1}};
  // Any other group adds nothing and leaves the table empty.
  if (group < 1 || group > 7) return;
  for (int i = 0; i < kGroups[group].count; ++i)
    lgChanceAdd(kGroups[group].entries[i].category, static_cast<float>(kGroups[group].entries[i].weight));
}

}  // namespace

void lgSetParam(int index, int value) {
  if (index < 0 || index >= kLgParamCount) return;
  lgParams.param[index] = value;
}

int lgGetParam(int index) {
  if (index < 0 || index >= kLgParamCount) return 0;
  return lgParams.param[index];
}

void lgPlaceItem(int x, int y, int kind, int level, int quantity, int enchantChance, int charges) {
  int magic = 0;
  // Magic is only rolled when the chance draw falls below enchantChance; otherwise it stays 0.
  if (RandomOneTo(100) - 1 < enchantChance) magic = RandomOneTo(100);
  const Item& item = iCreateItem(kind, quantity, level, magic, charges);
  mapiPut(x, y, item);
}

void lgGenerateItems() {
  int count = lgGetParam(kLgParamItemCount);
  for (int n = 0; n < count; ++n) {
    MapPoint p = DrawFloorCell(1001, false, "[LevelGenerate-Item] limit exceed!\n");

    lgChanceClear();
    // Group g + 1 gets weight g of 85 in all: weapons 10, armour 20, consumables 20, jewels 10,
    // wands 5, money 10, food 10. Wands thus come up about once in 17 items.
    const int groupWeights[7] = {10, 20, 20, 10, 5, 10, 10};
    for (int g = 0; g < 7; ++g) lgChanceAdd(g + 1, static_cast<float>(groupWeights[g]));
    int group = lgChanceDraw();

    lgChanceClear();
    AddCategories(group);
    int category = lgChanceDraw();

    lgChanceClear();
    // Only defined kinds of the drawn category enter, each with its own weight.
    for (int id = 0; id < itemKinds.count; ++id) {
      const ItemKind& kind = itemKinds.Get(id);
      if (kind.defined && kind.category == category) lgChanceAdd(id, static_cast<float>(kind.weight));
    }
    int kind = lgChanceDraw();

    int s = RandomBelow(100);
    // s up to 60 gives level 1, 61 to 90 level 2, above 90 level 3.
    int level = s <= 60 ? 1 : (s <= 90 ? 2 : 3);
    // A second draw under 90 overrides the tier with level 0, so a tiered level survives only on
    // the rarer high draws.
    if (RandomBelow(100) < 90) level = 0;

    // One piece, no enchant chance, no charges.
    lgPlaceItem(p.x, p.y, kind, level, 1, 0, 0);
  }
}

// The weight falls off linearly with the gap between danger and level times 100, and is 0 once the
// gap passes 500. Example: danger 350, level 3, frequency 100: gap 50, 500 - 50 = 450, 450 * 100 /
// 1000 = 45; at level 9 the gap is 550 and the weight 0.
int lgMonsterWeight(int kind, int danger) {
  if (kind < 0 || kind >= creatureKinds.capacity) return 0;
  const Creature& k = creatureKinds.At(kind);
  // Kinds not marked for random generation, or with no frequency, never come up.
  if (k.randomGen == 0 || k.frequency == 0) return 0;
  long d = std::labs(static_cast<long>(danger) - static_cast<long>(k.stat[STAT_LEVEL]) * 100);
  long w = d > 500 ? 0 : 500 - d;
  return static_cast<int>(w * k.frequency / 1000);
}

void lgGenerateMonsters() {
  lgChanceClear();
  int danger = lgGetParam(kLgParamDanger);
  // Built once before the loop and reused for every monster, so each draw sees the same odds.
  for (int k = 0; k < creatureKinds.capacity; ++k) lgChanceAdd(k, static_cast<float>(lgMonsterWeight(k, danger)));
  int count = lgGetParam(kLgParamMonsterCount);
  for (int n = 0; n < count; ++n) {
    MapPoint p = DrawFloorCell(1000, true, "[LevelGenerate-Mon] limit exceeded!\n");
    SpawnOnCell(lgChanceDraw(), p, false, 0);
  }
}

void lgPutMonster(int kind, int tag) {
  // Same creature-free floor search as lgGenerateMonsters, but the spawn carries the caller's tag.
  MapPoint p = DrawFloorCell(1000, true, "[lgPutMonster] limit exceeded!\n");
  SpawnOnCell(kind, p, true, tag);
}
