/*
 * Keeps the spell table, applies numbered effects to a creature, and prepares and fires the hero's
 * attack spells. InitSpell fills spellTable. A cast goes CastSpell, then DoSpell in cast mode,
 * which refuses developer spells outside wizard mode, applies the effect, pays and recalculates.
 * Then comes SelectTarget, which for the four attack numbers stores the shot in spellShot and
 * switches to target mode. Attack numbers have no direct effect, so DoSpell returns 0 for them and
 * payment waits for FirePreparedShot. SpellHitEffect then reads spellShot.spell to deal the
 * damage.
 */
#include "magic/spells.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

SpellClass spellTable;
// Zeroed: no spell, range 0 and a mana cost of 0 until a cast sets them.
ShotState spellShot = {};

namespace {

// Spell numbers run from 0 to 61.
bool ValidSpell(int number) { return number >= 0 && number < SPELL_COUNT; }

struct KeySpell {
  int number;
  int power;
};
// F1 to F8.
constexpr KeySpell kKeySpells[8] = {{37, 1}, {42, 1}, {38, 1}, {43, 1}, {13, 12}, {31, 20}, {33, 5}, {32, 1}};

// The status-counter effects: number -> status it adds power to.
struct StatusSpell {
  int number;
  int status;
};
// Searched before the stat table and the switch, so a number listed here never reaches the switch.
constexpr StatusSpell kStatusSpells[] = {
    {12, STATUS_RES_ELEM},     {13, STATUS_PROTECTION},     {14, STATUS_REGENERATION}, {15, STATUS_BLESS},
    {16, STATUS_HASTE},        {17, STATUS_RES_FIRE},       {18, STATUS_RES_COLD},     {19, STATUS_RES_ENERGY},
    {31, STATUS_GHOSTFORM},    {33, STATUS_RITUAL},         {46, STATUS_LIFE_TO_MANA}, {47, STATUS_MANA_TO_LIFE},
    {48, STATUS_PROT_FROM_EVIL}, {49, STATUS_HOLY_AURA},
};

// The attribute effects: number -> statistic raised in both base and current values.
struct StatSpell {
  int number;
  int stat;
};
constexpr StatSpell kStatSpells[] = {{20, STAT_STRENGTH}, {21, STAT_DEXTERITY}, {22, STAT_ENDURANCE}, {23, STAT_HERO_BASE}, {24, STAT_MAX_HP}, {25, STAT_MAX_MANA}};

// Integer division truncates: 7 becomes 3, 1 becomes 0.
void Halve(Creature& c, int status) { c.status[status] /= 2; }

// Moves the caster to a random passable cell within `reach` of the hero's position;
// nobody moves when none turns up in 100 draws.
void Teleport(int caster, int reach) {
  // The box is centred on the hero even when a monster casts, then clamped to the map.
  int x0 = playerX - reach, y0 = playerY - reach, x1 = playerX + reach, y1 = playerY + reach;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > MAP_WIDTH - 1) x1 = MAP_WIDTH - 1;
  if (y1 > MAP_HEIGHT - 1) y1 = MAP_HEIGHT - 1;
  // Nothing is left to draw from when the hero lies outside the map.
  if (x0 > x1 || y0 > y1) return;
  for (int tries = 0; tries < 100; tries++) {
    int x = RandomRange(x0, x1);
    int y = RandomRange(y0, y1);
    if (!mapIsPassable(x, y)) continue;
    // The hero is placed directly; other creatures go through MoveCreature.
    if (caster == playerIndex) {
      PlaceCreature(caster, x, y);
    } else {
      MoveCreature(caster, x, y);
    }
    return;
  }
}

