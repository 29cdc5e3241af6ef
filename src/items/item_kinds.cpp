// The item kind table, the definition routines, item creation and the naming texts.
#include <cstdio>
#include <cstring>

#include "foundation/log.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"

// The one kind table, indexed directly by kind id and filled by iInit through the definition
// routines below.
ItemKindTable itemKinds;
// Id of the kind last passed to iDefine. iSetDescription, iDefAddEnchantment and the iDef wrappers
// all write to this kind through CurrentItemKindRecord.
int currentItemKind = 0;
// Weight that iDefine copies into each kind. iSetWeight sets it, and it stays until the next call.
int currentItemWeight = 0;
// The one Item that iNewItem fills and returns by reference. Each iNewItem call overwrites it, and
// iAddEnchantment edits it in place.
Item itemTemplate{};

namespace {
// Shared result of iItemName; each call overwrites the previous text.
char itemNameBuffer[80];
// Room for the four 64-byte parts of iItemStats, the three ", " separators and the terminator.
char itemStatsBuffer[4 * 64 + 8];

// Slots of the stats a definition routine stores.
constexpr int kWeaponHitSlot = 0, kWeaponMinSlot = 1, kWeaponMaxSlot = 2, kWeaponEvadeSlot = 3;
constexpr int kArmorEvadeSlot = 0, kArmorAcSlot = 1;

// Copies at most `most` characters and at most size-1, and always terminates. A null text copies
// as empty. For example, size 10, most 9 and "Long sword" store "Long swor".
void CopyText(char* dest, int size, const char* text, int most) {
  if (text == nullptr) text = "";
  int n = static_cast<int>(strnlen(text, static_cast<size_t>(most)));
  if (n > size - 1) n = size - 1;
  std::memcpy(dest, text, static_cast<size_t>(n));
  dest[n] = 0;
}

void SetStatSlot(ItemKind& kind, int slot, int stat, int base) {
  kind.effectType[slot] = kEffectKindStat;
  kind.effectStat[slot] = static_cast<int16_t>(stat);
  kind.effectBase[slot] = base;
  kind.effectStep[slot] = iStep(base);
}

// Define grows the table when needed, so this call can reallocate and invalidate references taken
// earlier. For a negative current id it hands back a freshly zeroed static record, so writes to it
// are dropped.
ItemKind& CurrentItemKindRecord() {
  ItemKind* kind = itemKinds.Define(currentItemKind);
  static ItemKind scratch;
  if (kind == nullptr) {
    scratch = ItemKind{};
    return scratch;
  }
  return *kind;
}

const char* StatName(int stat) {
  switch (stat) {
    case ISTAT_HIT: return "HIT";
    case ISTAT_MINDAM: return "MinDAM";
    case ISTAT_MAXDAM: return "MaxDAM";
    case ISTAT_EV: return "EV";
    case ISTAT_AC: return "AC";
    case ISTAT_RHIT: return "R.HIT";
    case ISTAT_RDAM: return "R.DAM";
    default: return "???";
  }
}
}  // namespace

