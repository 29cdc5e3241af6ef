// Creature kinds, statistics and levels, combat and status effects.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "display/text_screen.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

// Each test starts from the same state: level scales at 100, an empty record, log, map and
// creature list, seed 7, and then the item and creature tables.
class CreatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // levelStart and levelProgress scale the power of every kind defined by cCreateKind. The rows
    // in KindPowerFollowsLevel assume both are 100.
    levelStart = 100;
    levelProgress = 100;
    gameRecord = GameRecord{};
    MessageLogReset();
    mapClear();
    creatures.Clear();
    RandomSeed(7);
    iInit();
    cInit();
  }

  // A creature of the given kind on a floor cell, its index in the map.
  Creature& Place(int kind, int x, int y) {
    // The cell is made passable before the spawn. The creature's index is then written into the
    // map, so map lookups find it.
    mapCell(x, y).passable = 1;
    int index = SpawnCreature(kind, x, y);
    EXPECT_GT(index, 0);
    SetMapCreature(x, y, index);
    return creatures.At(index);
  }

  Creature& PlaceHero(int x, int y) {
    // Kind 3 is the hero, and the first hero placed must be the one HeroCreature returns.
    Creature& hero = Place(3, x, y);
    EXPECT_EQ(&hero, &HeroCreature());
    return hero;
  }

  // Seeds the generator so that the first roll of 1 to 100 satisfies the test.
  static void SeedFirstRoll(const std::function<bool(int)>& wanted) {
    // Tries seeds in order until the first roll of 1 to 100 passes. It then reseeds with that
    // seed, so the code under test draws the same roll first.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
      RandomSeed(seed);
      if (wanted(RandomOneTo(100))) {
        RandomSeed(seed);
        return;
      }
    }
    FAIL() << "no seed";
  }

  // Age 0 is the newest message line, 1 the one before it.
  static std::string Line(int age) { return MessageLineText(age); }

  // Each test has its own game folder, and folder.Log() returns the log written into it.
  TempGameFolder folder;
};

// ---- kinds and records ----

TEST_F(CreatureTest, KindPowerFollowsLevel) {
  // The rows fit integer formulas of level L: hit points 5L, damage L to 3L, hit and evade 5L/4,
  // armour 4L/3 and reward 5L². For example, L = 10 gives 50, 10 to 30, 12, 13 and 500.
  struct Row {
    int level, maxHp, meleeHit, damMin, damMax, armour, evade, reward;
  };
  const Row rows[] = {
      {1, 5, 1, 1, 3, 1, 1, 5},
      {2, 10, 2, 2, 6, 2, 2, 20},
      {10, 50, 12, 10, 30, 13, 12, 500},
      {30, 150, 37, 30, 90, 40, 37, 4500},
  };
  for (const Row& r : rows) {
    // Every row redefines the same kind slot, 200.
    cCreateKind(200, "probe", 'p', 1, r.level);
    const Creature& k = creatureKinds.At(200);
    SCOPED_TRACE(r.level);
    EXPECT_EQ(k.stat[STAT_MAX_HP], r.maxHp);
    EXPECT_EQ(k.stat[STAT_HP], r.maxHp);
    EXPECT_EQ(k.stat[STAT_MAX_MANA], r.maxHp);
    EXPECT_EQ(k.stat[STAT_MELEE_HIT], r.meleeHit);
    EXPECT_EQ(k.stat[STAT_MELEE_DAM_MIN], r.damMin);
    EXPECT_EQ(k.stat[STAT_MELEE_DAM_MAX], r.damMax);
    EXPECT_EQ(k.stat[STAT_ARMOUR], r.armour);
    EXPECT_EQ(k.stat[STAT_EVADE], r.evade);
    EXPECT_EQ(k.stat[STAT_LEVEL], r.level);
    EXPECT_EQ(k.expReward, r.reward);
    EXPECT_EQ(k.lifeState, LIFE_ACTIVE);
  }
  // Each definition writes a log line with the kind's name and both scale values.
  EXPECT_NE(folder.Log().find("cCreateKind probe,100,100,5\n"), std::string::npos);
  EXPECT_EQ(creatureKinds.At(172).stat[STAT_MAX_HP], 5);  // the insect of the built-in table
}

