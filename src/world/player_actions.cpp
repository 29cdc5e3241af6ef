/*
 * Runs the hero's turn from the key flags. HeroAction either picks up and uses the cell's feature,
 * or steps, opens a door or attacks what it bumps into. RestOrRun repeats RestStep or RunStep with
 * TurnStep and DrawMap between steps, and the two share restRun for the rest counter and the run's
 * direction. ResolveShot traces the prepared spellShot as a bolt, beam or ball. Each form marks
 * cells with a transient '*' effect and calls SpellHitEffect on the creatures it reaches.
 */
#include "world/player_actions.h"

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "display/window.h"
#include "foundation/random.h"
#include "items/container.h"
#include "magic/spells.h"
#include "script/dialogue.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"

// runDx and runDy are set only on a run's first step. DoorsBeside also reads them to skip the cell
// the hero came from.
RestRunState restRun;

namespace {

constexpr int kTypeWall = 1;
constexpr int kTypeOpenDoor = 2;
constexpr int kTypeClosedDoor = 3;
constexpr int kTypeDryPool = 27;
constexpr int kKindWandOfPortal = 149;
// A lastKey value that starts a rest just as the wait key does.
constexpr int kVirtualKeyClear = 12;
// A rest stops once its counter reaches this many steps.
constexpr int kRestLimit = 100;
// effectFrames given to each cell a bolt or beam marks; ball cells get kBallFrames.
constexpr int kShotFrames = 10;
constexpr int kBallFrames = 15;
constexpr int kBallCentreColour = 17;
constexpr int kBallEdgeColour = 16;


struct PoolOutcome {
  const char* message;
  int stat1, amount1;
  int stat2, amount2;  // stat2 0 = no second raise
};

// Indexed by the pool's roll, 0 to 11.
const PoolOutcome kPoolOutcomes[12] = {
    {"Strength juice! (Str +1)", STAT_STRENGTH, 1, 0, 0},
    {"Liquid of agility! (Dex +1)", STAT_DEXTERITY, 1, 0, 0},
    {"Ancient water of wisdom! (IQ +1)", STAT_HERO_BASE, 1, 0, 0},
    {"Endurance pool! (End +1)", STAT_ENDURANCE, 1, 0, 0},
    {"Mystic pool! (Magic Resistance +1)", STAT_RES_MAGIC, 1, 0, 0},
    {"Water of health! (Sick & Disease resistance +5)", STAT_RES_SICKNESS, 5, STAT_RES_DISEASE, 5},
    {"Cold water", 0, 0, 0, 0},
    {"Fountain of life (HP+5)", STAT_HP, 5, 0, 0},
    {"Fountain of mana (MP+5)", STAT_MANA, 5, 0, 0},
    {"Cold water", 0, 0, 0, 0},
    {"Cold water", 0, 0, 0, 0},
    {"Cold water", 0, 0, 0, 0},
};

// RandomOneTo(12) - 1 indexes the twelve outcomes, so the roll must fall in 1 to 12. A roll of 6
// gives index 5, which raises sickness and disease resistance by 5 each.
void DrinkFromPool(int x, int y) {
  Message("You drink from the pool.");
  const PoolOutcome& outcome = kPoolOutcomes[RandomOneTo(12) - 1];
  Message("%s", outcome.message);
  if (outcome.stat1 != 0) RaiseHeroStat(outcome.stat1, outcome.amount1);
  if (outcome.stat2 != 0) RaiseHeroStat(outcome.stat2, outcome.amount2);
  // The pool becomes dry terrain with command 22, so using it again only reports that it is dry.
  SetMap(x, y, kTypeDryPool);
  mapSetCommand(x, y, CMD_POOL_DRUNK);
}

// Rests and runs stop as soon as any creature but the hero stands on a cell he sees.
bool OtherCreatureInView() {
  // Every cell is scanned, and the visible flag from the field of view decides what the hero sees.
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& cell = map[x][y];
      if (cell.visible && cell.creature != 0 && cell.creature != playerIndex) return true;
    }
  return false;
}

// Doors of one type beside the hero, not counting the one he came through.
int DoorsBeside(int x, int y, int type) {
  int doors = 0;
  if (mapTypeAt(x + 1, y) == type) ++doors;
  if (mapTypeAt(x - 1, y) == type) ++doors;
  if (mapTypeAt(x, y + 1) == type) ++doors;
  if (mapTypeAt(x, y - 1) == type) ++doors;
  // The cell behind the hero is subtracted. After running right (runDx 1), a door at x - 1 counts
  // once and is then taken off, so it gives 0.
  if (mapTypeAt(x - restRun.runDx, y - restRun.runDy) == type) --doors;
  return doors;
}

// Outside the grid mapCell hands out the scratch cell, so marks off the map are not drawn.
void SetShotEffect(MapCell& cell, int colour, int frames) {
  cell.effectGlyph = '*';
  cell.effectColour = colour;
  cell.effectFrames = frames;
}

