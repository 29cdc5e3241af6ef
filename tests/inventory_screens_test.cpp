/*
 * Checks the equipment and use pages of the in-game menu and the lines they draw. Each test sets
 * input flags such as keyAction or keyControl and runs one page through Frame, which clears the
 * text screen, calls GameMenu and clears the flags. The test then reads the screen, the prompt or
 * the containers. SetUp empties both list states and makes the equipment list the active one.
 */
#include "ui/inventory_screens.h"

#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "items/container.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "support/ui_fixture.h"
#include "ui/game_menu.h"

namespace {

constexpr int kDagger = 2;
constexpr int kHealingPotion = 79;
constexpr int kExtraHealingPotion = 78;
constexpr int kScrollOfProtection = 122;
constexpr int kTestWand = 300;
constexpr int kTestArrow = 302;  // a wand whose spell always takes effect

class InventoryScreensTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    equipmentList = ListBoxState{};
    inventoryList = ListBoxState{};
    equipWindowActive = 1;
  }
  // One frame of a menu page, with the input flags the test set; flags cleared afterwards.
  void Frame(int page) {
    textScreen.Reset();
    GameMenu(page);
    ClearInputFlags();
  }
};

TEST_F(InventoryScreensTest, QuantityPrefixesLineNamesUp) {
  // Sorting orders by kind, so the dagger (2) comes first. A single item leaves the count blank,
  // and counts are right-aligned in two places.
  iGiveItem(kHealingPotion, 12, 0, 0);
  iGiveItem(kExtraHealingPotion, 3, 0, 0);
  iGiveItem(kDagger, 1, 0, 0);
  iCompactContainer(inventory);
  iSortContainer(inventory);
  EXPECT_STREQ(InventoryLineText(0), " (     Dagger +0");
  EXPECT_STREQ(InventoryLineText(1), " !  3x Extra healing potion");
  EXPECT_STREQ(InventoryLineText(2), " ! 12x Healing potion");
  EXPECT_EQ(InventoryLineText(3), nullptr);
  EXPECT_EQ(InventoryLineText(-1), nullptr);
}

TEST_F(InventoryScreensTest, EquipmentListShowsFourteenSlotsWithGreyLabels) {
  iGiveItem(kDagger, 1, 0, 0);
  iEquip(0);
  // Equipping moves the dagger into slot 0, the first line of the list.
  Frame(kMenuPageEquip);
  EXPECT_EQ(At(2, 1, 9), "Dagger +0");  // column 1 lies under the arrow
  EXPECT_EQ(TextForegroundAt(3, 1), 0);
  EXPECT_EQ(At(1, 2, 18), " [L.HAND - SHIELD]");
  EXPECT_EQ(TextForegroundAt(3, 2), 8);
  EXPECT_EQ(At(1, 14, 7), " [TOOL]");
  // Slots run from 0 to 13, so 14 is past the end.
  EXPECT_EQ(EquipmentLineText(14), nullptr);
  iDefine(kTestArrow, "Arrow", IC_MISSILE);
  equipment.Set(EQ_MISSILE, iNewItem(kTestArrow, 20, 0, 0));
  EXPECT_STREQ(EquipmentLineText(EQ_MISSILE), " 20x Arrow +0");
  EXPECT_STREQ(EquipmentLineText(-1), "--- PROG ERROR !!! 0---");
}

TEST_F(InventoryScreensTest, EmptyInventoryShowsEmptyListAndPanel) {
  equipWindowActive = 0;
  keyAction = 1;
  // Action on an empty inventory list changes nothing and writes no prompt; the list and the
  // description panel stay blank.
  Frame(kMenuPageEquip);
  EXPECT_EQ(At(42, 1, 30), std::string(30, ' '));
  EXPECT_EQ(At(2, 15, 16), "Item Description");
  EXPECT_EQ(At(1, 16, 30), std::string(30, ' '));
  EXPECT_STREQ(PromptText(), "");
  keyAction = 1;
  Frame(kMenuPageUse);
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_STREQ(PromptText(), "");
}

TEST_F(InventoryScreensTest, ControlSwitchesListsAndEnterMovesItems) {
  iGiveItem(kDagger, 3, 0, 0);
  Frame(kMenuPageEquip);
  EXPECT_NE(Find(28, "to remove item"), -1);
  // Control switches the active list from equipment to inventory, and the key help on row 28
  // changes with it.
  keyControl = 1;
  Frame(kMenuPageEquip);
  EXPECT_EQ(equipWindowActive, 0);
  EXPECT_NE(Find(28, "to equip item"), -1);

  // Action on the inventory list equips one dagger from the stack of three.
  keyAction = 1;
  Frame(kMenuPageEquip);
  EXPECT_EQ(equipment.Get(0).kind, kDagger);
  EXPECT_EQ(inventory.Get(0).quantity, 2);

  // Switching back and pressing action on the equipment list removes the dagger, which stacks
  // again to three.
  keyControl = 1;
  Frame(kMenuPageEquip);
  keyAction = 1;
  Frame(kMenuPageEquip);
  EXPECT_EQ(equipment.Get(0).kind, 0);
  EXPECT_EQ(inventory.Get(0).quantity, 3);
}

TEST_F(InventoryScreensTest, PanelFormsByCategory) {
  iGiveItem(kScrollOfProtection, 2, 0, 0);
  Frame(kMenuPageUse);
  EXPECT_EQ(Find(16, "Scroll of protection"), -1);
  // For a scroll, the panel shows a debug line with level, quantity, charges and nutrition on row
  // 20.
  EXPECT_EQ(At(1, 20, 49), "[DEBUG]  level:0 quantity:2 charges:0 nutrition:0");

  iClearHeroItems();
  Item& blade = iNewItem(kDagger, 1, 2, 0);
  blade.enchantKind[0] = 273;  // Fire Resistance
  blade.enchantValue[0] = 30;
  blade.enchantKind[3] = 223;  // Max HP
  // Enchantment lines begin at row 19 in two columns: slot 0 is expected at column 1 of row 19,
  // and slot 3 at column 40 of row 20.
  ItemDescriptionPanel(&blade);
  EXPECT_EQ(At(1, 16, 9), "Dagger +2");
  EXPECT_EQ(TextForegroundAt(1, 17), 9);
  EXPECT_NE(Find(19, "Fire Resistance"), -1);
  EXPECT_EQ(Find(19, "Fire Resistance"), 1);
  EXPECT_EQ(Find(20, "Max HP"), 40);
}

TEST_F(InventoryScreensTest, FiringWandClosesMenuPotionKeepsItOpen) {
  iDefWand(kTestWand, "Wand of testing", 3);
  iGiveItem(kTestWand, 1, 0, 5);
  keyAction = 1;
  // Firing the wand costs one of its five charges and returns to play.
  Frame(kMenuPageUse);
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(inventory.Get(0).charges, 4);

  iClearHeroItems();
  iGiveItem(kHealingPotion, 1, 0, 0);
  // The mode is set back to the menu first, so staying there shows that the potion did not close
  // it.
  gameMode = MODE_MENU;
  keyAction = 1;
  Frame(kMenuPageUse);
  EXPECT_EQ(gameMode, MODE_MENU);
}

TEST_F(InventoryScreensTest, NextKeyWipesTheOldAnswer) {
  SetPrompt("This item isn't useable.");
  lastChar = 'x';
  // Any typed character replaces the earlier answer with a single blank.
  Frame(kMenuPageUse);
  EXPECT_STREQ(PromptText(), " ");
}

}  // namespace