TEST_F(CreatureTest, RecordDefinitionRules) {
  // The name is cut to its first 30 characters.
  cCreateKind(200, "A name that is far longer than thirty characters", 'p', 1, 3);
  EXPECT_STREQ(creatureKinds.At(200).name, "A name that is far longer than");
  // Called without a creature, AddBattleAbility adds to the kind defined last, here 200.
  AddBattleAbility(TRIGGER_MELEE_HIT, EFFECT_FIRE, 50, 100);

  // Redefining replaces the old kind entirely, abilities included.
  cCreateKind(200, "new", 'n', 2, 1);
  const Creature& k = creatureKinds.At(200);
  EXPECT_STREQ(k.name, "new");
  EXPECT_EQ(k.abilityTrigger[0], 0);
  EXPECT_EQ(k.stat[STAT_LEVEL], 1);

  // Power below 20 gives no hit points: the kind is reported dead and cannot be spawned.
  levelStart = 19;
  cCreateKind(201, "weakling", 'w', 1, 1);
  EXPECT_EQ(Line(0), "The weakling dies!");
  EXPECT_EQ(creatureKinds.At(201).lifeState, LIFE_FREE);
  // Spawns of a freed kind, of kind 0 and of kind 600 all fail with -1 and log the reason.
  EXPECT_EQ(SpawnCreature(201, 5, 5), -1);
  EXPECT_EQ(SpawnCreature(0, 5, 5), -1);  // an undefined kind
  EXPECT_EQ(SpawnCreature(600, 5, 5), -1);
  EXPECT_NE(folder.Log().find("[SpawnCreature] Undefined creature kind 201\n"), std::string::npos);
  // A failed spawn takes no slot, so the first real spawn still gets index 1. Index 0 is what an
  // empty map cell holds.
  EXPECT_EQ(SpawnCreature(172, 5, 5), 1);  // the failed spawns took no slot
}

TEST_F(CreatureTest, BuiltInTable) {
  // Kind 137 carries a death ability whose effect is victory.
  const Creature& xelnox = creatureKinds.At(137);
  EXPECT_STREQ(xelnox.name, "Xelnox the Evil sorcerer");
  EXPECT_EQ(xelnox.colour, 5);
  EXPECT_EQ(xelnox.stat[STAT_LEVEL], 30);
  EXPECT_EQ(xelnox.abilityTrigger[0], TRIGGER_DEATH);
  EXPECT_EQ(xelnox.abilityEffect[0], EFFECT_VICTORY);
  EXPECT_EQ(xelnox.randomGen, 0);

  const Creature& urlic = creatureKinds.At(108);
  EXPECT_EQ(urlic.stat[STAT_LEVEL], 5);
  // Urlic's first three slots drop fixed items on death, each with chance 100. The fourth slot
  // holds one random item number from 155 to 162.
  const int rewards[] = {214, 212, 213};
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(urlic.abilityTrigger[slot], TRIGGER_DEATH);
    EXPECT_EQ(urlic.abilityEffect[slot], EFFECT_DROP_ITEM);
    EXPECT_EQ(urlic.abilityChance[slot], 100);
    EXPECT_EQ(urlic.abilityPower[slot], rewards[slot]);
  }
  EXPECT_GE(urlic.abilityPower[3], 155);
  EXPECT_LE(urlic.abilityPower[3], 162);
  EXPECT_EQ(urlic.abilityTrigger[4], 0);
  EXPECT_EQ(creatureKinds.At(109).abilityPower[1], 72);  // the gold, quantity ignored
  EXPECT_EQ(creatureKinds.At(128).stat[STAT_LEVEL], 25);
  EXPECT_EQ(creatureKinds.At(133).stat[STAT_LEVEL], 30);
  EXPECT_EQ(creatureKinds.At(113).stat[STAT_LEVEL], 10);

  const Creature& shaman = creatureKinds.At(17);
  EXPECT_STREQ(shaman.name, "goblin shaman");
  EXPECT_EQ(shaman.stat[STAT_LEVEL], 6);
  EXPECT_EQ(shaman.colour, 19);
  EXPECT_EQ(shaman.randomGen, 1);
  EXPECT_EQ(shaman.frequency, 100);
  EXPECT_EQ(shaman.abilityTrigger[0], TRIGGER_MELEE_HIT);
  EXPECT_EQ(shaman.abilityEffect[0], EFFECT_FIRE);
  EXPECT_EQ(shaman.abilityChance[0], 50);
  EXPECT_EQ(shaman.abilityPower[0], 100);
  EXPECT_EQ(creatureKinds.At(33).stat[STAT_LEVEL], 25);
  EXPECT_EQ(creatureKinds.At(33).glyph, 'U');

  const Creature& hero = creatureKinds.At(3);
  EXPECT_STREQ(hero.name, "Hero");
  EXPECT_EQ(hero.glyph, '@');
  EXPECT_EQ(hero.party, 1);
  EXPECT_EQ(hero.randomGen, 0);
  EXPECT_EQ(hero.stat[STAT_HP], 35);
  EXPECT_EQ(hero.stat[STAT_MAX_HP], 35);
  EXPECT_EQ(hero.stat[STAT_MANA], 10);
  EXPECT_EQ(hero.stat[STAT_STRENGTH], 8);
  EXPECT_EQ(hero.stat[STAT_DEXTERITY], 12);
  EXPECT_EQ(hero.stat[STAT_ENDURANCE], 9);
  EXPECT_EQ(hero.stat[STAT_HERO_BASE], 2);

  std::string log = folder.Log();
  EXPECT_NE(log.find("[cInit]\n"), std::string::npos);
  // Two reward definitions in the built-in table give a quantity other than 1, so the warning must
  // appear twice.
  size_t first = log.find("[cDefRewardItem] Warning: invalid quantity, only 1 allowed.\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find("[cDefRewardItem] Warning", first + 1), std::string::npos);
}

