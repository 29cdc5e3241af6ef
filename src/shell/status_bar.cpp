/*
 * Draws the play screen in one pass through the text cursor: the map from row 6, the six newest
 * log lines from the top-left corner, the hero's status line, a row of numbers, and the two-row
 * spell-key legend, plus a row of regeneration and hunger values when debugDisplay is set. Each
 * block sets its own colour first, and the function ends on colour 0 so that later drawing starts
 * from the default.
 */
#include "shell/status_bar.h"

#include "creatures/creature.h"
#include "creatures/status.h"
#include "display/text_screen.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/location.h"
#include "world/map_grid.h"

void DrawStatusBar() {
  const Creature& hero = creatures.At(playerIndex);
  DrawMap(0, 6);
  TextGotoXY(0, 0);
  DrawMessages(6);
  StatusLine(hero, 0, 26);
  TextPrintf("\n");

  TextColor(10);
  // The numbers row is the row the cursor reached after the status line and its newline. Each
  // field then jumps to a fixed column (0, 12, 24, 36), so a long number in one field never shifts
  // the others.
  const int row = TextGetY();
  TextGotoXY(0, row);
  TextPrintf("AC/EV: %d/%d", hero.stat[STAT_ARMOUR], hero.stat[STAT_EVADE]);
  TextGotoXY(12, row);
  TextPrintf("H: %d(%d)", hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);
  TextGotoXY(24, row);
  TextPrintf("M: %d(%d)", hero.stat[STAT_MANA], hero.stat[STAT_MAX_MANA]);
  TextGotoXY(36, row);
  // Shows the level first, then the raw experience total.
  TextPrintf("Exp: %d/%d", hero.stat[STAT_LEVEL], hero.exp);
  // Columns 52 and 63 are 15 x 3.5 and 15 x 4.2, truncated.
  TextGotoXY(52, row);
  TextPrintf("Turn: %d ", gameRecord.turns);
  TextGotoXY(63, row);
  tower.DrawStatus();
  TextPrintf("\n");

  TextColor(8);
  TextGotoXY(0, 28);
  TextPrintf("F1-Magic missile");
  TextGotoXY(20, 28);
  TextPrintf("F2-Lightning bolt");
  TextGotoXY(40, 28);
  TextPrintf("F3-Imp. Fireball");
  TextGotoXY(60, 28);
  TextPrintf("F4-Death ray");
  TextPrintf("\n");
  TextGotoXY(0, 29);
  TextPrintf("F5-%s", "Protection");
  TextGotoXY(20, 29);
  TextPrintf("F6-%s", "GhostForm");
  TextGotoXY(40, 29);
  TextPrintf("F7-%s", "Ritual");
  TextGotoXY(60, 29);
  TextPrintf("F8-%s", "Gift");

  // This starts after the newline that follows F8, so the debug values take row 30.
  if (debugDisplay) {
    TextColor(7);
    TextPrintf("\n");
    TextPrintf("hpc:%f mpc:%f ", hero.hpRegen, hero.mpRegen);
    TextPrintf("Hunger (%d %d %d) (%d %d %d) ", hero.stat[STAT_FOOD], hero.stat[STAT_FOOD_USE],
               hero.stat[STAT_FOOD_LIMIT], hero.baseStat[STAT_FOOD], hero.baseStat[STAT_FOOD_USE],
               hero.baseStat[STAT_FOOD_LIMIT]);
  }
  TextColor(0);
}
