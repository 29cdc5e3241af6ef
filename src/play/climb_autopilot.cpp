#include "play/climb_autopilot.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "creatures/creature.h"
#include "creatures/status.h"
#include "items/container.h"
#include "items/enchantment.h"
#include "items/item.h"
#include "play/autopilot.h"
#include "shell/game_state.h"
#include "ui/game_menu.h"
#include "ui/inventory_screens.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"

// The rules, in the order they are tried on the hero's turn:
//  - a monster beside him: drink a healing potion below a third of his health, read a teleport
//    scroll below a fifth with no potion left; cast the death ray at a hard one, else strike the
//    weakest;
//  - monsters in view: protection before a hard fight, the death ray along the line that hits
//    the most of them when one on it is hard or two stand in it; hurt (below half), step away;
//    with two or more in view, step into a corridor or doorway that he reaches first; then wait
//    for them to come, and go to meet one that does not come;
//  - nothing in view: put on what is better, eat when hungry, rest to full health, pick up what
//    is worth having, explore the floor, then wait for full mana and take the stairs.
// A monster is hard when his blows would need more than three turns to kill it or it would take
// more than a quarter of his health meanwhile; he knows a monster's strength by its kind.

namespace {

constexpr int kRayRange = 10;
constexpr int kHungry = 1000;
constexpr int kTaskFrames = 60;
constexpr int kPatience = 4;         // turns to wait for a monster in view that does not come nearer
constexpr int kChokeSearch = 6;      // steps he goes to reach a corridor or doorway
constexpr int kManaWaitTurns = 400;  // turns a floor may cost in waiting for mana before the stairs
constexpr int kStuckTurns = 60;
constexpr int kFreeKeys = 40;
constexpr int kClosedDoorType = 3;

// Food and potion kinds the climber knows.
constexpr int kHealingPotion = 79;
constexpr int kExtraHealingPotion = 78;
constexpr int kManaPotion = 82;
constexpr int kProtectionScroll = 122;
constexpr int kTeleportScroll = 130;
constexpr int kIronRation = 90;
constexpr int kLargeRation = 91;

ScriptKey Key(const char* token) {
  ScriptKey key;
  ParseKeyToken(token, key);
  return key;
}

ScriptKey StepKey(int dx, int dy) {
  static const char* const kDigits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
  return Key(kDigits[dy + 1][dx + 1]);
}

int Chebyshev(int x0, int y0, int x1, int y1) { return std::max(std::abs(x1 - x0), std::abs(y1 - y0)); }

enum class Task { kNone, kEquip, kUse };

struct Memory {
  ClimbStyle style = ClimbStyle::kCareful;
  int32_t floorKey = -1;
  bool ignored[MAP_WIDTH][MAP_HEIGHT] = {};  // piles with nothing worth taking
  int32_t nearestFoe = 0;                    // distance of the nearest monster on the last turn
  int32_t waited = 0;
  int32_t heroX = -1, heroY = -1;
  int32_t manaWaited = 0;
  int32_t stuck = 0;
  int32_t lastTurn = -1;
  int32_t freeKeys = 0;
  int32_t aimDx = 0, aimDy = 0;
  Task task = Task::kNone;
  Item taskItem{};
  int32_t taskPage = 0;
  int32_t taskFrames = 0;
  int32_t taskPageFrames = 0;
  bool taskDone = false;
  int32_t titleFrames = 0;
  int32_t fallbacks = 0;
};
Memory memory;

Creature& Hero() { return HeroCreature(); }

bool Careful() { return memory.style == ClimbStyle::kCareful; }

// A monster the hero can see.
const Creature* SeenFoe(int x, int y) {
  if (!mapValid(x, y)) return nullptr;
  const MapCell& c = map[x][y];
  if (!c.visible || c.creature == 0 || c.creature == playerIndex) return nullptr;
  const Creature& m = creatures.At(c.creature);
  return m.lifeState == LIFE_ACTIVE && m.party != 1 ? &m : nullptr;
}

bool Terrain(int x, int y) {
  if (!mapValid(x, y)) return false;
  const MapCell& c = mapCell(x, y);
  return c.passable || c.type == kClosedDoorType;
}

// Cells the hero would walk on: seen before, open or a door, no monster seen on it; made anew
// on each of his turns.
bool walkable[MAP_WIDTH][MAP_HEIGHT];

void MarkWalkable() {
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      const MapCell& c = map[x][y];
      walkable[x][y] = c.explored && (c.passable || c.type == kClosedDoorType) && SeenFoe(x, y) == nullptr;
    }
}