TEST_F(CreatureTest, DefinitionLimitsAndBadNumbers) {
  cCreateKind(200, "probe", 'p', 1, 1);
  // Abilities fill slots in order and return the slot index. Giving slot i the power i lets the
  // test check that slot 9 holds 9; one more is refused with -1.
  for (int i = 0; i < kAbilitySlots; ++i) EXPECT_EQ(AddBattleAbility(2, 1, 50, i), i);
  EXPECT_EQ(AddBattleAbility(2, 1, 50, 99), -1);
  EXPECT_EQ(creatureKinds.At(200).abilityPower[9], 9);

  cCreateKind(201, "probe2", 'p', 1, 1);
  // A reward definition fills the next ability slot of the kind defined last, with the item number
  // stored as its power.
  cDefRewardItem(83, 0, 0, 0);
  EXPECT_EQ(creatureKinds.At(201).abilityPower[0], 83);
  EXPECT_EQ(creatureKinds.At(201).abilityTrigger[1], 0);

  // Statistics 64 and -1 are out of range: the call logs an error and changes nothing.
  cDefParam(64, 5);
  cDefParam(-1, 5);
  // The arguments are read in pairs of statistic and value. The pair for statistic 0 sets nothing,
  // yet the later pair (27, 6) is still applied.
  cDefParam(26, 4, 0, 99, 27, 6, -3, 1);
  EXPECT_EQ(creatureKinds.At(201).baseStat[26], 4);
  EXPECT_EQ(creatureKinds.At(201).baseStat[27], 6);
  EXPECT_EQ(creatureKinds.At(201).baseStat[0], 0);

  Creature c{};
  // kRewardSlots rewards fit, each returning its slot index; the next one returns -1 and logs.
  for (int i = 0; i < kRewardSlots; ++i) EXPECT_EQ(AddRewardItem(c, 50 + i, 1, 100), i);
  EXPECT_EQ(AddRewardItem(c, 90, 1, 100), -1);

  // An out-of-range number makes the accessor log. Writes through it do not reach a real
  // statistic, since reading 64 back still gives 0.
  cStat(c, 64) = 5;
  cStatus(c, 71) = 5;
  cBaseStat(c, -1) = 5;
  EXPECT_EQ(cStat(c, 64), 0);
  EXPECT_EQ(TryAbility(c, c, 10), false);
  // Index 1000 is refused with a fatal log line, while 999 is counted.
  PlayerEnchantmentsAdd(1000);
  PlayerEnchantmentsAdd(999);
  EXPECT_EQ(playerEnchantments.count[999], 1);

  std::string log = folder.Log();
  for (const char* text : {"[Creature] AddBattleAbility - Limit exceed.\n", "[cDefParam] Prog. Error!\n",
                           "[creature::AddRewardItem] Out of free reward slots.\n",
                           "[Creature] Invalid statistic number 64\n", "[Creature] Invalid status number 71\n",
                           "[Creature] Invalid ability slot 10\n",
                           "[creature] PlayerEnchantments Out of range FATAL ERROR\n"}) {
    EXPECT_NE(log.find(text), std::string::npos) << text;
  }
}

TEST_F(CreatureTest, SpawnAndKill) {
  Creature& hero = PlaceHero(5, 5);
  EXPECT_EQ(hero.kind, 3);
  // The extra argument is stored as the creature's placementTag. The hero took index 1, so this
  // creature is 2.
  int tagged = SpawnCreature(16, 7, 7, 42);
  EXPECT_EQ(tagged, 2);
  EXPECT_EQ(creatures.At(tagged).placementTag, 42);
  EXPECT_EQ(creatures.At(tagged).kind, 16);
  SetMapCreature(7, 7, tagged);

  KillCreature(creatures.At(tagged));
  EXPECT_EQ(creatures.At(tagged).lifeState, LIFE_FREE);
  EXPECT_EQ(GetMapCreature(7, 7), 0);
  // A second kill of the dead record leaves the cell to whoever stands there now.
  SetMapCreature(7, 7, 1);
  // Killing an already freed record clears its old cell only if that cell still holds its index,
  // here it does not.
  KillCreature(creatures.At(tagged));
  EXPECT_EQ(GetMapCreature(7, 7), 1);

  // Index 2 is reused and indices 3 to 511 are filled, so 511 records are live with the hero. The
  // next spawn fails and the list logs that it is out of slots.
  for (int i = 2; i < 512; ++i) ASSERT_GT(SpawnCreature(16, 1, 1), 0);
  EXPECT_EQ(SpawnCreature(16, 1, 1), -1);
  EXPECT_NE(folder.Log().find("[dvector] {Error} Add - Out of free slots\n"), std::string::npos);
}