// The bolt stops at the first creature or impassable cell and marks only that cell. If nothing
// blocks it within range - 1 steps, nothing is drawn.
void ResolveBolt(int x0, int y0, int dx, int dy) {
  for (int k = 1; k < spellShot.range; ++k) {
    MapCell& cell = mapCell(x0 + k * dx, y0 + k * dy);
    // Taken before the hit: a killed creature leaves its cell empty, yet it still stopped the bolt.
    const int target = cell.creature;
    if (target != 0) SpellHitEffect(target);
    if (!cell.passable || target != 0) {
      SetShotEffect(cell, spellShot.colour, kShotFrames);
      return;
    }
  }
}

// Every cell is marked, including the wall that stops the beam. Creatures are hit only on passable
// cells, and all of them along the way.
void ResolveBeam(int x0, int y0, int dx, int dy) {
  for (int k = 1; k < spellShot.range; ++k) {
    MapCell& cell = mapCell(x0 + k * dx, y0 + k * dy);
    SetShotEffect(cell, spellShot.colour, kShotFrames);
    if (!cell.passable) return;
    if (cell.creature != 0) SpellHitEffect(cell.creature);
  }
}

void ResolveBall(int x0, int y0, int dx, int dy) {
  int k = 1;
  for (;; ++k) {
    if (k >= spellShot.range) return;  // fizzles
    const MapCell& cell = mapCell(x0 + k * dx, y0 + k * dy);
    if (!cell.passable || cell.creature != 0) break;
  }
  // A creature on a passable cell becomes the centre, while a wall puts the centre one step back.
  // A wall at k = 3 centres the blast at k = 2, and a wall at k = 1 centres it on (x0, y0).
  const int reach = mapCell(x0 + k * dx, y0 + k * dy).passable ? k : k - 1;
  const int cx = x0 + reach * dx;
  const int cy = y0 + reach * dy;
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x) {
      const bool centre = x == cx && y == cy;
      SetShotEffect(mapCell(x, y), centre ? kBallCentreColour : kBallEdgeColour, kBallFrames);
    }
  // All nine cells are marked before any hit. Then each creature in the 3 x 3 square is hit once,
  // whoever it is.
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x) {
      const int target = mapCell(x, y).creature;
      if (target != 0) SpellHitEffect(target);
    }
}

}  // namespace

void HeroAction() {
  Creature& hero = HeroCreature();
  // The player position is copied from the hero before anything reads it.
  playerX = hero.x;
  playerY = hero.y;
  const int x = hero.x;
  const int y = hero.y;
  // The action key picks up the first stack, uses the cell's feature and costs one action.
  if (keyAction) {
    mapiPickUp(x, y);
    OperateTile(x, y);
    SpendAction();
    return;
  }
  int tx = x;
  int ty = y;
  // Opposite keys cancel and two keys give a diagonal. The wait key spends an action but does not
  // stop a move held with it.
  if (keyUp) ty -= 1;
  if (keyDown) ty += 1;
  if (keyLeft) tx -= 1;
  if (keyRight) tx += 1;
  if (keyWait) SpendAction();
  if (!mapValid(tx, ty) || (tx == x && ty == y)) return;

  const bool ghost = hero.status[STATUS_GHOSTFORM] != 0;
  // mapIsPassable is 0 while a creature stands there, so a bump means a door, a wall or a
  // creature. Only a ghost may enter a wall.
  if (!mapIsPassable(tx, ty) && !(ghost && mapTypeAt(tx, ty) == kTypeWall)) {
    OpenDoor(tx, ty);
    const int other = GetMapCreature(tx, ty);
    // Bumping a closed door costs the action OpenDoor spends, and nothing more happens.
    if (other == 0) return;
    MeleeAttack(playerIndex, other);
    SpendAction();
    return;
  }
  // Set first: a ghost inside a wall keeps this position although the move below fails there.
  hero.x = tx;
  hero.y = ty;
  playerX = tx;
  playerY = ty;
  // The ghost's mark follows him into the wall, so his old cell is free and never bumped into.
  if (!MoveCreature(playerIndex, tx, ty)) mapRebuildCreatures();
  mapiDescribeHere();
  SpendAction();
}

void OpenDoor(int x, int y) {
  // Only closed doors open; any other type is left alone and costs nothing.
  if (mapTypeAt(x, y) != kTypeClosedDoor) return;
  SetMap(x, y, kTypeOpenDoor);
  SpendAction();
}