bool Walkable(int x, int y) { return mapValid(x, y) && walkable[x][y]; }

int OpenNeighbours(int x, int y) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx || dy) && Terrain(x + dx, y + dy)) ++n;
  return n;
}

struct Foe {
  int x, y;
  const Creature* c;
};

// Breadth-first distances from the hero over walkable cells, with the first step of each way.
struct Paths {
  int16_t dist[MAP_WIDTH][MAP_HEIGHT];
  int8_t firstDx[MAP_WIDTH][MAP_HEIGHT];
  int8_t firstDy[MAP_WIDTH][MAP_HEIGHT];

  void Compute(int hx, int hy) {
    for (int x = 0; x < MAP_WIDTH; ++x)
      for (int y = 0; y < MAP_HEIGHT; ++y) dist[x][y] = -1;
    static int queue[MAP_WIDTH * MAP_HEIGHT];
    int head = 0, tail = 0;
    dist[hx][hy] = 0;
    queue[tail++] = hx + hy * MAP_WIDTH;
    while (head < tail) {
      const int at = queue[head++];
      const int x = at % MAP_WIDTH, y = at / MAP_WIDTH;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((!dx && !dy) || !Walkable(nx, ny) || dist[nx][ny] != -1) continue;
          dist[nx][ny] = static_cast<int16_t>(dist[x][y] + 1);
          firstDx[nx][ny] = static_cast<int8_t>(x == hx && y == hy ? dx : firstDx[x][y]);
          firstDy[nx][ny] = static_cast<int8_t>(x == hx && y == hy ? dy : firstDy[x][y]);
          queue[tail++] = nx + ny * MAP_WIDTH;
        }
    }
  }
  bool Reached(int x, int y) const { return mapValid(x, y) && dist[x][y] > 0; }
};
Paths paths;

// --- judging monsters and items ---

double HeroBlow(const Creature& foe) {
  const Creature& h = Hero();
  const double hit = (h.stat[STAT_MELEE_DAM_MIN] + h.stat[STAT_MELEE_DAM_MAX]) / 2.0;
  const double armour = foe.stat[STAT_ARMOUR] > 0 ? (foe.stat[STAT_ARMOUR] - 1) / 2.0 : 0;
  return std::max(0.3, 0.8 * (hit - armour));
}

double FoeBlow(const Creature& foe) {
  const Creature& h = Hero();
  const double hit = (foe.stat[STAT_MELEE_DAM_MIN] + foe.stat[STAT_MELEE_DAM_MAX]) / 2.0;
  const double armour = h.stat[STAT_ARMOUR] > 0 ? (h.stat[STAT_ARMOUR] - 1) / 2.0 : 0;
  return std::max(0.0, 0.8 * (hit - armour));
}

bool Hard(const Creature& foe) {
  const double blows = foe.stat[STAT_HP] / HeroBlow(foe);
  return blows > 3 || blows * FoeBlow(foe) > Hero().stat[STAT_HP] / 4.0;
}