// Applies effect `number`; false when it has none or did not take place.
bool ApplyEffect(int number, int power, int caster) {
  Creature& c = creatures.At(caster);
  for (const StatusSpell& s : kStatusSpells) {
    if (s.number == number) {
      c.status[s.status] += power;
      return true;
    }
  }
  for (const StatSpell& s : kStatSpells) {
    if (s.number == number) {
      c.baseStat[s.stat] += power;
      c.stat[s.stat] += power;
      return true;
    }
  }
  switch (number) {
    // Adds a tenth of maximum HP, truncated: at maximum 25 it adds 2.
    case 2: c.stat[STAT_HP] += c.stat[STAT_MAX_HP] * 10 / 100; return true;
    case 3: c.stat[STAT_HP] += c.stat[STAT_MAX_HP] * 33 / 100; return true;
    case 4: c.stat[STAT_HP] = c.stat[STAT_MAX_HP]; return true;
    case 5:
      for (int s : {STATUS_POISON, STATUS_VENOM, STATUS_SICK, STATUS_DISEASE, STATUS_PARALYSE}) Halve(c, s);
      return true;
    case 6: c.stat[STAT_MANA] += c.stat[STAT_MAX_MANA] * 33 / 100; return true;
    case 7: c.stat[STAT_MANA] = c.stat[STAT_MAX_MANA]; return true;
    case 9: c.stat[STAT_HP] += 500; return true;
    case 10: c.stat[STAT_HP] += 100 * RandomRange(15, 25); return true;
    case 11:
      Halve(c, STATUS_POISON);
      Halve(c, STATUS_VENOM);
      return true;
    case 27: c.status[STATUS_BLEEDING] = 0; return true;
    // Example: bleeding 15 becomes (15 - 5) / 2 = 5.
    case 28: c.status[STATUS_BLEEDING] = (c.status[STATUS_BLEEDING] - 5) / 2; return true;
    case 29:
      c.status[STATUS_PARALYSE] = 0;
      c.status[STATUS_WEB] = 0;
      return true;
    case 30: c.status[STATUS_AFRAID] = 0; return true;
    case 50: c.status[STATUS_LIFE_TO_MANA] = 0; return true;
    case 51: c.status[STATUS_MANA_TO_LIFE] = 0; return true;
    case 32:
      SetMap(c.x, c.y, 5);
      mapSetCommand(c.x, c.y, 4);
      return true;
    case 34:
      // The only case besides default that returns false, so DoSpell neither pays nor announces
      // it.
      if (c.status[STATUS_RITUAL] == 0) {
        Message("Perform ritual first.");
        return false;
      }
      // Only the base value rises here; DoSpell's RecalcCreature follows.
      c.baseStat[STAT_MAX_HP] += 5;
      return true;
    // Counts as taken place even when no passable cell turned up.
    case 58: Teleport(caster, 5); return true;
    case 59: Teleport(caster, 100); return true;
    default: return false;
  }
}

}  // namespace

// Both cost fields take the same value; flag and menuPower keep what the entry held, which is why
// InitSpell clears the table first. The name is cut to fit 31 characters, and a null name becomes
// empty.
void SpellClass::Define(int number, const char* name, int cost, int extra1, int extra2) {
  if (!ValidSpell(number)) {
    LogWrite("[SpellClass] (Define) PROG.ERROR invalid spell ID.");
    return;
  }
  SpellEntry& e = entries[number];
  e.defined = 1;
  snprintf(e.name, sizeof e.name, "%s", name ? name : "");
  e.castCost = cost;
  e.cost = cost;
  e.extra1 = extra1;
  e.extra2 = extra2;
  // Becomes the entry the next SetFlag marks.
  current = number;
}

void SpellClass::SetFlag(int flag) {
  if (!ValidSpell(current)) {
    LogWrite("[SpellClass] (SetFlag) PROG.ERROR invalid spell ID.");
    return;
  }
  entries[current].flag = flag;
}

SpellEntry& SpellClass::At(int number) {
  if (ValidSpell(number)) return entries[number];
  // Writes through an out-of-range number land here and are lost at the next such call.
  scratch = SpellEntry{};
  return scratch;
}

int SpellClass::CountDefined() const {
  int count = 0;
  for (const SpellEntry& e : entries) count += e.defined != 0;
  return count;
}

void SpellClass::Clear() {
  for (SpellEntry& e : entries) e = SpellEntry{};
  // SetFlag before any Define is logged and ignored.
  current = -1;
}

void InitSpell() {
  LogWrite("[InitSpell]");
  spellTable.Clear();
  spellTable.Define(13, "Protection", 1);
  spellTable.Define(31, "Ghost Form", 1);
  // Each SetFlag marks the entry defined just before it, so these lines must stay after their
  // Define: Ghost Form and CREATE STAIRS are developer-only, and Death Ray is evil.
  spellTable.SetFlag(SPELL_FLAG_DEVELOPER);
  spellTable.Define(33, "Ritual", 3);
  spellTable.Define(38, "Fireball", 2);
  spellTable.Define(42, "Lightning", 2);
  spellTable.Define(37, "Magicmissile", 1);
  spellTable.Define(43, "Death Ray", 3);
  spellTable.SetFlag(SPELL_FLAG_EVIL);
  spellTable.Define(34, "Gift", 1);
  spellTable.Define(32, "CREATE STAIRS", 1);
  spellTable.SetFlag(SPELL_FLAG_DEVELOPER);
  spellTable.Define(3, "Cure 33%", 2);
}

void CastSpell(int number, int power) {
  LogWrite("[CastSpell]");
  if (!ValidSpell(number)) {
    LogPrintf("[CastSpell] Invalid spell ID %d", number);
    return;
  }
  // The F keys always cost 1 mana, whatever the entry's cost.
  spellShot.manaCost = 1;
  if (creatures.At(playerIndex).stat[STAT_MANA] < spellShot.manaCost) {
    Message("Not enough mana.");
    return;
  }
  // For attack numbers this applies nothing and pays nothing; SelectTarget then prepares the shot.
  DoSpell(SPELL_MODE_CAST, number, power, playerIndex);
  SelectTarget(number);
}

