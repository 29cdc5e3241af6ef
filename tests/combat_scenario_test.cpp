// Fights played with keys: killing a monster by bumping it, and dying to one.
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "shell/game_state.h"
#include "support/play_field.h"
#include "world/map_grid.h"

namespace {

using Fight = PlayScenario;

TEST_F(Fight, BumpingKillsTheMonsterAndPaysExperience) {
  LayLevel({"#####",
            "#@2.#",
            "#####"});
  // Creature 2 is the monster laid at '2'. With 1 HP, any hit that lands kills it.
  Creature& orc = creatures.At(2);
  orc.stat[STAT_HP] = 1;
  orc.expReward = 40;
  ArmHero();
  // Each press bumps the orc once. The cap of 20 keeps missed swings from looping for ever.
  for (int i = 0; i < 20 && orc.lifeState != LIFE_FREE; ++i) ASSERT_TRUE(driver.Play("<Right>"));
  ASSERT_EQ(orc.lifeState, LIFE_FREE);
  EXPECT_EQ(CountMessages("You damage the Orc."), 1);
  const auto lines = Messages();
  ASSERT_GE(lines.size(), 2u);
  // The kill and experience messages must be the last two lines.
  EXPECT_EQ(lines[lines.size() - 2], "The Orc is killed!");
  EXPECT_EQ(lines.back(), "Gain experience +40 (Next level 60)");
  EXPECT_EQ(GetMapCreature(2, 1), 0);
  EXPECT_EQ(HeroCreature().exp, 40);
}

TEST_F(Fight, TheHeroDiesAndTheCheatRestoresHim) {
  LayLevel({"#####",
            "#@2.#",
            "#####"});
  Creature& orc = creatures.At(2);
  // Base and current damage are both set, so a recalculation keeps the orc's blows at 100.
  orc.baseStat[STAT_MELEE_DAM_MIN] = orc.baseStat[STAT_MELEE_DAM_MAX] = 100;
  orc.stat[STAT_MELEE_DAM_MIN] = orc.stat[STAT_MELEE_DAM_MAX] = 100;
  cheatEnabled = 1;
  // The hero waits with '5' until a blow ends play.
  for (int i = 0; i < 20 && gameMode == MODE_PLAY; ++i) ASSERT_TRUE(driver.Play("5"));
  ASSERT_EQ(gameMode, MODE_DEFEAT);
  EXPECT_EQ(HeroCreature().lifeState, LIFE_FREE);
  EXPECT_EQ(CountMessages("The Hero is killed!"), 1);
  EXPECT_EQ(CountMessages("*** Critical HP! ***"), 1);
  EXPECT_NE(TextScreenDump().find("You have lost."), std::string::npos);
  EXPECT_NE(TextScreenDump().find("Press 'c' to cheat."), std::string::npos);

  // 'c' on the defeat screen revives the hero at full HP and returns to play.
  ASSERT_TRUE(driver.Play("c"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(HeroCreature().lifeState, LIFE_ACTIVE);
  EXPECT_EQ(HeroCreature().stat[STAT_HP], HeroCreature().stat[STAT_MAX_HP]);
}

}  // namespace
