#pragma once
// Status effects: names and colours, the status line, per-turn upkeep, battle abilities.
#include <cstdint>

#include "creatures/creature.h"

constexpr int STATUS_BURNING = 1;
constexpr int STATUS_FREEZED = 2;
constexpr int STATUS_POISON = 3;
constexpr int STATUS_PARALYSE = 4;
constexpr int STATUS_SICK = 5;
constexpr int STATUS_DISEASE = 6;
constexpr int STATUS_STUNNED = 7;
constexpr int STATUS_CONFUSE = 8;
constexpr int STATUS_AFRAID = 9;
constexpr int STATUS_WEB = 10;
constexpr int STATUS_VENOM = 11;
constexpr int STATUS_TIRED = 12;
constexpr int STATUS_EXHAUSTED = 13;
constexpr int STATUS_DOOMED = 14;
constexpr int STATUS_SLOW = 16;
constexpr int STATUS_HASTE = 17;
constexpr int STATUS_BLESS = 18;
constexpr int STATUS_PROTECTION = 19;
constexpr int STATUS_REGENERATION = 20;
constexpr int STATUS_RES_ELEM = 21;
constexpr int STATUS_RES_FIRE = 22;
constexpr int STATUS_RES_COLD = 23;
constexpr int STATUS_RES_ENERGY = 24;
constexpr int STATUS_RES_POISON = 25;  // nameless, but gives poison resistance
constexpr int STATUS_HOLY_AURA = 26;
constexpr int STATUS_PROT_FROM_EVIL = 27;
constexpr int STATUS_LIFE_TO_MANA = 28;
constexpr int STATUS_MANA_TO_LIFE = 29;
constexpr int STATUS_STUPID = 31;
constexpr int STATUS_FURY = 32;
constexpr int STATUS_BERSERK = 33;
constexpr int STATUS_HERO = 34;
constexpr int STATUS_LUCK = 35;
constexpr int STATUS_MIGHTY_BLOW = 36;
constexpr int STATUS_MIGHTY_BLOW_B = 37;
constexpr int STATUS_KNIGHTS_FURY = 38;
constexpr int STATUS_PRECISE_SHOT = 39;
constexpr int STATUS_HOLY_STRIKE = 40;
constexpr int STATUS_MAGIC_PROTECTION = 41;
constexpr int STATUS_RITUAL = 64;
constexpr int STATUS_GHOSTFORM = 65;
constexpr int STATUS_BLEEDING = 68;
constexpr int STATUS_OFFBALANCED = 69;
constexpr int STATUS_CURSED = 70;

struct StatusName {
  char name[32];
  int32_t colour;
};
extern StatusName statusNames[kStatusCount];
extern int32_t statusNamesBuilt;
void BuildStatusNames();

// Name and colour of a status number; "???" in colour 6 for one out of range.
const StatusName& StatusNameOf(int status);

// At (column, row): every running effect's name in its colour and " %d " turns in colour 8.
void StatusLine(const Creature& c, int column, int row);

// One upkeep: regeneration, status countdown, clamping to the maxima, food use, recalculation.
void CreatureUpkeep(Creature& c, int turns);

// Buys the class's battle ability with 1000 stamina.
void UseBattleAbility(Creature& c);
