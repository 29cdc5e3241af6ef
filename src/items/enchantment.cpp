// Enchantment kinds, their texts, and applying worn items to the hero.
#include "items/enchantment.h"

#include <cstdio>

#include "creatures/creature.h"
#include "items/container.h"

namespace {
// Shared output of iEnchantmentText; each call overwrites it, and snprintf cuts longer texts to
// 127 characters.
char enchantmentTextBuffer[128];

// Which of an item kind's own statistics take the item's level.
enum ItemClass { CLASS_NONE = 0, CLASS_WEAPON = 1, CLASS_RANGED = 2, CLASS_MISSILE = 3, CLASS_ARMOR = 4,
                 CLASS_SHIELD = 5 };

// Helmets through gloves (5 to 10) are armor; every other category not named, enchantments (-10)
// included, gives CLASS_NONE.
int KindClass(int category) {
  switch (category) {
    case IC_WEAPON: return CLASS_WEAPON;
    case IC_RANGED: return CLASS_RANGED;
    case IC_MISSILE: return CLASS_MISSILE;
    case IC_SHIELD: return CLASS_SHIELD;
    default: return category >= IC_HELMET && category <= IC_GLOVES ? CLASS_ARMOR : CLASS_NONE;
  }
}

// Maps an item stat (-100 to -94) to its stat number and says whether the level is added.
void ResolveItemStat(int& stat, bool& addLevel, int itemClass) {
  // Missiles count with ranged weapons for ranged hit and damage.
  bool ranged = itemClass == CLASS_RANGED || itemClass == CLASS_MISSILE;
  // Stats outside -100 to -94 stay unchanged and addLevel keeps the caller's value. Example:
  // ISTAT_EV on a shield becomes STAT_EVADE with the level added, but ISTAT_AC on a shield gets no
  // level because only CLASS_ARMOR adds it.
  switch (stat) {
    case ISTAT_HIT: stat = STAT_MELEE_HIT; addLevel = itemClass == CLASS_WEAPON; break;
    case ISTAT_MINDAM: stat = STAT_MELEE_DAM_MIN; addLevel = itemClass == CLASS_WEAPON; break;
    case ISTAT_MAXDAM: stat = STAT_MELEE_DAM_MAX; addLevel = itemClass == CLASS_WEAPON; break;
    case ISTAT_EV: stat = STAT_EVADE; addLevel = itemClass == CLASS_SHIELD; break;
    case ISTAT_AC: stat = STAT_ARMOUR; addLevel = itemClass == CLASS_ARMOR; break;
    case ISTAT_RHIT: stat = STAT_RANGED_HIT; addLevel = ranged; break;
    case ISTAT_RDAM: stat = STAT_RANGED_DAM_MAX; addLevel = ranged; break;
    default: break;
  }
}

// Slot 0's value at a level: base at level 1, plus step for each level above. Example: Fire
// Resistance (30, 3) at level 4 gives 30 + 3 × 3 = 39; level 0 gives 27.
int ScaledValue(const ItemKind& kind, int level) { return kind.effectBase[0] + (level - 1) * kind.effectStep[0]; }
}  // namespace

void iDefEnchantment(int id, const char* name, int type, int stat, int base, int step) {
  // iDefine comes first with category IC_ENCHANTMENT; the effect is then written into the record
  // Define returns for the same id.
  iDefine(id, name, IC_ENCHANTMENT);
  if (id != currentItemKind) return;  // an id the table refused
  ItemKind* kind = itemKinds.Define(id);
  // The narrowed fields hold every type and stat value used below, the largest being 999.
  kind->effectType[0] = static_cast<uint8_t>(type);
  kind->effectStat[0] = static_cast<int16_t>(stat);
  kind->effectBase[0] = base;
  kind->effectStep[0] = step;
}

void iDefEnchantment(int id, const char* name, int type, int stat) { iDefEnchantment(id, name, type, stat, 0, 0); }

