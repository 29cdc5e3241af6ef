/*
 * Keeps the creature vector, the kind vector and the kind-definition state used to build kinds one
 * at a time. cCreateKind fills a kind from a level formula and makes it the current kind. The
 * AddBattleAbility and cDef* calls that follow then edit that kind, so they must come after the
 * cCreateKind or DefineBoss they belong to. SpawnCreature copies a kind into the creature vector,
 * and KillCreature frees a record and its map cell. cInit uses all of this to build the built-in
 * bosses, the table monsters and the hero kind.
 */
#include "creatures/creature.h"

#include <cstring>
#include <initializer_list>

#include "creatures/stats.h"
#include "creatures/status.h"
#include "foundation/log.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/map_grid.h"

dvector<Creature> creatures;
dvector<Creature> creatureKinds;
KindDefinitionState kindDefinition;
PlayerEnchantmentTally playerEnchantments;

namespace {

// Index of a record inside the creature vector, or -1 for a kind, the dummy or the scratch record.
int CreatureIndexOf(const Creature& c) {
  const Creature* first = &creatures.At(0);
  if (&c < first || &c > first + (dvector<Creature>::kCapacity - 1)) return -1;
  return static_cast<int>(&c - first);
}

// Zeroed on every call, so a value written through one bad number is gone by the next bad read,
// and an out-of-range read always answers 0.
int32_t& ScratchValue() {
  static int32_t scratch;
  scratch = 0;
  return scratch;
}

}  // namespace

Creature& HeroCreature() { return creatures.At(playerIndex); }

int32_t& cStat(Creature& c, int number) {
  // Numbers 0 to 63 index the record; 64 or -1, for example, are logged and reach the scratch
  // value instead.
  if (number < 0 || number >= kStatCount) {
    LogPrintf("[Creature] Invalid statistic number %d\n", number);
    return ScratchValue();
  }
  return c.stat[number];
}

int32_t& cBaseStat(Creature& c, int number) {
  if (number < 0 || number >= kStatCount) {
    LogPrintf("[Creature] Invalid statistic number %d\n", number);
    return ScratchValue();
  }
  return c.baseStat[number];
}

int32_t& cStatus(Creature& c, int number) {
  // Status numbers run from 0 to 70; any other number is logged and reaches the scratch value.
  if (number < 0 || number >= kStatusCount) {
    LogPrintf("[Creature] Invalid status number %d\n", number);
    return ScratchValue();
  }
  return c.status[number];
}

void SetKindRandomGen(int value) { kindDefinition.randomGen = value; }
void SetKindFrequency(int value) { kindDefinition.frequency = value; }
void SetKindExpPercent(int value) { kindDefinition.expPercent = value; }
void SetKindBossLevel(int value) { kindDefinition.bossLevel = value; }

// Current values are refilled from the maxima after the copy, so the record starts full. Ability
// slots are emptied as well, so a kind's abilities must be added after its last reset.
void cResetToBase(Creature& c) {
  c.highlight = 0;
  std::memcpy(c.stat, c.baseStat, sizeof c.stat);
  c.stat[STAT_HP] = c.stat[STAT_MAX_HP];
  c.stat[STAT_STAMINA] = c.stat[STAT_MAX_STAMINA];
  c.stat[STAT_MANA] = c.stat[STAT_MAX_MANA];
  std::memset(c.status, 0, sizeof c.status);
  std::memset(c.abilityTrigger, 0, sizeof c.abilityTrigger);
  std::memset(c.abilityEffect, 0, sizeof c.abilityEffect);
  std::memset(c.abilityChance, 0, sizeof c.abilityChance);
  std::memset(c.abilityPower, 0, sizeof c.abilityPower);
  std::memset(c.abilityCounter, 0, sizeof c.abilityCounter);
}