// ---- experience and levels ----

TEST_F(CreatureTest, ExperienceTable) {
  // Levels 0 and 1 need no experience; level 2 needs 100.
  const int32_t first[] = {0,    0,    100,  250,   400,   500,   750,   1150,   1650,   2400,  3550,
                           5200, 7600, 11150, 16350, 23950, 35100, 51450, 75400, 110500, 161950};
  for (int n = 0; n <= 20; ++n) EXPECT_EQ(ExpForLevel(n), first[n]) << n;
  EXPECT_EQ(ExpForLevel(25), 1095000);
  EXPECT_EQ(ExpForLevel(30), 7403700);
  EXPECT_GT(ExpForLevel(44), 0);
  EXPECT_EQ(ExpForLevel(45), INT32_MAX);  // would pass the 32-bit range
  EXPECT_EQ(ExpForLevel(98), INT32_MAX);
  // Level 99 gives 1, and a negative level gives 0.
  EXPECT_EQ(ExpForLevel(99), 1);
  EXPECT_EQ(ExpForLevel(-1), 0);
  DumpExpTable();
  std::string log = folder.Log();
  // The dump writes a header, one right-aligned line per level from 0 to 99, and a line of dashes.
  EXPECT_NE(log.find("[creature Exp-Level]\n    0 0\n    1 0\n    2 100\n"), std::string::npos);
  EXPECT_NE(log.find("   99 1\n------\n"), std::string::npos);
}

TEST_F(CreatureTest, GainExperienceOneLevelPerCall) {
  Creature& hero = PlaceHero(5, 5);
  hero.exp = 90;
  // 90 + 10 = 100 reaches level 2 exactly. The message says LEVEL UP and its first character has
  // colour 6.
  EXPECT_TRUE(GainExperience(hero, 10));
  EXPECT_EQ(hero.stat[STAT_LEVEL], 2);
  EXPECT_EQ(Line(0), "Gain experience +10 (LEVEL UP)");
  EXPECT_EQ(MessageLineColours(0)[0], 6);

  hero = creatureKinds.At(3);
  hero.exp = 0;
  // 500 experience would reach level 4 (400), but one call raises only one level. The next gain of
  // 1 reaches level 3, since 501 is past 250.
  EXPECT_TRUE(GainExperience(hero, 500));
  EXPECT_EQ(hero.stat[STAT_LEVEL], 2);
  EXPECT_TRUE(GainExperience(hero, 1));
  EXPECT_EQ(hero.stat[STAT_LEVEL], 3);

  hero = creatureKinds.At(3);
  EXPECT_FALSE(GainExperience(hero, 1));
  // The message shows what is still missing: 100 for level 2, minus 1, gives 99.
  EXPECT_EQ(Line(0), "Gain experience +1 (Next level 99)");

  Creature& goblin = Place(16, 8, 8);
  std::string before = Line(0);
  // The goblin is not the hero: it gains nothing and no message line is added.
  EXPECT_FALSE(GainExperience(goblin, 1000));
  EXPECT_EQ(goblin.exp, 0);
  EXPECT_EQ(Line(0), before);
}

