/*
 * Tests the hero's actions by laying small text maps and then either playing key names through the
 * scenario driver or calling the step and shot functions directly. Each test checks the hero's
 * position, the turn counter, the map cells and the message log afterwards. HeroMoves, Resting,
 * Running and Features share the PlayScenario fixture. Pool and Shots are their own fixtures: they
 * clear the creature list and the message log before each test, clear creatures and the map after
 * it, and each keeps a temporary game folder. Pool forces each random outcome by searching for a
 * seed, while Shots seeds the random source with 3 and fills spellShot before each ResolveShot.
 */
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"
#include "magic/spells.h"
#include "script/dialogue.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "support/temp_folder.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"
#include "world/player_actions.h"

namespace {

// Hero position, turn counter and energy taken together, so a test can compare a whole
// before-and-after state in one step.
struct Snapshot {
  int x, y, turns, energy;
};
Snapshot Take() { return {HeroCreature().x, HeroCreature().y, gameRecord.turns, playerEnergy}; }

using HeroMoves = PlayScenario;

TEST_F(HeroMoves, BumpingAClosedDoorOpensItAndTheNextStepEntersIt) {
  LayLevel({"#####",
            "#@+.#",
            "#####"});
  const Snapshot before = Take();
  // The first bump leaves the hero at x 1 but changes the door cell's type and command and spends
  // a turn. Only the second press moves onto the cell, and it is checked against HeroCreature,
  // playerX and the creature map so that all three position records agree.
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(mapTypeAt(2, 1), 2);
  EXPECT_EQ(mapGetCommand(2, 1), CMD_DOOR_OPEN);
  EXPECT_EQ(HeroCreature().x, 1);
  EXPECT_EQ(gameRecord.turns, before.turns + 1);
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(HeroCreature().x, 2);
  EXPECT_EQ(playerX, 2);
  EXPECT_EQ(GetMapCreature(2, 1), playerIndex);
}

TEST_F(HeroMoves, BumpingAWallOrTheEdgeCostsNothing) {
  LayLevel({"@##",
            "###"});
  const Snapshot before = Take();
  // The hero starts in the grid's top-left corner, so each key either hits a wall or tries to
  // leave the grid. None of them may change the position, the turns, the energy or the log.
  ASSERT_TRUE(driver.Play("<Right> <Up> <Left> <Home>"));
  const Snapshot after = Take();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.turns, before.turns);
  EXPECT_EQ(after.energy, before.energy);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HeroMoves, ActionKeyOnBareFloorCostsOneTurnAndSaysNothing) {
  LayLevel({"###",
            "#@#",
            "###"});
  const int turns = gameRecord.turns;
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(gameRecord.turns, turns + 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HeroMoves, BumpingAMonsterAttacksItForOneTurn) {
  // Digit 2 in the layout places the creature that the log calls the Orc, directly right of the
  // hero.
  LayLevel({"#####",
            "#@2.#",
            "#####"});
  const int turns = gameRecord.turns;
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(CountMessages("the Orc"), 1);
  EXPECT_EQ(HeroCreature().x, 1);
  EXPECT_EQ(gameRecord.turns, turns + 1);
}

TEST_F(HeroMoves, GhostFormPassesWallsButNotDoorsOrCreatures) {
  // The status is set before LayLevel and still takes effect on the first move.
  HeroCreature().status[STATUS_GHOSTFORM] = 50;
  LayLevel({"#######",
            "#@#.+.#",
            "#######"});
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(HeroCreature().x, 2) << "into the wall";
  EXPECT_EQ(playerX, 2);
  // Moving into the wall must also clear the hero's index from the creature map at the old cell.
  EXPECT_EQ(GetMapCreature(1, 1), 0) << "the old cell is left free";
  // From x 2, the first Right reaches floor at x 3. The second meets the door at x 4, which only
  // opens it, so the hero stays at x 3.
  ASSERT_TRUE(driver.Play("<Right> <Right>"));
  EXPECT_EQ(HeroCreature().x, 3);
  EXPECT_EQ(mapTypeAt(4, 1), 2) << "the door is bumped open, not walked through";

  LayLevel({"#####",
            "#@2.#",
            "#####"});
  HeroCreature().status[STATUS_GHOSTFORM] = 50;
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(HeroCreature().x, 1);
  EXPECT_EQ(CountMessages("the Orc"), 1);
}

TEST_F(HeroMoves, StepOntoAPileDescribesIt) {
  LayLevel({"#####",
            "#@..#",
            "#####"});
  // The expected text is built from iItemName of an equal item, so this test does not depend on
  // the item's name.
  mapiPut(2, 1, iNewItem(90, 3, 0, 0));
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_EQ(Messages().back(), std::string("You see: 3x ") + iItemName(iNewItem(90, 3, 0, 0)) + ".");
}

using Resting = PlayScenario;

TEST_F(Resting, AtFullHealthWritesOneStepAndWaitsOneTurn) {
  LayLevel({"###",
            "#@#",
            "###"});
  Creature& hero = HeroCreature();
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP];
  const int turns = gameRecord.turns;
  // Resting logs a Rest line and then one numbered step, even when there is nothing to heal.
  ASSERT_TRUE(driver.Play("<S-5>"));
  const auto lines = Messages();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Rest");
  EXPECT_EQ(lines[1], "Resting 1");
  EXPECT_EQ(gameRecord.turns, turns + 1);
}