// Every kind uses effect slot 0 only. Kinds given with the four-argument form have base and step 0
// and act through their stat alone; two ids can share one stat, as ENCH_IMPROVE_DAM2 does with
// ENCH_IMPROVE_DAM.
void iDefineEnchantments() {
  iDefEnchantment(ENCH_MAX_HP, "Max HP", ET_STAT, STAT_MAX_HP, 5, 1);
  iDefEnchantment(ENCH_MAX_SP, "Max SP", ET_STAT, STAT_MAX_STAMINA, 5, 1);
  iDefEnchantment(ENCH_MAX_MP, "Max MP", ET_STAT, STAT_MAX_MANA, 5, 1);
  iDefEnchantment(ENCH_DAMAGE, "Damage", ET_STAT_SCALED, 16, 20, 5);
  iDefEnchantment(ENCH_ACCURACY, "Accuracy", ET_STAT_SCALED, 14, 20, 5);
  iDefEnchantment(ENCH_DEFENCE, "Defence", ET_STAT_SCALED, 18, 20, 5);
  iDefEnchantment(ENCH_EVADE, "Evade", ET_STAT_SCALED, 19, 20, 5);
  iDefEnchantment(ENCH_MAGIC, "Magic", ET_STAT_SCALED, 24, 20, 5);
  iDefEnchantment(ENCH_MDEFENCE, "M.Defence", ET_STAT_SCALED, 25, 20, 5);
  iDefEnchantment(ENCH_STRENGTH, "Strength", ET_STAT, 26, 2, 1);
  iDefEnchantment(ENCH_DEXTERITY, "Dexterity", ET_STAT, 27, 2, 1);
  iDefEnchantment(ENCH_ENDURANCE, "Endurance", ET_STAT, 29, 2, 1);
  iDefEnchantment(ENCH_INTELLIGENCE, "Intelligence", ET_STAT, 30, 2, 1);
  iDefEnchantment(ENCH_FIRE_BRAND, "Fire Brand", ET_BRAND, 1, 2, 1);
  iDefEnchantment(ENCH_COLD_BRAND, "Cold Brand", ET_BRAND, 2, 2, 1);
  iDefEnchantment(ENCH_ENERGY_BRAND, "Energy Brand", ET_BRAND, 4, 2, 1);
  iDefEnchantment(ENCH_MAGIC_BRAND, "Magic Brand", ET_BRAND, 3, 2, 1);
  iDefEnchantment(ENCH_ETHERAL_ATTACK, "Etheral Attack", ET_ATTACK, 42);
  iDefEnchantment(ENCH_VORLAN_ATTACK, "Vorlan Attack", ET_ATTACK, 43);
  iDefEnchantment(ENCH_SLAYER, "Slayer", ET_SLAYER, 54);
  iDefEnchantment(ENCH_ANIMAL_SLAYER, "Animal Slayer", ET_SLAYER, 57);
  iDefEnchantment(ENCH_UNDEAD_SLAYER, "Undead Slayer", ET_SLAYER, 55);
  iDefEnchantment(ENCH_EVIL_SLAYER, "Evil Slayer", ET_SLAYER, 56);
  iDefEnchantment(ENCH_DRAGON_SLAYER, "Dragon Slayer", ET_SLAYER, 58);
  iDefEnchantment(ENCH_OGRE_SLAYER, "Ogre Slayer", ET_SLAYER, 59);
  iDefEnchantment(ENCH_GHOST_SLAYER, "Ghost Slayer", ET_SLAYER, 61);
  iDefEnchantment(ENCH_VAMPIRE_SLAYER, "Vampire Slayer", ET_SLAYER, 62);
  iDefEnchantment(ENCH_DAEMON_SLAYER, "Daemon Slayer", ET_SLAYER, 63);
  iDefEnchantment(ENCH_INVURNELABILITY, "Invurnelability", ET_PROTECT, 47);
  iDefEnchantment(ENCH_ALWAYS_HIT, "Always hit", ET_ATTACK, 44);
  iDefEnchantment(ENCH_HALVE_DAMAGE, "Halve damage 50%", ET_PROTECT, 48);
  iDefEnchantment(ENCH_REDUCE_DAMAGE, "Reduce damage 20%", ET_PROTECT, 50);
  iDefEnchantment(ENCH_IGNORE1, "Ignore 1 damage", ET_PROTECT, 51);
  iDefEnchantment(ENCH_IGNORE3, "Ignore 3 damage", ET_PROTECT, 52);
  iDefEnchantment(ENCH_IGNORE5, "Ignore 5 damage", ET_PROTECT, 53);
  iDefEnchantment(ENCH_IMPROVE_DAM, "Improve DAM", ET_IMPROVE, 262);
  iDefEnchantment(ENCH_IMPROVE_HIT, "Improve HIT", ET_IMPROVE, 263);
  iDefEnchantment(ENCH_IMPROVE_EV, "Improve EV", ET_IMPROVE, 264);
  iDefEnchantment(ENCH_IMPROVE_AC, "Improve AC", ET_IMPROVE, 265);
  iDefEnchantment(ENCH_IMPROVE_MAG, "Improve MAG", ET_IMPROVE, 266);
  iDefEnchantment(ENCH_IMPROVE_MDEF, "Improve MDEF", ET_IMPROVE, 267);
  iDefEnchantment(ENCH_REDUCE_MAG, "Reduce MAG", ET_REDUCE, 268);
  iDefEnchantment(ENCH_REDUCE_MDEF, "Reduce MDEF", ET_REDUCE, 269);
  iDefEnchantment(ENCH_PHASING, "Phasing", ET_PROTECT, 45);
  iDefEnchantment(ENCH_CURSE, "Curse", ET_CURSE, 70);
  iDefEnchantment(ENCH_REGENERATION, "Regeneration", ET_PROTECT, 20);
  iDefEnchantment(ENCH_FIRE_RES, "Fire Resistance", ET_RESIST, STAT_RES_FIRE, 30, 3);
  iDefEnchantment(ENCH_COLD_RES, "Cold Resistance", ET_RESIST, STAT_RES_COLD, 30, 3);
  iDefEnchantment(ENCH_ACID_RES, "Acid Resistance", ET_RESIST, STAT_RES_ACID, 30, 3);
  iDefEnchantment(ENCH_ENERGY_RES, "Energy Resistance", ET_RESIST, STAT_RES_ENERGY, 30, 3);
  iDefEnchantment(ENCH_POISON_RES, "Poison Resistance", ET_RESIST, STAT_RES_POISON, 30, 3);
  iDefEnchantment(ENCH_FEAR_RES, "Fear Resistance", ET_RESIST, STAT_RES_FEAR, 30, 3);
  iDefEnchantment(ENCH_DEATH_RES, "Death Resistance", ET_RESIST, STAT_RES_DEATH, 30, 3);
  iDefEnchantment(ENCH_CHAOS_RES, "Chaos Resistance", ET_RESIST, STAT_RES_CHAOS, 30, 3);
  iDefEnchantment(ENCH_MAGIC_RES, "Magic Resistance", ET_RESIST, STAT_RES_MAGIC, 30, 3);
  iDefEnchantment(ENCH_RUNE_LIFE, "Life", ET_RUNE, 282);
  iDefEnchantment(ENCH_RUNE_MANA, "Mana", ET_RUNE, 283);
  iDefEnchantment(ENCH_RUNE_ATTACK, "Attack", ET_RUNE, 284);
  iDefEnchantment(ENCH_RUNE_DEFENCE, "Defence", ET_RUNE, 285);
  iDefEnchantment(ENCH_RUNE_MAGIC, "Magic", ET_RUNE, 286);
  iDefEnchantment(ENCH_RUNE_RESISTANCE, "Resistance", ET_RUNE, 287);
  iDefEnchantment(ENCH_IMPROVE_DAM2, "Improve DAM", ET_IMPROVE, 262);
  iDefEnchantment(ENCH_REDUCE_MAG2, "Reduce MAG", ET_REDUCE, 268);
  iDefEnchantment(ENCH_SET_LIFE, "SET_LIFE", ET_RUNE, 282);
  iDefEnchantment(ENCH_LAST_DEFINED, "LAST DEFINED ???", ET_PROTECT, 999);
}