TEST_F(CreatureTest, LevelUpBonuses) {
  Creature& hero = PlaceHero(5, 5);
  hero.stat[STAT_HP] = 20;
  LevelUp(hero);
  EXPECT_EQ(hero.baseStat[STAT_LEVEL], 2);
  // One level adds 5 maximum hit points to the hero (35 to 40) and raises its maximum mana to 12,
  // in both the running and the base statistics.
  EXPECT_EQ(hero.stat[STAT_MAX_HP], 40);
  EXPECT_EQ(hero.baseStat[STAT_MAX_HP], 40);
  EXPECT_EQ(hero.stat[STAT_MAX_MANA], 12);
  EXPECT_EQ(hero.stat[STAT_HP], 20);  // current hit points are not raised
  // The counter rises for a level-up from level 1 onwards; the rows below, starting from level 0,
  // leave it at 0.
  EXPECT_EQ(hero.baseStat[STAT_LEVEL_COUNT_A], 1);
  EXPECT_NE(folder.Log().find("[TimeStamp] 'LevelUp'"), std::string::npos);

  // A creature of level 0 gets its class's first-level bonuses.
  struct Row {
    int playerClass, hit, ranged, maxHp, maxStamina, maxMana;
  };
  // Each row lists the first-level bonuses of one class. Classes 4 and 5 get the same ones.
  const Row rows[] = {{3, 2, 3, 25, 12, 10}, {4, 3, 2, 20, 10, 20}, {5, 3, 2, 20, 10, 20}, {0, 3, 1, 30, 15, 10}};
  for (const Row& r : rows) {
    Creature c{};
    cInitRecord(c, "novice", 'n', 1);
    c.playerClass = r.playerClass;
    LevelUp(c);
    SCOPED_TRACE(r.playerClass);
    EXPECT_EQ(c.stat[STAT_LEVEL], 1);
    EXPECT_EQ(c.stat[STAT_MELEE_HIT], r.hit);
    EXPECT_EQ(c.stat[STAT_RANGED_HIT], r.ranged);
    EXPECT_EQ(c.stat[STAT_MAX_HP], r.maxHp);
    EXPECT_EQ(c.stat[STAT_MAX_STAMINA], r.maxStamina);
    EXPECT_EQ(c.stat[STAT_MAX_MANA], r.maxMana);
    EXPECT_EQ(c.baseStat[STAT_LEVEL_COUNT_A], 0);
  }
}

TEST_F(CreatureTest, RecalculationKeepsRunningValuesAndAddsStatusBonuses) {
  Creature& hero = PlaceHero(5, 5);
  Creature& goblin = Place(16, 8, 8);
  goblin.stat[STAT_HP] = 3;
  goblin.stat[STAT_MANA] = -4;
  goblin.stat[STAT_FOOD] = 77;
  goblin.stat[STAT_STAMINA] = 500;  // above the maximum
  goblin.status[STATUS_PROTECTION] = 1;
  goblin.status[STATUS_RES_ELEM] = 1;
  goblin.status[STATUS_RES_FIRE] = 1;
  goblin.status[STATUS_RES_POISON] = 1;
  RecalcCreature(goblin);
  EXPECT_EQ(goblin.stat[STAT_HP], 3);
  // Recalculation keeps current hit points and food, raises negative mana to 0 and lowers stamina
  // to its maximum.
  EXPECT_EQ(goblin.stat[STAT_MANA], 0);
  EXPECT_EQ(goblin.stat[STAT_FOOD], 77);
  EXPECT_EQ(goblin.stat[STAT_STAMINA], goblin.stat[STAT_MAX_STAMINA]);
  // Protection adds 3 armour. The resistances fit 12 fire and 12 cold from the elemental status,
  // 20 more fire from the fire status and 20 poison from the poison status.
  EXPECT_EQ(goblin.stat[STAT_ARMOUR], goblin.baseStat[STAT_ARMOUR] + 3);
  EXPECT_EQ(goblin.stat[STAT_RES_FIRE], 32);
  EXPECT_EQ(goblin.stat[STAT_RES_COLD], 12);
  EXPECT_EQ(goblin.stat[STAT_RES_POISON], 20);

  goblin.stat[STAT_HP] = 0;
  RecalcCreature(goblin);
  // The second recalculation of the dead goblin must not announce its death again.
  RecalcCreature(goblin);
  EXPECT_EQ(Line(0), "The goblin dies!");
  EXPECT_NE(Line(1), "The goblin dies!");
  EXPECT_EQ(goblin.lifeState, LIFE_FREE);
  EXPECT_EQ(GetMapCreature(8, 8), 0);

  hero.stat[STAT_STAMINA] = 0;
  RecalcCreature(hero);
  // Zero stamina makes the creature tired.
  EXPECT_EQ(hero.status[STATUS_TIRED], 1);
}

// ---- combat ----

