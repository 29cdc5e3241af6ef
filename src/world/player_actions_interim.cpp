// Stands in for the hero's actions, the monsters' turns and the map item piles until
// world/player_actions.cpp, world/map_items.cpp and creatures/monster_ai.cpp land; this file
// goes when they do. Steps, waits and wall bumps only.
#include "creatures/creature.h"
#include "creatures/monster_ai.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "world/map_grid.h"
#include "world/map_items.h"
#include "world/player_actions.h"

void mapiClear() {}
void mapiPut(int, int, const Item&) {}
void MonsterTurn(Creature&, int) {}
void ResolveShot(int, int, int, int) {}
int RestOrRun() { return 0; }

int PlaceCreature(int index, int x, int y) {
  int moved = MoveCreature(index, x, y);
  if (index == playerIndex) {
    playerX = x;
    playerY = y;
  }
  return moved;
}

void HeroAction() {
  if (keyWait) {
    SpendAction();
    return;
  }
  int dx = (keyLeft ? -1 : 0) + (keyRight ? 1 : 0);
  int dy = (keyUp ? -1 : 0) + (keyDown ? 1 : 0);
  if (dx == 0 && dy == 0) return;
  Creature& hero = creatures.At(playerIndex);
  if (MoveCreature(playerIndex, hero.x + dx, hero.y + dy)) {
    playerX = hero.x;
    playerY = hero.y;
    SpendAction();
  }
}