// What an item is worth to the hero: armour counts most, then damage, then health.
int ItemValue(const Item& item) {
  if (iIsEmpty(item)) return 0;
  const ItemKind& kind = iItemKind(item);
  const bool armour = kind.category >= IC_HELMET && kind.category <= IC_GLOVES;
  const bool weapon = kind.category == IC_WEAPON;
  int value = 0;
  for (int s = 0; s < kItemEffectSlots; ++s) {
    if (kind.effectType[s] != kEffectKindStat) continue;
    const int base = kind.effectBase[s];
    if (kind.effectStat[s] == ISTAT_AC) value += 6 * (base + (armour ? item.level : 0));
    if (kind.effectStat[s] == ISTAT_MINDAM || kind.effectStat[s] == ISTAT_MAXDAM)
      value += 2 * (base + (weapon ? item.level : 0));
  }
  for (int e = 0; e < kItemEnchantSlots; ++e) {
    if (item.enchantKind[e] == 0) continue;
    const ItemKind& ench = iKind(item.enchantKind[e]);
    const int type = ench.effectType[0];
    if (type != ET_STAT && type != ET_STAT_SCALED) continue;
    const int stat = ench.effectStat[0], base = ench.effectBase[0];
    if (stat == STAT_ARMOUR) value += 6 * base;
    if (stat == STAT_MELEE_DAM_MIN || stat == STAT_MELEE_DAM_MAX) value += 2 * base;
    if (stat == STAT_MAX_HP) value += base;
    if (stat == STAT_MAX_MANA) value += base / 2;
  }
  return value;
}

bool Usable(int kind) {
  return kind == kHealingPotion || kind == kExtraHealingPotion || kind == kManaPotion ||
         kind == kProtectionScroll || kind == kTeleportScroll || kind == kIronRation || kind == kLargeRation;
}

bool Wanted(const Item& item) {
  if (iIsEmpty(item)) return false;
  if (Usable(item.kind)) return true;
  const ItemCategoryInfo info = iCategoryInfo(iItemKind(item).category);
  return info.slot != EQ_NONE && ItemValue(item) > 0;
}

bool PileWanted(int x, int y) {
  const auto& pile = mapItems[x + MAP_WIDTH * y];
  if (!pile) return false;
  for (int i = 0; i < pile->count; ++i)
    if (Wanted(pile->Get(i))) return true;
  return false;
}

// The carried item that would improve on what is worn, if any.
bool FindUpgrade(Item& found) {
  for (int i = 0; i < inventory.count; ++i) {
    const Item& item = inventory.Get(i);
    if (iIsEmpty(item)) continue;
    const ItemCategoryInfo info = iCategoryInfo(iItemKind(item).category);
    if (info.slot == EQ_NONE || info.slot == EQ_MISSILE || info.slot == EQ_RANGED) continue;
    int worn = ItemValue(equipment.Get(info.slot));
    bool empty = iIsEmpty(equipment.Get(info.slot));
    // A second ring goes on the free finger, else it must beat the first.
    if (info.secondSlot != EQ_NONE && !empty) {
      empty = iIsEmpty(equipment.Get(info.secondSlot));
      if (empty) worn = 0;
    }
    const int value = ItemValue(item);
    if (empty ? value > 0 : value > worn) {
      found = item;
      return true;
    }
  }
  return false;
}

// --- the menu tasks: equip or use one item through the game's own pages ---

ScriptKey StartTask(Task task, const Item& item) {
  memory.task = task;
  memory.taskItem = item;
  memory.taskPage = task == Task::kEquip ? kMenuPageEquip : kMenuPageUse;
  memory.taskFrames = 0;
  memory.taskPageFrames = 0;
  memory.taskDone = false;
  return Key("<Space>");
}

bool StartUse(int kind, ScriptKey& key) {
  for (int i = 0; i < inventory.count; ++i)
    if (inventory.Get(i).kind == kind) {
      key = StartTask(Task::kUse, inventory.Get(i));
      return true;
    }
  return false;
}

ScriptKey MenuKey() {
  if (memory.task == Task::kNone || memory.taskDone || ++memory.taskFrames > kTaskFrames) {
    memory.task = Task::kNone;
    return Key("<Esc>");
  }
  if (menuPage != memory.taskPage) {
    memory.taskPageFrames = 0;
    const int ahead = (memory.taskPage - menuPage + kMenuPageCount) % kMenuPageCount;
    return Key(ahead <= kMenuPageCount / 2 ? "<Right>" : "<Left>");
  }
  // The page sorts the carried items when it is drawn: look for the item after that.
  if (memory.taskPageFrames++ == 0) return ScriptKey{.idle = 1};
  if (memory.taskPage == kMenuPageEquip && equipWindowActive) return Key("<Ctrl>");
  int index = -1;
  for (int i = 0; i < inventory.count && index < 0; ++i)
    if (!iIsEmpty(inventory.Get(i)) && iSameStack(inventory.Get(i), memory.taskItem)) index = i;
  if (index < 0) {
    memory.taskDone = true;
    return Key("<Esc>");
  }
  if (inventoryList.selected < index) return Key("<Down>");
  if (inventoryList.selected > index) return Key("<Up>");
  memory.taskDone = true;
  return Key("<Enter>");
}

