#pragma once
// Monster behaviour: remember where the hero was last seen, fight him when adjacent, shoot
// when close (archers), walk toward the remembered cell, step at random when blocked.
#include "world/map_grid.h"

struct Creature;

constexpr int kArcherRange = 3;
// Turns out of sight after which a creature has lost the hero.
constexpr int kAiForgetTurns = 10;

// One AI turn of a creature that is not the hero.
void MonsterTurn(Creature& creature, int creatureIndex);
// The neighbouring cell toward (targetX, targetY), or (x, y) when that cell is not passable.
MapPoint ChaseStep(int x, int y, int targetX, int targetY);
// One orthogonal step of that creature in a random direction; nothing when the cell is blocked.
void RandomStep(int creatureIndex);
