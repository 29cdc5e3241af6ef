#pragma once
// Melee blows, monster missiles, spell damage and the battle abilities around them.
#include <cstdint>

struct Creature;

constexpr int ATTACK_MELEE = 1;
constexpr int ATTACK_MISSILE = 2;
constexpr int ATTACK_SPELL = 3;

// Power of the ability being tried, read by ElementalHit.
extern int32_t abilityPower;
// Name of the creature whose blow or missile last brought the hero down; "" when none did.
constexpr int kHeroKillerSize = 32;
extern char heroKiller[kHeroKillerSize];

void MeleeAttack(Creature& attacker, Creature& defender);
void MeleeAttack(int attackerIndex, int defenderIndex);
// A monster's missile at the hero.
void MonsterShoot(int shooterIndex, int targetIndex);
// Damage of one of the hero's spells, already reduced by resistance.
void SpellDamage(Creature& target, int amount);

bool TryAbility(Creature& owner, Creature& target, int slot);
void ElementalHit(Creature& owner, Creature& target, int resistance, const char* name);
// Adds power x 10 turns to a status counter; with a name, appends "%s " to the current message.
void AddStatus(Creature& target, int status, int power, const char* name);
void TriggerAttackAbilities(Creature& attacker, Creature& target, bool hit, int attackKind);
void TriggerDeathAbilities(Creature& killer, Creature& dead, int attackKind);