TEST_F(Resting, GoesOnUntilHealed) {
  LayLevel({"###",
            "#@#",
            "###"});
  Creature& hero = HeroCreature();
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] - 2;
  ASSERT_TRUE(driver.Play("<S-KP5>"));
  EXPECT_EQ(hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);
  const int steps = CountMessages("Resting ");
  // Two missing HP take several steps but end well before the 99-step limit tested below.
  EXPECT_GT(steps, 2);
  EXPECT_LT(steps, 100);
}

TEST_F(Resting, StopsAtOnceWithAMonsterInView) {
  LayLevel({"#######",
            "#@...2#",
            "#######"});
  Creature& hero = HeroCreature();
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] - 5;
  ASSERT_TRUE(driver.Play("<S-KP5>"));
  // The creature four cells away is in view, so only the first step is logged and no healing steps
  // follow.
  EXPECT_EQ(CountMessages("Resting "), 1);
  EXPECT_EQ(Messages()[1], "Resting 1");
}

TEST_F(Resting, RestStepGivesUpAfterNinetyNineTurns) {
  LayLevel({"###",
            "#@#",
            "###"});
  Creature& hero = HeroCreature();
  hero.stat[STAT_HP] = 1;
  int steps = RestStep(1);
  for (int i = 0; i < 200 && RestStep(0) == 1; ++i) ++steps;
  EXPECT_EQ(steps, 99);
  EXPECT_EQ(std::string(MessageLineText(0)), "Resting 100");
}

using Running = PlayScenario;

TEST_F(Running, StopsBesideADoor) {
  LayLevel({"##########",
            "#@.......#",
            "####+#####"});
  ASSERT_TRUE(driver.Play("<S-Right>"));
  // The door sits in the wall below x 4, so the run halts beside it rather than at the far wall (x
  // 8).
  EXPECT_EQ(HeroCreature().x, 4);
  EXPECT_EQ(playerX, 4);
}

TEST_F(Running, DoesNotStopForTheDoorJustPassed) {
  LayLevel({"##########",
            "#@/.....##",
            "##########"});
  ASSERT_TRUE(driver.Play("<S-Right>"));
  // Cells 3 to 7 are floor and x 8 is wall, so the run ends on the last floor cell without
  // stopping beside the door it started next to.
  EXPECT_EQ(HeroCreature().x, 7);
}

TEST_F(Running, StopsOnAnItemDescribingItOnceAndAtTheWall) {
  LayLevel({"##########",
            "#@.......#",
            "##########"});
  mapiPut(5, 1, iNewItem(90, 1, 0, 0));
  const std::string seen = std::string("You see: 1x ") + iItemName(iNewItem(90, 1, 0, 0)) + ".";
  ASSERT_TRUE(driver.Play("<S-Right>"));
  EXPECT_EQ(HeroCreature().x, 5);
  // The run stops on the item's cell and describes it exactly once.
  ASSERT_EQ(CountMessages(seen), 1);
  EXPECT_EQ(Messages().back(), seen);
  // The second run starts on the item and reaches x 8 before the wall, without describing the item
  // again.
  ASSERT_TRUE(driver.Play("<S-Right>"));
  EXPECT_EQ(HeroCreature().x, 8);
  EXPECT_EQ(CountMessages(seen), 1);
}

