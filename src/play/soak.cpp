/*
 * Drives a headless game with pseudo-random input and checks after each frame that the game's
 * state stays consistent. SoakRun owns one HeadlessDriver and one SoakInput, both seeded from the
 * options. Each frame it moves the mouse, draws a key, runs the frame, updates the report's
 * counters from mode and turn changes, and calls CheckGameInvariants. It stops at the first broken
 * rule and puts the last few keys in the report. When the driver says the program ended, it starts
 * it again with a derived seed, and SoakSummary turns the report into text.
 */
#include "play/soak.h"

#include <algorithm>
#include <random>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "items/container.h"
#include "items/item.h"
#include "play/autopilot.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "ui/game_menu.h"
#include "ui/inventory_screens.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

// Formats a message with a coordinate pair: Where("x at", 3, 4) gives "x at (3, 4)".
std::string Where(const char* what, int a, int b) {
  return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

// Accepts mode numbers 0 to 10 except 2; CheckGameInvariants reports any other value of gameMode
// as broken.
bool ValidMode(int mode) { return mode >= 0 && mode <= 10 && mode != 2; }

// Every key the game knows, as key script tokens; the directions are drawn more often.
const char* const kDirections[] = {"<Up>", "<Down>", "<Left>", "<Right>", "<Home>", "<End>", "<PgUp>", "<PgDn>",
                                   "1", "2", "3", "4", "6", "7", "8", "9",
                                   "<KP1>", "<KP2>", "<KP3>", "<KP4>", "<KP6>", "<KP7>", "<KP8>", "<KP9>"};
// Drawn in 35 of every 100 non-autopilot key draws. "<Home>" is listed here and among the
// directions, so it comes up more often than any other single entry.
const char* const kOtherKeys[] = {
    "a",      "A",     "<Enter>", "<Space>", "+",    "z",    "Z",    "0",    "<Ctrl>", "5",     "<KP5>", "<Esc>",
    "y",      "n",     "q",       "Q",       "?",    "f",    "<F1>", "<F2>", "<F3>",   "<F4>",  "<F5>",  "<F6>",
    "<F7>",   "<F8>",  "<F9>",    "<F10>",   "<F11>", "m",   "c",    "h",    "l",      "<S-5>", "<S-KP5>", "<Clear>",
    "<S-Up>", "<S-KP2>", "<S-Left>", "<S-9>", "<S-PgDn>", "x", "b",  "e",    "u",      "d",     "w",     "<Home>"};

// All of its choices come from one Mersenne Twister, so the draws follow from the seed and the
// order of calls. Mouse and Next share the generator, so swapping their order changes every later
// key.
class SoakInput {
 public:
  explicit SoakInput(uint32_t seed) : rng(seed) {}

  // Redraws the mood when its frame count runs out. A mood lasts 50 to 449 frames and is 0 (random
  // keys) in 55 of 100 draws, 1 (stairs autopilot) in 30 and 2 (fight autopilot) in 15. moodFrames
  // starts at 0, so the first call always picks a mood.
  ScriptKey Next() {
    if (--moodFrames <= 0) {
      moodFrames = Below(400) + 50;
      const int r = Below(100);
      mood = r < 55 ? 0 : r < 85 ? 1 : 2;
    }
    // In the autopilot moods, 85 in 100 frames take the autopilot's key; the rest fall through to
    // the random keys below.
    if (mood == 1 && Below(100) < 85) return AutopilotKey(AutopilotGoal::kStairs);
    if (mood == 2 && Below(100) < 85) return AutopilotKey(AutopilotGoal::kFight);
    // r splits 100 into idle 0–7, a direction 8–54, a shifted digit or keypad digit 55–61, another
    // listed key 62–96, and a printable character (codes 33 to 126) 97–99.
    const int r = Below(100);
    ScriptKey key;
    if (r < 8) return ScriptKey{.idle = 1};
    if (r < 55) {
      ParseKeyToken(kDirections[Below(std::size(kDirections))], key);
    } else if (r < 62) {
      // Draws of 1 and then 4 give "<S-KP5>"; the digit is always 1 to 9.
      std::string token = std::string("<S-") + (Below(2) ? "KP" : "") + std::to_string(1 + Below(9)) + ">";
      ParseKeyToken(token, key);
    } else if (r < 97) {
      ParseKeyToken(kOtherKeys[Below(std::size(kOtherKeys))], key);
    } else {
      // Any printable character.
      ParseKeyToken(std::string(1, static_cast<char>(33 + Below(94))), key);
    }
    return key;
  }

  // Moves the mouse now and then; the button is held in about a third of the frames.
  void Mouse() {
    // Only 3 in 100 calls move the mouse; otherwise the previous position and button flags stay as
    // they were.
    if (Below(100) >= 3) return;
    const int cx = Below(kTextColumns), cy = Below(kTextRows);
    MouseCellX = cx;
    MouseCellY = cy;
    // The pixel position is the cell times fixed factors: cell (10, 5) gives pixels (120, 95).
    MouseX = cx * 12;
    MouseY = cy * 19;
    // b of 0 or 1 gives flags 1, 2 gives 2, 3 gives 3, and 4 or 5 gives 0, so the flags are
    // nonzero in 4 of every 6 moves.
    const int b = Below(6);
    mouseHeld = b < 2 ? 1 : b < 3 ? 2 : b < 4 ? 3 : 0;
  }

  // Reduces the generator's output modulo n, so n must not be 0.
  int Below(size_t n) { return static_cast<int>(rng() % n); }

 private:
  std::mt19937 rng;
  int mood = 0;
  int moodFrames = 0;
};

// "ch/vk[S]@mode" for the failure report.
std::string Describe(const ScriptKey& key, int mode) {
  // An idle frame shows only the mode. Otherwise ch 97, vk 65 with Shift in mode 4 reads
  // "97/65S@4".
  if (key.idle) return "idle@" + std::to_string(mode);
  return std::to_string(key.ch) + "/" + std::to_string(key.vk) + (key.shift ? "S" : "") + "@" + std::to_string(mode);
}

}  // namespace