// Formats by the slot 0 type of the pair's kind: stat, scaled and brand texts show ScaledValue at
// the item's level, resistance texts add the pair's value, and other types show only the name in
// their own brackets.
const char* iEnchantmentText(const Item& item, int pair) {
  char* out = enchantmentTextBuffer;
  const size_t size = sizeof enchantmentTextBuffer;
  // An out-of-range pair and an empty pair get fixed texts instead of a kind lookup.
  if (pair < 0 || pair >= kItemEnchantSlots) {
    std::snprintf(out, size, "??? ERROR ???");
    return out;
  }
  const int id = item.enchantKind[pair];
  if (id == 0) {
    std::snprintf(out, size, "ENCHANTMENT DO NOT EXIST");
    return out;
  }
  const ItemKind& kind = iKind(id);
  const char* name = kind.name;
  switch (kind.effectType[0]) {
    case ET_STAT:
    case ET_STAT_SCALED: std::snprintf(out, size, "%s +%d", name, ScaledValue(kind, item.level)); break;
    case ET_RESIST:
      std::snprintf(out, size, "%s +%d%% %d", name, ScaledValue(kind, item.level), item.enchantValue[pair]);
      break;
    case ET_BRAND: std::snprintf(out, size, "< %s +%d >", name, ScaledValue(kind, item.level)); break;
    case ET_ATTACK:
    case ET_SLAYER: std::snprintf(out, size, "* %s *", name); break;
    case ET_PROTECT:
    case ET_STATUS: std::snprintf(out, size, "(( %s ))", name); break;
    case ET_CURSE: std::snprintf(out, size, "[ %s ]", name); break;
    case ET_IMPROVE:
    case ET_REDUCE: std::snprintf(out, size, "{ %s }", name); break;
    case ET_RUNE: std::snprintf(out, size, "( Rune %s )", name); break;
    default: std::snprintf(out, size, "Not Implemented Yet %d", id); break;
  }
  return out;
}

