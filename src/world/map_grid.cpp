/*
 * Holds the level as a grid of cells indexed map[x][y], together with the operations the rest of
 * the game runs on it. Most accessors go through Checked, which logs an off-grid pair and falls
 * back to cell (0, 0); the quiet variants return 0 or a zeroed scratch cell instead. SetMap
 * derives passability and sight blocking from a cell's type, and the text loaders build a whole
 * level through it. DrawMap recomputes the field of view on every call, then draws terrain, items,
 * creatures and effects in that order, each layer over the last.
 */
#include "world/map_grid.h"

#include <cstdlib>
#include <cstring>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "foundation/file_rw.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "shell/game_state.h"
#include "world/map_items.h"

// Memory runs down each column: cell (x, y) is element x * MAP_HEIGHT + y, and the field-of-view
// code relies on this layout.
MapCell map[MAP_WIDTH][MAP_HEIGHT];
// mapCell hands this out for off-grid pairs, so writes through it never reach the grid.
MapCell scratchCell;

namespace {

struct TypeLook {
  char glyph;
  int colour;
};

constexpr TypeLook kTypeLook[] = {
    {'.', 102}, {'#', 101}, {'/', 103}, {'+', 103}, {'<', 14}, {'>', 14},  {'<', 16},  {'^', 19},
    {'^', 0},   {'^', 9},   {'.', 18},  {'"', 18},  {'&', 19}, {'=', 22},  {'.', 6},   {'"', 14},
    {'#', 16},  {'=', 15},  {'*', 5},   {'.', 14},  {'=', 21}, {'=', 0},   {'.', 0},   {'&', 0},
    {'.', 9},   {'0', 21},  {'=', 14},  {'0', 22},  {'=', 6},  {'@', 3},   {'-', 14},  {'&', 14},
    {'-', 21},  {'-', 22},
};
constexpr int kTypeLookCount = sizeof kTypeLook / sizeof kTypeLook[0];
constexpr TypeLook kUnknownLook = {'?', 19};

// Negative types and types past the end of the table draw as kUnknownLook.
const TypeLook& LookOf(int type) {
  if (type < 0 || type >= kTypeLookCount) return kUnknownLook;
  return kTypeLook[type];
}

// The checked accessors' common rule: a bad pair is logged and cell (0, 0) stands in.
MapCell& Checked(int x, int y, const char* message) {
  // Off-grid writes through these accessors therefore change cell (0, 0).
  if (!mapValid(x, y)) {
    LogWrite(message);
    return map[0][0];
  }
  return map[x][y];
}

// At most kLoadRead bytes are read into the kLoadBuffer-byte buffer, so the tail of the buffer
// always stays zero.
constexpr int kLoadBuffer = 1800;
constexpr int kLoadRead = 1640;

}  // namespace

char mapTypeGlyph(int type) { return LookOf(type).glyph; }
int mapTypeColour(int type) { return LookOf(type).colour; }

int GetMapType(int x, int y) { return Checked(x, y, "MACROMAPTEST (GetMapType) - invalid coords\n").type; }

int mapTypeAt(int x, int y) { return Checked(x, y, "MACRO_MAP_TEST - invalid coords\n").type; }

int SetMap(int x, int y, int type) {
  MapCell& c = Checked(x, y, "MACROMAPTEST (SetMap) - invalid coords\n");
  c.type = type;
  uint8_t passable = 1;
  // Example: type 3 gives passable 0, blocksSight 1, the closed-door command and a return value of
  // 1. Types other than 2 and 3 keep their old command.
  if (type == 1 || type == 29) {
    passable = 0;
  } else if (type == 2) {
    c.command = CMD_DOOR_OPEN;
  } else if (type == 3) {
    passable = 0;
    c.command = CMD_DOOR_CLOSED;
  }
  c.passable = passable;
  c.blocksSight = static_cast<int8_t>(!passable);
  return passable ? 0 : 1;
}

int mapGetCommand(int x, int y) {
  if (!mapValid(x, y)) {
    LogPrintf("MACROMAPTEST (mapGetCommand) - invalid coords (%d,%d)", x, y);
    return map[0][0].command;
  }
  return map[x][y].command;
}

void mapSetCommand(int x, int y, int command) {
  Checked(x, y, "MACROMAPTEST (mapSetCommand) - invalid coords\n").command = command;
}

int mapGetTileData(int x, int y) { return Checked(x, y, "MACROMAPTEST_STD - invalid coords\n").tileData; }

void mapSetTileData(int x, int y, int value) {
  Checked(x, y, "MACROMAPTEST_STD - invalid coords\n").tileData = value;
}

