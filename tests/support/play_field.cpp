/*
 * Builds test scenes. PlayScenario starts a real headless run and lands in play with an empty
 * message log. LayLevel swaps the current map for a hand-drawn picture, and MakeHero and
 * MakeMonster write creature records straight into their slots. Every function that changes
 * creatures calls mapRebuildCreatures, so the map cells name the creatures standing on them.
 * Messages and CountMessages read back the message log.
 */
#include "support/play_field.h"

#include <cstring>

#include "creatures/creature.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

void PlayScenario::SetUp() {
  folder.CopyShipped("data");
  driver.Start(11);
  // Down then Enter picks the entry below the first on the title; Error explains a failed script.
  ASSERT_TRUE(driver.Play("<Down> <Enter>")) << driver.Error();
  ASSERT_EQ(gameMode, MODE_PLAY);
  // Emptying the log here means Messages shows only what the test itself caused.
  MessageLogReset();
}

void PlayScenario::TearDown() {
  creatures.Clear();
  mapClear();
}

void LayLevel(const std::vector<std::string>& rows) {
  mapClear();
  for (int y = 0; y < MAP_HEIGHT; ++y)
    for (int x = 0; x < MAP_WIDTH; ++x) {
      // Every cell starts as wall, so cells beyond the picture's rows or past a row's end stay
      // wall.
      SetMap(x, y, 1);
      // Effects outlive a level change; a fresh picture starts without any.
      map[x][y].effectGlyph = 0;
      map[x][y].effectFrames = 0;
    }
  for (int y = 0; y < static_cast<int>(rows.size()) && y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()) && x < MAP_WIDTH; ++x) {
      const char c = rows[y][x];
      switch (c) {
        case '#': break;
        case '+': SetMap(x, y, 3); break;
        case '/': SetMap(x, y, 2); break;
        case '>':
          SetMap(x, y, 5);
          mapSetCommand(x, y, 4);
          break;
        case 'P':
          SetMap(x, y, 25);
          mapSetCommand(x, y, 30);
          break;
        default: SetMap(x, y, 0); break;
      }
    }
  }
  // A second pass places creatures only after all terrain is laid; '@' and digit cells were
  // already made floor by the default case.
  for (int y = 0; y < static_cast<int>(rows.size()) && y < MAP_HEIGHT; ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()) && x < MAP_WIDTH; ++x) {
      const char c = rows[y][x];
      if (c == '@') {
        Creature& hero = HeroCreature();
        hero.x = x;
        hero.y = y;
        // Only the hero's position changes; the rest of his record is kept.
        PlaceCreature(playerIndex, x, y);
      } else if (c >= '2' && c <= '9') {
        // The digit is the creature slot: '3' makes the monster in slot 3.
        MakeMonster(c - '0', x, y);
      }
    }
  mapRebuildCreatures();
  // Field of view is computed last, from the final positions.
  mapComputeFov();
}

Creature& MakeHero(int x, int y) {
  Creature hero{};
  cInitRecord(hero, "Hero", '@', 15);
  hero.party = 1;
  hero.baseStat[STAT_LEVEL] = 1;
  hero.baseStat[STAT_MAX_HP] = 30;
  hero.baseStat[STAT_MAX_MANA] = 10;
  hero.baseStat[STAT_MELEE_DAM_MIN] = 1;
  hero.baseStat[STAT_MELEE_DAM_MAX] = 2;
  cResetToBase(hero);
  hero.x = x;
  hero.y = y;
  // Set puts the local record into the slot, so the reference returned below points at the slot.
  creatures.Set(playerIndex, hero);
  playerX = x;
  playerY = y;
  mapRebuildCreatures();
  return creatures.At(playerIndex);
}

void ArmHero() {
  Creature& hero = creatures.At(playerIndex);
  // Setting both base and current values keeps the damage in place if current values are later
  // rebuilt from base.
  hero.baseStat[STAT_MELEE_DAM_MIN] = hero.stat[STAT_MELEE_DAM_MIN] = 1;
  hero.baseStat[STAT_MELEE_DAM_MAX] = hero.stat[STAT_MELEE_DAM_MAX] = 2;
}

Creature& MakeMonster(int index, int x, int y, int hitPoints) {
  Creature monster{};
  cInitRecord(monster, "Orc", 'o', 2);
  monster.baseStat[STAT_LEVEL] = 1;
  monster.baseStat[STAT_MAX_HP] = hitPoints;
  monster.baseStat[STAT_MELEE_DAM_MIN] = 1;
  monster.baseStat[STAT_MELEE_DAM_MAX] = 1;
  cResetToBase(monster);
  monster.x = x;
  monster.y = y;
  creatures.Set(index, monster);
  mapRebuildCreatures();
  return creatures.At(index);
}

std::vector<std::string> Messages() {
  std::vector<std::string> lines;
  // Age kMessageLines - 1 is read first and age 0 last, which gives oldest first; empty lines are
  // skipped.
  for (int age = kMessageLines - 1; age >= 0; --age) {
    const char* text = MessageLineText(age);
    if (text[0] != 0) lines.emplace_back(text);
  }
  return lines;
}

int CountMessages(const std::string& text) {
  int n = 0;
  for (const std::string& line : Messages())
    if (line.find(text) != std::string::npos) ++n;
  return n;
}
