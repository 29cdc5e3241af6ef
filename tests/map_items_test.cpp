/*
 * Tests how items laid on map cells gather into piles and how each cell's item glyph and colour
 * follow from its pile. Piles live in mapItems at index x + 80 * y, and a cell without items holds
 * null. ItemPiles lays a small walled level with the hero at (1, 1) before each test. PickingUp
 * uses the PlayScenario fixture instead and sends keys through its driver, so picking up and
 * killing go through the game's own turns.
 */
#include <gtest/gtest.h>

#include <string>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "items/container.h"
#include "items/item.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "support/temp_folder.h"
#include "world/map_grid.h"
#include "world/map_items.h"

namespace {

// Item kind numbers given to iNewItem: rations merge into one stack, while the sword and the
// potion stay separate records.
constexpr int kRation = 90;
constexpr int kShortSword = 3;
constexpr int kHealingPotion = 79;

// The final iNewItem argument is always 0 in these tests; level defaults to 0.
Item Make(int kind, int quantity, int level = 0) { return iNewItem(kind, quantity, level, 0); }
std::string NameOf(const Item& item) { return iItemName(item); }

class ItemPiles : public ::testing::Test {
 protected:
  void SetUp() override {
    iInit();
    creatures.Clear();
    MakeHero(0, 0);
    LayLevel({"#####",
              "#@..#",
              "#####"});
    MessageLogReset();
  }
  void TearDown() override {
    creatures.Clear();
    mapClear();
  }
  TempGameFolder folder;
};

// Quantities 2 and 3 merge into one record of 5. A pile with a single record is drawn with its
// kind's glyph in colour 100 and described as "You see: Nx name.".
TEST_F(ItemPiles, TwoEqualRationStacksMergeIntoOne) {
  mapiPut(1, 1, Make(kRation, 2));
  mapiPut(1, 1, Make(kRation, 3));
  dvectoritem* pile = mapItems[1 + 80 * 1].get();
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->count, 1);
  EXPECT_EQ(pile->Get(0).quantity, 5);
  EXPECT_EQ(map[1][1].itemGlyph, iKind(kRation).glyph);
  EXPECT_EQ(map[1][1].itemColour, 100);
  mapiDescribeHere();
  EXPECT_EQ(std::string(MessageLineText(0)), "You see: 5x " + NameOf(Make(kRation, 5)) + ".");
}

// With two records the cell shows the first record's glyph in colour 3, and the description names
// only that record, followed by "and ...".
TEST_F(ItemPiles, SeveralItemsShowTheFirstInColourThree) {
  mapiPut(1, 1, Make(kShortSword, 1));
  mapiPut(1, 1, Make(kHealingPotion, 1));
  // 81 is the pile index of cell (1, 1): 1 + 80 * 1.
  dvectoritem* pile = mapItems[81].get();
  ASSERT_NE(pile, nullptr);
  const Item first = pile->Get(0);
  EXPECT_EQ(map[1][1].itemGlyph, iItemKind(first).glyph);
  EXPECT_EQ(map[1][1].itemColour, 3);
  mapiDescribeHere();
  EXPECT_EQ(std::string(MessageLineText(0)), "You see: " + NameOf(first) + " and ...");
}

// Setting enchantment slot 3 makes a lone item draw in colour 14 instead of 100, both in the cell
// data and on screen.
TEST_F(ItemPiles, AnEnchantedItemAloneIsDrawnInColourFourteen) {
  Item sword = Make(kShortSword, 1, 2);
  sword.enchantKind[3] = 230;
  sword.enchantValue[3] = 1;
  mapiPut(2, 1, sword);
  EXPECT_EQ(map[2][1].itemColour, 14);
  DrawMap(0, 6);
  EXPECT_EQ(TextCharAt(2, 7), static_cast<uint8_t>(iKind(kShortSword).glyph));
  EXPECT_EQ(TextForegroundAt(2, 7), 14);
}

// Cell (3, 1) uses index 83; index 61 (1 + 20 * 3, the column-first order) must stay null.
// mapiClear empties the pile again.
TEST_F(ItemPiles, PilesUseRowMajorIndexes) {
  mapiPut(3, 1, Make(kRation, 1));
  EXPECT_NE(mapItems[3 + 80 * 1], nullptr);
  EXPECT_EQ(mapItems[1 + 20 * 3], nullptr);
  mapiClear();
  EXPECT_EQ(mapItems[83], nullptr);
}

