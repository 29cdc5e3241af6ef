// The fast field of view and map drawing against a plain reading of their rules, on many
// generated floors and random grids: the same visible and explored cells, the same text cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "foundation/random.h"
#include "levelgen/template_map.h"
#include "shell/game_state.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"

namespace {

// Field of view step by step through the public line of sight and the quiet accessors.
void ReferenceFov() {
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) map[x][y].visible = mapLineOfSight(x, y, playerX, playerY, 1) ? 1 : 0;
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      if (!map[x][y].passable || !map[x][y].visible) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (!mapIsOpen(x + dx, y + dy)) mapSetExplored(x + dx, y + dy, 1);
    }
  const int rays[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& r : rays)
    for (int step = 0; step < 100; ++step) {
      int cx = playerX + r[0] * step, cy = playerY + r[1] * step;
      mapMarkVisible(cx + r[1], cy + r[0]);
      mapMarkVisible(cx - r[1], cy - r[0]);
      if (!mapIsTransparent(cx, cy)) break;
    }
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (map[x][y].visible) map[x][y].explored = 1;
}

void ReferenceGlyph(int x, int y, int colour, char glyph) {
  TextGotoXY(x, y);
  TextColor(static_cast<uint8_t>(colour));
  TextPrintf("%c", glyph);
}

// The map drawn layer by layer with the formatted print, as its rules read.
void ReferenceDrawMap(int left, int top) {
  ReferenceFov();
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& c = map[x][y];
      char glyph = mapTypeGlyph(c.type);
      int colour = mapTypeColour(c.type);
      if (!visionCheat && !c.visible) colour = 7;
      if (!visionCheat && !c.explored) colour = 1, glyph = ' ';
      ReferenceGlyph(x + left, y + top, colour, glyph);
    }
  int colour = 100;
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& c = map[x][y];
      int glyph = c.itemGlyph;
      if (glyph != 0) colour = c.itemColour;
      if (!visionCheat && !c.visible) colour = 7;
      if (!visionCheat && !c.explored) colour = 1, glyph = 0;
      if (glyph >= 32) ReferenceGlyph(x + left, y + top, colour, static_cast<char>(glyph));
      else if (glyph > 0) ReferenceGlyph(x + left, y + top, colour, '%');
    }
  for (int i = 0; i < dvector<Creature>::kCapacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState < 1 || !mapValid(c.x, c.y)) continue;
    if (map[c.x][c.y].visible || visionCheat) ReferenceGlyph(c.x + left, c.y + top, c.highlight ? 15 : c.colour, c.glyph);
  }
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      MapCell& c = map[x][y];
      if (c.effectGlyph == 0 || c.effectFrames <= 0) continue;
      --c.effectFrames;
      ReferenceGlyph(x + left, y + top, c.effectColour, static_cast<char>(c.effectGlyph));
    }
}

using Grid = std::vector<MapCell>;
Grid Save() { return Grid(&map[0][0], &map[0][0] + MAP_WIDTH * MAP_HEIGHT); }
void Restore(const Grid& g) { std::memcpy(&map[0][0], g.data(), sizeof map); }

// First cell whose visible or explored flag differs, for the failure message.
::testing::AssertionResult SameSight(const Grid& want, const Grid& got) {
  for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i)
    if (want[i].visible != got[i].visible || want[i].explored != got[i].explored)
      return ::testing::AssertionFailure() << "cell (" << i / MAP_HEIGHT << ", " << i % MAP_HEIGHT << ") visible "
                                           << int(got[i].visible) << " explored " << int(got[i].explored)
                                           << ", expected " << int(want[i].visible) << " " << int(want[i].explored);
  return ::testing::AssertionSuccess();
}

// Runs both field-of-view computations from the same grid with the hero at (x, y); both
// start from explored cells left by earlier heroes, so accumulation is compared too.
::testing::AssertionResult FovMatches(int x, int y) {
  playerX = x;
  playerY = y;
  Grid start = Save();
  ReferenceFov();
  Grid want = Save();
  Restore(start);
  mapComputeFov();
  ::testing::AssertionResult same = SameSight(want, Save());
  if (!same) same << " with the hero at (" << x << ", " << y << ")";
  return same;
}

class MapFovReference : public ::testing::Test {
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
    playerX = playerY = 0;
  }
  TempGameFolder folder;
};