// kind, exp and the AI fields are not set here, so the record passed in must already be
// zero-filled, as cCreateKind's value-initialised record is.
void cInitRecord(Creature& c, const char* name, char glyph, int colour) {
  c.colour = colour;
  c.x = c.y = 0;
  c.glyph = glyph;
  // Clearing first means a name of 30 or more characters, which strncpy copies without a
  // terminator, still ends at byte 30.
  std::memset(c.name, 0, sizeof c.name);
  if (name != nullptr) std::strncpy(c.name, name, kCreatureNameMax);
  std::memset(c.stat, 0, sizeof c.stat);
  std::memset(c.baseStat, 0, sizeof c.baseStat);
  std::memset(c.rewardKind, 0, sizeof c.rewardKind);
  std::memset(c.rewardQuantity, 0, sizeof c.rewardQuantity);
  std::memset(c.rewardChance, 0, sizeof c.rewardChance);
  c.party = 0;
  c.lifeState = LIFE_ACTIVE;
  c.highlight = 0;
  c.placementTag = 0;
  cResetToBase(c);
}

Creature& CurrentKind() { return creatureKinds.AtCleared(kindDefinition.currentKind); }

void cCreateKind(int kind, const char* name, char glyph, int colour, int level) {
  Creature fresh{};
  cInitRecord(fresh, name, glyph, colour);
  creatureKinds.Set(kind, fresh);
  // A kind number outside the vector leaves its definition in the scratch record.
  Creature& k = creatureKinds.AtCleared(kind);

  // Power p grows linearly with level. It is computed in 64 bits and clamped to the 32-bit range
  // before the divisions below, and level 1 gives p = levelStart.
  int32_t p = cSaturate(static_cast<int64_t>(levelStart) + (static_cast<int64_t>(level) - 1) * levelProgress);
  LogPrintf("cCreateKind %s,%d,%d,%d", k.name, p, levelStart, p / 20);
  // Each statistic is a fixed share of p. For p = 2000 a kind gets 100 max HP, stamina and mana,
  // melee hit 25, damage 20 to 60, armour 26 and evade 25.
  k.baseStat[STAT_MAX_HP] = p / 20;
  k.baseStat[STAT_MAX_STAMINA] = p / 20;
  k.baseStat[STAT_MAX_MANA] = p / 20;
  k.baseStat[STAT_MELEE_HIT] = p / 80;
  k.baseStat[STAT_MELEE_DAM_MIN] = p / 100;
  k.baseStat[STAT_MELEE_DAM_MAX] = p / 33;
  k.baseStat[STAT_ARMOUR] = p / 75;
  k.baseStat[STAT_EVADE] = p / 80;
  k.baseStat[STAT_RANGED_HIT] = p / 80;
  k.baseStat[STAT_RANGED_DAM_MIN] = p / 100;
  k.baseStat[STAT_RANGED_DAM_MAX] = p / 33;
  k.baseStat[STAT_KIND_VALUE_A] = p / 100;
  k.baseStat[STAT_KIND_VALUE_B] = p / 100;
  k.baseStat[STAT_LEVEL] = level;

  // The reward is level squared times 5, scaled by the current percentage: level 10 gives 500, or
  // 250 at 50 percent.
  int64_t reward = static_cast<int64_t>(level) * level * 10 / 2;
  k.expReward = cSaturate(reward * kindDefinition.expPercent / 100);
  k.randomGen = kindDefinition.randomGen;
  k.frequency = kindDefinition.frequency;

  // The reset fills stat and the running values from the base just set. The recalculation runs
  // because cInitRecord made the record active. currentKind is set only afterwards, so later cDef*
  // calls edit this kind.
  cResetToBase(k);
  RecalcCreature(k);
  kindDefinition.currentKind = kind;
  // Every kind starts as a chaser; a cDefAiType call after this one changes it.
  k.aiType = AI_CHASER;
}

void DefineBoss(int kind, const char* name, char glyph) {
  // Bosses take the current boss level and whatever random-generation and frequency settings are
  // current.
  cCreateKind(kind, name, glyph, 5, kindDefinition.bossLevel);
}