// --- the hero's turn ---

ScriptKey Cast(const char* key, int dx, int dy) {
  memory.aimDx = dx;
  memory.aimDy = dy;
  return Key(key);
}

// The direction whose ray hits the most seen monsters; `hard` tells whether a hard one is on it.
int BestRay(int hx, int hy, int& bestDx, int& bestDy, bool& hard) {
  int best = 0;
  hard = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (!dx && !dy) continue;
      int hits = 0;
      bool anyHard = false;
      for (int k = 1; k < kRayRange; ++k) {
        const int x = hx + k * dx, y = hy + k * dy;
        if (!mapValid(x, y) || !mapCell(x, y).passable) break;
        if (const Creature* foe = SeenFoe(x, y)) {
          ++hits;
          anyHard = anyHard || Hard(*foe);
        }
      }
      if (hits > best || (hits == best && anyHard && !hard)) {
        best = hits;
        hard = anyHard;
        bestDx = dx;
        bestDy = dy;
      }
    }
  return best;
}

void NewFloorCheck() {
  const int32_t key = tower.stage * 10000 + tower.locationId * 100 + tower.floor;
  if (key == memory.floorKey) return;
  memory.floorKey = key;
  for (auto& column : memory.ignored)
    for (bool& b : column) b = false;
  memory.manaWaited = 0;
  memory.waited = 0;
  memory.stuck = 0;
}