TEST_F(Running, ShiftWithMainRowDigitsRunsAsWithTheArrows) {
  LayLevel({"##########",
            "#@.......#",
            "#........#",
            "##########"});
  // Shift with 6 runs right to x 8; Shift with 1 runs down-left one cell to (7, 2), where the
  // bottom wall ends it; Shift with 4 runs left to x 1.
  ASSERT_TRUE(driver.Play("<S-6>"));
  EXPECT_EQ(HeroCreature().x, 8);
  ASSERT_TRUE(driver.Play("<S-1>"));
  EXPECT_EQ(HeroCreature().x, 7);
  EXPECT_EQ(HeroCreature().y, 2);
  ASSERT_TRUE(driver.Play("<S-4>"));
  EXPECT_EQ(HeroCreature().x, 1);
}

TEST_F(Running, StopsAtTheEdgeOfTheGrid) {
  // Cell (0, 0) is open floor: off the grid must not borrow its flags.
  LayLevel({".",
            "#",
            "@....."});
  // The hero stands in column 0, so a step west leaves the grid. RunStep must return 0 and leave
  // both position records at 0.
  EXPECT_EQ(RunStep(-1, 0, 1), 0);
  EXPECT_EQ(HeroCreature().x, 0);
  EXPECT_EQ(playerX, 0);
}

TEST_F(Running, AgainstAMonsterAttacksOnceAndStops) {
  LayLevel({"######",
            "#@2..#",
            "######"});
  ASSERT_TRUE(driver.Play("<S-Right>"));
  EXPECT_EQ(CountMessages("the Orc"), 1);
  EXPECT_EQ(HeroCreature().x, 1);
}

using Features = PlayScenario;

TEST_F(Features, ActionKeyAnswersEachFeature) {
  struct Case {
    int command;
    bool wand;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {CMD_POOL_DRUNK, false, {"This pool is dryed"}},
      {CMD_CHEST_EMPTY, false, {"This chest is empty"}},
      {CMD_PORTAL, false, {"???"}},
      {CMD_PORTAL, true, {"???", "Zap, zap!"}},
      {CMD_UNKNOWN, false, {"???"}},
      {CMD_DOOR_OPEN, false, {}},
  };
  for (const Case& c : cases) {
    LayLevel({"###",
              "#@#",
              "###"});
    mapSetCommand(1, 1, c.command);
    if (c.wand) iGiveItem(149, 1, 0, 0);
    // The log is reset after the level and the item are set up, so only lines from the action key
    // are compared.
    MessageLogReset();
    ASSERT_TRUE(driver.Play("<Enter>"));
    EXPECT_EQ(Messages(), c.said) << "command " << c.command;
  }
}

TEST_F(Features, ActionKeyOnAMeetingPointTalksWithTheCharacter) {
  LayLevel({"###",
            "#@#",
            "###"});
  mapSetCommand(1, 1, CMD_MEETING);
  // The tile data 999 is the number the meeting reports in its first line.
  mapSetTileData(1, 1, 999);
  MessageLogReset();
  const int turns = gameRecord.turns;
  ASSERT_TRUE(driver.Play("<Enter>"));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().front(), "Meet NPC 999");
  EXPECT_EQ(CountMessages("SAY:\"A knight? Few climb this tower"), 1);
  EXPECT_EQ(questStatus[1], QUEST_STARTED);
  EXPECT_EQ(gameRecord.turns, turns + 1);
  // The next meeting remembers the first.
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(CountMessages("SAY:\"Still here?"), 1);
  EXPECT_EQ(folder.Log().find("[script] "), std::string::npos) << folder.Log();
}

TEST_F(Features, StairsLeadToTheNextFloor) {
  LayLevel({"###",
            "#@#",
            "###"});
  SetMap(1, 1, 5);
  mapSetCommand(1, 1, CMD_STAIRS_DOWN);
  const int floor = tower.floor;
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(CountMessages("Operate stairs 1,2"), 1);
  // The check accepts either the floor having advanced by one or the game being in stairs mode.
  EXPECT_TRUE(tower.floor == floor + 1 || gameMode == MODE_STAIRS);
}

class Pool : public ::testing::Test {
 protected:
  void SetUp() override {
    creatures.Clear();
    MessageLogReset();
  }
  void TearDown() override {
    creatures.Clear();
    mapClear();
  }
  TempGameFolder folder;
};

// The seed whose first pool roll gives outcome r.
uint32_t SeedForRoll(int r) {
  // Tries seeds from 1 upward and returns the first whose first RandomOneTo(12) roll, less one,
  // equals r. The pool test reseeds with that value just before OperateTile. r must be 0 to 11, or
  // the search never ends.
  for (uint32_t seed = 1;; ++seed) {
    RandomSeed(seed);
    if (RandomOneTo(12) - 1 == r) return seed;
  }
}