void CastSpellKey(int spellKey) {
  if (spellKey < 1 || spellKey > 8) return;
  const KeySpell& k = kKeySpells[spellKey - 1];
  CastSpell(k.number, k.power);
}

int DoSpell(int mode, int number, int power, int caster) {
  if (!ValidSpell(number)) {
    LogPrintf("[DoSpell] Invalid spell ID %d", number);
    return 0;
  }
  const SpellEntry& entry = spellTable.At(number);
  if (entry.flag == SPELL_FLAG_DEVELOPER && !wizardMode) {
    Message("ACCESS DENIED - This spell is for developer use only.");
    return 0;
  }
  if (!ApplyEffect(number, power, caster)) return 0;
  // In use mode the caller pays and nothing is announced; both modes recalculate.
  if (mode == SPELL_MODE_CAST) {
    PaySpell(number);
    Message("SPELL %s", entry.name);
  }
  RecalcCreature(creatures.At(caster));
  return 1;
}

int SelectTarget(int number) {
  // Overwritten even for non-attack spells, though only the four cases below enter target mode.
  spellShot.spell = number;
  spellShot.range = 10;
  switch (number) {
    case 37: spellShot.form = SHOT_BOLT; spellShot.colour = 0; break;
    case 38: spellShot.form = SHOT_BALL; spellShot.colour = 0; break;
    case 42: spellShot.form = SHOT_BEAM; spellShot.colour = 21; break;
    case 43: spellShot.form = SHOT_BEAM; spellShot.colour = 0; break;
    default: return 0;
  }
  gameMode = MODE_TARGET;
  Message("Select target for your mighty %s", spellTable.At(number).name);
  return 1;
}

void PaySpell(int number) {
  Creature& hero = creatures.At(playerIndex);
  // Pays the prepared shot's cost, not the entry's cost.
  hero.stat[STAT_MANA] -= spellShot.manaCost;
  SpendAction();
  if (spellTable.At(number).flag != SPELL_FLAG_EVIL) return;
  static const char* const kEvilNotice[] = {
      "Something evil wakes up.",      "Something evil gets curious.",  "An evil being noticed you.",
      "An evil being gets angry.",     "An evil being gets really mad.", "You hear a whisper \"you are doomed\".",
  };
  SetMessageColour(5);
  int awareness = gameRecord.evilAwareness;
  // Awareness 0 shows notice 0, awareness 1 to 5 the notice of that index, and 6 or more the
  // voice. Example: the first evil cast wakes the evil, the second makes it curious, and the
  // seventh brings the voice.
  if (awareness < 1) {
    Message("%s", kEvilNotice[0]);
  } else if (awareness <= 5) {
    Message("%s", kEvilNotice[awareness]);
  } else {
    Message("You hear a voice \"You really pissed me of!\"");
    Message("\"You are indeed very lucky that my revenge code is not implemented yet!\".");
  }
  gameRecord.evilAwareness += 1;
  SetMessageColour(0);
}

void SpellHitEffect(int creature) {
  switch (spellShot.spell) {
    case 37: SpellHit(creature, RandomRange(1, 3) + 2, 40, "Magic missile"); break;
    case 38: SpellHit(creature, RandomRange(1, 6), 36, "Fireball"); break;
    case 42: SpellHit(creature, RandomRange(1, 9), 38, "Lightning"); break;
    // Three times a draw from 1 to 8, plus 3.
    case 43: SpellHit(creature, RandomRange(1, 8) * 3 + 3, 40, "Death Ray"); break;
    default: break;
  }
}

void SpellHit(int target, int damage, int resistanceStat, const char* name, const char* suffix) {
  Creature& c = creatures.At(target);
  // A resistance stat outside 0 to 63, such as -1, counts as no resistance.
  int resistance = resistanceStat >= 0 && resistanceStat < 64 ? c.stat[resistanceStat] : 0;
  // Example: damage 10 with resistance 25 gives 75 * 10 / 100 = 7.
  int dealt = (100 - resistance) * damage / 100;
  // The name is copied first: a killed target's record may be reused before the message.
  char targetName[sizeof c.name];
  snprintf(targetName, sizeof targetName, "%s", c.name);
  SpellDamage(c, dealt);
  if (!suffix) suffix = " ";
  if (resistance != 0) {
    Message("%s hits the %s (for %d) (resist %d%%) %s", name, targetName, dealt, resistance, suffix);
  } else {
    Message("%s hits the %s (for %d) %s", name, targetName, dealt, suffix);
  }
  RecalcCreature(c);
}

void FirePreparedShot(int dx, int dy) {
  // Attack spells pay here, once, when the shot is fired.
  PaySpell(spellShot.spell);
  ResolveShot(playerX, playerY, dx, dy);
}

void ResetSpellShot() { spellShot = ShotState{}; }
