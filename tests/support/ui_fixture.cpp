/*
 * Resets the global state that the menu and item screen tests share: the text screen, input flags,
 * markers, the message log, item kinds, the experience table, spells and containers. It then
 * leaves the game in the menu mode with an active hero in slot 1 who has a few statistics set.
 * TearDown clears input and items and returns the mode to play.
 */
#include "support/ui_fixture.h"

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "display/text_screen.h"
#include "items/container.h"
#include "items/item.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"

void UiFixture::SetUp() {
  textScreen.Reset();
  ClearInputFlags();
  ClearMarkers();
  MessageLogReset();
  iInit();
  BuildExpTable();
  spellTable.Clear();
  InitSpell();
  iClearHeroItems();
  GameMenuReset();
  gameMode = MODE_MENU;
  cheatEnabled = 0;
  wizardMode = 0;
  ResetEnergy();
  GainTurn();

  // All slots are cleared first; the hero's listed statistics then get the same base and current
  // values.
  creatures.Clear();
  Creature& hero = creatures.At(playerIndex);
  hero = Creature{};
  hero.lifeState = LIFE_ACTIVE;
  hero.party = 1;
  for (auto [number, value] : {std::pair{STAT_LEVEL, 1}, {STAT_HP, 20}, {STAT_MAX_HP, 20},
                               {STAT_MANA, 10}, {STAT_MAX_MANA, 10}, {STAT_FOOD, 1000},
                               {STAT_FOOD_LIMIT, 10000}}) {
    hero.baseStat[number] = value;
    hero.stat[number] = value;
  }
}

void UiFixture::TearDown() {
  ClearInputFlags();
  ClearMarkers();
  iClearHeroItems();
  gameMode = MODE_PLAY;
}

Creature& UiFixture::Hero() { return creatures.At(playerIndex); }

// substr throws std::out_of_range when x lies past the row's end, and shortens n at the end.
std::string UiFixture::At(int x, int y, int n) { return TextRowString(y).substr(x, n); }

int UiFixture::Find(int y, const std::string& text) {
  const size_t at = TextRowString(y).find(text);
  // npos becomes -1, so a missing text gives -1.
  return at == std::string::npos ? -1 : static_cast<int>(at);
}