// Adds one kind's ten effect slots to the creature; value is the enchantment pair's value, or 0
// for the item's own kind, and only resistances use it.
void iApplyKindEffects(const Item& item, const ItemKind& kind, int value, Creature& creature) {
  const int itemClass = KindClass(kind.category);
  const int level = item.level;
  for (int slot = 0; slot < kItemEffectSlots; ++slot) {
    const int type = kind.effectType[slot];
    int stat = kind.effectStat[slot];
    const int base = kind.effectBase[slot];
    switch (type) {
      case kEffectKindStat:
      case ET_STAT:
      // Own statistics (type 2) and stat enchantments add base, plus the item level when
      // ResolveItemStat says so. Example: a weapon with ISTAT_HIT base 3 at level 2 adds 5 to
      // STAT_MELEE_HIT. Enchantment kinds have class CLASS_NONE, so they add base alone.
      case ET_STAT_SCALED: {
        bool addLevel = false;
        ResolveItemStat(stat, addLevel, itemClass);
        // A stat that resolves outside 0 to kStatCount - 1, such as an unmapped negative code, is
        // skipped.
        if (stat >= 0 && stat < kStatCount) creature.stat[stat] += base + (addLevel ? level : 0);
        break;
      }
      case ET_RESIST:
        if (stat >= 0 && stat < kStatCount) creature.stat[stat] += value;
        break;
      case ET_BRAND:
        // Power grows with level: Fire Brand (base 2, step 1) at level 3 gives power 4, with
        // chance 100, on melee hits.
        AddBattleAbility(creature, TRIGGER_MELEE_HIT, stat, 100, base + (level - 1) * kind.effectStep[slot]);
        break;
      case ET_ATTACK:
      case ET_SLAYER:
      case ET_PROTECT:
      case ET_CURSE:
      case ET_STATUS:
        // Status is raised to 1 but never lowered, so a larger value already set stays, and
        // several items granting one status do not add up.
        if (stat >= 0 && stat < kStatusCount && creature.status[stat] < 1) creature.status[stat] = 1;
        break;
      case ET_IMPROVE:
      case ET_REDUCE:
      case ET_RUNE:
        // Each worn source of a tally mark calls PlayerEnchantmentsAdd once per application.
        if (stat >= 0) PlayerEnchantmentsAdd(stat);
        break;
      // Type 0 and any other unlisted type leave the creature unchanged.
      default: break;
    }
  }
}

// The item's own kind first, then each non-empty enchantment pair with its value; all use the
// item's level.
void iApplyItem(const Item& item, Creature& creature) {
  iApplyKindEffects(item, iItemKind(item), 0, creature);
  for (int pair = 0; pair < kItemEnchantSlots; ++pair) {
    if (item.enchantKind[pair] == 0) continue;
    iApplyKindEffects(item, iKind(item.enchantKind[pair]), item.enchantValue[pair], creature);
  }
}

void iApplyEquipment() {
  Creature& hero = HeroCreature();
  // Battle abilities are zeroed first so abilities from items no longer worn do not remain; stats
  // and status are not reset here.
  for (int slot = 0; slot < kAbilitySlots; ++slot) {
    hero.abilityTrigger[slot] = 0;
    hero.abilityEffect[slot] = 0;
    hero.abilityChance[slot] = 0;
    hero.abilityPower[slot] = 0;
    hero.abilityCounter[slot] = 0;
  }
  // Walks the equipment container's own count, so slots past its end are never applied.
  for (int slot = 0; slot < equipment.count; ++slot) {
    const Item& item = equipment.Get(slot);
    if (!iIsEmpty(item)) iApplyItem(item, hero);
  }
}