TEST_F(CreatureTest, MeleeMessages) {
  struct Row {
    bool heroAttacks;
    bool hit;
    int damage;
    const char* text;
    int firstColour;
  };
  const Row rows[] = {
      {true, false, 3, "You miss the goblin.", 0},
      {false, false, 3, "The goblin misses you.", 0},
      {true, true, 3, "You damage the goblin. (dam. 3) (still has 7) ", 10},
      {false, true, 3, "The goblin damages you. (dam. 3) (still has 97) ", 10},
      {true, true, 0, "You hit the goblin but don't deal damage.(still has 10) ", 0},
      {false, true, 0, "The goblin hits you but doesn't deal damage.(still has 100) ", 0},
  };
  for (const Row& r : rows) {
    // SetUp runs again for each row, so every row starts on a fresh map, list and seed; the test
    // folder stays the same.
    SetUp();
    Creature& hero = PlaceHero(5, 5);
    Creature& goblin = Place(16, 6, 5);
    hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] = 100;
    goblin.stat[STAT_HP] = 10;
    for (Creature* c : {&hero, &goblin}) {
      c->stat[STAT_MELEE_DAM_MIN] = c->stat[STAT_MELEE_DAM_MAX] = r.damage;
      c->stat[STAT_ARMOUR] = 1;  // the armour roll of 0 to 0 takes nothing
    }
    // With these statistics, a first roll of 80 or less is a hit.
    SeedFirstRoll([&](int roll) { return (roll <= 80) == r.hit; });
    if (r.heroAttacks) {
      MeleeAttack(1, 2);
    } else {
      MeleeAttack(2, 1);
    }
    SCOPED_TRACE(r.text);
    EXPECT_EQ(Line(0), r.text);
    // A damaging line starts in colour 10, and its " (dam." part is colour 7. Misses and hits
    // without damage start in colour 0.
    EXPECT_EQ(MessageLineColours(0)[0], r.firstColour);
    size_t dam = Line(0).find(" (dam.");
    if (dam != std::string::npos) {
      EXPECT_EQ(MessageLineColours(0)[dam], 7);
    }
    Creature& defender = r.heroAttacks ? goblin : hero;
    // Only a hit that deals damage highlights the defender.
    EXPECT_EQ(defender.highlight, r.hit && r.damage > 0);
  }
}

TEST_F(CreatureTest, LowHitPointWarnings) {
  struct Row {
    int hpBefore, damage;
    const char* warning;  // nullptr: none
  };
  // Out of 100 maximum hit points, dropping to 20 gives the low warning and dropping to 10 gives
  // the critical one. Ending at 30 gives none, and a hit of 0 at 5 hit points gives none either.
  const Row rows[] = {{30, 10, "*** Low HP Warning ***"},
                      {20, 10, "*** Critical HP! ***"},
                      {40, 10, nullptr},
                      {5, 0, nullptr}};
  for (const Row& r : rows) {
    SetUp();
    Creature& hero = PlaceHero(5, 5);
    Creature& goblin = Place(16, 6, 5);
    hero.stat[STAT_MAX_HP] = hero.baseStat[STAT_MAX_HP] = 100;
    hero.stat[STAT_HP] = r.hpBefore;
    hero.stat[STAT_ARMOUR] = 0;
    goblin.stat[STAT_MELEE_DAM_MIN] = goblin.stat[STAT_MELEE_DAM_MAX] = r.damage;
    // The roll must hit and must not be 1.
    SeedFirstRoll([](int roll) { return roll <= 80 && roll > 1; });
    MeleeAttack(goblin, hero);
    SCOPED_TRACE(r.hpBefore);
    EXPECT_EQ(hero.stat[STAT_HP], r.hpBefore - r.damage);
    if (r.warning != nullptr) {
      EXPECT_EQ(Line(0), r.warning);
      EXPECT_EQ(MessageLineColours(0)[0], 15);
    } else {
      EXPECT_EQ(Line(0).find("***"), std::string::npos);
    }
  }
}

TEST_F(CreatureTest, KillsPayExperienceAndDropRewards) {
  Creature& hero = PlaceHero(5, 5);
  Creature& urlic = Place(108, 6, 5);
  urlic.stat[STAT_HP] = 1;
  urlic.stat[STAT_ARMOUR] = 0;
  hero.stat[STAT_MELEE_DAM_MIN] = hero.stat[STAT_MELEE_DAM_MAX] = 5;
  SeedFirstRoll([](int roll) { return roll <= 80 && roll > 1; });
  MeleeAttack(hero, urlic);
  // The kill message comes first, then the experience line. A level-5 kind pays 5 × 5² = 125,
  // which lifts the hero past the 100 needed for level 2.
  EXPECT_EQ(Line(1), "The Urlic the Black knight is killed!");
  EXPECT_EQ(Line(0), "Gain experience +125 (LEVEL UP)");
  EXPECT_EQ(urlic.lifeState, LIFE_FREE);
  EXPECT_EQ(GetMapCreature(6, 5), 0);
  // Four rewards of chance 100 land on the dead knight's cell, one item each.
  ASSERT_NE(mapItems[6 + 80 * 5], nullptr);
  int items = 0;
  for (int i = 0; i < mapItems[6 + 80 * 5]->count; ++i) {
    if (!iIsEmpty(mapItems[6 + 80 * 5]->Get(i))) {
      ++items;
      EXPECT_EQ(mapItems[6 + 80 * 5]->Get(i).quantity, 1);
    }
  }
  EXPECT_EQ(items, 4);
  EXPECT_EQ(gameRecord.victory, 0);

  Creature& xelnox = Place(137, 4, 5);
  // The spell kills Xelnox, and his death ability sets the victory flag.
  SpellDamage(xelnox, 10000);
  EXPECT_EQ(Line(1), "The Xelnox the Evil sorcerer is killed!");
  EXPECT_EQ(gameRecord.victory, 1);
}

