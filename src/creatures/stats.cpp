/*
 * Holds the experience table and rebuilds a creature's current statistics. RecalcCreature copies
 * the base statistics over stat while keeping HP, stamina, mana and food, and re-copies the kind's
 * abilities. It lets equipment and statuses add on top, then clamps the running values and kills a
 * creature at 0 HP. GainExperience raises experience and calls LevelUp, which raises the base
 * statistics and recalculates.
 */
#include "creatures/stats.h"

#include <cstring>

#include "creatures/creature.h"
#include "creatures/status.h"
#include "foundation/log.h"
#include "items/enchantment.h"
#include "shell/game_state.h"
#include "shell/message_log.h"

int32_t expTable[kExpTableSize];

void BuildExpTable() {
  expTable[0] = 0;
  expTable[1] = 0;
  expTable[2] = 100;
  expTable[3] = 250;
  expTable[4] = 400;
  // From entry 45 on the sum passes the 32-bit range; those entries stay at its top.
  for (int n = 5; n < kExpTableSize; ++n) {
    int64_t sum = static_cast<int64_t>(expTable[n - 1]) + expTable[n - 3];
    expTable[n] = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
  }
}

int ExpForLevel(int n) {
  if (n < 0) {
    LogPrintf("[ExpForLevel] invalid level %d\n", n);
    return 0;
  }
  // Levels 99 and above answer 1 without reading the table.
  if (n >= 99) return 1;
  return expTable[n];
}

void DumpExpTable() {
  LogPrintf("[creature Exp-Level]\n");
  for (int n = 0; n < kExpTableSize; ++n) LogPrintf("%5d %d\n", n, ExpForLevel(n));
  LogPrintf("------\n");
}

namespace {
void ClearAbilities(Creature& c) {
  std::memset(c.abilityTrigger, 0, sizeof c.abilityTrigger);
  std::memset(c.abilityEffect, 0, sizeof c.abilityEffect);
  std::memset(c.abilityChance, 0, sizeof c.abilityChance);
  std::memset(c.abilityPower, 0, sizeof c.abilityPower);
  std::memset(c.abilityCounter, 0, sizeof c.abilityCounter);
}

void CopyAbilities(Creature& c, const Creature& from) {
  std::memcpy(c.abilityTrigger, from.abilityTrigger, sizeof c.abilityTrigger);
  std::memcpy(c.abilityEffect, from.abilityEffect, sizeof c.abilityEffect);
  std::memcpy(c.abilityChance, from.abilityChance, sizeof c.abilityChance);
  std::memcpy(c.abilityPower, from.abilityPower, sizeof c.abilityPower);
  std::memcpy(c.abilityCounter, from.abilityCounter, sizeof c.abilityCounter);
}
}  // namespace

void RecalcCreature(Creature& c) {
  // Free records (0) return at once; active ones (4) are recalculated.
  if (c.lifeState < 2) return;
  for (int i = 0; i < kStatCount; ++i) {
    if (i >= STAT_HP && i <= STAT_FOOD) continue;  // running values
    // Starting again from base on every call keeps the status bonuses below from stacking over
    // repeated calls.
    c.stat[i] = c.baseStat[i];
  }
  if (c.kind != 0) CopyAbilities(c, creatureKinds.Get(c.kind));
  std::memset(c.statChange, 0, sizeof c.statChange);

  if (c.party == 1) {
    // For the hero the tally and the abilities are emptied, so each recalculation starts him with
    // none from his kind.
    PlayerEnchantmentsClear();
    ClearAbilities(c);
    // The worn items belong to the live hero; the hero's kind record carries none.
    if (&c == &HeroCreature()) iApplyEquipment();
  }
  if (c.party == 1 && c.stat[STAT_STAMINA] <= 0) c.status[STATUS_TIRED] = 1;

  for (int s = 0; s < kStatusCount; ++s) {
    if (c.status[s] == 0) continue;
    switch (s) {
      case STATUS_PROTECTION:
        c.stat[STAT_ARMOUR] += 3;
        break;
      case STATUS_RES_ELEM:
        c.stat[STAT_RES_FIRE] += 12;
        c.stat[STAT_RES_COLD] += 12;
        c.stat[STAT_RES_ENERGY] += 12;
        break;
      case STATUS_RES_FIRE:
        c.stat[STAT_RES_FIRE] += 20;
        break;
      case STATUS_RES_COLD:
        c.stat[STAT_RES_COLD] += 20;
        break;
      case STATUS_RES_ENERGY:
        c.stat[STAT_RES_ENERGY] += 20;
        break;
      case STATUS_RES_POISON:
        c.stat[STAT_RES_POISON] += 20;
        break;
      default:
        break;
    }
  }

  if (c.stat[STAT_MANA] < 0) c.stat[STAT_MANA] = 0;
  for (int i = STAT_HP; i <= STAT_MANA; ++i) {
    // A current value above its maximum is cut down, so HP 40 with max 35 becomes 35, and lowering
    // a maximum also lowers the running value.
    if (c.stat[i] > c.stat[i + 4]) c.stat[i] = c.stat[i + 4];  // 9, 10, 11 are the maxima
  }
  if (c.stat[STAT_HP] <= 0) CreatureDies(c);
}

