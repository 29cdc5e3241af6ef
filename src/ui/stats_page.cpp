// The statistics page of the game menu: the hero's record in boxes.
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "display/text_screen.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"

namespace {

// DrawFrame leaves the cursor at the box's inner top-left in colour 0, so the lines printed after
// Box start inside the box.
void Box(int left, int top, int right, int bottom, const char* title, int width) {
  DrawFrame(left, top, right, bottom);
  DrawBoxTitle(title, width);
}

// Prints the name padded to 11 characters, then stat[a], then baseStat[a] in colour 8, then
// stat[b], and ends the line.
void AttributeRow(const Creature& hero, const char* name, int a, int b) {
  TextPrintf("%-11s ", name);
  TextPrintf("%2d ", hero.stat[a]);
  TextColor(8);
  TextPrintf("%2d ", hero.baseStat[a]);
  TextPrintf("%2d\n", hero.stat[b]);
  TextColor(0);
}

struct Resistance {
  const char* name;
  int stat;
};

// The bands are: below 1 gives 7, exactly 1 gives 0, 2 to 49 gives 8, 50 to 69 gives 9, 70 to 84
// gives 10, and 85 and up gives 0. For example, 60 gives 9.
uint8_t ResistanceColour(int v) {
  if (v < 1) return 7;
  if (v == 1) return 0;
  if (v < 50) return 8;
  if (v < 70) return 9;
  if (v < 85) return 10;
  return 0;
}

void ResistanceColumn(const Creature& hero, int column, const Resistance (&rows)[5]) {
  TextSetColumn(column);
  // Row 19 is the first row inside the Resistances box, whose top border is row 18; the five lines
  // then stack below it.
  TextGotoXY(column, 19);
  for (const Resistance& r : rows) {
    const int v = hero.stat[r.stat];
    TextColor(ResistanceColour(v));
    TextPrintf("%10s %3d%%\n", r.name, v);
  }
}

}  // namespace

void StatsPage() {
  const Creature& hero = HeroCreature();

  TextSetColumn(35);
  Box(34, 10, 55, 14, "Experience", 21);
  TextPrintf("Level:     %d\n", hero.baseStat[STAT_LEVEL]);
  TextPrintf("Exp:       %d\n", hero.exp);
  TextPrintf("NextLevel: %d\n", ExpForLevel(hero.baseStat[STAT_LEVEL] + 1));

  TextSetColumn(4);
  Box(3, 0, 28, 3, "Melee", 25);
  TextPrintf("Melee Hit       %d\n", hero.stat[STAT_MELEE_HIT]);
  TextPrintf("Melee Damage    %d-%d\n", hero.stat[STAT_MELEE_DAM_MIN], hero.stat[STAT_MELEE_DAM_MAX]);
  // The boxes share border rows 3 and 6. DrawFrame clears and redraws its whole rectangle, so each
  // later box's top border replaces the earlier box's bottom border.
  Box(3, 3, 28, 6, "Ranged", 25);
  TextPrintf("Ranged Hit      %d\n", hero.stat[STAT_RANGED_HIT]);
  TextPrintf("Ranged Damage   %d-%d\n", hero.stat[STAT_RANGED_DAM_MIN], hero.stat[STAT_RANGED_DAM_MAX]);
  Box(3, 6, 28, 9, "Defence", 25);
  TextPrintf("Armour          %d\n", hero.stat[STAT_ARMOUR]);
  TextPrintf("Evade           %d\n", hero.stat[STAT_EVADE]);

  TextSetColumn(0);
  // The Personal box starts two rows below wherever the Defence lines left the cursor, so it moves
  // down if lines are added above.
  const int y = TextGetY() + 2;
  TextSetColumn(7);
  Box(6, y, 31, y + 5, "Personal", 25);
  TextPuts("Name:  Keldan\n");
  TextPuts("Sex:   m\n");
  TextPuts("Race:  Human\n");
  TextPuts("Class: Knight\n");

  TextSetColumn(34);
  Box(33, 3, 47, 6, "Life & Mana", 13);
  TextPrintf("HP %3d/%3d\n", hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);
  TextPrintf("MP %3d/%3d\n", hero.stat[STAT_MANA], hero.stat[STAT_MAX_MANA]);

  TextSetColumn(59);
  Box(58, 2, 79, 10, "Attributes", 21);
  AttributeRow(hero, "Strength", STAT_STRENGTH, 31);
  AttributeRow(hero, "Dexterity", STAT_DEXTERITY, 32);
  AttributeRow(hero, "Accuracy", STAT_ACCURACY, 33);
  AttributeRow(hero, "Endurance", STAT_ENDURANCE, 34);

  TextSetColumn(1);
  Box(0, 18, 78, 24, "Resistances", 78);
  // Each group has exactly five rows to match ResistanceColumn's array parameter. The three
  // columns start at x 2, 30 and 60.
  static const Resistance kFirst[5] = {
      {"Fire", STAT_RES_FIRE}, {"Cold", STAT_RES_COLD}, {"Acid", STAT_RES_ACID},
      {"Energy", STAT_RES_ENERGY}, {"Magic", STAT_RES_MAGIC}};
  static const Resistance kSecond[5] = {
      {"Poison", STAT_RES_POISON}, {"Sickness", STAT_RES_SICKNESS}, {"Disease", STAT_RES_DISEASE},
      {"Fear", STAT_RES_FEAR}, {"Paralysis", STAT_RES_PARALYSIS}};
  static const Resistance kThird[5] = {
      {"Drain", STAT_RES_DRAIN}, {"Shock", STAT_RES_SHOCK}, {"Death", STAT_RES_DEATH},
      {"Chaos", STAT_RES_CHAOS}, {"Mind", STAT_RES_MIND}};
  ResistanceColumn(hero, 2, kFirst);
  ResistanceColumn(hero, 30, kSecond);
  ResistanceColumn(hero, 60, kThird);
  // Column 0 is restored for whatever draws next.
  TextSetColumn(0);
}
