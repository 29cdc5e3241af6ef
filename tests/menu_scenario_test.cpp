// The game menu played with keys through the headless driver.
#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "items/container.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "ui/game_menu.h"
#include "ui/inventory_screens.h"

namespace {

class MenuScenario : public PlayScenario {
 protected:
  void SetUp() override {
    PlayScenario::SetUp();
    // The item screens keep their lists between visits; start each run as the program does.
    equipmentList = ListBoxState{};
    inventoryList = ListBoxState{};
    equipWindowActive = 1;
  }
  void Play(const char* keys) { ASSERT_TRUE(driver.Play(keys)) << driver.Error(); }
};

TEST_F(MenuScenario, HelpKeyOpensHelpAndEscapeReturnsToPlay) {
  Play("?");
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_EQ(ScreenRow(1).substr(1, 4), "Help");
  EXPECT_NE(ScreenRow(31).find("Options     Help       Stats"), std::string::npos);
  Play("<Right> <idle>");
  EXPECT_EQ(ScreenRow(1).substr(4, 9), "Melee Hit");
  Play("<Esc>");
  EXPECT_EQ(gameMode, MODE_PLAY);
}

TEST_F(MenuScenario, EquipTheDaggerFromTheStartingKit) {
  Play("? <Right> <Right> <idle>");
  EXPECT_NE(ScreenRow(28).find("to remove item"), std::string::npos);
  Play("<Ctrl>");
  EXPECT_NE(ScreenRow(28).find("to equip item"), std::string::npos);
  ASSERT_EQ(inventory.Get(0).kind, 2);
  Play("<Enter>");
  EXPECT_EQ(equipment.Get(0).kind, 2);
  Play("<idle>");
  EXPECT_EQ(ScreenRow(1).substr(2, 9), "Dagger +0");
  Play("z");
  EXPECT_EQ(gameMode, MODE_PLAY);
}

TEST_F(MenuScenario, EatingARationKeepsTheUseScreenOpen) {
  Play("? <Right>*3 <idle>");
  EXPECT_NE(ScreenRow(0).find("Inventory - Use"), std::string::npos);
  ASSERT_EQ(inventory.Get(4).kind, 90);  // after the weapons, armour and sandals
  const int food = HeroCreature().stat[STAT_FOOD];
  Play("<Down>*4 <Enter>");
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_EQ(HeroCreature().stat[STAT_FOOD], food + 500);
  EXPECT_EQ(inventory.Get(4).quantity, 2);
  EXPECT_NE(ScreenRow(5).find("2x Iron ration"), std::string::npos);
  Play("<Down>*2 <Enter>");  // the herb, last in the list, is used up
  EXPECT_EQ(iCountCarried(95), 0);
  EXPECT_EQ(gameMode, MODE_MENU);
}

TEST_F(MenuScenario, SpellChosenFromTheMagicPage) {
  HeroCreature().stat[STAT_MANA] = 5;
  Play("? <Left>*4 <idle>");
  ASSERT_EQ(menuPage, kMenuPageMagic);
  // The spell list keeps its selection for the whole run: walk to "Cure 33%" on row 1.
  for (int i = 0; i < 10 && ScreenRow(1).substr(40, 2) != "->"; ++i) Play("<Down>");
  // "DISABLED" is printed where the arrow leaves the cursor, over the chosen name.
  ASSERT_EQ(ScreenRow(1).substr(40, 10), "->DISABLED");
  Play("<Enter>");
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(HeroCreature().stat[STAT_MANA], 3);
}

}  // namespace
