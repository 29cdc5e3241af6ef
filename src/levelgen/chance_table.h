#pragma once
// The weighted lottery shared by item and monster population and the random enchantment draw.
#include <cstdint>

struct ChanceTable {
  static constexpr int32_t kMaxEntries = 256;
  int32_t count = 0;
  float total = 0.0f;
  int32_t ids[kMaxEntries] = {};
  float weights[kMaxEntries] = {};
};
extern ChanceTable chanceTable;

// Forgets the entries: count and total go back to 0.
void lgChanceClear();
// Appends (id, weight); a weight of 0 is ignored, and past 256 entries the pair is dropped
// with "[LevelGen] ChanceTable limit exceed!".
void lgChanceAdd(int id, float weight);
// One id drawn with probability proportional to its weight; 0 when the table is empty.
int lgChanceDraw();
