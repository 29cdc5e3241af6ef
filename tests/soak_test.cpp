/*
 * Tests the game's invariant checker and a long run of random input. The fixture copies the
 * shipped data into a temporary folder, starts a headless run with seed 11, steps through the
 * title into play and asserts that the checker reports nothing. The first test breaks one piece of
 * global state per case and checks the start of the report. The second kills the hero and plays
 * through the defeat screen, then checks where he is placed. The parameterised soak runs 50,000
 * frames for each of four seeds.
 */
#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "items/container.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "play/soak.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

// A run started in dev mode, its first floor built.
class SoakFixture : public testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShipped("data");
    driver.Start(11);
    // Two Downs and Enter pick the title entry two below the first; the assertion stops the test
    // if the script cannot be played.
    ASSERT_TRUE(driver.Play("<Down> <Down> <Enter>"));
    ASSERT_EQ(gameMode, MODE_PLAY);
    // An empty string means no invariant is broken; the second argument is false because no
    // inventory screen has been left yet.
    ASSERT_EQ(CheckGameInvariants(true, false), "");
  }
  TempGameFolder folder;
  HeadlessDriver driver;
};

// Each broken state is named by the check the soak runs after every frame.
TEST_F(SoakFixture, InvariantsNameWhatIsBroken) {
  // One broken state: the expected report prefix, a function that breaks it, and the value passed
  // as the checker's second argument.
  struct Case {
    const char* expected;  // the report starts with this
    // The lambdas below capture nothing, so each converts to this plain function pointer.
    void (*breakIt)();
    bool leftMenu;
  };
  const Case cases[] = {
      {"creature #1 missing from the map", [] { map[HeroCreature().x][HeroCreature().y].creature = 0; }, false},
      {"map cell names a creature standing elsewhere", [] { HeroCreature().x += 1; }, false},
      {"creature 1 is not the hero", [] { HeroCreature().party = 2; }, false},
      {"the hero's cached position differs", [] { playerX += 1; }, false},
      {"an item glyph without a pile", [] { mapCell(1, 1).itemGlyph = '!'; }, false},
      {"the inventory is not compact after the inventory screens",
       [] { iClearItem(inventory.records[0]); }, true},
      {"the font cannot show byte 7", [] { textScreen.cells[10].ch = 7; }, false},
      {"game mode 2", [] { gameMode = 2; }, false},
  };
  for (const Case& c : cases) {
    // Rebuilding the run each pass means every case breaks a freshly built floor, not the state
    // the previous case left broken.
    SetUp();
    c.breakIt();
    const std::string report = CheckGameInvariants(true, c.leftMenu);
    // rfind with position 0 can only match at the very start, so this is a starts-with test; the
    // report may add detail after the expected text.
    EXPECT_EQ(report.rfind(c.expected, 0), 0u) << c.expected << " / " << report;
  }
}

// The defeat cheat brings the hero back onto the map, beside his cell when a monster took it.
TEST_F(SoakFixture, RestoredHeroStandsOnTheMapAgain) {
  // The first pass leaves the hero's cell free, the second puts the monster on it before the hero
  // is restored.
  for (bool cellTaken : {false, true}) {
    SetUp();
    Creature& hero = HeroCreature();
    const int x = hero.x, y = hero.y;
    const int monster = SpawnCreature(16, 0, 0);
    // Slot 1 is the hero's, so the monster must have a slot above it.
    ASSERT_GT(monster, 1);
    hero.stat[STAT_HP] = -5;
    KillCreature(hero);
    // The monster takes the cell the hero stood on; mapRebuildCreatures then makes the map cells
    // agree with creature positions, which the invariant check requires.
    if (cellTaken) {
      creatures.At(monster).x = x;
      creatures.At(monster).y = y;
    }
    mapRebuildCreatures();
    // One idle frame lets the game notice the dead hero and switch to the defeat screen.
    ASSERT_TRUE(driver.Play("<idle>"));
    ASSERT_EQ(gameMode, MODE_DEFEAT);
    ASSERT_TRUE(driver.Play("c"));
    ASSERT_EQ(gameMode, MODE_PLAY);
    EXPECT_EQ(hero.lifeState, LIFE_ACTIVE);
    EXPECT_EQ(GetMapCreature(hero.x, hero.y), playerIndex);
    // The hero is back on his own cell exactly when it was free; otherwise he stands beside it.
    EXPECT_EQ(hero.x == x && hero.y == y, !cellTaken);
    // The monster keeps its cell, so restoring the hero never displaces it.
    EXPECT_EQ(GetMapCreature(creatures.At(monster).x, creatures.At(monster).y), monster);
    EXPECT_EQ(CheckGameInvariants(true, false), "");
  }
}

// Random input through every screen keeps every invariant; four seeds, 200,000 frames in all.
class Soak : public testing::TestWithParam<uint32_t> {};

TEST_P(Soak, FiftyThousandRandomFrames) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  SoakOptions options;
  options.seed = GetParam();
  options.frames = 50000;
  const SoakReport report = SoakRun(options);
  EXPECT_TRUE(report.ok) << SoakSummary(report);
  EXPECT_EQ(report.frames, options.frames);
  EXPECT_GT(report.games, 0);
  // More floors than games shows that at least one game went past its first floor.
  EXPECT_GT(report.floors, report.games) << "the soak climbs past the first floor";
  // The summary is stored as a property of the test in gtest's result output.
  RecordProperty("summary", SoakSummary(report));
}

// Each seed runs the 50,000-frame soak once, giving the 200,000 frames of the suite comment.
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(101u, 202u, 303u, 404u));

}  // namespace