TEST_F(Pool, EveryOutcomeRaisesItsStatisticsAndLeavesADryPool) {
  struct Outcome {
    const char* message;
    int stat1, amount1, stat2, amount2;
  };
  // Indexed by the roll. Each row gives the expected message and up to two stat indices with their
  // raises; stat index 0 means no raise, because the check loop starts at stat 1.
  const Outcome outcomes[12] = {
      {"Strength juice! (Str +1)", 26, 1, 0, 0},
      {"Liquid of agility! (Dex +1)", 27, 1, 0, 0},
      {"Ancient water of wisdom! (IQ +1)", 30, 1, 0, 0},
      {"Endurance pool! (End +1)", 29, 1, 0, 0},
      {"Mystic pool! (Magic Resistance +1)", 40, 1, 0, 0},
      {"Water of health! (Sick & Disease resistance +5)", 42, 5, 43, 5},
      {"Cold water", 0, 0, 0, 0},
      {"Fountain of life (HP+5)", 5, 5, 0, 0},
      {"Fountain of mana (MP+5)", 7, 5, 0, 0},
      {"Cold water", 0, 0, 0, 0},
      {"Cold water", 0, 0, 0, 0},
      {"Cold water", 0, 0, 0, 0},
  };
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(r);
    MakeHero(0, 0);
    LayLevel({"####",
              "#@P#",
              "####"});
    Creature& hero = HeroCreature();
    // HP and mana are lowered below their maximums and RecalcCreature is run, so the copy taken
    // next is a settled state to compare the raises against.
    hero.stat[STAT_HP] = 10;
    hero.stat[STAT_MANA] = 2;
    RecalcCreature(hero);
    const Creature before = hero;
    MessageLogReset();
    RandomSeed(SeedForRoll(r));
    OperateTile(2, 1);
    const auto lines = Messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "You drink from the pool.");
    EXPECT_EQ(lines[1], outcomes[r].message);
    // Each stat and its base value must rise by exactly its table amount and by nothing else. For
    // example, roll 5 raises stats 42 and 43 by 5 each and leaves every other stat unchanged.
    for (int s = 1; s < kStatCount; ++s) {
      int raise = 0;
      if (s == outcomes[r].stat1) raise += outcomes[r].amount1;
      if (s == outcomes[r].stat2) raise += outcomes[r].amount2;
      EXPECT_EQ(hero.stat[s], before.stat[s] + raise) << "stat " << s;
      EXPECT_EQ(hero.baseStat[s], before.baseStat[s] + raise) << "base stat " << s;
    }
    // After any outcome the pool cell must change to type 27 with the drunk-pool command.
    EXPECT_EQ(mapTypeAt(2, 1), 27);
    EXPECT_EQ(mapGetCommand(2, 1), CMD_POOL_DRUNK);
  }
}

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    creatures.Clear();
    MessageLogReset();
    RandomSeed(3);
    MakeHero(0, 0);
  }
  void TearDown() override {
    creatures.Clear();
    mapClear();
  }
  // The test passes only the spell, the shape and the colour; the remaining fields are fixed at 10
  // and 1 for every shot.
  static void Prepare(int spell, int form, int colour) { spellShot = ShotState{spell, 10, form, colour, 1}; }
  // HP under 50 counts as hurt. The digits in each layout are the creature indices passed here.
  static bool Hurt(int index) { return creatures.At(index).stat[STAT_HP] < 50; }
  // A cell counts as hit only while its effect glyph is '*' and it still has frames to show.
  static bool Marked(int x, int y) { return mapCell(x, y).effectGlyph == '*' && mapCell(x, y).effectFrames > 0; }
  TempGameFolder folder;
};

TEST_F(Shots, BoltStopsAtTheFirstCreature) {
  LayLevel({"#########",
            "#@.2.3..#",
            "#########"});
  Prepare(37, SHOT_BOLT, 0);
  ResolveShot(1, 1, 1, 0);
  EXPECT_TRUE(Hurt(2));
  EXPECT_FALSE(Hurt(3));
  // Only the cell of the first creature (x 3) may be marked; the bolt must not continue to
  // creature 3 at x 5.
  for (int x = 2; x <= 8; ++x) EXPECT_EQ(Marked(x, 1), x == 3) << x;
  EXPECT_EQ(mapCell(3, 1).effectFrames, 10);
}