int AddBattleAbility(Creature& c, int trigger, int effect, int chance, int power) {
  for (int slot = 0; slot < kAbilitySlots; ++slot) {
    // A slot counts as free only by its trigger, so an ability added with trigger 0 can be
    // overwritten by the next add.
    if (c.abilityTrigger[slot] != 0) continue;
    c.abilityTrigger[slot] = static_cast<uint8_t>(trigger);
    c.abilityEffect[slot] = static_cast<uint8_t>(effect);
    c.abilityChance[slot] = chance;
    c.abilityPower[slot] = power;
    c.abilityCounter[slot] = 0;
    return slot;
  }
  LogPrintf("[Creature] AddBattleAbility - Limit exceed.");
  return -1;
}

int AddBattleAbility(int trigger, int effect, int chance, int power) {
  return AddBattleAbility(CurrentKind(), trigger, effect, chance, power);
}

void cDefRewardItem(int itemKind, int quantity, int chance) {
  if (quantity != 1) LogPrintf("[cDefRewardItem] Warning: invalid quantity, only 1 allowed.");
  // The quantity is not stored. The drop is a death ability whose power is the item kind, so each
  // reward item uses one of the ten ability slots and none of the reward slots.
  AddBattleAbility(TRIGGER_DEATH, EFFECT_DROP_ITEM, chance, itemKind);
}

void cDefRewardItem(int item1, int item2, int item3, int item4) {
  for (int item : {item1, item2, item3, item4}) {
    // Zero entries are skipped, and each other item drops with chance 100.
    if (item != 0) cDefRewardItem(item, 1, 100);
  }
}

void cDefParam(int number, int value) {
  if (number < 0 || number >= kStatCount) {
    LogPrintf("[cDefParam] Prog. Error!\n");
    return;
  }
  CurrentKind().baseStat[number] = value;
}

void cDefParam(int n1, int v1, int n2, int v2, int n3, int v3, int n4, int v4) {
  const int pairs[4][2] = {{n1, v1}, {n2, v2}, {n3, v3}, {n4, v4}};
  for (const auto& pair : pairs) {
    // A number of 0 or below marks an unused pair and is skipped, so statistic 0 cannot be set
    // through this form.
    if (pair[0] > 0) cDefParam(pair[0], pair[1]);
  }
}

void cDefResistances(int value) {
  Creature& k = CurrentKind();
  // Sets every number from 36 to 52: 17 entries, including the unnamed ones between the named
  // resistances.
  for (int i = STAT_RES_FIRST; i <= STAT_RES_LAST; ++i) k.baseStat[i] = value;
}

void cDefAiType(int aiType) { CurrentKind().aiType = aiType; }

void cDefStatus(int s1, int s2, int s3, int s4, int s5) {
  Creature& k = CurrentKind();
  for (int s : {s1, s2, s3, s4, s5}) {
    // Each non-zero status number gets counter 1 on the kind, and spawned copies carry it.
    if (s != 0) cStatus(k, s) = 1;
  }
}

int AddRewardItem(Creature& c, int itemKind, int quantity, int chance) {
  for (int slot = 0; slot < kRewardSlots; ++slot) {
    // A slot is free while its kind is 0.
    if (c.rewardKind[slot] != 0) continue;
    c.rewardKind[slot] = itemKind;
    c.rewardQuantity[slot] = quantity;
    c.rewardChance[slot] = chance;
    return slot;
  }
  LogPrintf("[creature::AddRewardItem] Out of free reward slots.\n");
  return -1;
}