TEST_F(CreatureTest, MonsterKillsTheHero) {
  Creature& hero = PlaceHero(5, 5);
  Creature& goblin = Place(16, 6, 5);
  hero.stat[STAT_HP] = 1;
  hero.stat[STAT_ARMOUR] = 0;
  goblin.stat[STAT_MELEE_DAM_MIN] = goblin.stat[STAT_MELEE_DAM_MAX] = 4;
  SeedFirstRoll([](int roll) { return roll <= 80 && roll > 1; });
  MeleeAttack(2, 1);
  // The critical warning is written before the kill message. Neither side gains experience.
  EXPECT_EQ(Line(0), "The Hero is killed!");
  EXPECT_EQ(Line(1), "*** Critical HP! ***");
  EXPECT_EQ(hero.lifeState, LIFE_FREE);
  EXPECT_EQ(hero.exp, 0);
  EXPECT_EQ(goblin.exp, 0);
}

TEST_F(CreatureTest, AbilitiesAndShots) {
  Creature& hero = PlaceHero(5, 5);
  Creature& shaman = Place(17, 6, 5);  // level 6, fire 100 on a melee hit
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] = hero.baseStat[STAT_MAX_HP] = 100;
  hero.stat[STAT_RES_FIRE] = 50;

  MessageBegin();
  abilityPower = 100;
  // Between MessageBegin and MessageCommit, the parts of one attack build a single message line.
  ElementalHit(shaman, hero, STAT_RES_FIRE, "Fire");
  MessageCommit();
  EXPECT_EQ(Line(0), "(Fire +6) ");  // (100 / 40) x 6 = 12, half resisted
  EXPECT_EQ(hero.stat[STAT_HP], 94);

  // A weak ability deals nothing but still succeeds, ending the round of trigger-1 slots.
  Creature weak = shaman;
  // Power 39 / 40 gives 0 in integer arithmetic, so the fire ability deals nothing.
  weak.abilityPower[0] = 39;
  weak.abilityChance[0] = 100;
  AddBattleAbility(weak, TRIGGER_MELEE_HIT, EFFECT_COLD, 100, 400);
  MessageBegin();
  TriggerAttackAbilities(weak, hero, true, ATTACK_MISSILE);  // no trigger-3 slots
  TriggerAttackAbilities(weak, hero, false, ATTACK_MELEE);   // a miss runs trigger 2 only
  MessageCommit();
  EXPECT_EQ(Line(0), "");
  SeedFirstRoll([](int roll) { return roll >= 2; });  // no bleeding
  MessageBegin();
  TriggerAttackAbilities(weak, hero, true, ATTACK_MELEE);
  MessageCommit();
  // The fire slot succeeds with 0, so the cold slot added later never runs in this round.
  EXPECT_EQ(Line(0), "(Fire +0) ");

  // The claw tears without resistance and leaves the target bleeding.
  Creature claw{};
  cInitRecord(claw, "clawer", 'c', 1);
  claw.stat[STAT_LEVEL] = 2;
  AddBattleAbility(claw, TRIGGER_MELEE_HIT, EFFECT_CLAW, 100, 80);
  hero.status[STATUS_BLEEDING] = 0;
  // The claw ignores resistance: 80 / 40 × level 2 = 4 damage (94 to 90), and it sets bleeding to
  // 20.
  EXPECT_TRUE(TryAbility(claw, hero, 0));
  EXPECT_EQ(hero.status[STATUS_BLEEDING], 20);
  EXPECT_EQ(hero.stat[STAT_HP], 90);
  AddBattleAbility(claw, TRIGGER_MELEE_HIT, 7, 100, 80);
  EXPECT_FALSE(TryAbility(claw, hero, 1));  // an effect without a rule

  int before = hero.stat[STAT_HP];
  // Index 2 is the shaman and index 1 the hero; the shot deals 1 to 4 damage in colour 10.
  MonsterShoot(2, 1);
  int dealt = before - hero.stat[STAT_HP];
  EXPECT_GE(dealt, 1);
  EXPECT_LE(dealt, 4);
  EXPECT_EQ(Line(0), "The goblin shaman shoots and deal " + std::to_string(dealt) + " damage.");
  EXPECT_EQ(MessageLineColours(0)[0], 10);

  shaman.stat[STAT_HP] = 10;
  SpellDamage(shaman, 9);
  EXPECT_EQ(shaman.lifeState, LIFE_ACTIVE);
  // 9 damage leaves 1 hit point, and the next 1 kills. The hero is paid 5 × 6² = 180 for the
  // level-6 shaman.
  SpellDamage(shaman, 1);
  EXPECT_EQ(shaman.lifeState, LIFE_FREE);
  EXPECT_EQ(Line(1), "The goblin shaman is killed!");
  EXPECT_EQ(hero.exp, 180);

  // Indices outside the list only log and change nothing.
  MeleeAttack(-1, 1);
  MonsterShoot(1, 512);
  EXPECT_NE(folder.Log().find("[MeleeAttack] invalid creature index -1\n"), std::string::npos);
  EXPECT_NE(folder.Log().find("[MonsterShoot] invalid creature index 512\n"), std::string::npos);
}