// Gives a category its glyph, whether its kinds are levelled, whether using them goes through the
// eat check, and up to two equip slots. Only IC_BODYPART sets the eat check. Unknown categories
// get '*' and levels.
ItemCategoryInfo iCategoryInfo(int category) {
  switch (category) {
    case IC_WEAPON: return {'(', true, false, EQ_RHAND, EQ_NONE};
    case IC_RANGED: return {')', true, false, EQ_RANGED, EQ_NONE};
    case IC_MISSILE: return {'\\', true, false, EQ_MISSILE, EQ_NONE};
    case IC_SHIELD: return {'[', true, false, EQ_LHAND, EQ_NONE};
    case IC_HELMET: return {'}', true, false, EQ_HEAD, EQ_NONE};
    case IC_BODY: return {']', true, false, EQ_BODY, EQ_NONE};
    case IC_FOOTWEAR: return {'}', true, false, EQ_FOOT, EQ_NONE};
    case IC_GIRDLE: return {'}', true, false, EQ_GIRDLE, EQ_NONE};
    case IC_CLOAK: return {'}', true, false, EQ_CLOAK, EQ_NONE};
    case IC_GLOVES: return {'*', true, false, EQ_GLOVES, EQ_NONE};
    case IC_AMULET: return {'\'', true, false, EQ_NECK, EQ_NONE};
    case IC_RING: return {'\'', true, false, EQ_RFINGER, EQ_LFINGER};
    case IC_SCROLL: return {'?', false, false, EQ_NONE, EQ_NONE};
    case IC_MONEY: return {'$', false, false, EQ_NONE, EQ_NONE};
    case IC_WAND: return {'|', false, false, EQ_NONE, EQ_NONE};
    case IC_TOOL: return {'*', true, false, EQ_TOOL, EQ_NONE};
    case IC_TREASURE: return {'&', false, false, EQ_NONE, EQ_NONE};
    case IC_POTION: return {'!', false, false, EQ_NONE, EQ_NONE};
    case IC_HERB: return {'"', false, false, EQ_NONE, EQ_NONE};
    case IC_BODYPART: return {'%', true, true, EQ_NONE, EQ_NONE};
    case IC_FOOD: return {'%', false, false, EQ_NONE, EQ_NONE};
    case IC_FLASK: return {'!', false, false, EQ_NONE, EQ_NONE};
    case IC_HEADER: return {' ', false, false, EQ_NONE, EQ_NONE};
    default: return {'*', true, false, EQ_NONE, EQ_NONE};
  }
}

// --- the kind table ---

ItemKindTable::~ItemKindTable() { delete[] records; }

const ItemKind& ItemKindTable::Get(int id) const {
  static const ItemKind cleared{};
  // Ids outside 0..lastIndex get a shared cleared record. That record has defined 0, so iKindName
  // reads it as "---is empty---".
  if (id < 0 || id > lastIndex) return cleared;
  return records[id];
}

// Negative ids return null. A larger id reallocates to exactly id+1 zeroed records and copies the
// old count entries, so each new maximum id regrows the table. An id already in range returns its
// record unchanged.
ItemKind* ItemKindTable::Define(int id) {
  if (id < 0) return nullptr;
  if (id > lastIndex) {
    auto* grown = new ItemKind[id + 1]();
    // memcpy copies raw bytes, so ItemKind must stay trivially copyable.
    if (records != nullptr) std::memcpy(grown, records, sizeof(ItemKind) * static_cast<size_t>(count));
    delete[] records;
    records = grown;
    capacity = id + 1;
    lastIndex = id;
    count = id + 1;
  }
  return &records[id];
}

void ItemKindTable::Clear() {
  delete[] records;
  records = nullptr;
  capacity = 0;
  lastIndex = -1;
  count = 0;
}

// --- definition routines ---

void iSetWeight(int weight) { currentItemWeight = weight; }

// Resets the whole record before filling it, so redefining an id drops its old stats and
// enchantments. An invalid id is logged and leaves currentItemKind unchanged.
void iDefine(int id, const char* name, int category) {
  ItemKind* kind = itemKinds.Define(id);
  if (kind == nullptr) {
    LogPrintf("[iDefine] Invalid kind id %d\n", id);
    return;
  }
  *kind = ItemKind{};
  CopyText(kind->name, kItemNameSize, name, kItemNameSize - 1);
  kind->defined = 1;
  ItemCategoryInfo info = iCategoryInfo(category);
  kind->category = static_cast<int8_t>(category);
  kind->glyph = info.glyph;
  kind->noLevel = info.levels ? 0 : 1;
  kind->eatCheck = info.eatCheck ? 1 : 0;
  CopyText(kind->description, kItemDescriptionSize, "???", kItemDescriptionCopy);
  kind->weight = currentItemWeight;
  currentItemKind = id;
}

void iDefWeapon(int id, const char* name, int category, int hit, int minDamage, int maxDamage, int evade) {
  iDefine(id, name, category);
  ItemKind& kind = CurrentItemKindRecord();
  SetStatSlot(kind, kWeaponHitSlot, ISTAT_HIT, hit);
  SetStatSlot(kind, kWeaponMinSlot, ISTAT_MINDAM, minDamage);
  SetStatSlot(kind, kWeaponMaxSlot, ISTAT_MAXDAM, maxDamage);
  SetStatSlot(kind, kWeaponEvadeSlot, ISTAT_EV, evade);
}