int SpawnCreature(int kind, int x, int y, int placementTag) {
  // Held by value, so the spawned record is placed and tagged without touching the kind.
  Creature c = creatureKinds.Get(kind);
  // A free record copied in would leave its slot free for the next spawn to take as well.
  if (c.lifeState == LIFE_FREE) {
    LogPrintf("[SpawnCreature] Undefined creature kind %d\n", kind);
    return -1;
  }
  c.x = x;
  c.y = y;
  // Only the low 8 bits of the tag are kept, so 300 becomes 44.
  c.placementTag = static_cast<uint8_t>(placementTag);
  int index = creatures.Add(c);
  // The kind number goes on the stored record, which lets RecalcCreature copy the kind's abilities
  // back. The kind record itself has kind 0.
  if (index >= 0) creatures.At(index).kind = kind;
  return index;
}

int SpawnCreature(int kind, int x, int y) { return SpawnCreature(kind, x, y, 0); }

void KillCreature(Creature& c) {
  // A record that is already free returns here, so a second kill neither repeats the work nor
  // touches the map.
  if (c.lifeState < 1) return;
  c.lifeState = LIFE_FREE;
  // Only a live creature's own cell is cleared; a kind or scratch record names no cell.
  int index = CreatureIndexOf(c);
  // The cell is cleared only while it still holds this index, so a cell that another creature has
  // since entered keeps its occupant.
  if (index > 0 && mapValid(c.x, c.y) && GetMapCreature(c.x, c.y) == index) SetMapCreature(c.x, c.y, 0);
}

void CreatureDies(Creature& c) {
  Message("The %s dies!", c.name);
  KillCreature(c);
}

void CreatureKilled(Creature& c) {
  Message("The %s is killed!", c.name);
  KillCreature(c);
}

void PlayerEnchantmentsAdd(int number) {
  // Numbers 0 to 999 are counted; any other number is logged and ignored.
  if (number < 0 || number >= kEnchantmentTallySize) {
    LogPrintf("[creature] PlayerEnchantments Out of range FATAL ERROR\n");
    return;
  }
  ++playerEnchantments.count[number];
}

void PlayerEnchantmentsClear() { std::memset(playerEnchantments.count, 0, sizeof playerEnchantments.count); }

