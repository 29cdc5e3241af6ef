// Whole frames through the headless driver: aiming and firing spells, and meeting a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/creature.h"
#include "magic/spells.h"
#include "script/dialogue.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "world/map_grid.h"

namespace {

// Resetting the spell shot keeps a spell prepared in an earlier test from being fired by the 'f'
// key.
class MagicScenario : public PlayScenario {
 protected:
  void SetUp() override {
    PlayScenario::SetUp();
    ResetSpellShot();
  }

  // Lays the room and gives the hero 5 mana.
  static void Room(const std::vector<std::string>& rows) {
    LayLevel(rows);
    // Each cast costs 1 mana, so tests expect 4 after one shot.
    HeroCreature().stat[STAT_MANA] = 5;
  }

  static int Mana() { return HeroCreature().stat[STAT_MANA]; }
  static int Hp(int index) { return creatures.At(index).stat[STAT_HP]; }
};

// The hero is at (3, 4), monster 2 at (5, 4), 4 at (7, 4), 5 at (6, 5) and 3 at (1, 2); an HP of
// 50 means unharmed.
const std::vector<std::string> kRoom = {
    "##########",
    "#........#",
    "#3.......#",
    "#........#",
    "#..@.2.4.#",
    "#.....5..#",
    "#........#",
    "##########",
};

// Each F key with a direction: which of the monsters 2 to 5 its shot reaches.
TEST_F(MagicScenario, EachShotFormReachesItsTargets) {
  struct Case {
    const char* keys;
    const char* hit;  // the spell's name in the message
    std::vector<int> reached;
    std::vector<int> spared;
  };
  // F3's ball centres on 2 at (5, 4) and reaches 5 next to it diagonally but not 4 two cells away;
  // F4 with 7 runs up-left from (3, 4) through (2, 3) to 3 at (1, 2).
  const Case cases[] = {
      {"<F1> <Right>", "Magic missile hits the Orc", {2}, {3, 4, 5}},  // a bolt stops at the first
      {"<F2> 6", "Lightning hits the Orc", {2, 4}, {3, 5}},           // a beam goes through
      {"<F3> <Right>", "Fireball hits the Orc", {2, 5}, {3, 4}},       // a ball bursts around 2
      {"<F4> 7", "Death Ray hits the Orc", {3}, {2, 4, 5}},
  };
  for (const Case& c : cases) {
    Room(kRoom);
    MessageLogReset();
    ASSERT_TRUE(driver.Play(c.keys));
    EXPECT_EQ(CountMessages(c.hit), static_cast<int>(c.reached.size())) << c.keys;
    for (int index : c.reached) EXPECT_LT(Hp(index), 50) << c.keys << " monster " << index;
    for (int index : c.spared) EXPECT_EQ(Hp(index), 50) << c.keys << " monster " << index;
    EXPECT_EQ(Mana(), 4) << c.keys;
    EXPECT_EQ(gameMode, MODE_PLAY);
  }
  // Four casts give the waking message only once, and evilAwareness stays 1.
  EXPECT_EQ(CountMessages("Something evil wakes up."), 1);
  EXPECT_EQ(gameRecord.evilAwareness, 1);
}

TEST_F(MagicScenario, OwnFireballBurnsTheHeroBesideItsCentre) {
  // The hero stands next to the Orc, so a ball centred on the Orc also reaches the hero.
  Room({"######", "#.@2.#", "######"});
  int hp = HeroCreature().stat[STAT_HP];
  ASSERT_TRUE(driver.Play("<F3> <Right>"));
  EXPECT_EQ(CountMessages("Fireball hits the Orc"), 1);
  EXPECT_EQ(CountMessages("Fireball hits the Hero"), 1);
  EXPECT_LT(HeroCreature().stat[STAT_HP], hp);
}

TEST_F(MagicScenario, FiringBeforeAnySpellCostsOnlyTheAction) {
  Room(kRoom);
  int turns = gameRecord.turns;
  // With no spell prepared, 'f' aims the bow, spends one turn and no mana.
  ASSERT_TRUE(driver.Play("f <Right>"));
  EXPECT_EQ(CountMessages("Target (BOW)"), 1);
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(Mana(), 5);
  EXPECT_EQ(Hp(2), 50);
  EXPECT_EQ(gameRecord.turns, turns + 1);
}

TEST_F(MagicScenario, CancelledAimKeepsTheShotForLater) {
  Room(kRoom);
  // Both '5' and Esc cancel the aim without using a turn.
  for (const char* cancel : {"5", "<Esc>"}) {
    int turns = gameRecord.turns;
    ASSERT_TRUE(driver.Play(std::string("<F1> ") + cancel));
    EXPECT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(gameRecord.turns, turns) << cancel;
  }
  EXPECT_EQ(CountMessages("Cancel"), 2);
  EXPECT_EQ(Hp(2), 50);
  EXPECT_EQ(Mana(), 5);

  // The cancelled missile is still prepared, so 'f' fires it and only then spends mana.
  ASSERT_TRUE(driver.Play("f <Right>"));
  EXPECT_EQ(CountMessages("Magic missile hits the Orc"), 1);
  EXPECT_EQ(Mana(), 4);
}

TEST_F(MagicScenario, ActionOnAMeetingPointRunsTheDialogue) {
  Room({"#####", "#@..#", "#####"});
  mapSetCommand(2, 1, CMD_MEETING);
  // The tile data 999 is the character number shown in the "Meet NPC" message.
  mapSetTileData(2, 1, 999);
  // The hero steps onto the meeting cell, then presses 'a' to act there.
  ASSERT_TRUE(driver.Play("<Right> a"));
  std::vector<std::string> said = Messages();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(CountMessages("Meet NPC 999"), 1);
  EXPECT_EQ(CountMessages("SAY:\"A knight? Few climb this tower, fewer come down again.\""), 1);
  EXPECT_GE(questStatus[1], QUEST_STARTED);
}

}  // namespace