// Checks in a fixed order and returns the first broken rule. The order is: map cells against
// creatures, creatures against the map, the hero, item piles, cursors, inventory compactness, then
// text screen bytes. The hero checks run only when gameStarted is set.
std::string CheckGameInvariants(bool gameStarted, bool leftMenu) {
  if (!ValidMode(gameMode)) return "game mode " + std::to_string(gameMode);
  for (int x = 0; x < MAP_WIDTH; ++x) {
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      const int index = map[x][y].creature;
      // 0 marks a cell without a creature, which is why slot 0 must never be active in the scan
      // below.
      if (index == 0) continue;
      if (index < 0 || index >= dvector<Creature>::kCapacity) return Where("map cell holds a bad creature index at", x, y);
      const Creature& c = creatures.At(index);
      if (c.lifeState == LIFE_FREE) return Where("map cell holds a free creature slot at", x, y) + " #" + std::to_string(index);
      if (c.x != x || c.y != y)
        return Where("map cell names a creature standing elsewhere at", x, y) + " #" + std::to_string(index) + " is at " +
               std::to_string(c.x) + "," + std::to_string(c.y);
    }
  }
  // Together with the map scan, this makes active creatures and map references match one to one.
  for (int i = 0; i < dvector<Creature>::kCapacity; ++i) {
    const Creature& c = creatures.At(i);
    if (c.lifeState != LIFE_ACTIVE) continue;
    if (i == 0) return "creature slot 0 is in use";
    if (!mapValid(c.x, c.y)) return Where(("creature #" + std::to_string(i) + " outside the map at").c_str(), c.x, c.y);
    if (map[c.x][c.y].creature != i)
      return Where(("creature #" + std::to_string(i) + " missing from the map at").c_str(), c.x, c.y);
  }
  if (gameStarted) {
    const Creature& hero = creatures.At(playerIndex);
    // Requires party 1 and kind 3 at playerIndex. The cached position is compared only while that
    // creature is active.
    if (hero.party != 1 || hero.kind != 3) return "creature 1 is not the hero";
    if (hero.lifeState == LIFE_ACTIVE && (hero.x != playerX || hero.y != playerY))
      return Where("the hero's cached position differs", playerX, playerY);
  }
  for (int cell = 0; cell < kMapItemCells; ++cell) {
    const dvectoritem* pile = mapItems[cell].get();
    // Piles are indexed row by row: cell MAP_WIDTH + 2 is x 2, y 1.
    const int x = cell % MAP_WIDTH, y = cell / MAP_WIDTH;
    const int glyph = map[x][y].itemGlyph;
    if (pile == nullptr) {
      if (glyph != 0) return Where("an item glyph without a pile at", x, y);
      continue;
    }
    // A pile shows its first item's glyph; an item of an undefined kind has none and lies unseen.
    if (pile->count > 0 && glyph != iItemKind(pile->records[0]).glyph)
      return Where("an item pile shows the wrong glyph at", x, y) + " (first record: kind " +
             std::to_string(pile->records[0].kind) + ")";
    // A pile with count 0 also fails here, since any stays false; every existing pile must hold a
    // non-empty record.
    bool any = false;
    for (int k = 0; k < pile->count; ++k) any = any || !iIsEmpty(pile->records[k]);
    if (!any) return Where("an empty item pile is left at", x, y);
  }
  if (menuPage < 0 || menuPage >= kMenuPageCount) return "menu page " + std::to_string(menuPage);
  // A list clamps its cursor when it is drawn, so after a use the cursor may stand one past the
  // shrunken inventory until the next frame.
  if (inventoryList.selected < 0 || inventoryList.top < 0 || inventoryList.top > inventoryList.selected ||
      inventoryList.selected > inventory.count)
    return "inventory cursor " + std::to_string(inventoryList.selected) + " of " + std::to_string(inventory.count);
  // selected must be 0 to 13, with top not past it.
  if (equipmentList.selected < 0 || equipmentList.top < 0 || equipmentList.top > equipmentList.selected ||
      equipmentList.selected >= 14)
    return "equipment cursor " + std::to_string(equipmentList.selected);
  if (tower.stairsList.selected < 0 || tower.stairsList.selected >= kLocationChoices)
    return "stairs cursor " + std::to_string(tower.stairsList.selected);
  if (textScreen.margin < 0 || textScreen.margin >= kTextColumns) return "text margin " + std::to_string(textScreen.margin);
  // Checked only in the frame the menu closed. Scanning from slot 0, once an empty record is seen
  // any later filled record fails, so filled records must come first.
  if (leftMenu) {
    bool gap = false;
    for (int k = 0; k < inventory.count; ++k) {
      const bool empty = iIsEmpty(inventory.records[k]);
      if (!empty && gap) return "the inventory is not compact after the inventory screens (slot " + std::to_string(k) + ")";
      gap = gap || empty;
    }
  }
  // Every text cell must hold a byte from 32 to 126; any other byte fails with its value and
  // position.
  for (int y = 0; y < kTextRows; ++y) {
    for (int x = 0; x < kTextColumns; ++x) {
      const uint8_t ch = TextCharAt(x, y);
      if (ch < 32 || ch > 126) return Where(("the font cannot show byte " + std::to_string(ch) + " at").c_str(), x, y);
    }
  }
  // An empty string means every rule held.
  return "";
}

