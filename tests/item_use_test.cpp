/*
 * Checks what iUseItem does with each kind of item in the hero's inventory: the prompt it sets,
 * the stats it changes, the records it uses up and the energy it takes. Each case gives items
 * through iGiveItem and finds them with IndexOf, which scans the inventory records in order. A use
 * that does something costs 100 energy; a refusal costs none and leaves the item as it was.
 */
#include "items/item_use.h"

#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "items/container.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "support/ui_fixture.h"
#include "ui/game_menu.h"

namespace {

constexpr int kHealingPotion = 79;
constexpr int kEmptyFlask = 89;
constexpr int kBone = 107;
constexpr int kTestMeat = 301;  // a body part without a rule of its own
constexpr int kDragonsHeart = 117;
constexpr int kFireLizardTongue = 102;
constexpr int kGold = 72;
constexpr int kWandOfMagicMissile = 132;
constexpr int kScrollOfMagicMap = 129;  // its spell has no effect
constexpr int kIronRation = 90;

class ItemUseTest : public UiFixture {
 protected:
  // Index of the first inventory record of a kind, or -1.
  static int IndexOf(int kind) {
    for (int i = 0; i < inventory.count; ++i)
      if (inventory.Get(i).kind == kind) return i;
    return -1;
  }
};

TEST_F(ItemUseTest, LastPotionLeavesAFlaskStackedWithTheOthers) {
  // Two empty flasks come first so the one left by the potion has a stack to join.
  iGiveItem(kEmptyFlask, 2, 0, 0);
  iGiveItem(kHealingPotion, 1, 0, 0);
  const int energy = playerEnergy;
  EXPECT_EQ(iUseItem(IndexOf(kHealingPotion)), 0);
  EXPECT_EQ(IndexOf(kHealingPotion), -1);
  // The potion's record is gone, and the new flask merges into the existing stack, leaving one
  // record of three.
  EXPECT_EQ(inventory.count, 1);
  EXPECT_EQ(inventory.Get(0).kind, kEmptyFlask);
  EXPECT_EQ(inventory.Get(0).quantity, 3);
  EXPECT_EQ(playerEnergy, energy - 100);
}

TEST_F(ItemUseTest, EatingRules) {
  iDefBodyPart(kTestMeat, "Test meat", "Raw.");
  const struct {
    int kind;
    const char* prompt;
    int fearGain, fireGain;
    bool eaten;
  } cases[] = {
      {kBone, "You cannot force yourself to eat it.", 0, 0, false},
      {kDragonsHeart, "You are more courageous!", 50, 0, true},
      {kFireLizardTongue, "It's hooot!", 0, 5, true},
      {kTestMeat, "Tasty", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    iClearHeroItems();
    Creature& hero = Hero();
    // Resistances are zeroed and food set to 1000 so each case can check exact gains.
    hero.baseStat[STAT_RES_FEAR] = hero.baseStat[STAT_RES_FIRE] = 0;
    hero.stat[STAT_FOOD] = hero.baseStat[STAT_FOOD] = 1000;
    const int energy = playerEnergy;
    iGiveItem(c.kind, 1, 0, 0);
    EXPECT_EQ(iUseItem(0), 0);
    EXPECT_STREQ(PromptText(), c.prompt);
    EXPECT_EQ(hero.baseStat[STAT_RES_FEAR], c.fearGain);
    EXPECT_EQ(hero.baseStat[STAT_RES_FIRE], c.fireGain);
    // Every eaten case adds 20 food; the bone is refused and adds nothing.
    EXPECT_EQ(hero.stat[STAT_FOOD], c.eaten ? 1020 : 1000);
    EXPECT_EQ(IndexOf(c.kind) == -1, c.eaten);
    EXPECT_EQ(playerEnergy, c.eaten ? energy - 100 : energy);
  }
}

TEST_F(ItemUseTest, RefusalsChangeNothing) {
  const struct {
    int kind, charges;
    const char* prompt;
  } cases[] = {
      {kWandOfMagicMissile, 0, "This wand is depleted."},
      {kWandOfMagicMissile, 3, "No enemy in range."},
      {kGold, 0, "This item isn't useable."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    iClearHeroItems();
    // A wand with three charges is still refused when no enemy is in range, and it keeps all
    // three.
    iGiveItem(c.kind, 1, 0, c.charges);
    const int energy = playerEnergy;
    EXPECT_EQ(iUseItem(0), 0);
    EXPECT_STREQ(PromptText(), c.prompt);
    EXPECT_EQ(inventory.Get(0).kind, c.kind);
    EXPECT_EQ(inventory.Get(0).quantity, 1);
    EXPECT_EQ(inventory.Get(0).charges, c.charges);
    EXPECT_EQ(playerEnergy, energy);
  }
}

TEST_F(ItemUseTest, ScrollIsUsedUpEvenWithoutEffect) {
  iGiveItem(kScrollOfMagicMap, 2, 0, 0);
  EXPECT_EQ(iUseItem(0), 0);
  // Two scrolls become one even though the spell does nothing.
  EXPECT_EQ(inventory.Get(0).quantity, 1);
}

TEST_F(ItemUseTest, FoodAddsNutrition) {
  iGiveItem(kIronRation, 1, 0, 0);
  Hero().stat[STAT_FOOD] = Hero().baseStat[STAT_FOOD] = 100;
  iUseItem(0);
  // The iron ration adds its 500 nutrition (100 + 500 = 600), and the emptied record is removed.
  EXPECT_EQ(Hero().stat[STAT_FOOD], 600);
  EXPECT_EQ(inventory.count, 0);
}

TEST_F(ItemUseTest, BadIndexIsIgnored) {
  iGiveItem(kGold, 1, 0, 0);
  // Indexes past the end or below zero return 0 and leave the gold untouched.
  EXPECT_EQ(iUseItem(5), 0);
  EXPECT_EQ(iUseItem(-1), 0);
  EXPECT_EQ(inventory.Get(0).quantity, 1);
}

}  // namespace
