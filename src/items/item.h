#pragma once
// Items and item kinds: the Item record, the kind table built by iInit, naming and statistics texts.
#include <cstdint>

constexpr int kItemEnchantSlots = 6;    // enchantment pairs on an item and intrinsic pairs on a kind
constexpr int kItemEffectSlots = 10;    // effect slots of a kind
constexpr int kItemNameSize = 31;       // 30 characters and the terminator
constexpr int kItemDescriptionSize = 1024;
constexpr int kItemDescriptionCopy = 1000;  // most characters a description takes in

// Sixteen signed 32-bit words; kind 0 is an empty record.
struct Item {
  int32_t quantity;
  int32_t kind;
  int32_t level;
  int32_t charges;
  int32_t enchantKind[kItemEnchantSlots];
  int32_t enchantValue[kItemEnchantSlots];
};
static_assert(sizeof(Item) == 16 * sizeof(int32_t));

struct ItemKind {
  char name[kItemNameSize];
  uint8_t defined;
  char glyph;
  int8_t category;
  char description[kItemDescriptionSize];
  int32_t weight;  // generation weight; 0 = never drawn at random
  uint8_t effectType[kItemEffectSlots];
  int16_t effectStat[kItemEffectSlots];
  int32_t effectBase[kItemEffectSlots];
  int32_t effectStep[kItemEffectSlots];
  int32_t enchantKind[kItemEnchantSlots];
  int32_t enchantValue[kItemEnchantSlots];
  uint8_t hasEnchantments;
  uint8_t noLevel;
  uint8_t eatCheck;
  int32_t useSpell;
  int32_t usePower;
  int32_t nutrition;
};

enum ItemCategory : int {
  IC_WEAPON = 1,
  IC_RANGED = 2,
  IC_MISSILE = 3,
  IC_SHIELD = 4,
  IC_HELMET = 5,
  IC_BODY = 6,
  IC_FOOTWEAR = 7,
  IC_GIRDLE = 8,
  IC_CLOAK = 9,
  IC_GLOVES = 10,
  IC_AMULET = 11,
  IC_RING = 12,
  IC_SCROLL = 13,
  IC_MONEY = 14,
  IC_WAND = 15,
  IC_TOOL = 16,
  IC_TREASURE = 17,
  IC_POTION = 18,
  IC_HERB = 19,
  IC_BODYPART = 20,
  IC_FOOD = 21,
  IC_FLASK = 22,
  IC_HEADER = 23,
  IC_ENCHANTMENT = -10,
};

// Equipment slots (the hero's equipment container, container.h).
enum EquipmentSlot : int {
  EQ_NONE = -1,
  EQ_RHAND = 0,
  EQ_LHAND = 1,
  EQ_HEAD = 2,
  EQ_NECK = 3,
  EQ_CLOAK = 4,
  EQ_BODY = 5,
  EQ_GIRDLE = 6,
  EQ_FOOT = 7,
  EQ_RFINGER = 8,
  EQ_LFINGER = 9,
  EQ_RANGED = 10,
  EQ_MISSILE = 11,
  EQ_GLOVES = 12,
  EQ_TOOL = 13,
};
constexpr int kEquipmentSlots = 14;

// What a category decides: its glyph, whether its items have levels, the eat check and its slots.
struct ItemCategoryInfo {
  char glyph;
  bool levels;
  bool eatCheck;
  int slot;        // EQ_NONE when it cannot be equipped
  int secondSlot;  // rings only
};
// Any category outside 1 to 23 (enchantments included) gives '*', levels, no flags, no slot.
ItemCategoryInfo iCategoryInfo(int category);

// Type-2 effect stats of item kinds; they name a creature stat number (see iApplyKindEffects).
enum ItemStat : int {
  ISTAT_HIT = -100,     // stat 14
  ISTAT_MINDAM = -99,   // stat 15
  ISTAT_MAXDAM = -98,   // stat 16
  ISTAT_EV = -97,       // stat 19
  ISTAT_AC = -96,       // stat 18
  ISTAT_RHIT = -95,     // stat 20
  ISTAT_RDAM = -94,     // stat 22
};
// Effect slot types: 2 is a kind's own statistic; 3 to 14 are enchantment types (enchantment.h).
constexpr int kEffectKindStat = 2;

// The kind table: one ItemKind per id, grown by definitions, read with a safe fallback.
class ItemKindTable {
 public:
  ItemKindTable() = default;
  ~ItemKindTable();
  ItemKindTable(const ItemKindTable&) = delete;
  ItemKindTable& operator=(const ItemKindTable&) = delete;

  ItemKind* records = nullptr;
  int32_t capacity = 0;
  int32_t lastIndex = -1;
  int32_t count = 0;

  // Ids below 0 or past the last index read a separate all-clear record.
  const ItemKind& Get(int id) const;
  // The record of id for writing, growing the table to id + 1 records; nullptr for a negative id.
  ItemKind* Define(int id);
  void Clear();
};
extern ItemKindTable itemKinds;
extern int currentItemKind;
extern int currentItemWeight;
// The shared template that iNewItem / iCreateItem fill and callers hand to a container.
extern Item itemTemplate;

// Definition routines: the kind id first, the name second.
void iInit();
void iSetWeight(int weight);
void iDefine(int id, const char* name, int category);
void iDefWeapon(int id, const char* name, int category, int hit, int minDamage, int maxDamage, int evade);
void iDefArmor(int id, const char* name, int category, int armor, int evade);
void iDefRing(int id, const char* name);
void iDefConsumable(int id, const char* name, int category, int spell, int power, const char* description,
                    int nutrition);
void iDefScroll(int id, const char* name, int spell, int power);
void iDefWand(int id, const char* name, int spell);
void iDefPotion(int id, const char* name, int spell, int power);
void iDefHerb(int id, const char* name, int spell, int power);
void iDefFood(int id, const char* name, int spell, int power);
void iDefBodyPart(int id, const char* name, const char* description);
void iSetDescription(const char* text);
void iDefAddEnchantment(int enchantmentKind, int value);

int iStep(int base);
const ItemKind& iKind(int id);                    // same as itemKinds.Get(id)
const ItemKind& iItemKind(const Item& item);      // the kind record of an item
const char* iKindName(const ItemKind& kind);      // "---is empty---" when not defined
const char* iItemName(const Item& item);          // shared buffer, overwritten by the next call
const char* iKindDescription(const Item& item);
const char* iItemStats(const Item& item);         // shared buffer, overwritten by the next call
int iRandomUniqueKind();

Item& iNewItem(int kind, int quantity, int level, int charges);  // fills itemTemplate
void iAddEnchantment(int enchantmentKind, int value);           // onto itemTemplate
void iGiveItem(int kind, int quantity, int level, int charges);  // new item into the inventory
