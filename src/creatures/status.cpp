/*
 * Keeps the table of status names and colours, prints a creature's running effects and advances a
 * creature by a number of turns. StatusNameOf and StatusLine fill the name table on first use
 * while statusNamesBuilt is 0. CreatureUpkeep and a successful UseBattleAbility change counters
 * and stats first and call RecalcCreature last.
 */
#include "creatures/status.h"

#include <cstdio>
#include <cstring>

#include "creatures/stats.h"
#include "display/text_screen.h"
#include "shell/message_log.h"

StatusName statusNames[kStatusCount];
int32_t statusNamesBuilt = 0;

namespace {
// Categories -2, -1, 0, 1 and 9 have their own codes; any other category gets the same code as
// category 0.
int CategoryColour(int category) {
  switch (category) {
    case -2:
      return 15;
    case -1:
      return 16;
    case 0:
      return 0;
    case 1:
      return 22;
    case 9:
      return 14;
    default:
      return 0;
  }
}

void NameStatus(int status, const char* name, int category) {
  std::snprintf(statusNames[status].name, sizeof statusNames[status].name, "%s", name);
  statusNames[status].colour = CategoryColour(category);
}

// A countdown that passes zero stops at 0, e.g. 3 - 5 gives 0.
int32_t ClampCounter(int64_t value) { return value < 0 ? 0 : cSaturate(value); }
}  // namespace

void BuildStatusNames() {
  for (StatusName& entry : statusNames) {
    std::snprintf(entry.name, sizeof entry.name, "%s", "???");
    entry.colour = 6;
  }
  static const struct {
    int status;
    const char* name;
    int category;
  } kNamed[] = {
      {1, "BURNING", -2},        {2, "FREEZED", -2},       {3, "POISON", -2},
      {4, "PARALYSE", -2},       {5, "SICK", -1},          {6, "DISEASE", -1},
      {7, "STUNNED", -1},        {8, "CONFUSE", -1},       {9, "AFRAID", -1},
      {10, "WEB", -1},           {11, "VENOM", -1},        {12, "TIRED", -1},
      {13, "EXHAUSTED", -1},     {14, "DOOMED", -1},       {16, "SLOW", -1},
      {17, "HASTE", 1},          {18, "BLESS", 1},         {19, "PROTECTION", 1},
      {20, "REGENERATION", 1},   {21, "RES-ELEM", 1},      {22, "RES-FIRE", 1},
      {23, "RES-COLD", 1},       {24, "RES-ENERGY", 1},    {26, "HOLY-AURA", 1},
      {27, "PROT-FROM-EVIL", 1}, {28, "LIFE-TO-MANA", 1},  {29, "MANA-TO-LIFE", 1},
      {31, "STUPID", 0},         {32, "FURY", 0},          {33, "BERSERK", 0},
      {34, "HERO", 1},           {35, "LUCK", 1},          {36, "Mighty blow", 9},
      {37, "Mighty blow", 9},    {38, "Knight's fury", 9}, {39, "Precise shot", 9},
      {40, "Holy strike", 9},    {41, "Magic protection", 9},
      {64, "RITUAL", 1},         {65, "GHOSTFORM", 1},     {68, "BLEEDING", -2},
      {69, "OFFBALANCED", -1},   {70, "CURSED", -1},
  };
  for (const auto& named : kNamed) NameStatus(named.status, named.name, named.category);
  statusNamesBuilt = 1;
}

const StatusName& StatusNameOf(int status) {
  if (!statusNamesBuilt) BuildStatusNames();
  static const StatusName kUnknown = {"???", 6};
  if (status < 0 || status >= kStatusCount) return kUnknown;
  return statusNames[status];
}

void StatusLine(const Creature& c, int column, int row) {
  if (!statusNamesBuilt) BuildStatusNames();
  TextGotoXY(column, row);
  // Effects with a zero counter are skipped; the rest print one after another from the cursor.
  for (int s = 0; s < kStatusCount; ++s) {
    if (c.status[s] == 0) continue;
    TextColor(static_cast<uint8_t>(statusNames[s].colour));
    TextPrintf("%s", statusNames[s].name);
    TextColor(8);
    TextPrintf(" %d ", c.status[s]);
  }
}

void CreatureUpkeep(Creature& c, int turns) {
  // Each turn adds 7 to the hit-point pool and 10 to the mana pool; at 100 or more the whole
  // hundreds are added to the stat and the pool returns to 0, e.g. 15 turns give 105, so 1 hit
  // point.
  c.hpRegen += 7.0f * static_cast<float>(turns);
  c.mpRegen += 10.0f * static_cast<float>(turns);
  if (c.hpRegen >= 100.0f) {
    c.stat[STAT_HP] = cSaturate(c.stat[STAT_HP] + static_cast<int64_t>(c.hpRegen / 100.0f));
    c.hpRegen = 0;
  }
  if (c.mpRegen >= 100.0f) {
    c.stat[STAT_MANA] = cSaturate(c.stat[STAT_MANA] + static_cast<int64_t>(c.mpRegen / 100.0f));
    c.mpRegen = 0;
  }
  // Counters tick down before the cap, which holds each stat from STAT_HP to STAT_MANA to the stat
  // four places later.
  for (int32_t& counter : c.status) counter = ClampCounter(static_cast<int64_t>(counter) - turns);
  for (int i = STAT_HP; i <= STAT_MANA; ++i) {
    if (c.stat[i] > c.stat[i + 4]) c.stat[i] = c.stat[i + 4];
  }
  // Worked in 64 bits: 500 food at 3 a turn over 10 turns leaves 470.
  int64_t food = static_cast<int64_t>(c.stat[STAT_FOOD]) - static_cast<int64_t>(turns) * c.stat[STAT_FOOD_USE];
  c.stat[STAT_FOOD] = cSaturate(food);
  RecalcCreature(c);
}

void UseBattleAbility(Creature& c) {
  int status;
  switch (c.playerClass) {
    case 2:
      status = STATUS_KNIGHTS_FURY;
      break;
    case 3:
      status = STATUS_PRECISE_SHOT;
      break;
    case 4:
      status = STATUS_HOLY_STRIKE;
      break;
    case 5:
      status = STATUS_MAGIC_PROTECTION;
      break;
    case 6:
      status = STATUS_MIGHTY_BLOW_B;
      break;
    default:
      status = STATUS_MIGHTY_BLOW;
      break;
  }
  // 1500 stamina leaves 500 and adds 200 turns; classes other than 2 to 6 get Mighty blow.
  if (c.stat[STAT_STAMINA] >= 1000) {
    c.stat[STAT_STAMINA] -= 1000;
    c.status[status] = ClampCounter(static_cast<int64_t>(c.status[status]) + 200);
    RecalcCreature(c);
  } else {
    Message("You are too tired to use battle ability.");
  }
}