ScriptKey FightKey(const Creature& hero, const std::vector<Foe>& foes) {
  const int hx = hero.x, hy = hero.y;
  const int hp = hero.stat[STAT_HP], maxHp = std::max(1, hero.stat[STAT_MAX_HP]);
  const int mana = hero.stat[STAT_MANA];
  std::vector<Foe> adjacent;
  int nearest = 1000;
  bool anyHard = false;
  for (const Foe& f : foes) {
    const int d = Chebyshev(hx, hy, f.x, f.y);
    if (d == 1) adjacent.push_back(f);
    nearest = std::min(nearest, d);
    anyHard = anyHard || Hard(*f.c);
  }
  ScriptKey key;
  if (!Careful()) {
    if (!adjacent.empty()) return StepKey(adjacent[0].x - hx, adjacent[0].y - hy);
    return ScriptKey{};  // walks on as if nothing were there
  }
  // Hurt beside a monster: a potion, then the scroll that takes him elsewhere.
  if (!adjacent.empty() && hp * 3 < maxHp) {
    if (StartUse(kHealingPotion, key) || StartUse(kExtraHealingPotion, key)) return key;
    if (hp * 5 < maxHp && StartUse(kTeleportScroll, key)) return key;
  }
  if (mana < 1 && anyHard && nearest <= 3 && StartUse(kManaPotion, key)) return key;
  // Protection before a hard fight.
  if (anyHard && nearest <= 4 && hero.status[STATUS_PROTECTION] == 0) {
    if (mana >= 2) return Cast("<F5>", 0, 0);
    if (StartUse(kProtectionScroll, key)) return key;
  }
  int dx = 0, dy = 0;
  bool rayHard = false;
  const int hits = BestRay(hx, hy, dx, dy, rayHard);
  if (mana >= 1 && hits > 0 && (rayHard || hits >= 2)) return Cast("<F4>", dx, dy);
  if (!adjacent.empty()) {
    const Foe* weakest = &adjacent[0];
    for (const Foe& f : adjacent)
      if (f.c->stat[STAT_HP] < weakest->c->stat[STAT_HP]) weakest = &f;
    return StepKey(weakest->x - hx, weakest->y - hy);
  }
  auto minDistance = [&](int x, int y) {
    int d = 1000;
    for (const Foe& f : foes) d = std::min(d, Chebyshev(x, y, f.x, f.y));
    return d;
  };
  // Hurt: step away from them.
  if (hp * 2 < maxHp) {
    int bestD = nearest, bx = 0, by = 0;
    for (int sy = -1; sy <= 1; ++sy)
      for (int sx = -1; sx <= 1; ++sx)
        if ((sx || sy) && Walkable(hx + sx, hy + sy) && minDistance(hx + sx, hy + sy) > bestD) {
          bestD = minDistance(hx + sx, hy + sy);
          bx = sx;
          by = sy;
        }
    if (bx || by) return StepKey(bx, by);
  }
  // Several in view: meet them where only one can reach him.
  if (foes.size() >= 2 && OpenNeighbours(hx, hy) > 2) {
    int bestSteps = kChokeSearch + 1, cx = -1, cy = -1;
    for (int x = 0; x < MAP_WIDTH; ++x)
      for (int y = 0; y < MAP_HEIGHT; ++y) {
        const int steps = paths.dist[x][y];
        if (steps <= 0 || steps >= bestSteps || OpenNeighbours(x, y) > 2) continue;
        if (steps >= minDistance(x, y)) continue;
        bestSteps = steps;
        cx = x;
        cy = y;
      }
    if (cx >= 0) return StepKey(paths.firstDx[cx][cy], paths.firstDy[cx][cy]);
  }
  // Let them come; go to meet one that does not.
  if (nearest < memory.nearestFoe && hx == memory.heroX && hy == memory.heroY) memory.waited = 0;
  memory.nearestFoe = nearest;
  memory.heroX = hx;
  memory.heroY = hy;
  if (memory.waited++ < kPatience) return Key("5");
  for (const Foe& f : foes) {
    if (Chebyshev(hx, hy, f.x, f.y) != nearest) continue;
    // The way to a cell beside it.
    int best = 1000, fx = 0, fy = 0;
    for (int sy = -1; sy <= 1; ++sy)
      for (int sx = -1; sx <= 1; ++sx)
        if (paths.Reached(f.x + sx, f.y + sy) && paths.dist[f.x + sx][f.y + sy] < best) {
          best = paths.dist[f.x + sx][f.y + sy];
          fx = f.x + sx;
          fy = f.y + sy;
        }
    if (best < 1000) return StepKey(paths.firstDx[fx][fy], paths.firstDy[fx][fy]);
  }
  return ScriptKey{};  // none he can reach: he goes about his floor
}

bool Frontier(int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (mapValid(x + dx, y + dy) && !map[x + dx][y + dy].explored) return true;
  return false;
}