TEST_F(Shots, BoltStillStopsAtACreatureItKills) {
  LayLevel({"#######",
            "#@2.3.#",
            "#######"});
  creatures.At(2).stat[STAT_HP] = 1;
  Prepare(37, SHOT_BOLT, 0);
  ResolveShot(1, 1, 1, 0);
  // Creature 2 starts at 1 HP, so the bolt kills it, yet it must still stop there and leave
  // creature 3 untouched.
  EXPECT_EQ(creatures.At(2).lifeState, 0);
  EXPECT_FALSE(Hurt(3));
  EXPECT_TRUE(Marked(2, 1));
  EXPECT_FALSE(Marked(4, 1));
}

TEST_F(Shots, BeamPassesThroughEveryCreatureUpToTheWall) {
  LayLevel({"########",
            "#@.2.3.#",
            "########"});
  Prepare(42, SHOT_BEAM, 21);
  ResolveShot(1, 1, 1, 0);
  EXPECT_TRUE(Hurt(2));
  EXPECT_TRUE(Hurt(3));
  // The beam marks every cell from x 2 to the last floor cell at x 7, in the colour given to
  // Prepare, but never the hero's own cell.
  for (int x = 2; x <= 7; ++x) {
    EXPECT_TRUE(Marked(x, 1)) << x;
    EXPECT_EQ(mapCell(x, 1).effectColour, 21);
  }
  EXPECT_FALSE(Marked(1, 1));
}

TEST_F(Shots, BallWithNothingInRangeDoesNothing) {
  LayLevel({"##############",
            "#@...........#",
            "##############"});
  Prepare(38, SHOT_BALL, 0);
  ResolveShot(1, 1, 1, 0);
  // No cell of the whole grid may be marked and no line may be logged.
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) EXPECT_FALSE(Marked(x, y)) << x << "," << y;
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Shots, BallBurstsOnACreatureAndHitsTheNineCells) {
  LayLevel({"#######",
            "#...3.#",
            "#@..2.#",
            "#....6#",
            "#######"});
  Prepare(38, SHOT_BALL, 0);
  ResolveShot(1, 2, 1, 0);
  EXPECT_TRUE(Hurt(2));
  EXPECT_TRUE(Hurt(3));
  EXPECT_TRUE(Hurt(6));
  EXPECT_EQ(HeroCreature().stat[STAT_HP], HeroCreature().stat[STAT_MAX_HP]);
  // The ball bursts on creature 2 at (4, 2) and hits the 3-by-3 block around it, reaching
  // creatures 3 at (4, 1) and 6 at (5, 3). The centre gets colour 17 and the other eight cells
  // colour 16, all with 15 frames. The path cell at (2, 2) stays unmarked, and the hero is not
  // hurt.
  EXPECT_EQ(mapCell(4, 2).effectColour, 17);
  for (int y = 1; y <= 3; ++y)
    for (int x = 3; x <= 5; ++x) {
      EXPECT_TRUE(Marked(x, y));
      EXPECT_EQ(mapCell(x, y).effectFrames, 15);
      if (x != 4 || y != 2) {
        EXPECT_EQ(mapCell(x, y).effectColour, 16);
      }
    }
  EXPECT_FALSE(Marked(2, 2));
}

TEST_F(Shots, BallAgainstAnAdjacentWallBurstsOnTheHero) {
  LayLevel({"###",
            "#@#",
            "###"});
  Prepare(38, SHOT_BALL, 0);
  // The wall is directly east of the hero, so the ball bursts on the hero's own cell and damages
  // the hero.
  ResolveShot(1, 1, 1, 0);
  EXPECT_LT(HeroCreature().stat[STAT_HP], HeroCreature().stat[STAT_MAX_HP]);
  EXPECT_EQ(CountMessages("Fireball hits the Hero"), 1);
  EXPECT_EQ(mapCell(1, 1).effectColour, 17);
}

TEST_F(HeroMoves, SpellKeyThenDirectionFiresTheBeam) {
  LayLevel({"########",
            "#@.2.3.#",
            "########"});
  HeroCreature().stat[STAT_MANA] = 3;
  ASSERT_TRUE(driver.Play("<F2> <Right>"));
  EXPECT_LT(creatures.At(2).stat[STAT_HP], 50);
  EXPECT_LT(creatures.At(3).stat[STAT_HP], 50);
  // Colour 21 at x 6 matches the beam of spell 42 in the Shots tests. Afterwards the game must be
  // back in play mode.
  EXPECT_EQ(mapCell(6, 1).effectColour, 21);
  EXPECT_EQ(gameMode, MODE_PLAY);
}

}  // namespace