void iDefArmor(int id, const char* name, int category, int armor, int evade) {
  iDefine(id, name, category);
  ItemKind& kind = CurrentItemKindRecord();
  SetStatSlot(kind, kArmorEvadeSlot, ISTAT_EV, evade);
  SetStatSlot(kind, kArmorAcSlot, ISTAT_AC, armor);
  for (int slot = 2; slot <= 3; ++slot) {
    kind.effectType[slot] = 0;
    kind.effectStat[slot] = 0;
    kind.effectBase[slot] = 0;
    kind.effectStep[slot] = 0;
  }
}

void iDefRing(int id, const char* name) { iDefine(id, name, IC_RING); }

void iDefConsumable(int id, const char* name, int category, int spell, int power, const char* description,
                    int nutrition) {
  iDefine(id, name, category);
  ItemKind& kind = CurrentItemKindRecord();
  kind.useSpell = spell;
  // -1 stands for the default power of 50; any other value, 0 included, is kept.
  kind.usePower = power == -1 ? 50 : power;
  kind.nutrition = nutrition;
  if (description != nullptr) iSetDescription(description);
}

void iDefScroll(int id, const char* name, int spell, int power) {
  iDefConsumable(id, name, IC_SCROLL, spell, power, nullptr, 0);
}
void iDefWand(int id, const char* name, int spell) { iDefConsumable(id, name, IC_WAND, spell, 50, nullptr, 0); }
void iDefPotion(int id, const char* name, int spell, int power) {
  iDefConsumable(id, name, IC_POTION, spell, power, nullptr, 5);
}
void iDefHerb(int id, const char* name, int spell, int power) {
  iDefConsumable(id, name, IC_HERB, spell, power, nullptr, 10);
}
void iDefFood(int id, const char* name, int spell, int power) {
  iDefConsumable(id, name, IC_FOOD, spell, power, nullptr, 500);
}
void iDefBodyPart(int id, const char* name, const char* description) {
  iDefConsumable(id, name, IC_BODYPART, 0, 50, description, 20);
}

void iSetDescription(const char* text) {
  if (text == nullptr) return;
  ItemKind& kind = CurrentItemKindRecord();
  CopyText(kind.description, kItemDescriptionSize, text, kItemDescriptionCopy);
}

void iDefAddEnchantment(int enchantmentKind, int value) {
  ItemKind& kind = CurrentItemKindRecord();
  // Takes the first slot whose kind is 0, so 0 can never be stored as an enchantment kind. When
  // every slot is full, the enchantment is dropped with a log line naming the kind.
  for (int i = 0; i < kItemEnchantSlots; ++i) {
    if (kind.enchantKind[i] == 0) {
      kind.enchantKind[i] = enchantmentKind;
      kind.enchantValue[i] = value;
      kind.hasEnchantments = 1;
      return;
    }
  }
  LogPrintf("[iDefAddEnchantment] Out of slots (%s).", kind.name);
}

// --- queries ---

int iStep(int base) {
  // Takes 5% of the base, rounded toward zero, with a minimum of 1. Base 40 gives 2, base 4 gives
  // 0 raised to 1, and negative bases also give 1.
  int step = base * 5 / 100;
  return step < 1 ? 1 : step;
}

const ItemKind& iKind(int id) { return itemKinds.Get(id); }
const ItemKind& iItemKind(const Item& item) { return itemKinds.Get(item.kind); }

const char* iKindName(const ItemKind& kind) { return kind.defined ? kind.name : "---is empty---"; }

const char* iItemName(const Item& item) {
  if (item.kind < 0) return std::strcpy(itemNameBuffer, "--- kind<0 ---");
  // Bounds are checked against count before the lookup, so a bad kind shows as text rather than as
  // the empty record.
  if (item.kind >= itemKinds.count) return std::strcpy(itemNameBuffer, "--- kind>num ---");
  const ItemKind& kind = iItemKind(item);
  // Levelled kinds show their level, as in "Dagger +2".
  if (kind.noLevel)
    std::snprintf(itemNameBuffer, sizeof itemNameBuffer, "%s", kind.name);
  else
    std::snprintf(itemNameBuffer, sizeof itemNameBuffer, "%s +%d", kind.name, item.level);
  return itemNameBuffer;
}

