// The careful climber and the novice play whole normal games through the frame's input.
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "display/window.h"
#include "items/container.h"
#include "play/autoplay.h"
#include "play/climb_run.h"
#include "play/autopilot.h"
#include "shell/game_state.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "world/location.h"

namespace {

int CountIn(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Climbs to the end with the shipped difficulty: one seed the climber wins (on it he once
// walked into a wall for ever toward a monster he could see but not reach), one he dies on.
TEST(ClimbAutopilot, CarefulClimbsEndInVictoryOrDeathWithoutWizardHelp) {
  struct Case {
    uint32_t seed;
    bool victory;
  };
  for (const Case c : {Case{25, true}, Case{2, false}}) {
    TempGameFolder folder;
    folder.CopyShipped("data");
    const ClimbResult r = ClimbRun(c.seed, ClimbStyle::kCareful, kClimbMaxTurns);
    SCOPED_TRACE(ClimbSummary(c.seed, r));
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.victory, c.victory);
    EXPECT_EQ(gameMode, c.victory ? MODE_VICTORY : MODE_DEFEAT);
    EXPECT_EQ(wizardMode, 0);
    EXPECT_EQ(cheatEnabled, 0);
    EXPECT_EQ(r.fallbacks, 0) << "the climber found every floor's stairs by looking";
    const std::string log = folder.Log();
    EXPECT_EQ(CountIn(log, "[TimeStamp] 'NewGame'"), 1);
    EXPECT_EQ(CountIn(log, "[CLocation::MoveToLocation] "), r.floorsEntered);
    EXPECT_GE(r.floorsEntered, 5);
    if (c.victory) {
      EXPECT_EQ(r.location, "Throne Room");
      EXPECT_NE(log.find("[TimeStamp] 'Victory'"), std::string::npos);
    }
    // He wore his kit and used his spells.
    EXPECT_NE(equipment.Get(EQ_BODY).kind, 0);
    EXPECT_NE(equipment.Get(EQ_RHAND).kind, 2) << "the dagger stays in the pack";
    EXPECT_GT(gameRecord.evilAwareness, 0) << "the death ray was cast";
    EXPECT_GT(HeroCreature().stat[STAT_LEVEL], 5);
  }
}

TEST(ClimbAutopilot, NovicePutsOnHisKitAndFightsHisWayOn) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  const ClimbResult r = ClimbRun(3, ClimbStyle::kNovice, 20000);
  SCOPED_TRACE(ClimbSummary(3, r));
  EXPECT_EQ(equipment.Get(EQ_RHAND).kind, 3) << "the short sword";
  EXPECT_EQ(equipment.Get(EQ_BODY).kind, 40) << "the leather armour";
  EXPECT_EQ(gameRecord.evilAwareness, 0) << "the novice casts nothing";
  EXPECT_GE(r.floorsEntered, 2) << "he survived the Entrance";
}

// Through the program's own loop: a plan's climb, then the summary of --climb.
TEST(ClimbAutopilot, PlanStepAndClimbOptionPlayThroughTheProgram) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  folder.WriteFile("climb.plan", "seed 2\nauto climb 400\n");
  ProgramResult run = RunProgram(folder.Path(), "--headless --plan climb.plan --dump-screen screen.txt");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string log = folder.Log();
  EXPECT_EQ(CountIn(log, "[TimeStamp] 'NewGame'"), 1);
  EXPECT_NE(folder.ReadFile("screen.txt").find("F1-Magic missile"), std::string::npos);
}

TEST(ClimbAutopilot, PlanStepParsesWithAndWithoutTurns) {
  Plan plan;
  std::string error;
  ASSERT_TRUE(PlanParse("seed 9\nauto climb\nauto climb 500\n", plan, error)) << error;
  ASSERT_EQ(plan.steps.size(), 2u);
  EXPECT_EQ(plan.steps[0].kind, PlanStep::kClimb);
  EXPECT_EQ(plan.steps[0].turns, 200000);
  EXPECT_EQ(plan.steps[1].turns, 500);
  EXPECT_FALSE(PlanParse("auto climb 0\n", plan, error));
  EXPECT_EQ(error, "line 1: turns must be 1 to 1000000");
}

}  // namespace

namespace {

// --autoplay's keys: '+' and '-' change the pace within its bounds, any other key hands over
// and is swallowed; a climber caught in a menu leaves it.
TEST(Autoplay, PaceKeysAndHandingOver) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  HeadlessDriver driver;
  driver.Start(4);
  AutoplayStart();
  ASSERT_TRUE(AutoplayActive());
  EXPECT_DOUBLE_EQ(AutoplayPace(), kAutoplayPace);
  auto press = [](char c) {
    lastChar = c;
    lastKey = 0;
    AutoplayNext();
  };
  press('+');
  EXPECT_DOUBLE_EQ(AutoplayPace(), kAutoplayPace * 1.5);
  EXPECT_EQ(lastChar, 0) << "the pace key is not the game's";
  for (int i = 0; i < 20; ++i) press('+');
  EXPECT_DOUBLE_EQ(AutoplayPace(), kAutoplayPaceMax);
  for (int i = 0; i < 20; ++i) press('-');
  EXPECT_DOUBLE_EQ(AutoplayPace(), kAutoplayPaceMin);

  // The player's New Game, then the menu the climber was in.
  ASSERT_TRUE(driver.Play("<Down> <Enter> <Space>"));
  ASSERT_EQ(gameMode, MODE_MENU);
  press('x');
  EXPECT_FALSE(AutoplayActive());
  EXPECT_EQ(lastChar, 0);
  EXPECT_EQ(lastKey, kVkEscape) << "back to play from the menu";
  press('y');
  EXPECT_EQ(lastChar, 'y') << "after the handover the keys are the player's";
}

}  // namespace
