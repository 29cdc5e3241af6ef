/*
 * Runs one AI turn for a monster. While the monster stands on a cell the hero sees, it refreshes
 * the remembered hero cell; otherwise it counts turns out of sight until the hero is forgotten. It
 * then attacks, shoots or steps according to its AI type. Steps toward the remembered cell use
 * ChaseStep, and a blocked step falls back to RandomStep.
 */
#include "creatures/monster_ai.h"

#include <cstdlib>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "foundation/random.h"
#include "shell/game_state.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// Seeing is borrowed from the hero's field of view: a creature on a cell he sees sees him.
void NoticeHero(Creature& c) {
  c.aiBehaviour = 1;
  c.aiTargetX = playerX;
  c.aiTargetY = playerY;
  c.aiUnseenTurns = 0;
}

void StepTowardTarget(Creature& c, int index) {
  const MapPoint next = ChaseStep(c.x, c.y, c.aiTargetX, c.aiTargetY);
  if (mapIsPassable(next.x, next.y))
    MoveCreature(index, next.x, next.y);
  else
    RandomStep(index);
}

void Chaser(Creature& c, int index) {
  // Adjacency includes the diagonals, and the attack does not depend on sight.
  if (std::abs(playerX - c.x) <= 1 && std::abs(playerY - c.y) <= 1) {
    MeleeAttack(index, playerIndex);
    return;
  }
  StepTowardTarget(c, index);
}

void Archer(Creature& c, int index, int range) {
  // An archer within 3 cells on both axes shoots only when both cells are visible. Otherwise it
  // walks, even when adjacent.
  if (std::abs(playerX - c.x) <= range && std::abs(playerY - c.y) <= range && mapIsVisible(c.x, c.y) &&
      mapIsVisible(playerX, playerY)) {
    MonsterShoot(index, playerIndex);
    return;
  }
  StepTowardTarget(c, index);
}

}  // namespace

void MonsterTurn(Creature& creature, int creatureIndex) {
  if (mapIsVisible(creature.x, creature.y)) {
    NoticeHero(creature);
  } else {
    creature.aiUnseenTurns += 1;
    // After 11 turns out of sight the behaviour drops to 0. The target cell is kept, so a chaser
    // still heads for it.
    if (creature.aiUnseenTurns > kAiForgetTurns) creature.aiBehaviour = 0;
  }
  switch (creature.aiType) {
    case AI_CHASER:
      Chaser(creature, creatureIndex);
      break;
    case AI_ARCHER:
      Archer(creature, creatureIndex, kArcherRange);
      break;
    default:
      RandomStep(creatureIndex);
      break;
  }
  // Checked again after the move so that a monster that has stepped into view ends its turn aiming
  // at the hero.
  if (mapIsVisible(creature.x, creature.y)) NoticeHero(creature);
}

MapPoint ChaseStep(int x, int y, int targetX, int targetY) {
  // Moves one step on each axis toward the target: from (5, 5) toward (9, 3) the step is (6, 4).
  const MapPoint next{x + Sign(targetX - x), y + Sign(targetY - y)};
  // Off the grid a move would fall back to cell (0, 0)'s flags; the edge is a wall here.
  if (mapValid(next.x, next.y) && mapIsPassable(next.x, next.y)) return next;
  return MapPoint{x, y};
}

void RandomStep(int creatureIndex) {
  const Creature& c = creatures.At(creatureIndex);
  int x = c.x;
  int y = c.y;
  switch (RandomOneTo(4)) {
    case 1: x += 1; break;
    case 2: x -= 1; break;
    case 3: y += 1; break;
    default: y -= 1; break;
  }
  if (mapValid(x, y)) MoveCreature(creatureIndex, x, y);
}