// Any creature index other than 0 on the cell blocks it, whatever the terrain.
int mapIsPassable(int x, int y) {
  const MapCell& c = Checked(x, y, "MACROMAPTEST (mapIsPassable) - invalid coords");
  if (c.creature != 0) return 0;
  return c.passable;
}

int mapIsVisible(int x, int y) { return Checked(x, y, "MACROMAPTEST (mapIsVisible) - invalid coords").visible; }

void SetMapCreature(int x, int y, int index) {
  Checked(x, y, "MACROMAPTEST (SetMapCreature) - invalid coords\n").creature = index;
}

int GetMapCreature(int x, int y) {
  return Checked(x, y, "MACROMAPTEST (GetMapCreature) - invalid coords\n").creature;
}

void SetMapItemGfx(int x, int y, int glyph) {
  Checked(x, y, "MACROMAPTEST (SetMapItemGfx) - invalid coords\n").itemGlyph = static_cast<int8_t>(glyph);
}

MapCell& mapCell(int x, int y) {
  if (!mapValid(x, y)) {
    std::memset(&scratchCell, 0, sizeof scratchCell);
    return scratchCell;
  }
  return map[x][y];
}

int mapIsOpen(int x, int y) { return mapValid(x, y) ? map[x][y].passable : 0; }

// Off-grid cells count as opaque; a blocksSight of 0 or below is transparent.
int mapIsTransparent(int x, int y) { return mapValid(x, y) && map[x][y].blocksSight <= 0 ? 1 : 0; }

void mapMarkVisible(int x, int y) {
  if (mapValid(x, y)) map[x][y].visible = 1;
}

void mapSetExplored(int x, int y, int flag) {
  if (mapValid(x, y)) map[x][y].explored = static_cast<uint8_t>(flag);
}

void mapClear() {
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      MapCell& c = map[x][y];
      // The effect fields are left to run out on their own.
      c.type = c.command = 0;
      c.passable = 0;
      c.blocksSight = 0;
      c.visible = c.explored = 0;
      c.tileData = c.creature = 0;
      c.itemGlyph = 0;
      c.itemColour = 0;
    }
  }
  mapiClear();
  // Index 0 is skipped. From index 1 up, only creatures with party 0 are freed.
  for (int i = 1; i < dvector<Creature>::kCapacity; ++i) {
    Creature& c = creatures.At(i);
    if (c.party == 0) c.lifeState = LIFE_FREE;
  }
}

namespace {

// Bytes past what was read count as separators, so a short map runs out into the error.
unsigned char loadBuffer[kLoadBuffer];

void LoadTextBuffer(int extended) {
  const unsigned char* buffer = loadBuffer;
  int p = 0;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    // Bytes below 32 as signed char are skipped; this includes bytes of 128 and up. Line breaks
    // between cells therefore do not matter, and bytes are taken row by row, left to right.
    for (int x = 0; x < MAP_WIDTH; ++x) {
      while (p < kLoadBuffer && static_cast<signed char>(buffer[p]) < 32) ++p;
      if (p >= kLoadBuffer) {
        // Cells before the failure keep their loaded types; the rest stay as mapClear left them.
        ErrorBox("[loadmap] fatal error.");
        return;
      }
      char ch = static_cast<char>(buffer[p]);
      int type = 0;
      int command = CMD_NONE;
      switch (ch) {
        case '#':
        case 'X': type = 1; break;
        // '*' keeps floor type 0 and marks the cell free for mapSearchRandomFree.
        case '*': command = CMD_FREE; break;
        case '+': type = 3; command = CMD_DOOR_CLOSED; break;
        case '<': type = 4; command = CMD_STAIRS_UP; break;
        case '>': type = 5; command = CMD_STAIRS_DOWN; break;
        case '^': type = 7; break;
        default: break;
      }
      if (extended) {
        switch (ch) {
          case '"': type = 11; break;
          case '-': type = 20; break;
          case '.': type = 10; break;
          case '=': type = 13; break;
          case 'H': type = 9; break;
          case 'M': type = 8; break;
          case 'T': type = 12; break;
          case 'd': type = 15; break;
          case 'l': type = 17; break;
          case 'r': type = 14; break;
          case 's': type = 19; break;
          default: break;
        }
      }
      SetMap(x, y, type);
      // The command is written after SetMap, so every cell ends with either CMD_NONE or the
      // character's command, even where SetMap set a door command.
      mapSetCommand(x, y, command);
      ++p;
    }
  }
}

}  // namespace

void mapLoadText(const char* fileName, int extended) {
  mapClear();
  std::memset(loadBuffer, 0, sizeof loadBuffer);
  // If the file does not open, the buffer stays all zero and loading fails at the first cell.
  if (FileOpenRead(fileName)) {
    int size = FileSize();
    FileRead(loadBuffer, size < kLoadRead ? size : kLoadRead);
    FileClose();
  }
  LoadTextBuffer(extended);
}

