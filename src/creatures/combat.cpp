/*
 * Resolves melee blows, monster missiles and spell damage, writing combat messages and firing each
 * creature's per-slot abilities. Each attack lowers hit points through a saturating subtraction,
 * then KillIfDown handles a target left at 0 or below. That step fires death abilities for kills
 * by party 1, records who killed a party-1 creature, removes the creature and grants experience.
 * TryAbility rolls a slot's chance, stores its power in the shared abilityPower, then applies the
 * effect, which ElementalHit reads. Attack texts are appended between MessageBegin and
 * MessageCommit, so ability and damage notes join the same message line.
 */
#include "creatures/combat.h"

#include <cstdio>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/map_items.h"

// Set by TryAbility just before an effect runs and read by ElementalHit, so it holds the power of
// the ability that fired last.
int32_t abilityPower = 0;
// The name of the last creature outside party 1 that killed a party-1 creature, truncated by
// snprintf to fit.
char heroKiller[kHeroKillerSize] = "";

namespace {

// Indices outside the creature array's capacity are logged, and the caller returns without any
// effect.
bool ValidCreatureIndex(int index, const char* operation) {
  if (index >= 0 && index < dvector<Creature>::kCapacity) return true;
  LogPrintf("[%s] invalid creature index %d\n", operation, index);
  return false;
}

// The difference is taken in 64 bits and passed through cSaturate before it is stored.
void LowerHitPoints(Creature& c, int64_t amount) { c.stat[STAT_HP] = cSaturate(c.stat[STAT_HP] - amount); }

// Tries the owner's slots with the given trigger in slot order; the first success ends the round.
void TryFirstOf(Creature& owner, Creature& target, int trigger) {
  for (int slot = 0; slot < kAbilitySlots; ++slot) {
    if (owner.abilityTrigger[slot] == trigger && TryAbility(owner, target, slot)) return;
  }
}

// Every matching slot rolls its own chance, so several can fire, each one overwriting
// abilityPower.
void TryEveryOf(Creature& owner, Creature& target, int trigger) {
  for (int slot = 0; slot < kAbilitySlots; ++slot) {
    if (owner.abilityTrigger[slot] == trigger) TryAbility(owner, target, slot);
  }
}

// The end of a blow that left the target at 0 hit points or less: the hero's kill pays.
void KillIfDown(Creature& killer, Creature& target, int attackKind) {
  // A blow that leaves the target standing ends here.
  if (target.stat[STAT_HP] > 0) return;
  // Death abilities fire only for kills by party 1, and they run before CreatureKilled.
  if (killer.party == 1) TriggerDeathAbilities(killer, target, attackKind);
  if (target.party == 1 && killer.party != 1) std::snprintf(heroKiller, sizeof heroKiller, "%s", killer.name);
  CreatureKilled(target);
  if (killer.party == 1) GainExperience(killer, target.expReward);
}

}  // namespace

