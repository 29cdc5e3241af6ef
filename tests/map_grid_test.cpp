#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "foundation/random.h"
#include "shell/game_state.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"

namespace {

// A 20-line text map: every row given is padded with '#' to 80 characters, missing rows are walls.
std::string TextMap(const std::vector<std::string>& rows, const char* lineEnd = "\n") {
  std::string out;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[y] : "";
    row.resize(MAP_WIDTH, '#');
    out += row + lineEnd;
  }
  return out;
}

class MapGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    creatures.Clear();
    mapClear();
    visionCheat = 0;
    textScreen.Reset();
  }
  void TearDown() override {
    creatures.Clear();
    mapClear();
    visionCheat = 0;
  }
  void Load(const std::string& text, int extended = 0) {
    folder.WriteFile("data/temp.txt", text);
    mapLoadText("data/temp.txt", extended);
  }
  // Puts the hero on (x, y) as the game does.
  void PlaceHero(int x, int y) {
    Creature& hero = creatures.At(playerIndex);
    hero = Creature{};
    hero.lifeState = LIFE_ACTIVE;
    hero.party = 1;
    hero.glyph = '@';
    hero.colour = 14;
    hero.x = playerX = x;
    hero.y = playerY = y;
    mapRebuildCreatures();
  }
  TempGameFolder folder;
};

TEST_F(MapGrid, SetMapDerivesPassabilitySightAndDoorCommands) {
  struct Case {
    int type;
    int passable;
    int command;  // command left by SetMap when it was 7 before
    int result;
  };
  const Case cases[] = {{0, 1, 7, 0}, {1, 0, 7, 1}, {2, 1, 24, 0}, {3, 0, 25, 1}, {29, 0, 7, 1}, {34, 1, 7, 0}};
  for (const Case& c : cases) {
    mapSetCommand(4, 4, 7);
    EXPECT_EQ(SetMap(4, 4, c.type), c.result) << c.type;
    EXPECT_EQ(GetMapType(4, 4), c.type);
    EXPECT_EQ(mapIsOpen(4, 4), c.passable) << c.type;
    EXPECT_EQ(mapIsTransparent(4, 4), c.passable) << c.type;
    EXPECT_EQ(mapGetCommand(4, 4), c.command) << c.type;
  }
}

TEST_F(MapGrid, CheckedAccessorsLogTheirMessageAndUseCellZero) {
  map[0][0].creature = 9;
  map[0][0].type = 5;
  EXPECT_EQ(GetMapCreature(80, 5), 9);
  EXPECT_EQ(GetMapType(0, 20), 5);
  EXPECT_EQ(mapTypeAt(-1, 0), 5);
  SetMap(-1, -1, 1);  // lands on cell (0, 0)
  EXPECT_EQ(map[0][0].type, 1);
  EXPECT_EQ(map[0][0].passable, 0);
  mapSetCommand(100, 0, 4);
  EXPECT_EQ(mapGetCommand(-3, 7), 4);
  mapSetTileData(0, -1, 12);
  EXPECT_EQ(mapGetTileData(0, 0), 12);
  SetMapCreature(99, 99, 3);
  EXPECT_EQ(map[0][0].creature, 3);
  EXPECT_EQ(mapIsPassable(80, 0), 0);
  SetMapItemGfx(80, 19, '!');
  EXPECT_EQ(map[0][0].itemGlyph, '!');
  EXPECT_EQ(mapIsVisible(0, 20), map[0][0].visible);
  EXPECT_EQ(folder.Log(),
            "MACROMAPTEST (GetMapCreature) - invalid coords\n"
            "MACROMAPTEST (GetMapType) - invalid coords\n"
            "MACRO_MAP_TEST - invalid coords\n"
            "MACROMAPTEST (SetMap) - invalid coords\n"
            "MACROMAPTEST (mapSetCommand) - invalid coords\n"
            "MACROMAPTEST (mapGetCommand) - invalid coords (-3,7)\n"
            "MACROMAPTEST_STD - invalid coords\n"
            "MACROMAPTEST (SetMapCreature) - invalid coords\n"
            "MACROMAPTEST (mapIsPassable) - invalid coords\n"
            "MACROMAPTEST (SetMapItemGfx) - invalid coords\n"
            "MACROMAPTEST (mapIsVisible) - invalid coords\n");
}

