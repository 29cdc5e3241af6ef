/*
 * Watches, once per frame, for two kinds of danger: the hero losing hit points, and a creature
 * entering view that was not in view at the previous call. Each call compares against a snapshot
 * left by the call before it and then replaces that snapshot. DangerWatchReset drops the snapshot,
 * so the next call only records.
 */
#include "shell/danger_watch.h"

#include <bitset>

#include "creatures/creature.h"
#include "shell/game_state.h"
#include "world/map_grid.h"

namespace {

// One bit per creature slot, so slot i is bit i.
constexpr int kSlots = dvector<Creature>::kCapacity;
// False until the first call, and again after a reset; while false there is no snapshot to compare
// against.
bool watching = false;
int32_t lastHp = 0;
// The slots that were in view at the previous call.
std::bitset<kSlots> seen;

}  // namespace

bool DangerArrived() {
  const Creature& hero = creatures.At(playerIndex);
  std::bitset<kSlots> inView;
  for (int i = 0; i < kSlots; ++i) {
    const Creature& c = creatures.At(i);
    // The hero, creatures with lifeState below 1, party-1 creatures and creatures off the map are
    // never counted.
    if (i == playerIndex || c.lifeState < 1 || c.party == 1 || !mapValid(c.x, c.y)) continue;
    if (map[c.x][c.y].visible) inView.set(static_cast<size_t>(i));
  }
  // Only a drop counts, so healing never triggers.
  const bool hurt = watching && hero.stat[STAT_HP] < lastHp;
  // Counts only the slots in view now that were not in view before. For example, seen {4} and
  // inView {4, 7} makes slot 7 a newcomer, but inView {4} alone does not.
  const bool newcomer = watching && (inView & ~seen).any();
  // The snapshot is updated even when danger is reported, so the same arrival is reported once.
  watching = true;
  lastHp = hero.stat[STAT_HP];
  seen = inView;
  return hurt || newcomer;
}

void DangerWatchReset() {
  watching = false;
  lastHp = 0;
  seen.reset();
}