void cInit() {
  LogPrintf("[cInit]");
  BuildExpTable();
  BuildStatusNames();

  // These defaults are set before the first DefineBoss because every kind reads them when it is
  // created.
  SetKindExpPercent(100);
  SetKindRandomGen(0);
  SetKindFrequency(0);
  SetKindBossLevel(30);

  DefineBoss(137, "Xelnox the Evil sorcerer", 'X');
  // Each AddBattleAbility or cDefRewardItem call applies to the kind defined just before it, here
  // the sorcerer.
  AddBattleAbility(TRIGGER_DEATH, EFFECT_VICTORY, 100, 100);
  DefineBoss(133, "Magic guardian", 'G');

  // The boss level affects only the DefineBoss calls that come after it.
  SetKindBossLevel(5);
  DefineBoss(108, "Urlic the Black knight", 'K');
  cDefRewardItem(214, 212, 213, 0);
  cDefRewardItem(iRandomUniqueKind(), 1, 100);
  DefineBoss(109, "Hercules the Mighty Hero", 'H');
  cDefRewardItem(83, 1, 100);
  cDefRewardItem(72, 100, 100);
  cDefRewardItem(iRandomUniqueKind(), 1, 100);

  SetKindBossLevel(10);
  DefineBoss(113, "Ancient mummy", 'M');
  cDefRewardItem(iRandomUniqueKind(), 1, 100);
  DefineBoss(114, "Nightmare", 'N');
  cDefRewardItem(iRandomUniqueKind(), 1, 100);

  SetKindBossLevel(15);
  DefineBoss(118, "Obius the Elementalist", 'E');
  cDefRewardItem(198, 199, 0, 0);
  DefineBoss(119, "Razrix the Mage", 'M');
  cDefRewardItem(200, 201, 0, 0);
  DefineBoss(120, "Euzebius the Wizard", 'W');
  cDefRewardItem(202, 203, 204, 0);

  SetKindBossLevel(20);
  DefineBoss(123, "The crystal golem", 'Y');
  cDefRewardItem(211, 0, 0, 0);

  SetKindBossLevel(25);
  DefineBoss(128, "The red dragon", 'D');
  cDefRewardItem(206, 1, 100);
  cDefRewardItem(72, 10000, 100);

  // Table monsters are randomly generated with frequency 100; the bosses above were defined with
  // both settings at 0.
  SetKindRandomGen(1);
  SetKindFrequency(100);
  struct MonsterRow {
    int kind;
    const char* name;
    char glyph;
    int colour;
    int level;
    int effect;  // 0 = no ability
    int power;
  };
  static const MonsterRow kMonsters[] = {
      {172, "insect", 'i', 3, 1, 0, 0},         {16, "goblin", 'g', 18, 2, 0, 0},
      {29, "skeleton", 's', 0, 3, 0, 0},        {51, "apprentice", 'm', 22, 4, 4, 25},
      {30, "zombie", 'z', 9, 5, 0, 0},          {17, "goblin shaman", 'g', 19, 6, EFFECT_FIRE, 100},
      {43, "clay golem", 'T', 14, 7, 0, 0},     {170, "acidic beetle", 'i', 19, 8, 31, 50},
      {19, "orc", 'o', 18, 9, 0, 0},            {167, "salamandra", 's', 16, 10, EFFECT_FIRE, 200},
      {21, "Ogre", 'O', 18, 11, 0, 0},          {35, "Ghost", 'G', 0, 12, EFFECT_COLD, 100},
      {44, "iron golem", 'T', 7, 13, 0, 0},     {10, "snake", 's', 19, 14, 6, 50},
      {34, "necromancer", 'M', 8, 15, EFFECT_COLD, 200},
      {25, "Orc Berserker", 'o', 16, 16, 0, 0}, {31, "mummy", 'Z', 0, 17, 0, 0},
      {27, "Ogre-Mage", 'O', 3, 18, EFFECT_FIRE, 100},
      {53, "wizard", 'M', 21, 19, 4, 50},       {15, "giant spider", 'S', 8, 20, 6, 50},
      {22, "troll", 'T', 6, 21, 0, 0},          {64, "dark knight", 'K', 21, 22, 5, 200},
      {45, "steel golem", 'T', 9, 23, 0, 0},    {32, "vampire", 'v', 8, 24, 0, 0},
      {33, "liche", 'U', 0, 25, EFFECT_COLD, 100},
  };
  for (const MonsterRow& m : kMonsters) {
    cCreateKind(m.kind, m.name, m.glyph, m.colour, m.level);
    // A row with an effect gets one melee-hit ability with a 50 percent chance and the row's
    // power.
    if (m.effect != 0) AddBattleAbility(TRIGGER_MELEE_HIT, m.effect, 50, m.power);
  }

  SetKindRandomGen(0);
  // Random generation is turned off for the hero kind, while frequency stays at 100.
  cCreateKind(3, "Hero", 64, 5, 1);
  Creature& hero = creatureKinds.At(3);
  // Setting party 1 before the recalculation makes it drop the kind's abilities. This record is
  // not the live hero, so no equipment is applied.
  hero.party = 1;
  hero.stat[STAT_LEVEL] = 1;
  hero.baseStat[STAT_MAX_HP] = 35;
  hero.baseStat[STAT_MAX_MANA] = 10;
  // The HP and mana set here survive RecalcCreature, which keeps values 5 to 8 and copies the
  // maxima from the base set here.
  hero.stat[STAT_MAX_HP] = hero.stat[STAT_HP] = 35;
  hero.stat[STAT_MAX_MANA] = hero.stat[STAT_MANA] = 10;
  hero.mpRegen = 0;
  hero.baseStat[STAT_STRENGTH] = 8;
  hero.baseStat[STAT_DEXTERITY] = 12;
  hero.baseStat[STAT_ENDURANCE] = 9;
  hero.baseStat[STAT_HERO_BASE] = 2;
  hero.lifeState = LIFE_ACTIVE;
  RecalcCreature(hero);
}
