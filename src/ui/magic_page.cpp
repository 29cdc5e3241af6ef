// The spell page of the game menu: the spell table as a scrolling list, a spell chosen with Enter.
#include "creatures/creature.h"
#include "display/text_screen.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"

namespace {
// Selection and scroll position persist for the whole run.
ScrollList magicList;
}  // namespace

void MagicPage() {
  Creature& hero = HeroCreature();
  magicList.Setup(40, 0, 79, 15, 14, spellTable.CountDefined());
  DrawPrompt();
  magicList.Update();
  // Rows follow the spell numbers of the table.
  for (int index = magicList.first; index < magicList.end; ++index) {
    if (index < 0 || index >= SPELL_COUNT) continue;
    const SpellEntry& entry = spellTable.At(index);
    magicList.GotoRow(index);
    TextColor(hero.stat[STAT_MANA] >= entry.cost ? 0 : 8);
    TextPrintf("%32c  (%2d)", ' ', entry.cost);
    magicList.GotoRow(index);
    TextPrintf(" %s", entry.name);
  }
  magicList.DrawMarkers();
  if (keyAction) {
    const int number = magicList.selected;
    const SpellEntry& entry = spellTable.At(number);
    if (hero.stat[STAT_MANA] < entry.cost && !cheatEnabled) {
      Message("Out of mana.");
      return;
    }
    if (DoSpell(SPELL_MODE_USE, number, entry.menuPower, playerIndex) == 1) {
      hero.stat[STAT_MANA] -= entry.cost;
      SpendAction();
      gameMode = MODE_PLAY;
    }
  }
  TextPuts("DISABLED");
}