TEST_F(MapGrid, QuietAccessorsOutsideTheGrid) {
  mapCell(-1, 0).type = 7;
  mapCell(-1, 0).creature = 3;
  EXPECT_EQ(mapCell(-1, 0).type, 0);
  EXPECT_EQ(mapCell(80, 0).creature, 0);
  EXPECT_EQ(mapIsOpen(-1, 0), 0);
  EXPECT_EQ(mapIsTransparent(0, 20), 0);
  mapMarkVisible(80, 0);
  mapSetExplored(-1, -1, 1);
  EXPECT_EQ(map[0][0].visible + map[0][0].explored, 0);
  EXPECT_EQ(folder.Log(), "");
}

TEST_F(MapGrid, CreaturesBlockCellsAndMoveOnlyOntoPassableOnes) {
  Load(TextMap({"#####", "#...#", "#.+.#", "#####"}));
  PlaceHero(1, 1);
  EXPECT_EQ(GetMapCreature(1, 1), playerIndex);
  EXPECT_EQ(mapIsPassable(1, 1), 0);  // the hero stands there
  EXPECT_EQ(mapIsOpen(1, 1), 1);

  EXPECT_EQ(MoveCreature(playerIndex, 2, 2), 0);  // closed door
  EXPECT_EQ(MoveCreature(playerIndex, 0, 0), 0);  // wall
  EXPECT_NE(MoveCreature(playerIndex, 3, 2), 0);
  EXPECT_EQ(creatures.At(playerIndex).x, 3);
  EXPECT_EQ(GetMapCreature(1, 1), 0);
  EXPECT_EQ(GetMapCreature(3, 2), playerIndex);

  // mapClear keeps the hero and removes the monsters of the old level.
  Creature& monster = creatures.At(2);
  monster.lifeState = LIFE_ACTIVE;
  mapClear();
  EXPECT_EQ(monster.lifeState, 0);
  EXPECT_EQ(creatures.At(playerIndex).lifeState, LIFE_ACTIVE);
}

TEST_F(MapGrid, LoadTextReadsLfAndCrLfMapsAlike) {
  std::vector<std::string> rows = {"#*+<>^X.M", "#\"-.=HMTdlrs"};
  Load(TextMap(rows));
  struct Cell {
    int x, y, type, command;
  };
  const Cell plain[] = {{0, 0, 1, 0}, {1, 0, 0, 2}, {2, 0, 3, 25}, {3, 0, 4, 3}, {4, 0, 5, 4},
                        {5, 0, 7, 0}, {6, 0, 1, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}, {11, 1, 0, 0}};
  for (const Cell& c : plain) {
    EXPECT_EQ(GetMapType(c.x, c.y), c.type) << c.x << "," << c.y;
    EXPECT_EQ(mapGetCommand(c.x, c.y), c.command) << c.x << "," << c.y;
  }
  EXPECT_EQ(GetMapType(79, 19), 1);

  Load(TextMap(rows, "\r\n"), 1);
  const int extended[] = {1, 11, 20, 10, 13, 9, 8, 12, 15, 17, 14, 19};
  for (int x = 0; x < 12; ++x) EXPECT_EQ(GetMapType(x, 1), extended[x]) << x;
  EXPECT_EQ(GetMapType(8, 0), 8);
  EXPECT_EQ(GetMapType(79, 19), 1);
  EXPECT_EQ(folder.Log(), "");
}

