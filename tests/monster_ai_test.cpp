/*
 * Tests the choices MonsterTurn makes: attacking, stepping round a blocker, losing the hero,
 * archer range, staying on the grid and drifting while unaware, and that WorldTurn moves creatures
 * in index order. Each test starts with no creatures, an empty log and random seed 7;
 * HideEverything clears every cell's visible flag so monsters count as unseen.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "creatures/creature.h"
#include "creatures/monster_ai.h"
#include "foundation/random.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"

namespace {

class MonsterAi : public ::testing::Test {
 protected:
  void SetUp() override {
    creatures.Clear();
    MessageLogReset();
    RandomSeed(7);
  }
  void TearDown() override {
    creatures.Clear();
    mapClear();
  }
  // Marks every cell unseen, as if the hero's view had not reached any monster.
  static void HideEverything() {
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x) map[x][y].visible = 0;
  }
  TempGameFolder folder;
};

// The orc at (2, 2) is diagonal to the hero at (1, 1) and attacks without moving either way; it
// becomes aware (aiBehaviour 1) only when its cell is visible.
TEST_F(MonsterAi, AttacksAnAdjacentHeroDiagonallyWhetherAwareOrNot) {
  for (const bool seen : {true, false}) {
    MessageLogReset();
    MakeHero(0, 0);
    LayLevel({"#####",
              "#@..#",
              "#.2.#",
              "#####"});
    Creature& orc = creatures.At(2);
    orc.aiBehaviour = 0;
    if (!seen) HideEverything();
    MonsterTurn(orc, 2);
    EXPECT_EQ(orc.x, 2);
    EXPECT_EQ(orc.y, 2);
    const std::string line = MessageLineText(0);
    EXPECT_NE(line.find("Orc"), std::string::npos) << line;
    EXPECT_NE(line.find("you"), std::string::npos) << line;
    EXPECT_EQ(orc.aiBehaviour, seen ? 1 : 0);
  }
}

// Over 40 seeds the orc at (2, 2) heads for (8, 2) while creature 3 at (3, 2) blocks the way east.
// Every outcome must be a single orthogonal step or none, the blocker never moves, and more than
// two distinct outcomes show the choice is random.
TEST_F(MonsterAi, BlockedStraightWayGivesOneRandomOrthogonalStepOrNone) {
  std::set<std::pair<int, int>> moves;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    RandomSeed(seed);
    MakeHero(0, 0);
    LayLevel({"##########",
              "#...#####@",
              "#.23....##",
              "#...######",
              "##########"});
    HideEverything();
    Creature& orc = creatures.At(2);
    orc.aiTargetX = 8;
    orc.aiTargetY = 2;
    MonsterTurn(orc, 2);
    moves.insert({orc.x - 2, orc.y - 2});
    EXPECT_EQ(creatures.At(3).x, 3) << "the blocker was not pushed";
  }
  const std::set<std::pair<int, int>> orthogonalOrStay = {{0, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& move : moves) EXPECT_TRUE(orthogonalOrStay.count(move)) << move.first << "," << move.second;
  EXPECT_GT(moves.size(), 2u);
}

// The orc at (3, 1) is walled off from the hero. After 10 unseen turns it is still aware; the 11th
// drops aiBehaviour to 0 but keeps the target. Seeing its cell again restores awareness and resets
// the counter.
TEST_F(MonsterAi, LosesTheHeroOnlyAfterTheEleventhUnseenTurn) {
  MakeHero(0, 0);
  LayLevel({"#####",
            "#@#3#",
            "#####"});
  HideEverything();
  Creature& orc = creatures.At(3);
  orc.aiBehaviour = 1;
  orc.aiTargetX = 1;
  orc.aiTargetY = 1;
  for (int turn = 1; turn <= 10; ++turn) MonsterTurn(orc, 3);
  EXPECT_EQ(orc.aiUnseenTurns, 10);
  EXPECT_EQ(orc.aiBehaviour, 1);
  MonsterTurn(orc, 3);
  EXPECT_EQ(orc.aiBehaviour, 0);
  EXPECT_EQ(orc.aiTargetX, 1);
  EXPECT_EQ(orc.aiTargetY, 1);

  map[3][1].visible = 1;
  MonsterTurn(orc, 3);
  EXPECT_EQ(orc.aiBehaviour, 1);
  EXPECT_EQ(orc.aiUnseenTurns, 0);
}

// Diagonal distance 3 puts the archer on (4, 4), where it shoots and stays; from (5, 5) it steps
// to (4, 4) without shooting. mapComputeFov makes the archer's cell visible first.
TEST_F(MonsterAi, ArcherShootsWithinThreeAndWalksFromFour) {
  struct Case {
    int distance;
    bool shoots;
  };
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    MessageLogReset();
    MakeHero(0, 0);
    LayLevel({"#######",
              "#@.....",
              "#......",
              "#......",
              "#......",
              "#......",
              "#######"});
    Creature& archer = MakeMonster(2, 1 + c.distance, 1 + c.distance);
    archer.aiType = AI_ARCHER;
    mapComputeFov();
    const int heroHp = HeroCreature().stat[STAT_HP];
    MonsterTurn(archer, 2);
    if (c.shoots) {
      EXPECT_NE(std::string(MessageLineText(0)).find("The Orc shoots and deal"), std::string::npos);
      EXPECT_LT(HeroCreature().stat[STAT_HP], heroHp);
      EXPECT_EQ(archer.x, 4);
    } else {
      EXPECT_EQ(CountMessages("shoots"), 0);
      EXPECT_EQ(archer.x, 4);
      EXPECT_EQ(archer.y, 4);
    }
  }
}

// The wanderer starts on column 0 of a level open to the grid's edges, so any step off the grid
// would fail mapValid.
TEST_F(MonsterAi, AWandererOnTheEdgeNeverLeavesTheGrid) {
  MakeHero(0, 0);
  LayLevel({"..",
            "2.",
            "..",
            "#@"});
  Creature& wanderer = creatures.At(2);
  wanderer.aiType = 5;
  HideEverything();
  for (int turn = 0; turn < 40; ++turn) {
    MonsterTurn(wanderer, 2);
    ASSERT_TRUE(mapValid(wanderer.x, wanderer.y)) << wanderer.x << "," << wanderer.y;
  }
}

// The unaware orc at (4, 3) takes one diagonal step up and to the left.
TEST_F(MonsterAi, UnawareCreatureWalksTowardTheTopLeftCorner) {
  MakeHero(0, 0);
  LayLevel({"######",
            "#....#",
            "#....#",
            "#...2#",
            "#@####"});
  HideEverything();
  Creature& orc = creatures.At(2);
  MonsterTurn(orc, 2);
  EXPECT_EQ(orc.x, 3);
  EXPECT_EQ(orc.y, 2);
}

// Creature 2 on (3, 1) moves first to (2, 1), freeing the cell that creature 3 on (4, 1) then
// steps into.
TEST_F(MonsterAi, CreaturesActInIndexOrderSoALeaderFreesItsCell) {
  MakeHero(0, 0);
  LayLevel({"######",
            "#..23#",
            "######",
            "@#####"});
  HideEverything();
  for (int i : {2, 3}) {
    creatures.At(i).aiTargetX = 1;
    creatures.At(i).aiTargetY = 1;
  }
  WorldTurn();
  EXPECT_EQ(creatures.At(2).x, 2);
  EXPECT_EQ(creatures.At(3).x, 3) << "creature 3 must follow into the cell creature 2 just left";
}

}  // namespace