SoakReport SoakRun(const SoakOptions& options) {
  SoakReport report;
  SoakInput input(options.seed);
  HeadlessDriver driver;
  driver.Start(options.seed);
  report.programs = 1;
  constexpr int kRecent = 12;
  std::string recent[kRecent];
  bool gameStarted = false;
  int32_t lastLocation = -1, lastFloor = -1, lastStage = -1;
  while (report.frames < options.frames) {
    ++report.frames;
    // Mode and turn counter are taken before the frame so the changes it makes can be counted.
    const int modeBefore = gameMode;
    const int32_t turnsBefore = gameRecord.turns;
    // Mouse is called before Next every frame, keeping the generator's draws in the same order for
    // a given seed.
    input.Mouse();
    ScriptKey key = input.Next();
    recent[report.frames % kRecent] = Describe(key, modeBefore);
    // renderEvery 10 draws frames 10, 20, 30 and so on; 0 never draws.
    driver.render = options.renderEvery > 0 && report.frames % options.renderEvery == 0;
    const bool running = driver.Frame(key);
    // Only increases are added, so a counter that drops at a new game adds nothing.
    if (gameRecord.turns > turnsBefore) report.turns += gameRecord.turns - turnsBefore;
    if (modeBefore == MODE_TITLE && gameMode == MODE_PLAY) {
      ++report.games;
      gameStarted = true;
      // Clearing the last floor makes the new game's first floor count.
      lastLocation = lastFloor = lastStage = -1;
    }
    if (modeBefore != MODE_DEFEAT && gameMode == MODE_DEFEAT) ++report.deaths;
    if (modeBefore != MODE_VICTORY && gameMode == MODE_VICTORY) ++report.victories;
    // A floor counts when location, floor or stage differs from the last counted one; location 0
    // never counts.
    if (gameStarted && (tower.locationId != lastLocation || tower.floor != lastFloor || tower.stage != lastStage) &&
        tower.locationId != 0) {
      ++report.floors;
      lastLocation = tower.locationId;
      lastFloor = tower.floor;
      lastStage = tower.stage;
      if (tower.stage > report.highestStage) report.highestStage = tower.stage;
    }
    // leftMenu is true only in the frame the mode went from MODE_MENU to another mode.
    const std::string broken = CheckGameInvariants(gameStarted, modeBefore == MODE_MENU && gameMode != MODE_MENU);
    if (!broken.empty()) {
      report.ok = false;
      report.failure = "soak seed " + std::to_string(options.seed) + " frame " + std::to_string(report.frames) +
                       ": " + broken + "\nlast frames (key in mode):";
      // Lists up to kRecent frames, oldest first, from the ring indexed by frames % kRecent. A
      // failure at frame 30 lists frames 19 to 30; at frame 5 it lists 1 to 5.
      for (int64_t f = std::max<int64_t>(1, report.frames - kRecent + 1); f <= report.frames; ++f)
        report.failure += " " + recent[f % kRecent];
      break;
    }
    if (!running) {
      // The title's Exit or the quit question: a fresh program start.
      driver.Start(options.seed + static_cast<uint32_t>(report.programs));
      ++report.programs;
      gameStarted = false;
    }
  }
  return report;
}

// One line of counts, followed on a second line by the failure text when the soak stopped early.
std::string SoakSummary(const SoakReport& report) {
  std::string s = std::to_string(report.frames) + " frames, " + std::to_string(report.turns) + " turns, " +
                  std::to_string(report.programs) + " program starts, " + std::to_string(report.games) + " games, " +
                  std::to_string(report.floors) + " floors (highest stage " + std::to_string(report.highestStage) +
                  "), " + std::to_string(report.deaths) + " deaths, " + std::to_string(report.victories) + " victories";
  if (!report.ok) s += "\n" + report.failure;
  return s;
}
