#pragma once
// The creature record shared by the hero, the monsters and the creature kinds; the creature
// vector and the kind vector; kind definition, spawning and killing.
#include <cstdint>

#include "foundation/dvector.h"

constexpr int kStatCount = 64;
constexpr int kStatusCount = 71;
constexpr int kAbilitySlots = 10;
constexpr int kRewardSlots = 4;
constexpr int kCreatureNameMax = 30;  // characters kept of a name; byte 30 is always NUL
constexpr int kEnchantmentTallySize = 1000;

// Statistic numbers: indexes into stat and baseStat.
constexpr int STAT_LEVEL = 1;
constexpr int STAT_LEVEL_COUNT_A = 2;  // 2, 3, 4: +1 each per level gained after the first
constexpr int STAT_LEVEL_COUNT_B = 3;
constexpr int STAT_LEVEL_COUNT_C = 4;
constexpr int STAT_HP = 5;
constexpr int STAT_STAMINA = 6;
constexpr int STAT_MANA = 7;
constexpr int STAT_FOOD = 8;
constexpr int STAT_MAX_HP = 9;
constexpr int STAT_MAX_STAMINA = 10;
constexpr int STAT_MAX_MANA = 11;
constexpr int STAT_FOOD_LIMIT = 12;
constexpr int STAT_FOOD_USE = 13;
constexpr int STAT_MELEE_HIT = 14;
constexpr int STAT_MELEE_DAM_MIN = 15;
constexpr int STAT_MELEE_DAM_MAX = 16;
constexpr int STAT_ARMOUR = 18;
constexpr int STAT_EVADE = 19;
constexpr int STAT_RANGED_HIT = 20;
constexpr int STAT_RANGED_DAM_MIN = 21;
constexpr int STAT_RANGED_DAM_MAX = 22;
constexpr int STAT_KIND_VALUE_A = 24;
constexpr int STAT_KIND_VALUE_B = 25;
constexpr int STAT_STRENGTH = 26;
constexpr int STAT_DEXTERITY = 27;
constexpr int STAT_ACCURACY = 28;
constexpr int STAT_ENDURANCE = 29;
constexpr int STAT_HERO_BASE = 30;
constexpr int STAT_STRENGTH_EXTRA = 31;  // 31 to 34 are shown beside Strength to Endurance
constexpr int STAT_RES_FIRE = 36;
constexpr int STAT_RES_COLD = 37;
constexpr int STAT_RES_ENERGY = 38;
constexpr int STAT_RES_ACID = 39;
constexpr int STAT_RES_MAGIC = 40;
constexpr int STAT_RES_SICKNESS = 42;
constexpr int STAT_RES_DISEASE = 43;
constexpr int STAT_RES_FEAR = 44;
constexpr int STAT_RES_PARALYSIS = 45;
constexpr int STAT_RES_DRAIN = 47;
constexpr int STAT_RES_SHOCK = 48;
constexpr int STAT_RES_DEATH = 49;
constexpr int STAT_RES_CHAOS = 50;
constexpr int STAT_RES_MIND = 51;
constexpr int STAT_RES_POISON = 52;
constexpr int STAT_RES_FIRST = 36;
constexpr int STAT_RES_LAST = 52;

// lifeState values.
constexpr int LIFE_FREE = 0;  // free slot or dead
constexpr int LIFE_ACTIVE = 4;

// aiType values; any other value wanders.
constexpr int AI_CHASER = 0;
constexpr int AI_ARCHER = 1;

// Battle-ability triggers.
constexpr int TRIGGER_MELEE_HIT = 1;
constexpr int TRIGGER_MELEE = 2;
constexpr int TRIGGER_MISSILE_HIT = 3;
constexpr int TRIGGER_DEATH = 5;
constexpr int TRIGGER_MELEE_DEATH = 6;

// Battle-ability effects; other numbers do nothing.
constexpr int EFFECT_FIRE = 1;
constexpr int EFFECT_COLD = 2;
constexpr int EFFECT_CLAW = 35;
constexpr int EFFECT_DROP_ITEM = 36;
constexpr int EFFECT_VICTORY = 39;