TEST_F(MapGrid, LoadTextSkipsHighAndNulBytesAndStopsOnShortFiles) {
  // Bytes above 127 and NUL bytes count as separators and shift the rest of the map.
  std::string text = TextMap({std::string("*\x80\x00*", 4) + "+"});
  Load(text);
  EXPECT_EQ(mapGetCommand(0, 0), 2);
  EXPECT_EQ(mapGetCommand(1, 0), 2);
  EXPECT_EQ(GetMapType(2, 0), 3);
  // Two bytes went missing: the last two cells of the map had nothing to read.
  EXPECT_NE(folder.Log().find("[loadmap] fatal error.\n"), std::string::npos);
  EXPECT_EQ(GetMapType(78, 19), 0);

  Load(TextMap({"*"}).substr(0, 81 * 3));  // three rows only
  EXPECT_EQ(mapGetCommand(0, 0), 2);
  EXPECT_EQ(GetMapType(79, 2), 1);
  EXPECT_EQ(GetMapType(0, 3), 0);  // as mapClear left it
  EXPECT_EQ(mapIsOpen(0, 3), 0);
}

TEST_F(MapGrid, LoadTextOfAMissingFileClearsTheLevel) {
  Load(TextMap({"*"}));
  mapLoadText("data/none.txt", 0);
  EXPECT_EQ(mapGetCommand(0, 0), 0);
  std::string log = folder.Log();
  EXPECT_NE(log.find("[CFileRW]"), std::string::npos);
  EXPECT_NE(log.find("[loadmap] fatal error.\n"), std::string::npos);
}

// The first random index the generator gives after this seed.
int StartIndex(uint32_t seed) {
  RandomSeed(seed);
  int i = RandomRange(0, MAP_WIDTH * MAP_HEIGHT - 1);
  RandomSeed(seed);
  return i;
}

TEST_F(MapGrid, SearchRandomFreeWrapsFallsBackAndGivesUp) {
  uint32_t seed = 1;
  while (StartIndex(seed) < 1300) ++seed;
  int start = StartIndex(seed);

  // 500 probes on: past index 1599 and on from 0.
  int wrapped = start + 500 - 1600;
  mapSetCommand(wrapped % 80, wrapped / 80, CMD_FREE);
  StartIndex(seed);
  MapPoint p = mapSearchRandomFree();
  EXPECT_EQ(p.x + 80 * p.y, wrapped);
  EXPECT_EQ(folder.Log(), "");

  // Just before the start: out of reach of 1001 probes, found by the row scan.
  mapSetCommand(wrapped % 80, wrapped / 80, 0);
  int before = start - 1;
  mapSetCommand(before % 80, before / 80, CMD_FREE);
  StartIndex(seed);
  p = mapSearchRandomFree();
  EXPECT_EQ(p.x + 80 * p.y, before);
  EXPECT_EQ(folder.Log(), "[mapSearchRandomFree] - warning!\n");

  mapSetCommand(before % 80, before / 80, 0);
  p = mapSearchRandomFree();
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(folder.Log(),
            "[mapSearchRandomFree] - warning!\n[mapSearchRandomFree] - warning!\n"
            "[mapSearchRandomFree] - out of free slots?\n");
}

TEST_F(MapGrid, LineOfSightTestsTheEndButNotTheStart) {
  Load(TextMap({"##########", "#........#", "#...#....#", "#........#"}));
  EXPECT_TRUE(mapLineOfSight(1, 1, 8, 1, 1));
  EXPECT_FALSE(mapLineOfSight(1, 2, 8, 2, 1));  // the pillar at (4, 2)
  EXPECT_TRUE(mapLineOfSight(0, 1, 1, 1, 1));   // from inside a wall
  EXPECT_FALSE(mapLineOfSight(1, 1, 0, 1, 1));  // onto a wall
  EXPECT_TRUE(mapLineOfSight(3, 3, 3, 3, 1));
}