void MeleeAttack(Creature& attacker, Creature& defender) {
  bool youAttack = defender.party != 1;
  // The hero is the defender if it is in party 1, else the attacker if that one is, else nobody
  // when two monsters fight. Its HP is recorded so a loss can be detected afterwards.
  Creature* hero = defender.party == 1 ? &defender : attacker.party == 1 ? &attacker : nullptr;
  int heroHpBefore = hero != nullptr ? hero->stat[STAT_HP] : 0;

  // Rolls of 1 to 80 out of 100 hit, an 80% chance.
  bool hit = RandomOneTo(100) <= 80;
  int damage = RandomRange(attacker.stat[STAT_MELEE_DAM_MIN], attacker.stat[STAT_MELEE_DAM_MAX]);
  int armour = defender.stat[STAT_ARMOUR];
  // Armour removes a random 0 to armour-1 points, so armour 3 removes 0, 1 or 2, and armour of 0
  // or less removes nothing. Any negative result is clamped to 0 below.
  if (armour > 0) damage -= RandomRange(0, armour - 1);
  if (damage < 0) damage = 0;
  bool wounds = hit && damage > 0;

  MessageBegin();
  // Colour 10 marks a wounding line; details follow in colour 7, and the colour goes back to 0
  // after the commit.
  if (wounds) SetMessageColour(10);
  if (!hit) {
    if (youAttack) {
      MessageAppend("You miss the %s.", defender.name);
    } else {
      MessageAppend("The %s misses you.", attacker.name);
    }
  } else if (damage > 0) {
    if (youAttack) {
      MessageAppend("You damage the %s.", defender.name);
    } else {
      MessageAppend("The %s damages you.", attacker.name);
    }
  } else if (youAttack) {
    MessageAppend("You hit the %s but don't deal damage.", defender.name);
  } else {
    MessageAppend("The %s hits you but doesn't deal damage.", attacker.name);
  }
  SetMessageColour(7);
  if (wounds) MessageAppend(" (dam. %d) ", damage);
  // Abilities fire before the blow's damage is applied and whether or not it hit, so their text
  // and damage land inside this message and are counted in the "still has" figure.
  TriggerAttackAbilities(attacker, defender, hit, ATTACK_MELEE);
  if (hit) {
    LowerHitPoints(defender, damage);
    MessageAppend("(still has %d) ", defender.stat[STAT_HP]);
  }
  MessageCommit();
  SetMessageColour(0);
  // A miss ends the attack once its message is committed.
  if (!hit) return;

  if (damage > 0) defender.highlight = 1;

  // The warning appears only when the hero lost HP in this attack. Max HP is floored to 1 to avoid
  // dividing by zero. For example, 9 of 100 gives 9%, which is critical, while 20 of 100 is only
  // low, and negative HP counts as critical.
  if (hero != nullptr && hero->stat[STAT_HP] < heroHpBefore) {
    int maximum = hero->stat[STAT_MAX_HP] == 0 ? 1 : hero->stat[STAT_MAX_HP];
    int64_t percent = static_cast<int64_t>(hero->stat[STAT_HP]) * 100 / maximum;
    SetMessageColour(15);
    if (percent <= 10) {
      Message("*** Critical HP! ***");
    } else if (percent <= 25) {
      Message("*** Low HP Warning ***");
    }
    SetMessageColour(0);
  }

  KillIfDown(attacker, defender, ATTACK_MELEE);
  RecalcCreature(attacker);
  RecalcCreature(defender);
}

// Both indices are checked before any creature is touched.
void MeleeAttack(int attackerIndex, int defenderIndex) {
  if (!ValidCreatureIndex(attackerIndex, "MeleeAttack") || !ValidCreatureIndex(defenderIndex, "MeleeAttack")) return;
  MeleeAttack(creatures.At(attackerIndex), creatures.At(defenderIndex));
}

void MonsterShoot(int shooterIndex, int targetIndex) {
  if (!ValidCreatureIndex(shooterIndex, "MonsterShoot") || !ValidCreatureIndex(targetIndex, "MonsterShoot")) return;
  Creature& shooter = creatures.At(shooterIndex);
  Creature& target = creatures.At(targetIndex);
  SetMessageColour(10);
  MessageBegin();
  TriggerAttackAbilities(shooter, target, true, ATTACK_MISSILE);
  // A missile always hits for 1 to 4, with no armour roll, and its hit abilities fire before that
  // damage.
  int damage = RandomOneTo(4);
  MessageAppend("The %s shoots and deal %d damage.", shooter.name, damage);
  LowerHitPoints(target, damage);
  MessageCommit();
  SetMessageColour(0);
  KillIfDown(shooter, target, ATTACK_MISSILE);
  RecalcCreature(shooter);
  RecalcCreature(target);
}

void SpellDamage(Creature& target, int amount) {
  LowerHitPoints(target, amount);
  // The hero is credited as the killer, so a spell kill fires death abilities and grants the hero
  // experience.
  KillIfDown(HeroCreature(), target, ATTACK_SPELL);
  RecalcCreature(target);
}

