// The spell table, casting with the F keys, paying, the numbered effects and spell damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "items/container.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"

namespace {

// The hero's starting cell, against which the teleport range and the developer spell's cell change
// are checked.
constexpr int kHeroX = 40, kHeroY = 10;

class SpellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Frees the first 512 creature slots so no monster left by an earlier test stands on the map.
    for (int i = 0; i < 512; i++) creatures.At(i).lifeState = LIFE_FREE;
    mapClear();
    // Type 0 is floor (LayLevel uses 1 for wall), so the whole map starts open.
    for (int x = 0; x < MAP_WIDTH; x++)
      for (int y = 0; y < MAP_HEIGHT; y++) SetMap(x, y, 0);
    iClearHeroItems();
    PutCreature(playerIndex, "Hero", kHeroX, kHeroY, 1);
    playerX = kHeroX;
    playerY = kHeroY;
    gameMode = MODE_PLAY;
    // A fresh record puts evilAwareness back to 0 for the Death Ray tests.
    gameRecord = GameRecord{};
    wizardMode = 0;
    // After these two calls the tests expect playerEnergy to be 100, and a paid spell drops it to
    // 0.
    ResetEnergy();
    GainTurn();
    InitSpell();
    ResetSpellShot();
    MessageLogReset();
  }

  // Overwrites a slot with a fresh record at half hit points (50 of 100) and a third of its mana
  // (10 of 30), so healing and mana effects have room to rise and to be capped.
  static Creature& PutCreature(int index, const char* name, int x, int y, int party) {
    Creature& c = creatures.At(index);
    c = Creature{};
    // snprintf cuts a name that is too long for the buffer and always ends it with a terminator.
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.x = x;
    c.y = y;
    c.party = party;
    c.lifeState = LIFE_ACTIVE;
    c.baseStat[STAT_MAX_HP] = c.stat[STAT_MAX_HP] = 100;
    c.baseStat[STAT_MAX_MANA] = c.stat[STAT_MAX_MANA] = 30;
    c.baseStat[STAT_MAX_STAMINA] = c.stat[STAT_MAX_STAMINA] = 10;
    c.stat[STAT_HP] = 50;
    c.stat[STAT_MANA] = 10;
    c.stat[STAT_STAMINA] = 10;
    // Without this rebuild the map cell would not name the new creature.
    mapRebuildCreatures();
    return c;
  }

  static Creature& Hero() { return creatures.At(playerIndex); }

  TempGameFolder folder;
};

TEST_F(SpellsTest, TableHoldsTheTenSpellsWithTheirFlags) {
  EXPECT_EQ(spellTable.CountDefined(), 10);
  EXPECT_STREQ(spellTable.At(43).name, "Death Ray");
  EXPECT_EQ(spellTable.At(43).cost, 3);
  EXPECT_EQ(spellTable.At(43).flag, SPELL_FLAG_EVIL);
  EXPECT_EQ(spellTable.At(31).flag, SPELL_FLAG_DEVELOPER);
  EXPECT_EQ(spellTable.At(32).flag, SPELL_FLAG_DEVELOPER);
  EXPECT_EQ(spellTable.At(34).flag, SPELL_FLAG_NONE);
  EXPECT_STREQ(spellTable.At(3).name, "Cure 33%");
  EXPECT_NE(folder.Log().find("[InitSpell]"), std::string::npos);

  // A fresh table: out-of-range ids such as 62 and -1 are refused and logged, no spell gets
  // defined, and At(62) still answers with an empty name.
  SpellClass table;
  table.SetFlag(1);
  table.Define(62, "Nothing", 1);
  table.Define(-1, "Nothing", 1);
  EXPECT_EQ(table.CountDefined(), 0);
  EXPECT_STREQ(table.At(62).name, "");
  std::string log = folder.Log();
  EXPECT_NE(log.find("[SpellClass] (SetFlag) PROG.ERROR invalid spell ID."), std::string::npos);
  EXPECT_NE(log.find("[SpellClass] (Define) PROG.ERROR invalid spell ID."), std::string::npos);
}