bool GainExperience(Creature& c, int amount) {
  if (c.party != 1) return false;
  c.exp = cSaturate(static_cast<int64_t>(c.exp) + amount);
  // At most one level is gained per call. A level 3 hero with 350 experience who gains 100 reaches
  // 450, meets entry 4 (400) and levels once.
  int next = ExpForLevel(c.baseStat[STAT_LEVEL] + 1);
  bool levelled = c.exp >= next;
  if (levelled) LevelUp(c);
  SetMessageColour(6);
  if (!levelled) {
    int64_t left = static_cast<int64_t>(next) - c.exp;
    Message("Gain experience +%d (Next level %lld)", amount, static_cast<long long>(left));
  } else {
    Message("Gain experience +%d (LEVEL UP)", amount);
  }
  SetMessageColour(0);
  return levelled;
}

void LevelUp(Creature& c) {
  int level = ++c.baseStat[STAT_LEVEL];
  int hit, damage, armour, evade, ranged, maxHp, maxStamina, maxMana;
  // A level reached after the first gives fixed gains and raises the three level counters.
  // Reaching level 1 gives the class's starting gains instead.
  if (level != 1) {
    ++c.baseStat[STAT_LEVEL_COUNT_A];
    ++c.baseStat[STAT_LEVEL_COUNT_B];
    ++c.baseStat[STAT_LEVEL_COUNT_C];
    hit = damage = armour = evade = ranged = 0;
    maxHp = 5;
    maxStamina = 1;
    maxMana = 2;
  } else if (c.playerClass == 3) {  // "Archer"
    hit = 2, damage = 2, armour = 3, evade = 3, ranged = 3, maxHp = 25, maxStamina = 12, maxMana = 10;
  } else if (c.playerClass == 4 || c.playerClass == 5) {  // "Priest", "Wizard"
    hit = 3, damage = 3, armour = 3, evade = 3, ranged = 2, maxHp = 20, maxStamina = 10, maxMana = 20;
  } else {
    hit = 3, damage = 3, armour = 3, evade = 3, ranged = 1, maxHp = 30, maxStamina = 15, maxMana = 10;
  }
  c.baseStat[STAT_MELEE_HIT] += hit;
  c.baseStat[STAT_MELEE_DAM_MIN] += damage;
  c.baseStat[STAT_MELEE_DAM_MAX] += damage;
  c.baseStat[STAT_ARMOUR] += armour;
  c.baseStat[STAT_EVADE] += evade;
  c.baseStat[STAT_RANGED_HIT] += ranged;
  c.baseStat[STAT_MAX_HP] += maxHp;
  // Maxima are raised in stat too, though the recalculation below copies them from base again.
  c.stat[STAT_MAX_HP] += maxHp;
  c.baseStat[STAT_MAX_STAMINA] += maxStamina;
  c.stat[STAT_MAX_STAMINA] += maxStamina;
  c.baseStat[STAT_MAX_MANA] += maxMana;
  c.stat[STAT_MAX_MANA] += maxMana;
  RecalcCreature(c);
  gameRecord.TimeStamp("LevelUp");
}
