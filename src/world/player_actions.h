#pragma once
// The hero's actions on the map: steps and bumps, doors, the cell's features, resting,
// running, and resolving a prepared shot.
#include <cstdint>

// What a rest or a run carries from one step to the next.
struct RestRunState {
  int32_t restCounter = 0;
  int32_t runDx = 0;
  int32_t runDy = 0;
};
extern RestRunState restRun;

// The hero's input handler, run by TurnStep while the hero may act.
void HeroAction();
// Shift-rest and Shift-run; 0 when Shift is not held (nothing done), else 1.
int RestOrRun();
// One step of a rest; start = 1 begins a new one. 1 = go on, 0 = stop.
int RestStep(int start);
// One step of a run; first = 1 remembers (dx, dy) for later steps. 1 = go on, 0 = stop.
int RunStep(int dx, int dy, int first);
// Opens a closed door at (x, y) at the cost of one action.
void OpenDoor(int x, int y);
// Uses the feature of the cell (stairs, pools, chests, devices, meeting points).
void OperateTile(int x, int y);
// Takes the stairs (command 3 or 4 of the cell).
void OperateStairs(int command);
// Adds amount to the hero's stat and baseStat of that number and recalculates him.
void RaiseHeroStat(int stat, int amount);
// MoveCreature for that creature; for the hero also sets playerX/playerY to (x, y),
// whether or not the move succeeded.
int PlaceCreature(int index, int x, int y);
// The prepared shot (bolt, beam or ball) from (x0, y0) in direction (dx, dy).
void ResolveShot(int x0, int y0, int dx, int dy);