// Ritual costs 3 in the table, yet a hero with 1 mana casts it from its key and ends at 0; the
// second cast, with 0 mana left, is refused and spends no energy.
TEST_F(SpellsTest, KeysCostOneManaWhateverTheTableSays) {
  Hero().stat[STAT_MANA] = 1;
  CastSpellKey(7);  // Ritual costs 3 in the table
  EXPECT_EQ(Hero().stat[STAT_MANA], 0);
  EXPECT_EQ(Hero().status[STATUS_RITUAL], 5);
  EXPECT_EQ(playerEnergy, 0);
  EXPECT_EQ(Messages().back(), "SPELL Ritual");

  CastSpellKey(5);
  EXPECT_EQ(Messages().back(), "Not enough mana.");
  EXPECT_EQ(Hero().status[STATUS_PROTECTION], 0);
  EXPECT_EQ(playerEnergy, 0);
}

// An attack key only prepares the shot and enters target mode; mana and energy are taken later by
// PaySpell. Spell 43 is flagged evil, so paying for it also raises evilAwareness.
TEST_F(SpellsTest, AttackSpellIsPreparedAndPaidWhenFired) {
  Hero().stat[STAT_MANA] = 1;
  CastSpellKey(4);
  EXPECT_EQ(gameMode, MODE_TARGET);
  EXPECT_EQ(Messages().back(), "Select target for your mighty Death Ray");
  EXPECT_EQ(spellShot.spell, 43);
  EXPECT_EQ(spellShot.form, SHOT_BEAM);
  EXPECT_EQ(spellShot.range, 10);
  EXPECT_EQ(Hero().stat[STAT_MANA], 1);  // nothing paid while aiming
  EXPECT_EQ(playerEnergy, 100);

  PaySpell(spellShot.spell);
  EXPECT_EQ(Hero().stat[STAT_MANA], 0);
  EXPECT_EQ(playerEnergy, 0);
  EXPECT_EQ(Messages().back(), "Something evil wakes up.");
  EXPECT_EQ(gameRecord.evilAwareness, 1);

  // Other attack keys: key, spell number, shot form and colour as stored in spellShot.
  const struct {
    int key, spell, form, colour;
  } shots[] = {{1, 37, SHOT_BOLT, 0}, {2, 42, SHOT_BEAM, 21}, {3, 38, SHOT_BALL, 0}};
  for (const auto& s : shots) {
    Hero().stat[STAT_MANA] = 5;
    CastSpellKey(s.key);
    EXPECT_EQ(spellShot.spell, s.spell);
    EXPECT_EQ(spellShot.form, s.form);
    EXPECT_EQ(spellShot.colour, s.colour);
  }
}

// Each paid Death Ray raises evilAwareness by one and picks the message for the new count; from
// the seventh on, the same two lines repeat. Spell 37 is not evil, so paying for it leaves the
// count and the log alone.
TEST_F(SpellsTest, EvilGrowsAngrierWithEveryDeathRay) {
  const std::vector<std::vector<std::string>> expected = {
      {"Something evil wakes up."},
      {"Something evil gets curious."},
      {"An evil being noticed you."},
      {"An evil being gets angry."},
      {"An evil being gets really mad."},
      {"You hear a whisper \"you are doomed\"."},
      {"You hear a voice \"You really pissed me of!\"",
       "\"You are indeed very lucky that my revenge code is not implemented yet!\"."},
      {"You hear a voice \"You really pissed me of!\"",
       "\"You are indeed very lucky that my revenge code is not implemented yet!\"."},
  };
  for (size_t i = 0; i < expected.size(); i++) {
    MessageLogReset();
    PaySpell(43);
    EXPECT_EQ(Messages(), expected[i]) << "cast " << i + 1;
    // The first line of each warning is drawn in colour 5.
    EXPECT_EQ(MessageLineColours(0)[0], 5);
  }
  EXPECT_EQ(gameRecord.evilAwareness, 8);
  MessageLogReset();
  PaySpell(37);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(gameRecord.evilAwareness, 8);
}

// Without the ritual status, Gift returns 0 and costs nothing. With it, each cast adds 5 to the
// base and current maximum hit points, so two casts take 100 to 110, and the ritual is not used
// up.
TEST_F(SpellsTest, GiftNeedsTheRitual) {
  EXPECT_EQ(DoSpell(SPELL_MODE_CAST, 34, 1, playerIndex), 0);
  EXPECT_EQ(Messages().back(), "Perform ritual first.");
  EXPECT_EQ(Hero().stat[STAT_MANA], 10);
  EXPECT_EQ(playerEnergy, 100);
  EXPECT_EQ(Hero().baseStat[STAT_MAX_HP], 100);

  Hero().status[STATUS_RITUAL] = 3;
  EXPECT_EQ(DoSpell(SPELL_MODE_CAST, 34, 1, playerIndex), 1);
  EXPECT_EQ(DoSpell(SPELL_MODE_CAST, 34, 1, playerIndex), 1);
  EXPECT_EQ(Hero().baseStat[STAT_MAX_HP], 110);
  EXPECT_EQ(Hero().stat[STAT_MAX_HP], 110);
  EXPECT_EQ(Hero().status[STATUS_RITUAL], 3);  // not used up
  EXPECT_EQ(Messages().back(), "SPELL Gift");
}

