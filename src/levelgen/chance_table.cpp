#include "levelgen/chance_table.h"

#include "foundation/log.h"
#include "foundation/random.h"

ChanceTable chanceTable;

void lgChanceClear() {
  chanceTable.count = 0;
  chanceTable.total = 0.0f;
}

void lgChanceAdd(int id, float weight) {
  if (weight == 0.0f) return;
  ChanceTable& t = chanceTable;
  if (t.count >= ChanceTable::kMaxEntries) {
    LogPrintf("[LevelGen] ChanceTable limit exceed!\n");
    return;
  }
  t.ids[t.count] = id;
  t.weights[t.count] = weight;
  t.count++;
  t.total += weight;
}

int lgChanceDraw() {
  const ChanceTable& t = chanceTable;
  if (t.count == 0 && t.total == 0.0f) return 0;
  // A total past the int range is clamped rather than converted out of range.
  int limit = t.total >= 2147483520.0f ? 2147483647 : static_cast<int>(t.total);
  int r = RandomBelow(limit);
  float sum = 0.0f;
  for (int i = 0; i < t.count; ++i) {
    sum += t.weights[i];
    if (sum >= static_cast<float>(r)) return t.ids[i];
  }
  // Rounding of the float sums can leave r just above the last sum: the last entry takes it.
  return t.count > 0 ? t.ids[t.count - 1] : 0;
}