// ---- status effects ----

TEST_F(CreatureTest, StatusNamesAndLine) {
  struct Row {
    int status;
    const char* name;
    int colour;
  };
  const Row rows[] = {{1, "BURNING", 15},   {5, "SICK", 16},         {19, "PROTECTION", 22}, {25, "???", 6},
                      {31, "STUPID", 0},     {36, "Mighty blow", 14}, {37, "Mighty blow", 14}, {68, "BLEEDING", 15},
                      {70, "CURSED", 16},    {0, "???", 6},           {71, "???", 6}};
  for (const Row& r : rows) {
    EXPECT_STREQ(StatusNameOf(r.status).name, r.name) << r.status;
    EXPECT_EQ(StatusNameOf(r.status).colour, r.colour) << r.status;
  }

  Creature& hero = PlaceHero(5, 5);
  hero.status[STATUS_PROTECTION] = 10;
  hero.status[STATUS_RES_POISON] = 3;
  TextClear();
  // Each active status is drawn from column 2 of row 26 as its name, then a space and its count.
  // The name takes its own colour, and the following cells (column 12 onwards) take colour 8.
  StatusLine(hero, 2, 26);
  EXPECT_EQ(TextRowString(26).substr(0, 24), "  PROTECTION 10 ??? 3   ");
  EXPECT_EQ(TextForegroundAt(2, 26), 22);
  EXPECT_EQ(TextForegroundAt(12, 26), 8);
  EXPECT_EQ(TextForegroundAt(16, 26), 6);
}

TEST_F(CreatureTest, Upkeep) {
  Creature& hero = PlaceHero(5, 5);
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] - 1;
  hero.stat[STAT_FOOD] = 10;
  hero.stat[STAT_FOOD_USE] = hero.baseStat[STAT_FOOD_USE] = 5;
  hero.status[STATUS_PROTECTION] = 1;
  hero.status[STATUS_BLEEDING] = 3;
  hero.hpRegen = hero.mpRegen = 0;
  int armour = hero.baseStat[STAT_ARMOUR];

  CreatureUpkeep(hero, 1);
  EXPECT_EQ(hero.status[STATUS_PROTECTION], 0);
  EXPECT_EQ(hero.stat[STAT_ARMOUR], armour);  // the bonus is gone in the same upkeep
  // Regeneration regains one hit point over 15 upkeeps of one turn; the fraction kept in hpRegen
  // is back to 0 once the point is added.
  for (int turn = 2; turn <= 14; ++turn) CreatureUpkeep(hero, 1);
  EXPECT_EQ(hero.stat[STAT_HP], hero.stat[STAT_MAX_HP] - 1);
  CreatureUpkeep(hero, 1);
  EXPECT_EQ(hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);
  EXPECT_FLOAT_EQ(hero.hpRegen, 0.0f);
  for (int turn = 0; turn < 15; ++turn) CreatureUpkeep(hero, 1);
  EXPECT_EQ(hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);  // cut at the maximum
  // Each of the 30 upkeeps uses 5 food.
  EXPECT_EQ(hero.stat[STAT_FOOD], 10 - 30 * 5);           // nothing stops food at 0

  hero.status[STATUS_BLEEDING] = 3;
  // One upkeep of 5 turns ends bleeding of 3 without leaving a negative count.
  CreatureUpkeep(hero, 5);
  EXPECT_EQ(hero.status[STATUS_BLEEDING], 0);
  for (int s = 0; s < kStatusCount; ++s) EXPECT_GE(hero.status[s], 0);

  hero.stat[STAT_STAMINA] = 999;
  // The ability needs 1000 stamina, so 999 is too little. With 1500, the class-2 ability leaves
  // 500 and gives 200 turns of fury.
  UseBattleAbility(hero);
  EXPECT_EQ(Line(0), "You are too tired to use battle ability.");
  hero.stat[STAT_STAMINA] = hero.stat[STAT_MAX_STAMINA] = hero.baseStat[STAT_MAX_STAMINA] = 1500;
  hero.playerClass = 2;
  UseBattleAbility(hero);
  EXPECT_EQ(hero.stat[STAT_STAMINA], 500);
  EXPECT_EQ(hero.status[STATUS_KNIGHTS_FURY], 200);
}

}  // namespace