bool TryAbility(Creature& owner, Creature& target, int slot) {
  if (slot < 0 || slot >= kAbilitySlots) {
    LogPrintf("[Creature] Invalid ability slot %d\n", slot);
    return false;
  }
  // A chance of 30 fires on rolls 1 to 30. A chance of 0 or less never fires, and 100 or more
  // always does.
  if (RandomOneTo(100) > owner.abilityChance[slot]) return false;
  abilityPower = owner.abilityPower[slot];
  switch (owner.abilityEffect[slot]) {
    case EFFECT_FIRE:
      ElementalHit(owner, target, STAT_RES_FIRE, "Fire");
      break;
    case EFFECT_COLD:
      ElementalHit(owner, target, STAT_RES_COLD, "Cold");
      break;
    case EFFECT_CLAW:
      // A claw tears the wound open: 20 turns of bleeding.
      ElementalHit(owner, target, 0, "Claw");
      AddStatus(target, STATUS_BLEEDING, 2, nullptr);
      break;
    case EFFECT_DROP_ITEM:
      // The power is passed as iNewItem's first argument, and the new item is placed on the
      // owner's cell.
      mapiPut(owner.x, owner.y, iNewItem(abilityPower, 1, 1, 0));
      break;
    case EFFECT_VICTORY:
      gameRecord.victory = 1;
      break;
    // An unknown effect counts as no success, so TryFirstOf goes on to the next slot.
    default:
      return false;
  }
  return true;
}

void ElementalHit(Creature& owner, Creature& target, int resistance, const char* name) {
  // The power is divided by 40 in integers and then multiplied by the owner's level. For example,
  // power 200 and level 3 give 15, and 20 resistance brings that to 80 * 15 / 100 = 12; any power
  // below 40 deals nothing.
  int64_t base = static_cast<int64_t>(abilityPower / 40) * owner.stat[STAT_LEVEL];
  // Resistance index 0, as Claw passes, means nothing is resisted.
  int64_t resist = resistance >= 1 ? cStat(target, resistance) : 0;
  int64_t dealt = (100 - resist) * base / 100;
  if (dealt < 0) dealt = 0;
  // Resistance above 100 gives negative damage, which is clamped to 0, and the upper clamp keeps
  // the value within int range for the message.
  if (dealt > INT32_MAX) dealt = INT32_MAX;
  LowerHitPoints(target, dealt);
  MessageAppend("(%s +%d) ", name != nullptr ? name : "", static_cast<int>(dealt));
}

void AddStatus(Creature& target, int status, int power, const char* name) {
  int32_t& counter = cStatus(target, status);
  // Each point of power adds 10 turns, so power 2 adds 20. The sum is taken in 64 bits and a
  // negative total becomes 0.
  int64_t turns = static_cast<int64_t>(counter) + static_cast<int64_t>(power) * 10;
  counter = turns < 0 ? 0 : cSaturate(turns);
  if (name != nullptr) MessageAppend("%s ", name);
}

void TriggerAttackAbilities(Creature& attacker, Creature& target, bool hit, int attackKind) {
  bool melee = attackKind == ATTACK_MELEE;
  // Only a roll of 1 passes, so a melee hit has a 1% chance to cause bleeding.
  if (hit && melee && RandomOneTo(100) < 2) AddStatus(target, STATUS_BLEEDING, 2, nullptr);
  // A melee hit can fire two abilities: the first TRIGGER_MELEE slot that succeeds, whether or not
  // the blow hit, then the first TRIGGER_MELEE_HIT slot.
  if (melee) TryFirstOf(attacker, target, TRIGGER_MELEE);
  if (hit && melee) TryFirstOf(attacker, target, TRIGGER_MELEE_HIT);
  if (hit && (attackKind == ATTACK_MISSILE || attackKind == ATTACK_SPELL)) {
    TryFirstOf(attacker, target, TRIGGER_MISSILE_HIT);
  }
}

void TriggerDeathAbilities(Creature& killer, Creature& dead, int attackKind) {
  // The roles are reversed here: the dead creature owns the abilities and the killer is their
  // target. Melee-death slots are skipped for missile and spell kills.
  TryEveryOf(dead, killer, TRIGGER_DEATH);
  if (attackKind != ATTACK_MISSILE && attackKind != ATTACK_SPELL) TryEveryOf(dead, killer, TRIGGER_MELEE_DEATH);
}