void mapLoadTextBytes(const char* bytes, int size, int extended) {
  mapClear();
  std::memset(loadBuffer, 0, sizeof loadBuffer);
  if (bytes != nullptr && size > 0) std::memcpy(loadBuffer, bytes, static_cast<size_t>(size < kLoadRead ? size : kLoadRead));
  LoadTextBuffer(extended);
}

MapPoint mapSearchRandomFree() {
  constexpr int kCells = MAP_WIDTH * MAP_HEIGHT;
  // i is a row-major index (x = i % MAP_WIDTH), unlike the column-major storage. The walk goes
  // forward from a random start and wraps at the end.
  int i = RandomRange(0, kCells - 1);
  int probes = 0;
  for (;;) {
    if (i >= kCells) i -= kCells;
    int x = i % MAP_WIDTH;
    int y = i / MAP_WIDTH;
    ++i;
    if (mapGetCommand(x, y) == CMD_FREE) return {x, y};
    // 1001 cells are probed before the full scan from (0, 0).
    if (++probes > 1000) {
      LogWrite("[mapSearchRandomFree] - warning!\n");
      break;
    }
  }
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      if (mapGetCommand(x, y) == CMD_FREE) return {x, y};
    }
  }
  LogWrite("[mapSearchRandomFree] - out of free slots?\n");
  return {0, 0};
}

void mapRebuildCreatures() {
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) map[x][y].creature = 0;
  }
  for (int i = 0; i < dvector<Creature>::kCapacity; ++i) {
    const Creature& c = creatures.At(i);
    // Where two live creatures share a cell, the higher index wins.
    if (c.lifeState != 0 && mapValid(c.x, c.y)) map[c.x][c.y].creature = i;
  }
}

int MoveCreature(int index, int x, int y) {
  if (!mapIsPassable(x, y)) return 0;
  Creature& c = creatures.At(index);
  c.x = x;
  c.y = y;
  mapRebuildCreatures();
  return 1;
}

bool mapLineOfSight(int x0, int y0, int x1, int y1, int scale) {
  int s = scale > 0 ? scale : 1;
  int px = x0 * s;
  int py = y0 * s;
  int tx = x1 * s;
  int ty = y1 * s;
  int ax = std::abs(x1 - x0) * s;
  int ay = std::abs(y1 - y0) * s;
  int m = ax > ay ? ax : ay;
  int ex = m / 2;
  int ey = m / 2;
  // Trace with scale 1 from (0, 0) to (3, 1): ax is 3, ay is 1, m is 3, and both errors start at
  // 1. The steps reach (1, 0), (2, 1) and (3, 1), and each is tested. So an opaque end cell fails
  // the line, while the start cell is never tested.
  while (px != tx || py != ty) {
    ex += ax;
    if (ex >= m) {
      if (px != tx) px += px < tx ? 1 : -1;
      ex -= m;
    }
    ey += ay;
    if (ey >= m) {
      if (py != ty) py += py < ty ? 1 : -1;
      ey -= m;
    }
    if (!mapIsTransparent(px / s, py / s)) return false;
  }
  return true;
}

namespace {

// One cell's line to the hero, stepped exactly as mapLineOfSight does with scale 1, over a
// column-first array of sight blockers. Such a line stays inside the box of its two ends, and
// the major axis steps every time, so the walk needs no bounds checks and ends after m steps.
bool ClearLineTo(const uint8_t* opaque, int x0, int y0, int x1, int y1) {
  int ax = std::abs(x1 - x0);
  int ay = std::abs(y1 - y0);
  int stepX = x1 > x0 ? MAP_HEIGHT : -MAP_HEIGHT;
  int stepY = y1 > y0 ? 1 : -1;
  int major = ax, minor = ay, stepMajor = stepX, stepMinor = stepY;
  if (ay > ax) {
    major = ay;
    minor = ax;
    stepMajor = stepY;
    stepMinor = stepX;
  }
  // A step in x adds MAP_HEIGHT, matching the column-major layout. From (0, 0) toward (3, 1), p
  // visits (1, 0), (2, 1) and (3, 1), the same cells as mapLineOfSight.
  int p = x0 * MAP_HEIGHT + y0;
  int e = major / 2;
  for (int k = 0; k < major; ++k) {
    e += minor;
    bool side = e >= major;
    p += stepMajor + (side ? stepMinor : 0);
    e -= side ? major : 0;
    if (opaque[p]) return false;
  }
  return true;
}

}  // namespace

