/*
 * Builds a readable catalog of the floors one seed produces. It starts a New Game, then moves
 * floor by floor through the tower. For each floor it appends a header line, the terrain grid,
 * each live creature and each item pile. Where the magic stairs ask for a location, Enter is
 * simulated on the stairs screen, so the game's own screen code makes the choice.
 */
#include "play/floor_catalog.h"

#include <cstdarg>
#include <cstdio>

#include "creatures/creature.h"
#include "display/window.h"
#include "foundation/random.h"
#include "items/item.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a 512-byte buffer, and vsnprintf cuts off anything longer, so a very long name
// shortens its line rather than overflowing.
void Appendf(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
}

// Terrain as the map draws it, with the stairs and closed doors marked by their commands.
void AppendMap(std::string& out) {
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const MapCell& c = map[x][y];
      char g = mapTypeGlyph(c.type);
      if (c.command == CMD_STAIRS_DOWN) g = '>';
      if (c.command == CMD_STAIRS_UP) g = '<';
      // Any glyph outside printable ASCII becomes '?', so the catalog stays plain text that diffs
      // line by line.
      out += g >= 32 && g < 127 ? g : '?';
    }
    out += '\n';
  }
}

void AppendPopulation(std::string& out) {
  // Slot 0 is skipped. Free slots are left out, so gaps show as missing creature numbers.
  for (int i = 1; i < dvector<Creature>::kCapacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState == LIFE_FREE) continue;
    Appendf(out, "creature %d kind %d '%s' level %d hp %d at %d,%d\n", i, c.kind, c.name, c.stat[STAT_LEVEL],
            c.stat[STAT_HP], c.x, c.y);
  }
  for (int cell = 0; cell < kMapItemCells; ++cell) {
    // The cell index is turned back into coordinates by division. If MAP_WIDTH were 80, cell 165
    // would print as 5,2.
    dvectoritem* pile = mapItems[cell].get();
    if (pile == nullptr) continue;
    for (int k = 0; k < pile->count; ++k) {
      const Item& it = pile->Get(k);
      if (it.kind == 0) continue;
      Appendf(out, "item at %d,%d: %d x kind %d level %d '%s'\n", cell % MAP_WIDTH, cell / MAP_WIDTH, it.quantity,
              it.kind, it.level, iItemName(it));
    }
  }
}

// Enter on the magic stairs screen with the slot selected.
void ChooseLocation(uint32_t seed) {
  // Slot 2 is taken only when the stairs offer a second choice and seed plus stage is odd. For
  // example, seed 7 at stage 2 gives 9, which is odd, so slot 2 is picked. Otherwise slot 1 is
  // picked.
  const int slot = tower.choices[2] != 0 && ((seed + static_cast<uint32_t>(tower.stage)) & 1) ? 2 : 1;
  tower.stairsList.selected = slot;
  // 13 is Enter. It is cleared after the screen runs, so later code does not see a leftover key.
  lastChar = 13;
  tower.StairsScreen();
  lastChar = 0;
}

}  // namespace

std::string DumpFloors(uint32_t seed, int count) {
  ResetGameState();
  RandomSeed(seed);
  InitGame();
  NewGame();
  std::string out;
  for (int n = 1; n <= count; ++n) {
    if (n > 1) {
      tower.NextFloor();
      // NextFloor can stop on the magic stairs screen; a location is picked there before the floor
      // is written out.
      if (gameMode == MODE_STAIRS) ChooseLocation(seed);
    }
    Appendf(out, "== seed %u floor %d: %s %d/%d stage %d danger %d\n", seed, n, tower.name.c_str(), tower.floor,
            tower.floors, tower.stage, tower.danger);
    AppendMap(out);
    AppendPopulation(out);
  }
  return out;
}
