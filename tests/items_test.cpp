/*
 * Tests the item layer: the kind table built by iInit, item names and statistics lines,
 * enchantments and how they apply to a creature, the dvectoritem container, the hero's inventory
 * and equipment, random item creation, and how a new game resets it all. ItemsTest rebuilds the
 * kind table and empties the hero's containers before each test. It also keeps a TempGameFolder so
 * log lines can be checked. EquipTest adds a missile kind and a single hero creature whose stats
 * equipping changes. The kind table and the containers are globals shared across tests, which is
 * why each fixture clears them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/enchantment.h"
#include "items/item.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "ui/game_menu.h"
#include "support/temp_folder.h"

namespace {

constexpr int kArrow = 20;  // no missile kind ships; tests define one at an unused id

void FreshKinds() {
  // Clearing first makes iInit build the table from nothing, so kinds an earlier test defined are
  // gone.
  itemKinds.Clear();
  iInit();
}

Item MakeItem(int kind, int quantity = 1, int level = 0) {
  Item item = iNewItem(kind, quantity, level, 0);
  return item;
}

std::vector<int> Kinds(dvectoritem& c) {
  std::vector<int> kinds;
  // Lists kinds in record order, with empty records showing as 0.
  for (int i = 0; i < c.count; ++i) kinds.push_back(c.Get(i).kind);
  return kinds;
}

struct ItemsTest : ::testing::Test {
  TempGameFolder folder;
  void SetUp() override {
    FreshKinds();
    iClearHeroItems();
  }
};

}  // namespace

// --- kind table ---

TEST_F(ItemsTest, TableHoldsEveryKindWithItsExactName) {
  // Kind ids run from 0 to 291, so the table has 292 entries, of which 225 are defined.
  EXPECT_EQ(itemKinds.count, 292);
  EXPECT_EQ(itemKinds.lastIndex, 291);
  struct Case {
    int id;
    const char* name;
    int category;
    char glyph;
  };
  const Case cases[] = {
      {1, " *WEAPONS*", IC_HEADER, ' '},         {2, "Dagger", IC_WEAPON, '('},
      {179, "Dagger \"Ghost slayer\"", IC_WEAPON, '('}, {183, "Scythe of The Death", IC_WEAPON, '('},
      {30, "Small shield", IC_SHIELD, '['},      {42, "Plate mail", IC_BODY, ']'},
      {54, "Cloak of Energy resistance", IC_CLOAK, '}'}, {25, "Gloves", IC_GLOVES, '*'},
      {67, "Amulet of Chaos resistance", IC_AMULET, '\''}, {207, "Ring of Regeneration", IC_RING, '\''},
      {130, "Scroll of teleport", IC_SCROLL, '?'}, {72, "Gold", IC_MONEY, '$'},
      {132, "Wand of Magic Missile", IC_WAND, '|'}, {147, "a piece of seal", IC_TREASURE, '&'},
      {78, "Extra healing potion", IC_POTION, '!'}, {101, "Detoxication root", IC_HERB, '"'},
      {102, "Fire lizard's tongue", IC_BODYPART, '%'}, {91, "Large ration", IC_FOOD, '%'},
      {89, "Empty flask", IC_FLASK, '!'},        {77, "*CONSUMEABLES*", IC_HEADER, ' '},
      {223, "Max HP", IC_ENCHANTMENT, '*'},      {291, "LAST DEFINED ???", IC_ENCHANTMENT, '*'},
  };
  for (const Case& c : cases) {
    const ItemKind& kind = iKind(c.id);
    EXPECT_EQ(kind.defined, 1) << c.id;
    EXPECT_STREQ(kind.name, c.name) << c.id;
    EXPECT_EQ(kind.category, c.category) << c.id;
    EXPECT_EQ(kind.glyph, c.glyph) << c.id;
  }
  int defined = 0;
  for (int id = 0; id < itemKinds.count; ++id) defined += iKind(id).defined;
  EXPECT_EQ(defined, 225);
  // Undefined ids inside the table read as empty, and so do ids outside it: 400 gives an empty
  // name and -1 gives the empty marker.
  for (int id : {0, 5, 202, 214, 242, 243, 254, 255}) {
    EXPECT_EQ(iKind(id).defined, 0) << id;
    EXPECT_STREQ(iKindName(iKind(id)), "---is empty---");
  }
  EXPECT_STREQ(iKind(400).name, "");
  EXPECT_EQ(iKind(400).defined, 0);
  EXPECT_STREQ(iKindName(iKind(-1)), "---is empty---");
}

TEST_F(ItemsTest, KindFieldsFollowTheirDefinitionRoutine) {
  const ItemKind& potion = iKind(79);
  EXPECT_EQ(potion.useSpell, 10);
  EXPECT_EQ(potion.usePower, 50);
  EXPECT_EQ(potion.nutrition, 5);
  EXPECT_EQ(potion.noLevel, 1);
  EXPECT_STREQ(potion.description, "Restores 15-25 HP.");
  EXPECT_EQ(iKind(87).usePower, 1000);
  EXPECT_EQ(iKind(93).nutrition, 10);
  EXPECT_EQ(iKind(90).nutrition, 500);
  EXPECT_EQ(iKind(107).nutrition, 20);
  EXPECT_EQ(iKind(107).eatCheck, 1);
  EXPECT_EQ(iKind(107).noLevel, 0);
  EXPECT_STREQ(iKind(107).description, "???");
  EXPECT_EQ(iKind(135).usePower, 50);
  EXPECT_EQ(iKind(135).useSpell, 42);

  // Pairs of kind id and weight; the header and enchantment kinds weigh 0.
  const int weights[][2] = {{2, 100}, {13, 25}, {52, 50}, {72, 1}, {207, 100}, {157, 0}, {1, 0}, {223, 0}};
  for (const auto& w : weights) EXPECT_EQ(iKind(w[0]).weight, w[1]) << w[0];

  const ItemKind& plate = iKind(42);  // armour 9, evade -3
  EXPECT_EQ(plate.effectStat[0], ISTAT_EV);
  EXPECT_EQ(plate.effectBase[0], -3);
  EXPECT_EQ(plate.effectStep[0], 1);
  EXPECT_EQ(plate.effectStat[1], ISTAT_AC);
  EXPECT_EQ(plate.effectBase[1], 9);
  EXPECT_EQ(plate.effectType[2], 0);

  // Seven enchantments were given to the scythe; the seventh is dropped and logged.
  const ItemKind& scythe = iKind(183);
  // The kind has six enchantment slots, 0 to 5, so the seventh pair given has nowhere to go.
  EXPECT_EQ(scythe.hasEnchantments, 1);
  EXPECT_EQ(scythe.enchantKind[0], ENCH_VORLAN_ATTACK);
  EXPECT_EQ(scythe.enchantKind[5], ENCH_MAX_SP);
  EXPECT_NE(folder.Log().find("[iDefAddEnchantment] Out of slots (Scythe of The Death).\n"), std::string::npos);
  EXPECT_NE(folder.Log().find("[iInit] Begin\n"), std::string::npos);
  EXPECT_NE(folder.Log().find("[iInit] End\n"), std::string::npos);
}

TEST_F(ItemsTest, StepAndLongNames) {
  // The cases fit a step of the value divided by 20, rounded down and never below 1: 40 gives 2,
  // 199 gives 9, and 30 and -3 give 1.
  const int cases[][2] = {{20, 1}, {30, 1}, {40, 2}, {-3, 1}, {0, 1}, {100, 5}, {199, 9}};
  for (const auto& c : cases) EXPECT_EQ(iStep(c[0]), c[1]) << c[0];

  // Names are cut to 30 characters. Defining id 300 grows the table to 301 entries, while 299
  // stays undefined.
  iDefine(300, "A name that is much longer than thirty characters", IC_TREASURE);
  EXPECT_STREQ(iKind(300).name, "A name that is much longer tha");
  EXPECT_EQ(itemKinds.count, 301);
  EXPECT_EQ(iKind(299).defined, 0);
  std::string longText(1500, 'd');
  // iSetDescription writes to the last defined kind and keeps at most 1000 characters; a null text
  // leaves the description as it was.
  iSetDescription(longText.c_str());
  EXPECT_EQ(std::string(iKind(300).description), std::string(1000, 'd'));
  iSetDescription(nullptr);
  EXPECT_EQ(std::string(iKind(300).description), std::string(1000, 'd'));
}

TEST_F(ItemsTest, NamesAndStatisticsLines) {
  struct Case {
    int kind, level;
    const char* name;
    const char* stats;
  };
  // For a weapon, the level adds to hit and to both damage ends, so Dagger +2 turns 4 and 1-4 into
  // 6 and 3-6. Potions ignore the level, and an undefined kind shows only the level.
  const Case cases[] = {
      {2, 2, "Dagger +2", "ToHit +6  Dam (3-6)  Evade +0"},
      {2, 0, "Dagger +0", "ToHit +4  Dam (1-4)  Evade +0"},
      {30, 1, "Small shield +1", "Armor 0  Evade 4"},
      {42, 1, "Plate mail +1", "Armor 10  Evade -3"},
      {78, 3, "Extra healing potion", "..., ..., ..., ..."},
      {202, 4, " +4", "..., ..., ..., ..."},
  };
  for (const Case& c : cases) {
    Item item = MakeItem(c.kind, 1, c.level);
    EXPECT_STREQ(iItemName(item), c.name);
    EXPECT_STREQ(iItemStats(item), c.stats) << c.kind;
  }
  // A noLevel kind is created at level 0 whatever level is asked for.
  EXPECT_EQ(MakeItem(78, 1, 3).level, 0);

  Item bad{};
  bad.kind = -7;
  // Kinds below 0, or at or past the table size, get error names and the empty statistics form.
  EXPECT_STREQ(iItemName(bad), "--- kind<0 ---");
  EXPECT_STREQ(iKindDescription(bad), "");
  bad.kind = 292;
  EXPECT_STREQ(iItemName(bad), "--- kind>num ---");
  EXPECT_STREQ(iItemStats(bad), "..., ..., ..., ...");

  // The generic form names type-2 slots and shows the value at the item's level.
  iDefWeapon(301, "Odd", IC_TOOL, 40, 1, 2, 3);
  EXPECT_STREQ(iItemStats(MakeItem(301, 1, 3)), "HIT 44 (40), MinDAM 3 (1), MaxDAM 4 (2), EV 5 (3)");
}

TEST_F(ItemsTest, NewItemsCarryIntrinsicEnchantmentsAndOverflowIsLogged) {
  Item& robe = iNewItem(155, 1, 2, 0);  // Magic Robe: Max HP, Max MP
  EXPECT_EQ(robe.enchantKind[0], ENCH_MAX_HP);
  EXPECT_EQ(robe.enchantKind[1], ENCH_MAX_MP);
  EXPECT_EQ(robe.enchantKind[2], 0);
  EXPECT_EQ(robe.level, 2);
  // The robe already holds two pairs, so the four calls fill slots 2 to 5 of itemTemplate, and the
  // last one, made with i = 3, holds value 3. The fifth call finds no slot and logs.
  for (int i = 0; i < 4; ++i) iAddEnchantment(ENCH_STRENGTH, i);
  EXPECT_EQ(itemTemplate.enchantKind[5], ENCH_STRENGTH);
  EXPECT_EQ(itemTemplate.enchantValue[5], 3);
  EXPECT_EQ(folder.Log().find("[iAddEnchantment] Out of slots."), std::string::npos);
  iAddEnchantment(ENCH_DEXTERITY, 9);
  EXPECT_NE(folder.Log().find("[iAddEnchantment] Out of slots.\n"), std::string::npos);

  for (int i = 0; i < 50; ++i) {
    // Unique kinds are drawn only from ids 155 to 162.
    int kind = iRandomUniqueKind();
    EXPECT_GE(kind, 155);
    EXPECT_LE(kind, 162);
  }
}

// --- enchantments ---

TEST_F(ItemsTest, EnchantmentTexts) {
  struct Case {
    int kind, level, value;
    const char* text;
  };
  // Each family has its own brackets, such as angle brackets for brands and stars for slayer and
  // attack kinds. Any id without its own text, here 2, 242 and 500, reads as not implemented.
  const Case cases[] = {
      {ENCH_MAX_HP, 3, 0, "Max HP +7"},
      {ENCH_DAMAGE, 2, 0, "Damage +25"},
      {ENCH_FIRE_RES, 0, 0, "Fire Resistance +27% 0"},
      {ENCH_FIRE_RES, 1, 50, "Fire Resistance +30% 50"},
      {ENCH_FIRE_BRAND, 2, 0, "< Fire Brand +3 >"},
      {ENCH_DRAGON_SLAYER, 0, 0, "* Dragon Slayer *"},
      {ENCH_ETHERAL_ATTACK, 0, 0, "* Etheral Attack *"},
      {ENCH_INVURNELABILITY, 0, 0, "(( Invurnelability ))"},
      {ENCH_CURSE, 0, 0, "[ Curse ]"},
      {ENCH_IMPROVE_DAM2, 0, 0, "{ Improve DAM }"},
      {ENCH_RUNE_LIFE, 0, 0, "( Rune Life )"},
      {ENCH_SET_LIFE, 0, 0, "( Rune SET_LIFE )"},
      {2, 0, 0, "Not Implemented Yet 2"},
      {500, 0, 0, "Not Implemented Yet 500"},
      {242, 0, 0, "Not Implemented Yet 242"},
  };
  for (const Case& c : cases) {
    Item item = MakeItem(72, 1, 0);
    item.level = c.level;
    item.enchantKind[4] = c.kind;
    item.enchantValue[4] = c.value;
    EXPECT_STREQ(iEnchantmentText(item, 4), c.text);
  }
  Item item = MakeItem(72);
  // Slot 0 of the gold holds no enchantment; slots outside 0 to 5 give the error text.
  EXPECT_STREQ(iEnchantmentText(item, 0), "ENCHANTMENT DO NOT EXIST");
  EXPECT_STREQ(iEnchantmentText(item, -1), "??? ERROR ???");
  EXPECT_STREQ(iEnchantmentText(item, 6), "??? ERROR ???");
}

TEST_F(ItemsTest, ApplyingAnItemToACreature) {
  Creature c{};
  PlayerEnchantmentsClear();

  // At level 2 the dagger reads hit 6 and damage 3 to 6, the same +2 the statistics line shows.
  Item dagger = MakeItem(2, 1, 2);  // hit 4, damage 1-4, evade 0
  dagger.enchantKind[0] = ENCH_MAX_HP;
  dagger.enchantKind[1] = ENCH_FIRE_RES;
  dagger.enchantValue[1] = 50;
  dagger.enchantKind[2] = ENCH_FIRE_BRAND;
  dagger.enchantKind[3] = ENCH_DRAGON_SLAYER;
  dagger.enchantKind[4] = ENCH_RUNE_LIFE;
  dagger.enchantKind[5] = ENCH_FIRE_RES;  // value 0: adds nothing
  // Fire Resistance adds its value, so slot 1 gives 50 and slot 5, with value 0, gives nothing.
  // The brand fills ability slot 0 and leaves slot 1 free.
  iApplyItem(dagger, c);
  EXPECT_EQ(c.stat[STAT_MELEE_HIT], 6);
  EXPECT_EQ(c.stat[STAT_MELEE_DAM_MIN], 3);
  EXPECT_EQ(c.stat[STAT_MELEE_DAM_MAX], 6);
  EXPECT_EQ(c.stat[STAT_EVADE], 0);
  EXPECT_EQ(c.stat[STAT_MAX_HP], 5);
  EXPECT_EQ(c.stat[STAT_RES_FIRE], 50);
  EXPECT_EQ(c.abilityTrigger[0], 1);
  EXPECT_EQ(c.abilityEffect[0], 1);
  EXPECT_EQ(c.abilityChance[0], 100);
  EXPECT_EQ(c.abilityPower[0], 3);
  EXPECT_EQ(c.abilityTrigger[1], 0);
  EXPECT_EQ(c.status[58], 1);
  EXPECT_EQ(playerEnchantments.count[282], 1);

  // The level goes to evade for a shield and to armour for worn armour, never both.
  Creature s{};
  // The +2 goes to evade only (3 + 2 = 5), and armour stays 0.
  iApplyItem(MakeItem(30, 1, 2), s);  // Small shield: armour 0, evade 3
  EXPECT_EQ(s.stat[STAT_ARMOUR], 0);
  EXPECT_EQ(s.stat[STAT_EVADE], 5);
  Creature a{};
  // The +2 goes to armour only (9 + 2 = 11), and evade stays -3.
  iApplyItem(MakeItem(42, 1, 2), a);  // Plate mail: armour 9, evade -3
  EXPECT_EQ(a.stat[STAT_ARMOUR], 11);
  EXPECT_EQ(a.stat[STAT_EVADE], -3);

  // Status counters already running are not lowered.
  Creature r{};
  r.status[20] = 7;
  iApplyItem(MakeItem(207), r);
  EXPECT_EQ(r.status[20], 7);
}

TEST_F(ItemsTest, BadEnchantmentsAndKindsApplyNothing) {
  Creature before{};
  Creature c{};
  Item item = MakeItem(72);
  item.kind = 9999;
  item.enchantKind[0] = -4;
  item.enchantKind[1] = 9999;
  item.enchantKind[2] = ENCH_LAST_DEFINED;  // status 999 is out of range
  item.enchantKind[3] = 214;                // never defined
  iApplyItem(item, c);
  item.kind = -3;
  iApplyItem(item, c);
  // A byte compare with a zeroed creature shows that nothing was written, even through enchantment
  // ids that are negative, too large or undefined.
  EXPECT_EQ(std::memcmp(&before, &c, sizeof c), 0);
}

// --- containers ---

TEST_F(ItemsTest, ContainerReadsWritesAndResizes) {
  dvectoritem c;
  EXPECT_EQ(c.count, 0);
  EXPECT_EQ(c.lastIndex, -1);
  // Setting index 2 grows the container to three records, the first two of them empty.
  c.Set(2, MakeItem(2));
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(c.capacity, 3);
  EXPECT_EQ(c.lastIndex, 2);
  EXPECT_EQ(c.Get(0).kind, 0);
  // Set ignores a negative index. Get of an index outside the records returns a scratch record
  // that reads back as zero even after a write.
  c.Set(-1, MakeItem(3));
  EXPECT_EQ(c.count, 3);
  c.Get(-1).kind = 77;  // writing to the scratch record is harmless
  EXPECT_EQ(c.Get(-1).kind, 0);
  EXPECT_EQ(c.Get(3).kind, 0);
  EXPECT_EQ(c.count, 3);

  // Add fills the first record of kind 0 before it appends; index 1 is that record here.
  c.Add(MakeItem(4));  // first empty slot
  EXPECT_EQ(Kinds(c), (std::vector<int>{4, 0, 2}));
  c.Add(MakeItem(6));
  c.Add(MakeItem(11));  // appended
  EXPECT_EQ(Kinds(c), (std::vector<int>{4, 6, 2, 11}));
  // The record passed in lives in the same container, which may grow during the call, and the copy
  // still arrives intact.
  c.Add(c.Get(0));  // adding a record of the same container
  EXPECT_EQ(Kinds(c), (std::vector<int>{4, 6, 2, 11, 4}));

  c.Resize(2);
  EXPECT_EQ(Kinds(c), (std::vector<int>{4, 6}));
  // A negative size logs an error, and the test expects one record to remain afterwards.
  c.Resize(-5);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.Get(0).kind, 4);
  EXPECT_NE(folder.Log().find("[dvectoritem] {Error} Resize::fatal error\n"), std::string::npos);
  c.Set(1 << 30, MakeItem(2));  // absurd index: refused instead of allocating
  EXPECT_EQ(c.count, 1);
  // Resizing to 0 frees the records, leaving a null pointer and lastIndex -1.
  c.Resize(0);
  EXPECT_EQ(c.count, 0);
  EXPECT_EQ(c.lastIndex, -1);
  EXPECT_EQ(c.records, nullptr);
}

TEST_F(ItemsTest, ItemRules) {
  Item a = MakeItem(2, 3, 1);
  Item b = a;
  b.quantity = 9;
  // Stacks match whatever their quantities, but level, enchantment values and charges each keep
  // records apart.
  EXPECT_TRUE(iSameStack(a, b));
  b.level = 2;
  EXPECT_FALSE(iSameStack(a, b));
  b = a;
  b.enchantValue[5] = 1;
  EXPECT_FALSE(iSameStack(a, b));
  b = a;
  b.charges = 1;
  EXPECT_FALSE(iSameStack(a, b));

  iUseOne(a);
  EXPECT_EQ(a.quantity, 2);
  a.quantity = 1;
  // Using the last one clears every byte of the record, not just the quantity.
  iUseOne(a);
  EXPECT_TRUE(iIsEmpty(a));
  const Item cleared{};
  EXPECT_EQ(std::memcmp(&a, &cleared, sizeof a), 0);
}

TEST_F(ItemsTest, CompactionStacksClosesGapsAndTruncates) {
  dvectoritem c;
  c.Set(0, MakeItem(2));
  c.Set(2, MakeItem(2));
  c.Set(3, MakeItem(79, 2));
  // The dagger at 2 joins the one at 0, the potion moves into the gap, and the count drops to 2.
  iCompactContainer(c);
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(c.Get(0).kind, 2);
  EXPECT_EQ(c.Get(0).quantity, 2);
  EXPECT_EQ(c.Get(1).kind, 79);
  EXPECT_EQ(c.Get(1).quantity, 2);

  // Several gaps, a leading run of empties, order kept; different levels or values stay apart.
  dvectoritem d;
  Item enchanted = MakeItem(2);
  enchanted.enchantKind[0] = ENCH_STRENGTH;
  enchanted.enchantValue[0] = 1;
  Item otherValue = enchanted;
  otherValue.enchantValue[0] = 2;
  d.Set(2, MakeItem(42));
  d.Set(3, MakeItem(2, 1, 1));
  d.Set(5, enchanted);
  d.Set(6, MakeItem(2, 1, 0));
  d.Set(8, otherValue);
  d.Set(9, MakeItem(42));
  // Resize(12) adds trailing empty records, and compaction drops them too. The two plate mails
  // merge at the front, while the four daggers differ by level or enchantment value and stay apart
  // in their order.
  d.Resize(12);
  iCompactContainer(d);
  EXPECT_EQ(Kinds(d), (std::vector<int>{42, 2, 2, 2, 2}));
  EXPECT_EQ(d.Get(0).quantity, 2);
  EXPECT_EQ(d.Get(1).level, 1);
  EXPECT_EQ(d.Get(2).enchantValue[0], 1);
  EXPECT_EQ(d.Get(3).level, 0);
  EXPECT_EQ(d.Get(4).enchantValue[0], 2);

  // Nothing to do: nothing changes and nothing is logged.
  std::string logBefore = folder.Log();
  // A second pass finds nothing to merge or move, so the count stays 5 and no log line is added.
  iCompactContainer(d);
  EXPECT_EQ(d.count, 5);
  EXPECT_EQ(folder.Log(), logBefore);

  dvectoritem empty;
  empty.Resize(4);
  iCompactContainer(empty);
  EXPECT_EQ(empty.count, 0);
}

TEST_F(ItemsTest, SortingByKindAndCounting) {
  dvectoritem c;
  // Each dagger's level is the record count at that moment: 1 for the first and 3 for the second,
  // so they cannot stack and stay two records.
  for (int kind : {91, 2, 40, 2, 1}) c.Add(MakeItem(kind, kind == 91 ? 2 : 1, kind == 2 ? c.count : 0));
  iSortContainer(c);
  EXPECT_EQ(Kinds(c), (std::vector<int>{1, 2, 2, 40, 91}));
  // iCountKind sums quantities, so one record of kind 91 with quantity 2 counts 2.
  EXPECT_EQ(iCountKind(c, 2), 2);
  EXPECT_EQ(iCountKind(c, 91), 2);
  EXPECT_EQ(iCountKind(c, 0), 0);

  iGiveItem(149, 1, 0, 0);
  equipment.Set(EQ_TOOL, MakeItem(149));
  // iCountCarried adds the equipment to the inventory: one given and one worn make 2.
  EXPECT_EQ(iCountCarried(149), 2);
}

// --- the hero's items ---

TEST_F(ItemsTest, StartingKit) {
  iGiveStartingKit();
  iCompactContainer(inventory);
  iSortContainer(inventory);
  // Quantities bring the counts to 3 and 2, so seven records hold the kit, and nothing starts
  // worn.
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{2, 3, 40, 44, 90, 91, 95}));
  EXPECT_EQ(iCountKind(inventory, 90), 3);
  EXPECT_EQ(iCountKind(inventory, 91), 2);
  EXPECT_EQ(equipment.count, 0);
  iClearHeroItems();
  EXPECT_EQ(inventory.count, 0);
}

namespace {
struct EquipTest : ItemsTest {
  void SetUp() override {
    ItemsTest::SetUp();
    // A missile kind is defined here so the missile slot can be tested.
    iDefWeapon(kArrow, "Arrow", IC_MISSILE, 1, 1, 2, 0);
    creatures.Clear();
    Creature hero{};
    hero.party = 1;
    hero.lifeState = LIFE_ACTIVE;
    hero.baseStat[STAT_ARMOUR] = 3;
    hero.baseStat[STAT_MAX_HP] = 40;
    hero.stat[STAT_HP] = 30;
    // The hero gets base armour 3 and max HP 40, so the equipping tests can read changes as
    // offsets from these values.
    creatures.Set(1, hero);
  }
  static int Slot(int slot) { return equipment.Get(slot).kind; }
};
}  // namespace

TEST_F(EquipTest, RingsTakeTheRightFingerThenTheLeftThenSwapTheRight) {
  iGiveItem(62, 1, 0, 0);
  iGiveItem(63, 1, 0, 0);
  iGiveItem(64, 1, 0, 0);
  iEquip(0);  // Fire
  EXPECT_EQ(Slot(EQ_RFINGER), 62);
  // The equipment container grows only up to the highest slot used.
  EXPECT_EQ(equipment.count, EQ_RFINGER + 1);
  iEquip(0);  // Cold
  EXPECT_EQ(Slot(EQ_LFINGER), 63);
  iEquip(0);  // Acid swaps out the right-finger ring
  EXPECT_EQ(Slot(EQ_RFINGER), 64);
  EXPECT_EQ(Slot(EQ_LFINGER), 63);
  // The swapped-out Fire ring goes back to the inventory.
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{62}));
}

TEST_F(EquipTest, OnePieceOfAStackButAWholeStackOfMissiles) {
  iGiveItem(2, 3, 0, 0);
  iGiveItem(kArrow, 12, 1, 0);
  iEquip(0);
  EXPECT_EQ(Slot(EQ_RHAND), 2);
  EXPECT_EQ(equipment.Get(EQ_RHAND).quantity, 1);
  EXPECT_EQ(iCountKind(inventory, 2), 2);
  // After the first equip, the dagger stack sits at index 0 and the arrows at index 1.
  iEquip(1);
  EXPECT_EQ(Slot(EQ_MISSILE), kArrow);
  EXPECT_EQ(equipment.Get(EQ_MISSILE).quantity, 12);
  EXPECT_EQ(iCountKind(inventory, kArrow), 0);
  EXPECT_EQ(iCountCarried(2), 3);
}

TEST_F(EquipTest, ShieldSwapUnequipAndRefusals) {
  iGiveItem(30, 1, 0, 0);
  iGiveItem(29, 1, 0, 0);
  iCompactContainer(inventory);
  iSortContainer(inventory);  // Large shield (29) first
  iEquip(0);
  // The second equip puts the small shield in the left hand and sends the large one back.
  iEquip(0);
  EXPECT_EQ(Slot(EQ_LHAND), 30);
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{29}));

  iGiveItem(79, 2, 0, 0);
  SetPrompt(" ");
  iEquip(1);  // a potion
  EXPECT_STREQ(PromptText(), "This item isn't equipable.");
  EXPECT_EQ(iCountKind(inventory, 79), 2);
  // Indexes outside the inventory are refused with the same prompt.
  for (int bad : {-1, 2, 1000}) {
    SetPrompt(" ");
    iEquip(bad);
    EXPECT_STREQ(PromptText(), "This item isn't equipable.") << bad;
  }
  EXPECT_EQ(inventory.count, 2);

  iUnequip(EQ_LHAND);
  EXPECT_EQ(Slot(EQ_LHAND), 0);
  // The returned shield joins the inventory, which then reads in kind order.
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{29, 30, 79}));
  for (int bad : {int(EQ_HEAD), int(EQ_TOOL), -1, 14}) iUnequip(bad);  // empty or no slot: nothing moves
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{29, 30, 79}));
  // Unequipping does not shrink the equipment container.
  EXPECT_EQ(equipment.count, EQ_LHAND + 1);
}

TEST_F(EquipTest, WornItemsChangeTheHeroCarriedOnesDoNot) {
  Creature& hero = HeroCreature();
  iGiveItem(42, 1, 1, 0);   // Plate mail +1: armour 10, evade -3
  iGiveItem(160, 1, 2, 0);  // Ring of Ethernal flames: Fire Resistance, Max HP
  iGiveItem(2, 1, 0, 0);
  inventory.Get(2).enchantKind[0] = ENCH_FIRE_BRAND;
  RecalcCreature(hero);
  // Carried items change nothing: armour, max HP and abilities still read as the bare hero's.
  EXPECT_EQ(hero.stat[STAT_ARMOUR], 3);
  EXPECT_EQ(hero.stat[STAT_MAX_HP], 40);
  EXPECT_EQ(hero.abilityTrigger[0], 0);

  iEquip(0);  // Plate mail; the inventory is then sorted: Dagger, Ring
  iEquip(0);
  // Each iEquip recalculates the hero, so the checks need no explicit RecalcCreature: armour 3 +
  // 10 = 13, and max HP 40 + 5 = 45.
  iEquip(0);
  EXPECT_EQ(inventory.count, 0);
  EXPECT_EQ(hero.stat[STAT_ARMOUR], 13);
  EXPECT_EQ(hero.stat[STAT_EVADE], -3);
  EXPECT_EQ(hero.stat[STAT_MAX_HP], 45);
  EXPECT_EQ(hero.stat[STAT_RES_FIRE], 0);  // the ring's pair has value 0
  EXPECT_EQ(hero.stat[STAT_MELEE_HIT], 4);
  EXPECT_EQ(hero.abilityEffect[0], EFFECT_FIRE);
  EXPECT_EQ(hero.abilityPower[0], 1);
  // Recalculating again rebuilds the same values rather than piling them up.
  RecalcCreature(hero);
  EXPECT_EQ(hero.stat[STAT_ARMOUR], 13);
  EXPECT_EQ(hero.abilityTrigger[1], 0);

  // Removing the armour and the weapon brings armour back to 3 and clears the brand, while the
  // worn ring keeps max HP at 45.
  iUnequip(EQ_BODY);
  iUnequip(EQ_RHAND);
  EXPECT_EQ(hero.stat[STAT_ARMOUR], 3);
  EXPECT_EQ(hero.stat[STAT_MELEE_HIT], 0);
  EXPECT_EQ(hero.abilityTrigger[0], 0);
  EXPECT_EQ(hero.stat[STAT_MAX_HP], 45);
}

// --- generated items ---

TEST_F(ItemsTest, RandomEnchantmentsFollowTheMagicRoll) {
  struct Case {
    int magic, added;
  };
  // Each pair is a magic roll and the number of enchantment draws it gives: 49 gives 1, 50 gives
  // 2, 75 and 89 give 3, and 90 gives 4.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{49, 1}, Case{50, 2}, Case{75, 3}, Case{89, 3}, Case{90, 4}}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      // Reseeding before both the direct draws and the creation relies on iCreateItem for a Long
      // sword drawing its enchantments first, with the same weights as these calls.
      RandomSeed(seed);
      int expected[4];
      for (int& e : expected) e = iRandomEnchantment(40, 0, 10, 0, 50, 20);
      RandomSeed(seed);
      Item item = iCreateItem(4, 1, 2, c.magic, 0);  // Long sword
      EXPECT_EQ(item.level, 2);
      // A drawn 0 takes no pair, so the enchantments added are the non-zero ones among the first `added`.
      std::vector<int> want, got;
      for (int i = 0; i < c.added; ++i)
        if (expected[i] != 0) want.push_back(expected[i]);
      for (int k : item.enchantKind)
        if (k != 0) got.push_back(k);
      EXPECT_EQ(got, want) << "magic " << c.magic << " seed " << seed;
    }
  }
}

TEST_F(ItemsTest, EnchantmentFamiliesAndKindsThatGetNone) {
  RandomSeed(7);
  for (int i = 0; i < 200; ++i) {
    // With a single non-zero weight, every draw is either 0 or from that one family.
    int brand = iRandomEnchantment(0, 0, 0, 0, 1000000, 0);
    EXPECT_TRUE(brand == 0 || (brand >= ENCH_FIRE_BRAND && brand <= ENCH_MAGIC_BRAND)) << brand;
    int defence = iRandomEnchantment(0, 1000000, 0, 0, 0, 0);
    EXPECT_TRUE(defence == 0 || defence == ENCH_EVADE || defence == ENCH_DEFENCE) << defence;
    int rune = iRandomEnchantment(0, 0, 0, 0, 0, 1000000);
    EXPECT_TRUE(rune == 0 || (rune >= ENCH_RUNE_LIFE && rune <= ENCH_RUNE_RESISTANCE)) << rune;
    EXPECT_EQ(iRandomEnchantment(0, 0, 0, 0, 0, 0), 0);
  }
  for (int i = 0; i < 50; ++i) {
    // Gloves get no enchantments even at magic 100, the robe keeps only its two intrinsic ones,
    // and a potion is always level 0.
    const Item& gloves = iCreateItem(25, 1, 1, 100, 0);
    for (int k : gloves.enchantKind) EXPECT_EQ(k, 0);
    const Item& robe = iCreateItem(155, 1, 1, 100, 0);  // intrinsic Max HP, Max MP only
    EXPECT_EQ(robe.enchantKind[0], ENCH_MAX_HP);
    EXPECT_EQ(robe.enchantKind[1], ENCH_MAX_MP);
    EXPECT_EQ(robe.enchantKind[2], 0);
    EXPECT_EQ(iCreateItem(79, 3, 4, 100, 0).level, 0);
  }
}

// --- a new game ---

TEST(ItemsNewGame, KindsBeforeCreaturesEmptyContainersAndTheStartingKit) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  HeadlessDriver driver;
  driver.Start(1);
  ASSERT_TRUE(driver.Play("<Down> <Enter>"));
  ASSERT_EQ(gameMode, MODE_PLAY);
  const std::string log = folder.Log();
  ASSERT_NE(log.find("[iInit] End"), std::string::npos);
  // The kind table is built before the creatures are set up, as the log order shows.
  EXPECT_LT(log.find("[iInit] End"), log.find("[cInit]"));
  EXPECT_EQ(itemKinds.count, 292);

  iCompactContainer(inventory);
  iSortContainer(inventory);
  EXPECT_EQ(Kinds(inventory), (std::vector<int>{2, 3, 40, 44, 90, 91, 95}));
  EXPECT_EQ(iCountKind(inventory, 90), 3);
  EXPECT_EQ(iCountKind(inventory, 91), 2);
  EXPECT_EQ(equipment.count, 0);

  // What the last run wore and carried is gone at the next new game.
  RecalcCreature(HeroCreature());
  const int armourBare = HeroCreature().stat[STAT_ARMOUR];
  // In sorted order, index 2 is kind 40, the leather armour.
  iEquip(2);  // Leather armor: armour 4
  EXPECT_EQ(HeroCreature().stat[STAT_ARMOUR], armourBare + 4);
  iGiveItem(183, 1, 3, 0);
  // NewGame drops what is worn and carried and gives a fresh seven-record kit, so the scythe is
  // gone.
  NewGame();
  EXPECT_EQ(equipment.count, 0);
  EXPECT_EQ(inventory.count, 7);
  EXPECT_EQ(iCountCarried(183), 0);
  // No fixture runs here, so the global state is reset by hand.
  ResetGameState();
}
