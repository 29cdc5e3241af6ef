#pragma once
// The spell table, casting and paying, shots prepared by attack spells and the numbered
// effects shared by spells and usable items.
#include <cstdint>

constexpr int SPELL_COUNT = 62;

// DoSpell modes: a cast pays and announces itself; a use (spell menu, items) is paid by the caller.
constexpr int SPELL_MODE_CAST = 0;
constexpr int SPELL_MODE_USE = 1;

// Spell flags.
constexpr int SPELL_FLAG_NONE = 0;
constexpr int SPELL_FLAG_DEVELOPER = 1;  // refused outside wizard mode
constexpr int SPELL_FLAG_EVIL = 2;       // wakes the evil when paid

// Shot forms.
constexpr int SHOT_BOLT = 0;
constexpr int SHOT_BEAM = 1;
constexpr int SHOT_BALL = 2;

struct SpellEntry {
  char name[32];
  int32_t defined;
  int32_t castCost;   // first copy of the cost; nothing reads it (keys pay manaCost)
  int32_t cost;       // the copy the spell menu reads and pays
  int32_t flag;
  int32_t menuPower;  // power the spell menu passes to DoSpell
  int32_t extra1;
  int32_t extra2;
};

class SpellClass {
 public:
  // Defines entry `number` and makes it current; a bad number is logged and ignored.
  void Define(int number, const char* name, int cost, int extra1 = 0, int extra2 = 0);
  // Sets the flag of the entry defined last.
  void SetFlag(int flag);
  // Entry by number; outside 0..61 a cleared scratch entry.
  SpellEntry& At(int number);
  int CountDefined() const;
  void Clear();

  SpellEntry entries[SPELL_COUNT] = {};
  int current = -1;

 private:
  SpellEntry scratch = {};
};

extern SpellClass spellTable;

// The attack spell last prepared; the hero's shot resolution reads form, range and colour.
struct ShotState {
  int32_t spell;
  int32_t range;
  int32_t form;
  int32_t colour;
  int32_t manaCost;
};

extern ShotState spellShot;

// Writes "[InitSpell]" and defines the table.
void InitSpell();
// Casts spell `number` for the hero (the F keys): effect at once, or prepare a shot.
void CastSpell(int number, int power);
// The F-key table: key 1..8 casts its spell with its power; anything else does nothing.
void CastSpellKey(int spellKey);
// Applies effect `number` to creature index `caster`; 1 when the effect took place.
int DoSpell(int mode, int number, int power, int caster);
// Prepares an attack spell as a shot and enters the target mode; 0 for other spells.
int SelectTarget(int number);
// Takes the mana of the prepared shot, one action, and lets the evil notice spell `number`.
void PaySpell(int number);
// The prepared shot's damage to creature index `creature`.
void SpellHitEffect(int creature);
// Deals `damage` less the target's resistance `resistanceStat` (-1: none) and tells it.
void SpellHit(int target, int damage, int resistanceStat, const char* name, const char* suffix = nullptr);
// Fires the prepared shot from the hero in direction (dx, dy): pays, then resolves it.
void FirePreparedShot(int dx, int dy);
// Forgets the prepared shot (program start state: range 0, costs nothing).
void ResetSpellShot();
