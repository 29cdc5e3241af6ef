#pragma once
// Monster behaviour: remember where the hero was last seen, fight him when adjacent, shoot
// when close (archers), walk toward the remembered cell, step at random when blocked.
#include <cstdint>

struct Creature;

struct ChaseCell {
  int32_t x;
  int32_t y;
};

// One AI turn of a creature that is not the hero.
void MonsterTurn(Creature& creature, int creatureIndex);
// The neighbouring cell toward (targetX, targetY), or (x, y) when that cell is not passable.
ChaseCell ChaseStep(int x, int y, int targetX, int targetY);
// One orthogonal step in a random direction; nothing happens when that cell is blocked.
void RandomStep(Creature& creature);