TEST_F(MapGrid, FovLightsCorridorWallsAndRemembersWallsBesideSeenFloor) {
  // A corridor along row 5 with a side room; the hero at its west end.
  Load(TextMap({"", "", "", "", "",                      //
                "#**********************************#",  //
                "###############+####################"}));
  PlaceHero(1, 5);
  DrawMap(0, 6);
  // The rays light both corridor walls up to the far end.
  for (int x = 0; x <= 35; ++x) {
    EXPECT_TRUE(map[x][4].visible) << x;
    EXPECT_TRUE(map[x][6].visible) << x;
    EXPECT_TRUE(map[x][5].explored) << x;
  }
  EXPECT_FALSE(map[36][4].visible);
  EXPECT_FALSE(map[1][3].visible);
  // The door is drawn from the map in its own colour; far walls stay unknown (blank).
  EXPECT_EQ(TextCharAt(15, 12), '+');
  EXPECT_EQ(TextForegroundAt(15, 12), 103);
  EXPECT_EQ(TextCharAt(1, 9), ' ');
  EXPECT_EQ(TextForegroundAt(1, 11), 14);  // the hero
  EXPECT_EQ(TextCharAt(1, 11), '@');
}

TEST_F(MapGrid, ExploredWallsOutOfSightAreDrawnInColourSeven) {
  // A room with a pillar at (3, 3): the wall at (5, 5) lies beside floor the hero sees, but the
  // pillar hides it.
  Load(TextMap({"########", "#......#", "#......#", "#..#...#", "#......#", "########"}));
  PlaceHero(1, 1);
  DrawMap(0, 6);
  EXPECT_TRUE(map[5][4].visible);
  EXPECT_FALSE(map[5][5].visible);
  EXPECT_TRUE(map[5][5].explored);
  EXPECT_EQ(TextCharAt(5, 11), '#');
  EXPECT_EQ(TextForegroundAt(5, 11), 7);
  EXPECT_EQ(TextCharAt(4, 10), ' ');  // floor behind the pillar, never seen
  EXPECT_EQ(TextForegroundAt(4, 10), 1);

  visionCheat = 1;
  DrawMap(0, 6);
  EXPECT_EQ(TextCharAt(4, 10), '.');
  EXPECT_EQ(TextForegroundAt(5, 11), 101);
}

TEST_F(MapGrid, ItemsCreaturesAndEffectsLayers) {
  Load(TextMap({"#####", "#***#", "#***#", "#####"}));
  PlaceHero(1, 1);
  map[2][1].itemGlyph = '!';
  map[2][1].itemColour = 13;
  map[3][1].itemGlyph = 5;  // control codes show as '%'
  map[3][1].itemColour = 12;
  Creature& monster = creatures.At(2);
  monster = Creature{};
  monster.lifeState = LIFE_ACTIVE;
  monster.glyph = 'o';
  monster.colour = 20;
  monster.highlight = 1;
  monster.x = 2;
  monster.y = 2;
  map[3][2].effectGlyph = '*';
  map[3][2].effectColour = 96;
  map[3][2].effectFrames = 10;
  for (int frame = 1; frame <= 11; ++frame) {
    textScreen.Reset();
    DrawMap(0, 6);
    if (frame <= 10) {
      EXPECT_EQ(TextCharAt(3, 8), '*') << frame;
      EXPECT_EQ(TextForegroundAt(3, 8), 96);
    } else {
      EXPECT_EQ(TextCharAt(3, 8), '.');
    }
  }
  EXPECT_EQ(map[3][2].effectFrames, 0);
  EXPECT_EQ(TextCharAt(2, 7), '!');
  EXPECT_EQ(TextForegroundAt(2, 7), 13);
  EXPECT_EQ(TextCharAt(3, 7), '%');
  EXPECT_EQ(TextCharAt(2, 8), 'o');
  EXPECT_EQ(TextForegroundAt(2, 8), 15);  // highlighted after a hit
}

}  // namespace