void mapComputeFov() {
  uint8_t opaque[MAP_WIDTH * MAP_HEIGHT];
  const MapCell* cells = &map[0][0];
  // Copied in storage order, so opaque[x * MAP_HEIGHT + y] is cell (x, y).
  for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i) opaque[i] = cells[i].blocksSight > 0;
  // The hero's cell may lie off the grid; then every line ends outside and none is clear.
  bool heroInside = mapValid(playerX, playerY);
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      bool seen = x == playerX && y == playerY;
      // Lines run from each cell toward the hero, and the hero's own cell is tested last.
      if (!seen && heroInside) seen = ClearLineTo(opaque, x, y, playerX, playerY);
      map[x][y].visible = seen ? 1 : 0;
    }
  }
  // Walls and closed doors around seen floor are remembered without being seen.
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      if (!map[x][y].passable || !map[x][y].visible) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // Off-grid neighbours count as not open, and mapSetExplored ignores them.
          if (!mapIsOpen(x + dx, y + dy)) mapSetExplored(x + dx, y + dy, 1);
        }
      }
    }
  }
  // Straight rays light both walls of a corridor to its end.
  static const int kRays[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& ray : kRays) {
    int dx = ray[0];
    int dy = ray[1];
    for (int step = 0; step < 100; ++step) {
      int cx = playerX + dx * step;
      int cy = playerY + dy * step;
      // These are the two cells beside the ray: for the ray (-1, 0) they are (cx, cy - 1) and (cx,
      // cy + 1). Step 0 lights the cells beside the hero.
      mapMarkVisible(cx + dy, cy + dx);
      mapMarkVisible(cx - dy, cy - dx);
      // The cells beside the first opaque cell are lit before the ray stops. Off-grid cells are
      // opaque, so a ray ends at the grid edge or after 100 steps.
      if (!mapIsTransparent(cx, cy)) break;
    }
  }
  // Runs after the rays so the corridor walls they lit are remembered too.
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      if (map[x][y].visible) map[x][y].explored = 1;
    }
  }
}

namespace {
// Prints the glyph as "%c" would, without formatting: a zero glyph prints nothing.
void DrawGlyph(int x, int y, int colour, char glyph) {
  TextGotoXY(x, y);
  TextColor(static_cast<uint8_t>(colour));
  if (glyph != 0) TextPutChar(static_cast<uint8_t>(glyph));
}
}  // namespace

void DrawMap(int left, int top) {
  mapComputeFov();
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& c = map[x][y];
      char glyph = mapTypeGlyph(c.type);
      int colour = mapTypeColour(c.type);
      // Unless visionCheat is set, explored cells out of sight use colour 7, and unexplored cells
      // print a blank in colour 1.
      if (!visionCheat) {
        if (!c.visible) colour = 7;
        if (!c.explored) {
          colour = 1;
          glyph = ' ';
        }
      }
      DrawGlyph(x + left, y + top, colour, glyph);
    }
  }
  int colour = 100;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& c = map[x][y];
      int glyph = c.itemGlyph;
      if (glyph != 0) colour = c.itemColour;
      if (!visionCheat) {
        if (!c.visible) colour = 7;
        if (!c.explored) {
          colour = 1;
          glyph = 0;
        }
      }
      // itemGlyph is signed, so negative glyphs are skipped as well as 0.
      if (glyph <= 0) continue;
      // Control codes would not show: such piles are drawn as '%'.
      DrawGlyph(x + left, y + top, colour, glyph < 32 ? '%' : static_cast<char>(glyph));
    }
  }
  for (int i = 0; i < dvector<Creature>::kCapacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState < 1 || !mapValid(c.x, c.y)) continue;
    // Creatures on cells that are not visible are hidden unless visionCheat is set; a highlighted
    // creature draws in colour 15.
    if (!map[c.x][c.y].visible && !visionCheat) continue;
    DrawGlyph(c.x + left, c.y + top, c.highlight ? 15 : c.colour, c.glyph);
  }
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      MapCell& c = map[x][y];
      if (c.effectGlyph == 0 || c.effectFrames <= 0) continue;
      // Each DrawMap call uses up one frame, so an effect's length is counted in draw calls.
      // Effects draw last, over creatures.
      --c.effectFrames;
      DrawGlyph(x + left, y + top, c.effectColour, static_cast<char>(c.effectGlyph));
    }
  }
}

// True while any cell still has an effect glyph with frames left, that is, while the next DrawMap
// would still draw one.
bool mapEffectShowing() {
  for (int x = 0; x < MAP_WIDTH; ++x)
    for (int y = 0; y < MAP_HEIGHT; ++y)
      if (map[x][y].effectGlyph != 0 && map[x][y].effectFrames > 0) return true;
  return false;
}
