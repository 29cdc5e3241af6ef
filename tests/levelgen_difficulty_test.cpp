// The difficulty values of data/config.ini, measured: the hero, as a player would bring him
// through the tower, fights the monsters the population draws for each floor's danger, with the
// game's own combat, spell, experience and upkeep rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "foundation/random.h"
#include "items/container.h"
#include "levelgen/chance_table.h"
#include "levelgen/population.h"
#include "magic/spells.h"
#include "shell/config_file.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "support/temp_folder.h"
#include "world/location.h"

namespace {

struct Policy {
  bool equipKit;  // wields the short sword and wears the leather armour and sandals
  bool rests;     // rests to full health before each fight
  bool casts;     // opens with the death ray and uses it while mana lasts
  int groupSize;  // monsters that reach the hero together
};

// Turns the hero walks between two fights (his natural regeneration runs meanwhile).
constexpr int kWalkTurns = 40;

struct Floor {
  int location;
  int floor;
};

// Entrance, Barracks, Soldier quarters, Crypt, Hall of the dead, Necromancer's chamber.
const Floor kClimb[] = {{kLocEntrance, 1},        {kLocBarracks, 1},        {kLocBarracks, 2},
                        {kLocBarracks, 3},        {kLocSoldierQuarters, 1}, {kLocSoldierQuarters, 2},
                        {kLocSoldierQuarters, 3}, {kLocSoldierQuarters, 4}, {kLocCrypt, 1},
                        {kLocCrypt, 2},           {kLocCrypt, 3},           {kLocHallOfTheDead, 1},
                        {kLocHallOfTheDead, 2},   {kLocHallOfTheDead, 3},   {kLocNecromancersChamber, 1}};

struct ClimbResult {
  int floorsCleared = 0;  // of kClimb
  bool reachedThrone = false;
  bool victory = false;
  int heroLevel = 0;
};

Creature& Hero() { return HeroCreature(); }
bool HeroAlive() { return Hero().lifeState > 1 && Hero().stat[STAT_HP] > 0; }

void EquipKind(int kind) {
  for (int i = 0; i < inventory.count; ++i) {
    if (inventory.Get(i).kind == kind) {
      iEquip(i);
      return;
    }
  }
}

void ClearMonsters() {
  for (int i = 2; i < creatures.capacity; ++i) creatures.At(i).lifeState = 0;
}

void WorldUpkeep(const std::vector<int>& group) {
  CreatureUpkeep(Hero(), 1);
  for (int m : group)
    if (creatures.At(m).lifeState == LIFE_ACTIVE) CreatureUpkeep(creatures.At(m), 1);
}

void HeroStrikes(int target, const Policy& p) {
  if (p.casts && Hero().stat[STAT_MANA] >= 1) {
    // The death ray by its key: one mana, one action.
    Hero().stat[STAT_MANA] -= 1;
    SelectTarget(43);
    gameMode = MODE_PLAY;
    SpellHitEffect(target);
  } else {
    MeleeAttack(playerIndex, target);
  }
}

// One fight: the group closes in (the careful hero shoots once while it comes), then blows are
// traded until the hero or the whole group is dead.
void Fight(const std::vector<int>& group, const Policy& p) {
  auto firstAlive = [&]() {
    for (int m : group)
      if (creatures.At(m).lifeState == LIFE_ACTIVE) return m;
    return 0;
  };
  for (int t = 0; t < kWalkTurns; ++t) CreatureUpkeep(Hero(), 1);
  if (p.rests) {
    for (int guard = 0; guard < 5000 && Hero().stat[STAT_HP] < Hero().stat[STAT_MAX_HP]; ++guard)
      CreatureUpkeep(Hero(), 1);
  }
  if (p.casts) {
    if (int t = firstAlive()) HeroStrikes(t, p);
  }
  for (int round = 0; round < 1000; ++round) {
    int target = firstAlive();
    if (target == 0 || !HeroAlive() || gameRecord.victory) return;
    HeroStrikes(target, p);
    for (int m : group) {
      if (creatures.At(m).lifeState == LIFE_ACTIVE && HeroAlive()) MeleeAttack(m, playerIndex);
    }
    if (!HeroAlive()) return;
    WorldUpkeep(group);
  }
}

void FightAll(const std::vector<int>& kinds, const Policy& p) {
  for (size_t i = 0; i < kinds.size() && HeroAlive() && !gameRecord.victory; i += p.groupSize) {
    ClearMonsters();
    std::vector<int> group;
    for (size_t j = i; j < kinds.size() && j < i + p.groupSize; ++j) {
      int index = SpawnCreature(kinds[j], 1, 1);
      if (index > 0) group.push_back(index);
    }
    Fight(group, p);
  }
  ClearMonsters();
}

std::vector<int> FloorMonsters(int danger) {
  lgChanceClear();
  for (int k = 0; k < creatureKinds.capacity; ++k) lgChanceAdd(k, static_cast<float>(lgMonsterWeight(k, danger)));
  std::vector<int> kinds;
  for (int i = 0; i < 20; ++i) kinds.push_back(lgChanceDraw());
  return kinds;
}

int FloorDanger(int location, int floor) {
  const LocationEntry& e = tower.table[location];
  return static_cast<int>(static_cast<float>(Interpolate(static_cast<float>(floor), 1.0f, static_cast<float>(e.floors),
                                                         static_cast<float>(e.dangerMin),
                                                         static_cast<float>(e.dangerMax))));
}

ClimbResult Climb(const Policy& p) {
  wizardMode = debugDisplay = 0;
  NewGame();
  if (p.equipKit) {
    EquipKind(3);
    EquipKind(40);
    EquipKind(44);
  }
  RecalcCreature(Hero());
  ClimbResult r;
  for (const Floor& f : kClimb) {
    std::vector<int> kinds;
    if (f.location == kLocBarracks && f.floor == 3) kinds.push_back(109);
    for (int k : FloorMonsters(FloorDanger(f.location, f.floor))) kinds.push_back(k);
    FightAll(kinds, p);
    if (!HeroAlive()) break;
    r.floorsCleared++;
  }
  r.reachedThrone = HeroAlive();
  if (r.reachedThrone) {
    // Xelnox with his two guardians; his death is the victory.
    FightAll({137, 133, 133}, Policy{p.equipKit, p.rests, p.casts, 3});
    r.victory = gameRecord.victory != 0;
  }
  r.heroLevel = Hero().stat[STAT_LEVEL];
  return r;
}

struct Measure {
  double entranceKit = 0;     // new player, kit worn, no spells, no rest, monsters in pairs
  double entranceSingle = 0;  // the same, monsters one at a time
  double entranceBare = 0;    // new player who never puts the kit on
  double reachThrone = 0;     // careful player, monsters in pairs
  double victory = 0;         // careful player kills Xelnox (fought with both guardians)
  double victorySingle = 0;   // careful player, monsters one at a time
  double meleeVictory = 0;    // rests like the careful player but never casts
  double level = 0;           // careful player's level at the end
};

// Without `full` only the new player's pairs and the careful player's climb are played.
Measure MeasureConfig(TempGameFolder& folder, int start, int progress, int runs, bool full) {
  folder.WriteFile("data/config.ini", "[test]\ngameid=0\n\n[difficulty]\nlevelstart=" + std::to_string(start) +
                                          "\nlevelprogress=" + std::to_string(progress) + "\n");
  Measure m;
  for (int i = 0; i < runs; ++i) {
    m.entranceKit += Climb(Policy{true, false, false, 2}).floorsCleared >= 1;
    ClimbResult c = Climb(Policy{true, true, true, 2});
    m.reachThrone += c.reachedThrone;
    m.victory += c.victory;
    m.level += c.heroLevel;
    if (!full) continue;
    m.entranceSingle += Climb(Policy{true, false, false, 1}).floorsCleared >= 1;
    m.entranceBare += Climb(Policy{false, false, false, 1}).floorsCleared >= 1;
    m.victorySingle += Climb(Policy{true, true, true, 1}).victory;
    m.meleeVictory += Climb(Policy{true, true, false, 1}).victory;
  }
  for (double* v : {&m.entranceKit, &m.entranceSingle, &m.entranceBare, &m.reachThrone, &m.victory,
                    &m.victorySingle, &m.meleeVictory, &m.level})
    *v /= runs;
  return m;
}

void ReadShippedDifficulty(int& start, int& progress) {
  TempGameFolder shipped;
  shipped.CopyShipped("data/config.ini");
  SetFile("data/config.ini");
  SetSection("difficulty");
  start = GetInt("levelstart");
  progress = GetInt("levelprogress");
}

TEST(LevelgenDifficulty, ShippedValuesKeepTheTowerHardButWinnable) {
  int start = 0, progress = 0;
  ReadShippedDifficulty(start, progress);
  ASSERT_GE(start, 20) << "kinds of level 1 would have no hit points";
  TempGameFolder folder;
  folder.CopyShipped("data");
  RandomSeed(2024);
  Measure m = MeasureConfig(folder, start, progress, 60, false);
  EXPECT_GE(m.entranceKit, 0.9);
  EXPECT_GE(m.victory, 0.4);
  EXPECT_LE(m.victory, 0.95);
}

// Prints the table the shipped values were chosen from:
//   vorlan_tests --gtest_also_run_disabled_tests --gtest_filter='*DifficultySweep*'
TEST(LevelgenDifficulty, DISABLED_DifficultySweep) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  std::printf("start progress | entrance: pairs single bare | careful: throne victory single level | melee victory\n");
  for (int start : {30, 50, 100}) {
    for (int progress : {30, 35, 40, 50, 100}) {
      RandomSeed(7);
      Measure m = MeasureConfig(folder, start, progress, 300, true);
      std::printf("%5d %8d | %14.2f %6.2f %4.2f | %14.2f %7.2f %6.2f %5.1f | %13.2f\n", start, progress,
                  m.entranceKit, m.entranceSingle, m.entranceBare, m.reachThrone, m.victory, m.victorySingle,
                  m.level, m.meleeVictory);
      std::fflush(stdout);
    }
  }
}

}  // namespace
