#pragma once
// The grid of the level in play: 80 x 20 cells, stored column first, every access checked.
#include <cstdint>

constexpr int MAP_WIDTH = 80;
constexpr int MAP_HEIGHT = 20;

struct MapCell {
  int32_t type;
  int32_t command;
  uint8_t passable;
  int8_t blocksSight;  // stops sight when greater than 0
  uint8_t visible;
  uint8_t explored;
  int32_t tileData;
  int32_t creature;  // creature index; 0 = none
  int8_t itemGlyph;  // 0 = no pile
  int32_t itemColour;
  uint8_t effectGlyph;  // transient effect drawn over everything; 0 = none
  int32_t effectColour;
  int32_t effectFrames;
};

// map[x][y]
extern MapCell map[MAP_WIDTH][MAP_HEIGHT];
// Stands in for cells outside the grid; zeroed whenever it is handed out.
extern MapCell scratchCell;

// Cell commands (features and markers).
constexpr int32_t CMD_NONE = 0;
constexpr int32_t CMD_FREE = 2;
constexpr int32_t CMD_STAIRS_UP = 3;
constexpr int32_t CMD_STAIRS_DOWN = 4;
constexpr int32_t CMD_POOL_DRUNK = 22;
constexpr int32_t CMD_CHEST_EMPTY = 23;
constexpr int32_t CMD_DOOR_OPEN = 24;
constexpr int32_t CMD_DOOR_CLOSED = 25;
constexpr int32_t CMD_PORTAL = 26;
constexpr int32_t CMD_UNKNOWN = 27;
constexpr int32_t CMD_POOL = 30;
constexpr int32_t CMD_MEETING = 34;

struct MapPoint {
  int32_t x;
  int32_t y;
};

inline bool mapValid(int x, int y) { return x >= 0 && x < MAP_WIDTH && y >= 0 && y < MAP_HEIGHT; }

// Checked accessors: invalid coordinates log a fixed message and use cell (0, 0).
int GetMapType(int x, int y);
int mapTypeAt(int x, int y);
// Returns 1 when the new type is not passable.
int SetMap(int x, int y, int type);
int mapGetCommand(int x, int y);
void mapSetCommand(int x, int y, int command);
int mapGetTileData(int x, int y);
void mapSetTileData(int x, int y, int value);
// 0 when a creature stands there, else the passable flag.
int mapIsPassable(int x, int y);
int mapIsVisible(int x, int y);
void SetMapCreature(int x, int y, int index);
int GetMapCreature(int x, int y);
void SetMapItemGfx(int x, int y, int glyph);

// Quiet accessors: no message; outside the grid they read 0 or hand out the zeroed scratch cell.
MapCell& mapCell(int x, int y);
int mapIsOpen(int x, int y);
int mapIsTransparent(int x, int y);
void mapMarkVisible(int x, int y);
void mapSetExplored(int x, int y, int flag);

// Glyph and colour the terrain layer draws for a cell type.
char mapTypeGlyph(int type);
int mapTypeColour(int type);

// Empties the level: cells, item piles and the monsters of the old level.
void mapClear();
// Builds the level from a text map of 20 lines of 80 characters.
void mapLoadText(const char* fileName, int extended);
// The same from bytes in memory: a floor map that could not be written to its file.
void mapLoadTextBytes(const char* bytes, int size, int extended);
// A cell with command 2, (0, 0) when there is none.
MapPoint mapSearchRandomFree();
void mapRebuildCreatures();
// Moves creature `index` to (x, y) when the cell is passable; non-zero on success.
int MoveCreature(int index, int x, int y);
void mapComputeFov();
bool mapLineOfSight(int x0, int y0, int x1, int y1, int scale);
void DrawMap(int left, int top);
// True while a shot's trail still has frames to show.
bool mapEffectShowing();
