// The spell page of the game menu: the spell table as a scrolling list, a spell chosen with Enter.
#include "creatures/creature.h"
#include "display/text_screen.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"

// Selection and scroll position persist for the whole run.
ScrollList magicList;

void MagicPageReset() { magicList = ScrollList{}; }

void MagicPage() {
  Creature& hero = HeroCreature();
  // One row per defined spell, in the table's order: numbering rows by spell number would
  // offer empty entries and leave the spells numbered past the list's length out of reach.
  int numbers[SPELL_COUNT];
  int count = 0;
  for (int number = 0; number < SPELL_COUNT; ++number) {
    if (spellTable.At(number).defined) numbers[count++] = number;
  }
  magicList.Setup(40, 0, 79, 15, 14, count);
  DrawPrompt();
  magicList.Update();
  for (int index = magicList.first; index < magicList.end; ++index) {
    if (index < 0 || index >= count) continue;
    const SpellEntry& entry = spellTable.At(numbers[index]);
    magicList.GotoRow(index);
    TextColor(hero.stat[STAT_MANA] >= entry.cost ? 0 : 8);
    TextPrintf("%32c  (%2d)", ' ', entry.cost);
    magicList.GotoRow(index);
    TextPrintf(" %s", entry.name);
  }
  magicList.DrawMarkers();
  if (keyAction && magicList.selected >= 0 && magicList.selected < count) {
    const int number = numbers[magicList.selected];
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
