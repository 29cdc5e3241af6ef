/*
 * Tests the tower's locations: MoveToLocation sets a location's name, floor count and danger,
 * passes the danger to the level generator and builds the level around the hero; the stage table
 * gives the one or two locations offered at each stage; and taking the stairs either moves to the
 * next floor or opens the Magic stairs screen, where the player picks, cancels or leaves. The
 * fixture copies the shipped data, resets the stairs list and starts a new game through the
 * headless driver, and each test then drives the global tower, creatures and gameMode by key
 * presses or direct calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "levelgen/population.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "support/temp_folder.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

namespace {

// Counts live creatures of one kind, scanning slots from 1.
int CountKind(int kind) {
  int n = 0;
  for (int i = 1; i < creatures.capacity; ++i) n += creatures.At(i).lifeState != 0 && creatures.At(i).kind == kind;
  return n;
}

// Gives the first stairs-down cell in row order and reports whether there is one.
bool FindStairs(int& sx, int& sy) {
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (mapGetCommand(x, y) == CMD_STAIRS_DOWN) {
        sx = x;
        sy = y;
        return true;
      }
  return false;
}

class LocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShipped("data");
    // The stairs list is reset so that a selection left by an earlier test does not carry over.
    tower.stairsList = ScrollList{};
    driver.Start(4321);
    ASSERT_TRUE(driver.Play("<Down> <Enter>"));  // "New Game"
    ASSERT_EQ(gameMode, MODE_PLAY);
  }

  // The hero, kept alive, steps onto the stairs and takes them with Enter.
  void TakeStairs() {
    Creature& hero = HeroCreature();
    // The huge HP keeps monster attacks during the step from ending the game before the stairs are
    // taken.
    hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP] = hero.baseStat[STAT_MAX_HP] = 100000;
    int x = 0, y = 0;
    ASSERT_TRUE(FindStairs(x, y)) << tower.name;
    // The stairs cell is emptied in both the cell and any creature standing there, so that
    // PlaceCreature can put the hero on it.
    mapCell(x, y).creature = 0;
    for (int i = 1; i < creatures.capacity; ++i)
      if (i != playerIndex && creatures.At(i).x == x && creatures.At(i).y == y) creatures.At(i).x = 0;
    PlaceCreature(playerIndex, x, y);
    ASSERT_EQ(HeroCreature().x, x);
    ASSERT_TRUE(driver.Play("<Enter>"));
  }

  TempGameFolder folder;
  HeadlessDriver driver;
};

TEST_F(LocationTest, NewGameStartsAtTheEntrance) {
  EXPECT_EQ(tower.name, "Entrance");
  EXPECT_EQ(tower.floor, 1);
  EXPECT_EQ(tower.floors, 1);
  EXPECT_EQ(tower.danger, 100);
  EXPECT_EQ(lgGetParam(kLgParamDanger), 100);
  EXPECT_NE(folder.Log().find("[CLocation::MoveToLocation] Entrance 1/1 (danger:100)"), std::string::npos);
  // Row 27 is the status line, where the location and floor/floors appear from column 63.
  EXPECT_EQ(ScreenRow(27).substr(63, 12), "Entrance 1/1");
  int x = 0, y = 0;
  EXPECT_TRUE(FindStairs(x, y));
  EXPECT_EQ(GetMapType(x, y), 5);
}

TEST_F(LocationTest, DangerGrowsFromFloorToFloor) {
  struct Case {
    int location, floor, danger;
  };
  // The numbers fit a linear rise with integer division: Soldier quarters goes from 300 to 500
  // over four floors, so floor 2 is 300 + 200 / 3 = 366 and floor 3 is 300 + 400 / 3 = 433.
  const Case cases[] = {{kLocSoldierQuarters, 1, 300}, {kLocSoldierQuarters, 2, 366}, {kLocSoldierQuarters, 3, 433},
                        {kLocSoldierQuarters, 4, 500}, {kLocCrypt, 1, 600},           {kLocCrypt, 2, 650},
                        {kLocCrypt, 3, 700},           {kLocArmoury, 1, 200},         {kLocArmoury, 2, 400},
                        {kLocNecromancersChamber, 1, 1000}};
  for (const Case& c : cases) {
    tower.locationId = c.location;
    tower.floor = c.floor;
    tower.MoveToLocation();
    EXPECT_EQ(tower.danger, c.danger) << tower.name << " " << c.floor;
    EXPECT_EQ(lgGetParam(kLgParamDanger), c.danger);
  }
  // The Crypt was entered three times in the loop above, and each call counts a visit.
  EXPECT_EQ(tower.table[kLocCrypt].visits, 3);
}

TEST(LocationStages, OffersOfEveryStage) {
  struct Case {
    int stage, slot1, slot2;
  };
  // 0 means an empty second slot, and every stage from 7 up gives the Void.
  const Case cases[] = {{0, kLocEntrance, 0},
                        {1, kLocBarracks, kLocArmoury},
                        {2, kLocSoldierQuarters, kLocTrainingHall},
                        {3, kLocCrypt, 0},
                        {4, kLocHallOfTheDead, kLocUnholyGrounds},
                        {5, kLocNecromancersChamber, kLocVampireNest},
                        {6, kLocThroneRoom, 0},
                        {7, kLocVoid, 0},
                        {12, kLocVoid, 0}};
  for (const Case& c : cases) {
    int a = -1, b = -1;
    LocationStageOffers(c.stage, a, b);
    EXPECT_EQ(a, c.slot1) << c.stage;
    EXPECT_EQ(b, c.slot2) << c.stage;
  }
}

TEST_F(LocationTest, TheHeroNeverEntersOnAMonster) {
  // Pieces whose only floor is four free spots: twenty monsters fill nearly all of them.
  std::string piece;
  // Row 4 of each piece has four free spots and everything else is wall, so monsters and hero
  // compete for very few cells.
  for (int y = 0; y < 10; ++y) piece += (y == 4 ? std::string("XXXXX****XXXXXXXXXXXXXXXXXX") : std::string(27, 'X')) + "\n";
  std::string templates;
  for (int k = 0; k < 11; ++k) templates += piece;
  folder.WriteFile("data/GenMap.txt", templates);
  for (int floor = 0; floor < 10; ++floor) {
    tower.locationId = kLocEntrance;
    tower.floor = 1;
    tower.MoveToLocation();
    const Creature& hero = HeroCreature();
    ASSERT_TRUE(mapValid(hero.x, hero.y));
    // The hero must land on a free cell that records only the hero, and playerX/playerY must
    // mirror his position.
    EXPECT_EQ(mapGetCommand(hero.x, hero.y), CMD_FREE) << "floor " << floor;
    EXPECT_EQ(GetMapCreature(hero.x, hero.y), playerIndex) << "floor " << floor;
    EXPECT_EQ(playerX, hero.x);
    EXPECT_EQ(playerY, hero.y);
  }
}

TEST_F(LocationTest, OutOfRangeLocationStillBuildsALevel) {
  tower.locationId = 26;
  tower.floor = 1;
  tower.danger = 777;
  tower.MoveToLocation();
  EXPECT_EQ(tower.name, "ERROR-OOR");
  EXPECT_EQ(tower.shortName, "ERROR-OOR");
  EXPECT_EQ(tower.floors, 1);
  // For an out-of-range id, the danger set by hand is kept rather than recomputed.
  EXPECT_EQ(tower.danger, 777);
  EXPECT_TRUE(mapValid(HeroCreature().x, HeroCreature().y));
}

TEST_F(LocationTest, FixedMonstersOfTheArmouryAndTheThroneRoom) {
  tower.locationId = kLocArmoury;
  tower.floor = 1;
  tower.MoveToLocation();
  // Kind 108 appears on Armoury floor 2 but not on floor 1, and the Armoury asks for 90 items.
  EXPECT_EQ(CountKind(108), 0);
  EXPECT_EQ(lgGetParam(kLgParamItemCount), 90);
  tower.floor = 2;
  tower.MoveToLocation();
  EXPECT_EQ(CountKind(108), 1);

  tower.locationId = kLocBarracks;
  tower.floor = 3;
  tower.MoveToLocation();
  EXPECT_EQ(CountKind(109), 1);
  // A later level keeps no creature from the earlier one.
  EXPECT_EQ(CountKind(108), 0);

  // Development mode puts Xelnox on every level.
  debugDisplay = 1;
  tower.locationId = kLocEntrance;
  tower.MoveToLocation();
  debugDisplay = 0;
  EXPECT_EQ(CountKind(137), 1);

  tower.locationId = kLocThroneRoom;
  tower.floor = 1;
  tower.MoveToLocation();
  EXPECT_EQ(CountKind(137), 1);
  EXPECT_EQ(CountKind(133), 2);
  int x, y;
  // The Throne Room has no stairs down, so the climb ends there.
  EXPECT_FALSE(FindStairs(x, y));
}

TEST_F(LocationTest, StairsOpenTheMagicStairsAndEnterTheChosenLocation) {
  TakeStairs();
  ASSERT_EQ(gameMode, MODE_STAIRS);
  // Taking the first stairs advances the stage to 1 and shows slot 1 (Barracks) and slot 2
  // (Armoury); the selection starts on the empty slot 0.
  EXPECT_EQ(tower.stage, 1);
  ASSERT_TRUE(driver.Play("<idle>"));
  EXPECT_EQ(ScreenRow(0).substr(40, 12), "Magic stairs");
  EXPECT_EQ(ScreenRow(10).substr(51, 13), " 1 - Barracks");
  EXPECT_EQ(ScreenRow(11).substr(51, 12), " 2 - Armoury");
  EXPECT_NE(ScreenDump().find("Selected branch 0  LocID 0"), std::string::npos);

  // Enter on the empty slot does nothing.
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(gameMode, MODE_STAIRS);

  ASSERT_TRUE(driver.Play("<Down> <Down>"));
  // Two Downs from slot 0 select slot 2, the Armoury with id 16, and show its description.
  EXPECT_NE(ScreenDump().find("Selected branch 2  LocID 16"), std::string::npos);
  EXPECT_NE(ScreenDump().find("(Armoury)"), std::string::npos);
  EXPECT_NE(ScreenDump().find("Lots of items"), std::string::npos);
  ASSERT_TRUE(driver.Play("<Up> <Enter>"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(tower.name, "Barracks");
  EXPECT_EQ(tower.floor, 1);
  EXPECT_EQ(tower.floors, 3);
  EXPECT_EQ(tower.danger, 100);

  // Barracks has three floors, so its stairs go to floor 2 (danger 200) without the screen.
  TakeStairs();
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(tower.floor, 2);
  EXPECT_EQ(tower.danger, 200);
}

TEST_F(LocationTest, CancelKeepsTheLevelAndTheNextStairsEnterTheHighlightedLocation) {
  TakeStairs();
  ASSERT_EQ(gameMode, MODE_STAIRS);
  std::string level = folder.ReadFile("data/temp.txt");
  int hx = HeroCreature().x, hy = HeroCreature().y;
  // 'c' with the Armoury highlighted stores the Armoury with floor 0 but keeps the current level
  // file and hero position.
  ASSERT_TRUE(driver.Play("<Down> <Down> c"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(tower.floor, 0);
  EXPECT_EQ(tower.locationId, kLocArmoury);
  EXPECT_EQ(folder.ReadFile("data/temp.txt"), level);
  EXPECT_EQ(HeroCreature().x, hx);
  EXPECT_EQ(HeroCreature().y, hy);

  // The stored floor 0 makes the next stairs enter Armoury floor 1 directly.
  TakeStairs();
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(tower.name, "Armoury");
  EXPECT_EQ(tower.floor, 1);
  EXPECT_EQ(tower.danger, 200);
}

TEST_F(LocationTest, CancelOnAnEmptySlotOffersTheSameLocationsAgain) {
  TakeStairs();
  ASSERT_EQ(gameMode, MODE_STAIRS);
  ASSERT_TRUE(driver.Play("c"));
  EXPECT_EQ(gameMode, MODE_PLAY);
  // Cancelling on the empty slot stores id 0, so the next stairs open the stage 1 screen again.
  EXPECT_EQ(tower.locationId, 0);
  TakeStairs();
  EXPECT_EQ(gameMode, MODE_STAIRS);
  EXPECT_EQ(tower.stage, 1);
  EXPECT_EQ(tower.choices[1], kLocBarracks);
  EXPECT_EQ(tower.choices[2], kLocArmoury);
}

TEST_F(LocationTest, LeavingTheStairsScreenWithoutChoosingOffersTheSameStageAgain) {
  // The menu, the quit question and an aimed spell all lead back to play from the screen.
  const char* ways[] = {"? <Space>", "q n", "<F1> <Esc>"};
  TakeStairs();
  for (const char* way : ways) {
    ASSERT_EQ(gameMode, MODE_STAIRS) << way;
    // The selection is reset each round so that one Down always highlights Barracks before
    // leaving.
    tower.stairsList.selected = 0;
    ASSERT_TRUE(driver.Play(std::string("<Down> ") + way));  // "Barracks" highlighted
    ASSERT_EQ(gameMode, MODE_PLAY) << way;
    EXPECT_EQ(tower.name, "Entrance") << way;
    TakeStairs();
    ASSERT_EQ(gameMode, MODE_STAIRS) << way;
    EXPECT_EQ(tower.stage, 1) << way;
    EXPECT_EQ(tower.choices[1], kLocBarracks) << way;
    EXPECT_EQ(tower.choices[2], kLocArmoury) << way;
  }
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(tower.name, "Barracks");
  EXPECT_EQ(tower.floor, 1);
}

TEST_F(LocationTest, TheClimbReachesTheThroneRoomByStairs) {
  const char* path[] = {"Entrance", "Barracks", "Soldier quarters", "Crypt", "Hall of the dead",
                        "Necromancer's chamber", "Throne Room"};
  int step = 0;
  // The guard caps the loop at 40 stair steps; multi-floor locations just advance a floor, and
  // each stairs screen is answered with slot 1, which follows the path list.
  for (int guard = 0; guard < 40 && tower.locationId != kLocThroneRoom; ++guard) {
    EXPECT_EQ(tower.name, path[step]);
    TakeStairs();
    if (gameMode == MODE_STAIRS) {
      step++;
      tower.stairsList.selected = 0;
      ASSERT_TRUE(driver.Play("<Down> <Enter>"));  // slot 1
      ASSERT_EQ(gameMode, MODE_PLAY);
      EXPECT_EQ(tower.name, path[step]);
      EXPECT_EQ(tower.floor, 1);
    }
  }
  EXPECT_EQ(tower.name, "Throne Room");
  EXPECT_EQ(tower.stage, 6);
  EXPECT_EQ(tower.danger, 1000);
}

}  // namespace
