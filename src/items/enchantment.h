#pragma once
// Enchantments: kinds 223 to 291 of the item kind table, their texts, applying worn items to the hero,
// and random enchantments for generated items.
#include "items/item.h"

struct Creature;

// Enchantment types (effect slot 0 of an enchantment kind).
enum EnchantmentType : int {
  ET_STAT = 3,        // stat[s] += base
  ET_STAT_SCALED = 4, // stat[s] += base
  ET_RESIST = 5,      // stat[s] += the pair's value
  ET_BRAND = 6,       // battle ability (trigger 1, effect s, chance 100)
  ET_ATTACK = 7,      // status[s] at least 1
  ET_SLAYER = 8,
  ET_PROTECT = 9,
  ET_CURSE = 10,
  ET_STATUS = 11,
  ET_IMPROVE = 12,    // PlayerEnchantments tally mark
  ET_REDUCE = 13,
  ET_RUNE = 14,
};

enum EnchantmentKind : int {
  ENCH_MAX_HP = 223,
  ENCH_MAX_SP = 224,
  ENCH_MAX_MP = 225,
  ENCH_DAMAGE = 226,
  ENCH_ACCURACY = 227,
  ENCH_DEFENCE = 228,
  ENCH_EVADE = 229,
  ENCH_MAGIC = 230,
  ENCH_MDEFENCE = 231,
  ENCH_STRENGTH = 232,
  ENCH_DEXTERITY = 233,
  ENCH_ENDURANCE = 234,
  ENCH_INTELLIGENCE = 235,
  ENCH_FIRE_BRAND = 236,
  ENCH_COLD_BRAND = 237,
  ENCH_ENERGY_BRAND = 238,
  ENCH_MAGIC_BRAND = 239,
  ENCH_ETHERAL_ATTACK = 240,
  ENCH_VORLAN_ATTACK = 241,
  ENCH_SLAYER = 244,
  ENCH_ANIMAL_SLAYER = 245,
  ENCH_UNDEAD_SLAYER = 246,
  ENCH_EVIL_SLAYER = 247,
  ENCH_DRAGON_SLAYER = 248,
  ENCH_OGRE_SLAYER = 249,
  ENCH_GHOST_SLAYER = 250,
  ENCH_VAMPIRE_SLAYER = 251,
  ENCH_DAEMON_SLAYER = 252,
  ENCH_INVURNELABILITY = 253,
  ENCH_ALWAYS_HIT = 256,
  ENCH_HALVE_DAMAGE = 257,
  ENCH_REDUCE_DAMAGE = 258,
  ENCH_IGNORE1 = 259,
  ENCH_IGNORE3 = 260,
  ENCH_IGNORE5 = 261,
  ENCH_IMPROVE_DAM = 262,
  ENCH_IMPROVE_HIT = 263,
  ENCH_IMPROVE_EV = 264,
  ENCH_IMPROVE_AC = 265,
  ENCH_IMPROVE_MAG = 266,
  ENCH_IMPROVE_MDEF = 267,
  ENCH_REDUCE_MAG = 268,
  ENCH_REDUCE_MDEF = 269,
  ENCH_PHASING = 270,
  ENCH_CURSE = 271,
  ENCH_REGENERATION = 272,
  ENCH_FIRE_RES = 273,
  ENCH_COLD_RES = 274,
  ENCH_ACID_RES = 275,
  ENCH_ENERGY_RES = 276,
  ENCH_POISON_RES = 277,
  ENCH_FEAR_RES = 278,
  ENCH_DEATH_RES = 279,
  ENCH_CHAOS_RES = 280,
  ENCH_MAGIC_RES = 281,
  ENCH_RUNE_LIFE = 282,
  ENCH_RUNE_MANA = 283,
  ENCH_RUNE_ATTACK = 284,
  ENCH_RUNE_DEFENCE = 285,
  ENCH_RUNE_MAGIC = 286,
  ENCH_RUNE_RESISTANCE = 287,
  ENCH_IMPROVE_DAM2 = 288,
  ENCH_REDUCE_MAG2 = 289,
  ENCH_SET_LIFE = 290,
  ENCH_LAST_DEFINED = 291,
};

// Types 3 to 6: id, name, type, stat, base, step.
void iDefEnchantment(int id, const char* name, int type, int stat, int base, int step);
// Types 7 to 14 take only the stat; base and step are 0.
void iDefEnchantment(int id, const char* name, int type, int stat);
// Defines kinds 223 to 291 (part of iInit).
void iDefineEnchantments();

// Text of pair `pair` of the item, in a shared buffer overwritten by the next call.
const char* iEnchantmentText(const Item& item, int pair);

void iApplyKindEffects(const Item& item, const ItemKind& kind, int value, Creature& creature);
void iApplyItem(const Item& item, Creature& creature);
// Clears the hero's battle abilities and applies every worn item; RecalcCreature calls it for the hero.
void iApplyEquipment();

// Draws an enchantment kind by family weights (damage/accuracy, defence/evade, attributes,
// resistances, brands, tally marks); 0 when the empty family is drawn.
int iRandomEnchantment(float w1, float w2, float w3, float w4, float w5, float w6);
// Fills itemTemplate with a new item and, unless its kind has intrinsic ones, random enchantments.
Item& iCreateItem(int kind, int quantity, int level, int magic, int charges);