// An all-default item record creates no pile. Bad coordinates are logged; mapiRefresh falls back
// to cell (0, 0), which has no pile, so its stray glyph is cleared.
TEST_F(ItemPiles, EmptyRecordsAndBadCellsAreIgnored) {
  Item empty{};
  mapiPut(2, 1, empty);
  EXPECT_EQ(mapItems[82], nullptr);
  EXPECT_EQ(map[2][1].itemGlyph, 0);

  mapiPut(80, 0, Make(kRation, 1));
  mapiPickUp(-1, 3);
  map[0][0].itemGlyph = 'x';
  mapiRefresh(0, 25);
  EXPECT_EQ(map[0][0].itemGlyph, 0) << "a bad cell refreshes cell (0, 0)";
  const std::string log = folder.Log();
  EXPECT_NE(log.find("MACROMAPTEST_RETURN - invalid coords\nMACROMAPTEST_RETURN - invalid coords\n"),
            std::string::npos);
  EXPECT_NE(log.find("MACRO_MAP_TEST - invalid coords\n"), std::string::npos);
  for (const auto& pile : mapItems) EXPECT_EQ(pile, nullptr);
}

using PickingUp = PlayScenario;

// One Enter picks up the only record: a single message, one turn spent, the pile removed and the
// cell's glyph cleared.
TEST_F(PickingUp, TheLastRecordClearsTheCellAndSaysNothingMore) {
  LayLevel({"####",
            "#@.#",
            "####"});
  mapiPut(1, 1, Make(kRation, 2));
  const int carried = iCountKind(inventory, kRation);
  const int turns = gameRecord.turns;
  ASSERT_TRUE(driver.Play("<Enter>"));
  const auto lines = Messages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "You pickup " + NameOf(Make(kRation, 2)) + ".");
  EXPECT_EQ(iCountKind(inventory, kRation), carried + 2);
  EXPECT_EQ(mapItems[81], nullptr);
  EXPECT_EQ(map[1][1].itemGlyph, 0);
  EXPECT_EQ(gameRecord.turns, turns + 1);
}

// Each Enter takes one record. The record left is then described and drawn in colour 100, because
// a single record remains; the second Enter removes the pile.
TEST_F(PickingUp, OneStackPerActionKey) {
  LayLevel({"####",
            "#@.#",
            "####"});
  mapiPut(1, 1, Make(kShortSword, 1));
  mapiPut(1, 1, Make(kHealingPotion, 1));
  const Item first = mapItems[81]->Get(0);
  const Item second = mapItems[81]->Get(1);
  ASSERT_TRUE(driver.Play("<Enter>"));
  auto lines = Messages();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "You pickup " + NameOf(first) + ".");
  EXPECT_EQ(lines[1], "You see: 1x " + NameOf(second) + ".");
  EXPECT_EQ(map[1][1].itemGlyph, iItemKind(second).glyph);
  EXPECT_EQ(map[1][1].itemColour, 100);
  ASSERT_TRUE(driver.Play("<Enter>"));
  EXPECT_EQ(mapItems[81], nullptr);
}

// The orc has 1 HP, and Right is pressed up to 30 times until it dies; its ability's ration must
// then lie on its cell (2, 1) at index 82.
TEST_F(PickingUp, AKilledCreatureDropsItsRewardOnItsCell) {
  LayLevel({"#####",
            "#@2.#",
            "#####"});
  Creature& orc = creatures.At(2);
  orc.stat[STAT_HP] = 1;
  AddBattleAbility(orc, 5, 36, 100, kRation);
  ArmHero();
  for (int i = 0; i < 30 && orc.lifeState != 0; ++i) ASSERT_TRUE(driver.Play("<Right>"));
  ASSERT_EQ(orc.lifeState, 0);
  ASSERT_NE(mapItems[2 + 80], nullptr);
  EXPECT_EQ(mapItems[2 + 80]->Get(0).kind, kRation);
  EXPECT_EQ(map[2][1].itemGlyph, iKind(kRation).glyph);
}

}  // namespace