void OperateTile(int x, int y) {
  const int command = mapGetCommand(x, y);
  switch (command) {
    case CMD_STAIRS_UP:
    case CMD_STAIRS_DOWN:
      OperateStairs(command);
      break;
    case CMD_POOL_DRUNK:
      Message("This pool is dryed");
      break;
    case CMD_CHEST_EMPTY:
      Message("This chest is empty");
      break;
    case CMD_PORTAL:
      Message("???");
      if (iCountCarried(kKindWandOfPortal) >= 1) Message("Zap, zap!");
      break;
    case CMD_UNKNOWN:
      Message("???");
      break;
    case CMD_POOL:
      DrinkFromPool(x, y);
      break;
    case CMD_MEETING:
      // A meeting point's tileData names the NPC to meet.
      MeetNPC(mapGetTileData(x, y));
      break;
    default:
      break;
  }
}

void OperateStairs(int command) {
  const int level = gameRecord.dungeonLevel;
  // The two numbers shown are the current floor and the one the stairs lead to: level 3 going up
  // shows "3,2". NextFloor is called for either direction.
  Message("Operate stairs %d,%d", level, command == CMD_STAIRS_UP ? level - 1 : level + 1);
  tower.NextFloor();
}

void RaiseHeroStat(int stat, int amount) {
  Creature& hero = HeroCreature();
  // Both the current and the base value rise, so RecalcCreature keeps the gain.
  cStat(hero, stat) += amount;
  cBaseStat(hero, stat) += amount;
  RecalcCreature(hero);
}

int PlaceCreature(int index, int x, int y) {
  const int moved = MoveCreature(index, x, y);
  if (index == playerIndex) {
    playerX = x;
    playerY = y;
  }
  return moved;
}

// Returns 1 whenever Shift is held, even if no rest or run took place. After a rest, a held
// direction also starts a run.
int RestOrRun() {
  if (!keyRun) return 0;
  if (keyWait || lastKey == kVirtualKeyClear) {
    Message("Rest");
    // The first step resets the counter. Then steps repeat while RestStep returns 1, and the world
    // turns and the map is redrawn between them.
    const int goOn = RestStep(1);
    TurnStep();
    DrawMap(0, 6);
    if (goOn) {
      while (RestStep(0) == 1) {
        TurnStep();
        DrawMap(0, 6);
      }
    }
  }
  const int dx = (keyLeft ? -1 : 0) + (keyRight ? 1 : 0);
  const int dy = (keyUp ? -1 : 0) + (keyDown ? 1 : 0);
  if (!keyUp && !keyDown && !keyLeft && !keyRight) return 1;
  TurnStep();
  DrawMap(0, 6);
  // Only the first step passes the direction; later steps reuse restRun's.
  int goOn = RunStep(dx, dy, 1);
  while (goOn == 1) {
    TurnStep();
    DrawMap(0, 6);
    goOn = RunStep(0, 0, 0);
  }
  return 1;
}

// The counter rises and "Resting n" is printed before the checks. So the 100th call prints and
// then stops without spending an action.
int RestStep(int start) {
  if (start) restRun.restCounter = 0;
  restRun.restCounter += 1;
  Message("Resting %d", restRun.restCounter);
  if (OtherCreatureInView()) return 0;
  const Creature& hero = HeroCreature();
  if (hero.stat[STAT_HP] >= hero.stat[STAT_MAX_HP]) return 0;
  if (restRun.restCounter >= kRestLimit) return 0;
  SpendAction();
  return 1;
}

int RunStep(int dx, int dy, int first) {
  if (first) {
    restRun.runDx = dx;
    restRun.runDy = dy;
  }
  if (OtherCreatureInView()) return 0;
  Creature& hero = HeroCreature();
  // A run stops on any cell that shows an item pile.
  if (mapCell(hero.x, hero.y).itemGlyph != 0) return 0;
  const int nx = hero.x + restRun.runDx;
  const int ny = hero.y + restRun.runDy;
  if (!mapValid(nx, ny) || !mapIsPassable(nx, ny)) {
    // On the first step a blocked way falls back to HeroAction, so a bump still opens doors or
    // attacks. Later steps just stop.
    if (first) HeroAction();
    return 0;
  }
  // Door checks start after the first step, so a run may leave a doorway. Any door beside the
  // path, other than the one behind, stops it.
  if (!first) {
    if (DoorsBeside(hero.x, hero.y, kTypeClosedDoor) != 0) return 0;
    if (DoorsBeside(hero.x, hero.y, kTypeOpenDoor) != 0) return 0;
  }
  MoveCreature(playerIndex, nx, ny);
  SpendAction();
  playerX = hero.x;
  playerY = hero.y;
  // The run stops on a pile at its next step; tell the player now what lies there.
  mapiDescribeHere();
  return 1;
}

void ResolveShot(int x0, int y0, int dx, int dy) {
  // Unknown forms do nothing.
  switch (spellShot.form) {
    case SHOT_BOLT:
      ResolveBolt(x0, y0, dx, dy);
      break;
    case SHOT_BEAM:
      ResolveBeam(x0, y0, dx, dy);
      break;
    case SHOT_BALL:
      ResolveBall(x0, y0, dx, dy);
      break;
    default:
      break;
  }
}