ScriptKey WalkKey(const Creature& hero) {
  const int hx = hero.x, hy = hero.y;
  ScriptKey key;
  // The novice puts on his kit before his first step and never looks at his things again.
  Item upgrade;
  if ((Careful() || gameRecord.turns == 0) && FindUpgrade(upgrade)) return StartTask(Task::kEquip, upgrade);
  if (Careful()) {
    if (hero.stat[STAT_FOOD] < kHungry && (StartUse(kIronRation, key) || StartUse(kLargeRation, key))) return key;
    if (hero.stat[STAT_HP] < hero.stat[STAT_MAX_HP]) return Key("<S-KP5>");
    if (mapCell(hx, hy).itemGlyph != 0) {
      if (PileWanted(hx, hy)) return Key("a");
      memory.ignored[hx][hy] = true;
    }
  }
  // The nearest pile not yet looked at, else the nearest unexplored edge, else the stairs.
  int best = 100000, tx = -1, ty = -1;
  bool stairs = false;
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      if (!paths.Reached(x, y)) continue;
      const MapCell& c = map[x][y];
      int cost = 100000;
      if (Careful() && c.itemGlyph != 0 && c.itemGlyph != '$' && !memory.ignored[x][y]) cost = paths.dist[x][y];
      else if (Frontier(x, y)) cost = paths.dist[x][y] + 1;
      if (cost < best) {
        best = cost;
        tx = x;
        ty = y;
      }
    }
  if (tx < 0) {
    const bool onStairs = mapCell(hx, hy).command == CMD_STAIRS_UP || mapCell(hx, hy).command == CMD_STAIRS_DOWN;
    for (int x = 0; x < MAP_WIDTH && !onStairs; ++x)
      for (int y = 0; y < MAP_HEIGHT; ++y) {
        const int command = mapCell(x, y).command;
        if (paths.Reached(x, y) && (command == CMD_STAIRS_UP || command == CMD_STAIRS_DOWN) &&
            paths.dist[x][y] < best) {
          best = paths.dist[x][y];
          tx = x;
          ty = y;
        }
      }
    stairs = onStairs || tx >= 0;
    if (stairs && Careful() && hero.stat[STAT_MANA] < hero.stat[STAT_MAX_MANA] &&
        memory.manaWaited < kManaWaitTurns) {
      ++memory.manaWaited;
      return Key("5");
    }
    if (onStairs) return Key("a");
  }
  if (tx >= 0) {
    memory.stuck = 0;
    return StepKey(paths.firstDx[tx][ty], paths.firstDy[tx][ty]);
  }
  // Nowhere left to look and no stairs seen: the plain walker finds them.
  if (++memory.stuck < kStuckTurns) return Key("5");
  ++memory.fallbacks;
  return AutopilotKey(AutopilotGoal::kStairs);
}

ScriptKey PlayKey() {
  NewFloorCheck();
  const Creature& hero = Hero();
  // Keys that cost no turn (a bump into a wall, a menu that changes nothing) must not repeat
  // forever: after a while he waits a turn.
  if (gameRecord.turns != memory.lastTurn) {
    memory.lastTurn = gameRecord.turns;
    memory.freeKeys = 0;
  } else if (++memory.freeKeys > kFreeKeys) {
    memory.freeKeys = 0;
    return Key("5");
  }
  if (memory.task != Task::kNone) memory.task = Task::kNone;  // a task ends with its menu
  MarkWalkable();
  paths.Compute(hero.x, hero.y);
  std::vector<Foe> foes;
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (const Creature* f = SeenFoe(x, y)) foes.push_back({x, y, f});
  if (foes.empty()) {
    memory.waited = 0;
    memory.nearestFoe = 1000;
    return WalkKey(hero);
  }
  ScriptKey key = FightKey(hero, foes);
  if (key.ch == 0 && key.vk == 0 && !key.idle) return WalkKey(hero);
  return key;
}

}  // namespace

void ClimbReset(ClimbStyle style) {
  memory = Memory{};
  memory.style = style;
}

int32_t ClimbFallbacks() { return memory.fallbacks; }

ScriptKey ClimbKey() {
  switch (gameMode) {
    case MODE_TITLE: {
      // New Game: the second entry from the top of the list.
      const int n = memory.titleFrames++;
      return Key(n < 4 ? "<Up>" : n < 5 ? "<Down>" : "<Enter>");
    }
    case MODE_INTRO:
    case MODE_VICTORY:
    case MODE_DEFEAT:
      memory.titleFrames = 0;
      memory.floorKey = -1;  // the next climb's Entrance is a new floor
      return Key("<Space>");
    case MODE_QUIT_CONFIRM:
      return Key("n");
    case MODE_MENU:
      return MenuKey();
    case MODE_TARGET:
      return memory.aimDx || memory.aimDy ? StepKey(memory.aimDx, memory.aimDy) : Key("<Esc>");
    case MODE_STAIRS: {
      // Slot 2 is the Armoury (its lord drops armour) where a stage offers two; else slot 1.
      int want = 1;
      if (tower.stage == 1 && Careful() && tower.choices[2] != 0) want = 2;
      return Key(tower.stairsList.selected == want ? "<Enter>" : "<Down>");
    }
    case MODE_PLAY:
      memory.titleFrames = 0;
      if (Hero().lifeState != LIFE_ACTIVE) return ScriptKey{.idle = 1};
      return PlayKey();
    default:
      return ScriptKey{.idle = 1};
  }
}