struct Creature {
  char name[kCreatureNameMax + 1];
  int32_t x, y;
  char glyph;
  int32_t colour;
  int32_t party;  // 1 = the hero
  int32_t aiType;
  int32_t aiBehaviour;
  int32_t aiUnseenTurns;
  int32_t aiTargetX, aiTargetY;
  uint8_t highlight;
  int32_t lifeState;
  int32_t playerClass;
  int32_t exp;
  int32_t expReward;
  int32_t randomGen;
  int32_t frequency;
  int32_t kind;
  uint8_t placementTag;
  float hpRegen, mpRegen;
  int32_t stat[kStatCount];
  int32_t baseStat[kStatCount];
  int16_t statChange[kStatCount];
  // Battle abilities as parallel arrays; a slot is free while its trigger is 0.
  uint8_t abilityTrigger[kAbilitySlots];
  uint8_t abilityEffect[kAbilitySlots];
  int32_t abilityChance[kAbilitySlots];
  int32_t abilityPower[kAbilitySlots];
  int32_t abilityCounter[kAbilitySlots];
  int32_t status[kStatusCount];
  int32_t rewardKind[kRewardSlots];
  int32_t rewardQuantity[kRewardSlots];
  int32_t rewardChance[kRewardSlots];
};

// Game values are 32-bit; wider intermediate results stay at the nearest end of the range.
inline int32_t cSaturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

// Live creatures of the level (index 1 is the hero, 0 is never used) and the kind templates.
extern dvector<Creature> creatures;
extern dvector<Creature> creatureKinds;

// The hero's record (creature playerIndex).
Creature& HeroCreature();

// Checked element access for numbers that come from items, scripts or data: a number out of
// range is logged and reads/writes a harmless scratch value.
int32_t& cStat(Creature& c, int number);
int32_t& cBaseStat(Creature& c, int number);
int32_t& cStatus(Creature& c, int number);

// Kind-definition state; the setters below change it.
struct KindDefinitionState {
  int32_t currentKind = 0;
  int32_t randomGen = 0;
  int32_t frequency = 0;
  int32_t expPercent = 100;
  int32_t bossLevel = 30;
};
extern KindDefinitionState kindDefinition;

void SetKindRandomGen(int value);
void SetKindFrequency(int value);
void SetKindExpPercent(int value);
void SetKindBossLevel(int value);

// Builds the experience table, the status names and the built-in kind table. Once per run,
// after the item kinds.
void cInit();

// Record initialisation of a zero-filled record, and reset to base.
void cInitRecord(Creature& c, const char* name, char glyph, int colour);
void cResetToBase(Creature& c);

void cCreateKind(int kind, const char* name, char glyph, int colour, int level);
void DefineBoss(int kind, const char* name, char glyph);
Creature& CurrentKind();

// First free slot gets the ability; returns the slot or -1 with all ten in use.
int AddBattleAbility(Creature& c, int trigger, int effect, int chance, int power);
int AddBattleAbility(int trigger, int effect, int chance, int power);  // on the current kind

// Rewards of the current kind: a death ability dropping one item of the kind.
void cDefRewardItem(int itemKind, int quantity, int chance);
void cDefRewardItem(int item1, int item2, int item3, int item4);

// Base statistics, resistances, AI type and status counters of the current kind.
void cDefParam(int number, int value);
void cDefParam(int n1, int v1, int n2, int v2, int n3, int v3, int n4, int v4);
void cDefResistances(int value);
void cDefAiType(int aiType);
void cDefStatus(int s1, int s2, int s3, int s4, int s5);

// First free reward slot; returns its number or -1 with all four in use.
int AddRewardItem(Creature& c, int itemKind, int quantity, int chance);

// Copies a kind into the creature vector at (x, y); the creature index, or -1 when the
// vector is full or the kind is undefined. The caller puts the index into the map cell.
int SpawnCreature(int kind, int x, int y);
int SpawnCreature(int kind, int x, int y, int placementTag);

// Frees the creature and clears its map cell; nothing for one already dead.
void KillCreature(Creature& c);
// "The %s dies!" (found dead by recalculation) and "The %s is killed!" (killed in combat),
// each followed by KillCreature.
void CreatureDies(Creature& c);
void CreatureKilled(Creature& c);

// Tally of the hero's worn enchantment marks; nothing reads it back for a bonus.
struct PlayerEnchantmentTally {
  int32_t count[kEnchantmentTallySize];
};
extern PlayerEnchantmentTally playerEnchantments;
void PlayerEnchantmentsAdd(int number);
void PlayerEnchantmentsClear();