// Keys 6 and 8 are refused without wizard mode and spend neither mana nor energy. With it, key 8
// turns the hero's cell into type 5 carrying the stairs-down command, key 6 gives 20 turns of
// ghost form, and the two casts take 10 mana down to 8.
TEST_F(SpellsTest, DeveloperSpellsOnlyInWizardMode) {
  for (int key : {6, 8}) {
    CastSpellKey(key);
    EXPECT_EQ(Messages().back(), "ACCESS DENIED - This spell is for developer use only.");
  }
  EXPECT_EQ(Hero().stat[STAT_MANA], 10);
  EXPECT_EQ(playerEnergy, 100);
  EXPECT_EQ(Hero().status[STATUS_GHOSTFORM], 0);
  EXPECT_EQ(GetMapType(kHeroX, kHeroY), 0);

  wizardMode = 1;
  CastSpellKey(8);
  EXPECT_EQ(GetMapType(kHeroX, kHeroY), 5);
  EXPECT_EQ(mapGetCommand(kHeroX, kHeroY), CMD_STAIRS_DOWN);
  CastSpellKey(6);
  EXPECT_EQ(Hero().status[STATUS_GHOSTFORM], 20);
  EXPECT_EQ(Hero().stat[STAT_MANA], 8);
}

// Each case sets one value on the hero, applies an effect in use mode and checks the new value.
// Cure 33% on a 100 maximum adds 33, so 50 becomes 83, while 90 would reach 123 and is cut to 100.
// Effect 6 adds 9, which is 30% of the 30 maximum mana. Effect 13 adds its power, 12, to
// protection.
TEST_F(SpellsTest, EffectsOnTheCaster) {
  struct Case {
    int number, power;
    int field;  // 0: stat, 1: baseStat, 2: status
    int index, before, after;
  };
  const Case cases[] = {
      {2, 0, 0, STAT_HP, 50, 60},
      {3, 0, 0, STAT_HP, 50, 83},
      {3, 0, 0, STAT_HP, 90, 100},  // cut to the maximum by the recalculation
      {4, 0, 0, STAT_HP, 1, 100},
      {6, 0, 0, STAT_MANA, 10, 19},
      {7, 0, 0, STAT_MANA, 0, 30},
      {9, 0, 0, STAT_HP, 1, 100},
      {10, 0, 0, STAT_HP, 1, 100},
      {5, 0, 2, STATUS_DISEASE, 9, 4},
      {11, 0, 2, STATUS_VENOM, 7, 3},
      {11, 0, 2, STATUS_SICK, 7, 7},
      {13, 12, 2, STATUS_PROTECTION, 1, 13},
      {49, 4, 2, STATUS_HOLY_AURA, 0, 4},
      {20, 2, 1, STAT_STRENGTH, 3, 5},
      {25, 1000, 1, STAT_MAX_MANA, 30, 1030},
      {27, 0, 2, STATUS_BLEEDING, 40, 0},
      {28, 0, 2, STATUS_BLEEDING, 25, 10},
      {28, 0, 2, STATUS_BLEEDING, 2, -1},  // below 5 it goes negative
      {29, 0, 2, STATUS_WEB, 9, 0},
      {30, 0, 2, STATUS_AFRAID, 9, 0},
      {50, 0, 2, STATUS_LIFE_TO_MANA, 9, 0},
      {51, 0, 2, STATUS_MANA_TO_LIFE, 9, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Creature& hero = Hero();
    // A pointer into the chosen array of the hero's record, written before the spell and read
    // after it.
    int32_t* field = c.field == 0 ? hero.stat : c.field == 1 ? hero.baseStat : hero.status;
    field[c.index] = c.before;
    EXPECT_EQ(DoSpell(SPELL_MODE_USE, c.number, c.power, playerIndex), 1) << "spell " << c.number;
    EXPECT_EQ(field[c.index], c.after) << "spell " << c.number;
    // A change to a base statistic must also show in the current one, so these cases check both
    // arrays.
    if (c.field == 1) {
      EXPECT_EQ(hero.stat[c.index], c.after) << "spell " << c.number;
    }
  }
  // SetUp runs in every pass, so these checks see the state after the last case.
  EXPECT_EQ(playerEnergy, 100);  // the use mode leaves paying to the caller
  EXPECT_EQ(Hero().stat[STAT_MANA], 10);
}

// Numbers inside the table range that have no effect return 0 and are not logged as invalid; only
// 62 and -1 are reported as invalid ids, and none of these calls costs mana or energy.
TEST_F(SpellsTest, NumbersWithoutAnEffectOrOutOfRange) {
  for (int number : {0, 1, 8, 26, 60, 61}) {
    EXPECT_EQ(DoSpell(SPELL_MODE_CAST, number, 1, playerIndex), 0) << number;
  }
  EXPECT_EQ(DoSpell(SPELL_MODE_CAST, 62, 1, playerIndex), 0);
  CastSpell(-1, 1);
  EXPECT_EQ(Hero().stat[STAT_MANA], 10);
  EXPECT_EQ(playerEnergy, 100);
  std::string log = folder.Log();
  EXPECT_NE(log.find("[DoSpell] Invalid spell ID 62"), std::string::npos);
  EXPECT_NE(log.find("[CastSpell] Invalid spell ID -1"), std::string::npos);
}

// Spell 58 moves the hero no more than 5 cells on each axis and keeps the cached player position
// and the map cell in step with the record.
TEST_F(SpellsTest, TeleportStaysInReachOrStaysPut) {
  DoSpell(SPELL_MODE_USE, 58, 0, playerIndex);
  EXPECT_LE(std::abs(Hero().x - kHeroX), 5);
  EXPECT_LE(std::abs(Hero().y - kHeroY), 5);
  EXPECT_EQ(playerX, Hero().x);
  EXPECT_EQ(playerY, Hero().y);
  EXPECT_EQ(GetMapCreature(Hero().x, Hero().y), playerIndex);

  // Walled in: nowhere to go within five cells.
  for (int x = 0; x < MAP_WIDTH; x++)
    for (int y = 0; y < MAP_HEIGHT; y++) SetMap(x, y, 1);
  int x = Hero().x, y = Hero().y;
  // With every cell a wall there is no place to go, yet the spell still returns 1 and the hero
  // stays where he is.
  EXPECT_EQ(DoSpell(SPELL_MODE_USE, 59, 0, playerIndex), 1);
  EXPECT_EQ(Hero().x, x);
  EXPECT_EQ(Hero().y, y);
  EXPECT_EQ(playerX, x);
  EXPECT_EQ(playerY, y);
}

// With 100% magic resistance the missile from spell 37 does 0 damage, leaving 50 hit points. Fire
// with no resistance does the full 10 and appends the given suffix. Frost for 81 at 50% resistance
// does 40, rounded down, which takes 40 hit points to 0 and frees the slot. The kill line is
// logged before the hit line, so the hit line is the last one.
TEST_F(SpellsTest, SpellHitTellsDamageAndResistance) {
  Creature& golem = PutCreature(2, "Golem", 42, 10, 0);
  golem.stat[STAT_RES_MAGIC] = 100;
  golem.baseStat[STAT_RES_MAGIC] = 100;
  spellShot.spell = 37;
  SpellHitEffect(2);
  EXPECT_EQ(golem.stat[STAT_HP], 50);
  EXPECT_EQ(Messages().back(), "Magic missile hits the Golem (for 0) (resist 100%)  ");

  SpellHit(2, 10, STAT_RES_FIRE, "Fire", "!");
  EXPECT_EQ(golem.stat[STAT_HP], 40);
  EXPECT_EQ(Messages().back(), "Fire hits the Golem (for 10) !");

  golem.baseStat[STAT_RES_COLD] = 50;
  golem.stat[STAT_RES_COLD] = 50;
  SpellHit(2, 81, STAT_RES_COLD, "Frost");
  EXPECT_EQ(golem.stat[STAT_HP], 0);
  EXPECT_EQ(golem.lifeState, LIFE_FREE);
  std::vector<std::string> said = Messages();
  EXPECT_NE(std::find(said.begin(), said.end(), "The Golem is killed!"), said.end());
  EXPECT_EQ(said.back(), "Frost hits the Golem (for 40) (resist 50%)  ");
}

}  // namespace