const char* iKindDescription(const Item& item) { return iItemKind(item).description; }

const char* iItemStats(const Item& item) {
  const ItemKind& kind = iItemKind(item);
  const int level = item.level;
  const int* base = kind.effectBase;
  switch (kind.category) {
    case IC_WEAPON:
      // Level adds to to-hit and both damages but not to evade. A Long sword (2, 2-6, 2) at level
      // 2 reads "ToHit +4  Dam (4-8)  Evade +2".
      std::snprintf(itemStatsBuffer, sizeof itemStatsBuffer, "ToHit +%d  Dam (%d-%d)  Evade +%d",
                    base[kWeaponHitSlot] + level, base[kWeaponMinSlot] + level, base[kWeaponMaxSlot] + level,
                    base[kWeaponEvadeSlot]);
      return itemStatsBuffer;
    case IC_HELMET:
    case IC_BODY:
    case IC_FOOTWEAR:
    case IC_GIRDLE:
    case IC_CLOAK:
    case IC_GLOVES:
      std::snprintf(itemStatsBuffer, sizeof itemStatsBuffer, "Armor %d  Evade %d", base[kArmorAcSlot] + level,
                    base[kArmorEvadeSlot]);
      return itemStatsBuffer;
    case IC_SHIELD:
      // Shields add the level to evade instead of armor.
      std::snprintf(itemStatsBuffer, sizeof itemStatsBuffer, "Armor %d  Evade %d", base[kArmorAcSlot],
                    base[kArmorEvadeSlot] + level);
      return itemStatsBuffer;
    default: break;
  }
  // Other categories show each stat slot as its current value followed by its base in parentheses.
  // The current value is base plus (level-1) steps, so base 4 with step 1 at level 3 shows "HIT 6
  // (4)".
  char part[4][64];
  for (int slot = 0; slot < 4; ++slot) {
    if (kind.effectType[slot] == kEffectKindStat)
      std::snprintf(part[slot], sizeof part[slot], "%s %d (%d)", StatName(kind.effectStat[slot]),
                    base[slot] + (level - 1) * kind.effectStep[slot], base[slot]);
    else
      std::strcpy(part[slot], "...");
  }
  std::snprintf(itemStatsBuffer, sizeof itemStatsBuffer, "%s, %s, %s, %s", part[0], part[1], part[2], part[3]);
  return itemStatsBuffer;
}

// Draws a kind id with RandomRange over the bounds 155 and 162.
int iRandomUniqueKind() { return RandomRange(155, 162); }

// --- creating items ---

Item& iNewItem(int kind, int quantity, int level, int charges) {
  const ItemKind& record = iKind(kind);
  itemTemplate = Item{};
  itemTemplate.quantity = quantity;
  itemTemplate.kind = kind;
  // Kinds without levels force level 0, whatever the caller asked for.
  itemTemplate.level = record.noLevel ? 0 : level;
  itemTemplate.charges = charges;
  // Only kinds flagged by iDefAddEnchantment copy their intrinsic enchantments. The template was
  // just reset, so other kinds start with none.
  if (record.hasEnchantments) {
    for (int i = 0; i < kItemEnchantSlots; ++i) {
      itemTemplate.enchantKind[i] = record.enchantKind[i];
      itemTemplate.enchantValue[i] = record.enchantValue[i];
    }
  }
  return itemTemplate;
}

// Appends to the template of the last iNewItem, so it must be called after iNewItem and before the
// next one. When the slots are full, the value is dropped with a log line.
void iAddEnchantment(int enchantmentKind, int value) {
  for (int i = 0; i < kItemEnchantSlots; ++i) {
    if (itemTemplate.enchantKind[i] == 0) {
      itemTemplate.enchantKind[i] = enchantmentKind;
      itemTemplate.enchantValue[i] = value;
      return;
    }
  }
  LogPrintf("[iAddEnchantment] Out of slots.\n");
}

void iGiveItem(int kind, int quantity, int level, int charges) {
  // Passes the shared template straight to the inventory.
  inventory.Add(iNewItem(kind, quantity, level, charges));
}
