#pragma once
// Stocks a built level with random items and monsters through the chance table.
#include <cstdint>

constexpr int kLgParamCount = 7;
constexpr int kLgParamItemCount = 2;
constexpr int kLgParamMonsterCount = 3;
constexpr int kLgParamDanger = 4;
constexpr int kLgParamGroup = 6;

// Parameters 0 and 1 are kept for the location rules but not read by population; 5 is unused.
struct LevelGenParams {
  int32_t param[kLgParamCount] = {};
};
extern LevelGenParams lgParams;

// An index outside 0 to 6 is ignored on writing and reads 0.
void lgSetParam(int index, int value);
int lgGetParam(int index);

// Places parameter 2 random items on plain floor ("LevelGenerate-Item").
void lgGenerateItems();
// Places parameter 3 monsters weighted by how near their level is to the danger
// ("LevelGenerate-Mon").
void lgGenerateMonsters();
// The weight of a creature kind at the given danger: 0 when it is not placed at random.
int lgMonsterWeight(int kind, int danger);
// One monster of the kind on a random floor cell, with its placement tag.
void lgPutMonster(int kind, int tag);
// Builds an item (its magic roll taken with the enchant chance in per cent) and lays it there.
void lgPlaceItem(int x, int y, int kind, int level, int quantity, int enchantChance, int charges);