TEST_F(MapFovReference, GeneratedFloorsFromEveryStandingCell) {
  folder.CopyShipped("data");
  for (int seed = 1; seed <= 24; ++seed) {
    lgBuildTemplateMap(seed);
    mapLoadText("data/temp.txt", seed % 2);
    // Some doors stand open, so sight runs through them.
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x)
        if (mapGetCommand(x, y) == CMD_DOOR_CLOSED && (x + y + seed) % 2 == 0) SetMap(x, y, 2);
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x)
        if (map[x][y].passable && (x * 7 + y * 3 + seed) % 5 == 0) {
          ASSERT_TRUE(FovMatches(x, y)) << "seed " << seed;
        }
  }
}

TEST_F(MapFovReference, RandomGridsFromEveryCellAndOffTheGrid) {
  RandomSeed(99);
  // Sparse to dense walls; the hero also stands in walls, on the edges and corners, and off
  // the grid, where no line reaches him.
  const int wallsPercent[] = {0, 5, 20, 45, 80, 100};
  for (int walls : wallsPercent) {
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x) {
        int type = RandomBelow(100) < walls ? (RandomBit() ? 1 : 3) : (RandomBit() ? 0 : 29 * RandomBit());
        SetMap(x, y, type);
        map[x][y].explored = 0;
      }
    for (int y = 0; y < MAP_HEIGHT; ++y)
      for (int x = 0; x < MAP_WIDTH; ++x)
        if ((x + y * 3) % 4 == 0 || x == 0 || y == 0 || x == MAP_WIDTH - 1 || y == MAP_HEIGHT - 1) {
          ASSERT_TRUE(FovMatches(x, y)) << walls << "% walls";
        }
    const MapPoint outside[] = {{-1, 5}, {80, 5}, {5, -1}, {5, 20}, {-3, -3}, {200, 40}};
    for (MapPoint p : outside) ASSERT_TRUE(FovMatches(p.x, p.y)) << walls << "% walls";
  }
}

TEST_F(MapFovReference, DrawMapWritesTheSameCellsAndCursor) {
  folder.CopyShipped("data");
  lgBuildTemplateMap(5);
  mapLoadText("data/temp.txt", 0);
  // Item glyphs of every kind: none, control codes drawn as '%', printable, negative.
  const int itemGlyphs[] = {0, 1, 10, 31, 32, 'a', 126, -5};
  int n = 0;
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (map[x][y].passable && ++n % 3 == 0) {
        map[x][y].itemGlyph = static_cast<int8_t>(itemGlyphs[n % 8]);
        map[x][y].itemColour = n % 120;
      }
  // Creatures with a zero glyph and a newline glyph print nothing and a line break.
  const char creatureGlyphs[] = {'@', 'o', 0, 10, 'g'};
  for (int i = 1; i <= 5; ++i) {
    Creature& c = creatures.At(i);
    c.lifeState = LIFE_ACTIVE;
    c.glyph = creatureGlyphs[i - 1];
    c.colour = 10 + i;
    c.highlight = i == 2;
  }
  n = 0;
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x)
      if (map[x][y].passable && ++n % 11 == 0) {
        int i = 1 + (n / 11) % 5;
        if (creatures.At(i).x == 0) creatures.At(i).x = x, creatures.At(i).y = y;
      }
  mapRebuildCreatures();
  map[10][5].effectGlyph = '*';
  map[10][5].effectColour = 15;
  map[10][5].effectFrames = 2;
  map[70][19].effectGlyph = 200;
  map[70][19].effectColour = 3;
  map[70][19].effectFrames = 1;
  for (int cheat = 0; cheat <= 1; ++cheat) {
    visionCheat = cheat;
    for (int frame = 0; frame < 3; ++frame) {
      playerX = creatures.At(1).x + frame;
      playerY = creatures.At(1).y;
      Grid start = Save();
      textScreen.Reset();
      ReferenceDrawMap(0, 6);
      CTextScreen want = textScreen;
      Grid wantGrid = Save();
      Restore(start);
      textScreen.Reset();
      DrawMap(0, 6);
      ASSERT_EQ(0, std::memcmp(want.cells, textScreen.cells, sizeof want.cells)) << "frame " << frame;
      ASSERT_EQ(want.cursorX, textScreen.cursorX);
      ASSERT_EQ(want.cursorY, textScreen.cursorY);
      ASSERT_EQ(want.curFg, textScreen.curFg);
      ASSERT_TRUE(SameSight(wantGrid, Save()));
      for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i) ASSERT_EQ(wantGrid[i].effectFrames, Save()[i].effectFrames);
    }
  }
}

}  // namespace
