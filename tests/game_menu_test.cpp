/*
 * Drives the in-game menu and its pages through UiFixture and checks the text and colours drawn
 * into the text screen. Input comes from global key flags that a test sets before a call and
 * resets with ClearInputFlags. GameMenu takes a page number, or -1 to keep drawing the current
 * page. A page change made by a key shows only from the next call. The magic page tests pick a
 * spell by redrawing and pressing Down until the arrow reaches the wanted row.
 */
#include "ui/game_menu.h"

#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "magic/spells.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "support/ui_fixture.h"
#include "ui/widgets.h"

namespace {

// Only gives UiFixture a name for this group of tests.
class GameMenuTest : public UiFixture {};

TEST_F(GameMenuTest, StripCentresTheCurrentPageWithDimmerNeighbours) {
  GameMenu(kMenuPageHelp);
  EXPECT_EQ(At(37, 29, 4), "Menu");
  EXPECT_EQ(TextForegroundAt(37, 29), 14);
  EXPECT_EQ(At(11, 30, 15), " Press SPACE to");
  EXPECT_EQ(TextForegroundAt(12, 30), 17);
  EXPECT_EQ(TextForegroundAt(18, 30), 15);
  const struct {
    const char* label;
    int colour;
  } expected[] = {{"Quests", 8}, {"Options", 9}, {"Help", 0}, {"Stats", 9}, {"Equip", 8}};
  // Each label must lie to the right of the one before it, so the strip reads Quests, Options,
  // Help, Stats, Equip from left to right.
  int previous = 0;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.label);
    const int x = Find(31, e.label);
    ASSERT_GT(x, previous);
    EXPECT_EQ(TextForegroundAt(x, 31), e.colour);
    previous = x;
  }
  EXPECT_EQ(TextRowString(31).substr(11, 33), "   Quests     Options     Help   ");
}

// Left on Help switches menuPage to Options, but the call still draws Help. The following
// GameMenu(-1) draws Options, and Right leads back to Help.
TEST_F(GameMenuTest, LeftAndRightWrapAndShowFromTheNextFrame) {
  keyLeft = 1;
  GameMenu(kMenuPageHelp);
  EXPECT_EQ(menuPage, kMenuPageOptions);
  EXPECT_EQ(At(1, 1, 4), "Help");  // this frame still draws the old page
  ClearInputFlags();
  GameMenu(-1);
  EXPECT_EQ(At(0, 0, 20), "Not implemented yet.");
  keyRight = 1;
  GameMenu(-1);
  EXPECT_EQ(menuPage, kMenuPageHelp);
}

TEST_F(GameMenuTest, PagesDrawTheirContent) {
  const struct {
    int page;
    int x, y;
    const char* text;
  } cases[] = {
      {kMenuPageDrop, 0, 0, "Not implemented yet."}, {kMenuPageSkills, 0, 0, "Not implemented yet."},
      {kMenuPageOptions, 0, 0, "Not implemented yet."}, {kMenuPageQuests, 0, 0, "Quest"},
      {kMenuPageQuests, 0, 2, "Quest No:  0 - status 0"}, {kMenuPageStats, 4, 1, "Melee Hit"},
      {kMenuPageEquip, 3, 0, "Equiped"}, {kMenuPageUse, 43, 0, "Inventory - Use"},
      {kMenuPageMagic, 42, 2, "Protection"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the screen between cases so that text from an earlier page cannot satisfy the check.
    textScreen.Reset();
    GameMenu(c.page);
    EXPECT_EQ(At(c.x, c.y, static_cast<int>(strlen(c.text))), c.text);
    EXPECT_EQ(gameMode, MODE_MENU);
  }
}

TEST_F(GameMenuTest, LeavingKeysReturnToPlay) {
  for (int32_t* key : {&keyMenu, &keyMenuAlt, &keyCancel}) {
    // Put back into the menu before each key, so that each key alone must lead back to play.
    gameMode = MODE_MENU;
    ClearInputFlags();
    *key = 1;
    GameMenu(-1);
    EXPECT_EQ(gameMode, MODE_PLAY);
  }
}

TEST_F(GameMenuTest, HelpLinesFallOnTheirRows) {
  GameMenu(kMenuPageHelp);
  EXPECT_EQ(TextForegroundAt(1, 1), 14);
  const struct {
    int y;
    const char* text;
  } rows[] = {{1, "Help"},
              {3, "cursor keys or numpad keys - movement"},
              {5, "ENTER - action (pickup item, use stairs, open chest, drink from pool etc)"},
              {6, "q - quit"},
              {8, "SHIFT + CURSORS - Auto walk"},
              {10, "5 - rest one turn"}};
  for (const auto& r : rows) EXPECT_EQ(At(1, r.y, static_cast<int>(strlen(r.text))), r.text);
  // The help frame's corners fall at columns 0 and 79, rows 0 and 23.
  EXPECT_EQ(TextCharAt(0, 0), '+');
  EXPECT_EQ(TextCharAt(79, 23), '+');
}

TEST_F(GameMenuTest, BoxTitleCentresOnTheTopBorder) {
  TextSetColumn(35);
  DrawFrame(34, 10, 55, 14);
  DrawBoxTitle("Experience", 21);
  // The title sits on the border row 10. Afterwards the cursor is at column 35 on row 11 with
  // colour 10. The column set by TextSetColumn is put back to 0 at the end.
  EXPECT_EQ(At(40, 10, 10), "Experience");
  EXPECT_EQ(TextGetX(), 35);
  EXPECT_EQ(TextGetY(), 11);
  EXPECT_EQ(textScreen.curFg, 10);
  TextSetColumn(0);
}

TEST_F(GameMenuTest, PromptKeepsItsTextUntilReplaced) {
  SetPrompt("%s %d", "Tasty", 3);
  // A null format leaves the previous prompt text in place.
  SetPrompt(nullptr);
  DrawPrompt();
  EXPECT_EQ(At(1, 23, 7), "Tasty 3");
}

TEST_F(GameMenuTest, StatsBoxesAndValues) {
  Creature& hero = Hero();
  hero.exp = 42;
  hero.stat[STAT_MELEE_DAM_MIN] = 2;
  hero.stat[STAT_MELEE_DAM_MAX] = 7;
  hero.stat[STAT_HP] = 12;
  hero.stat[STAT_STRENGTH] = 14;
  hero.baseStat[STAT_STRENGTH] = 12;
  hero.stat[31] = 3;
  StatsPage();
  EXPECT_EQ(At(35, 12, 13), "Exp:       42");
  EXPECT_EQ(At(4, 2, 19), "Melee Damage    2-7");
  EXPECT_EQ(At(15, 11, 8), "Personal");  // two rows below the Defence box's last line
  EXPECT_EQ(At(7, 12, 13), "Name:  Keldan");
  EXPECT_EQ(At(34, 4, 10), "HP  12/ 20");
  // The Strength row shows the current value 14, then the base value 12, then a third figure. The
  // first number is in colour 10 and the third in colour 8.
  EXPECT_EQ(At(59, 3, 20), "Strength    14 12  3");
  EXPECT_EQ(TextForegroundAt(59, 3), 10);
  EXPECT_EQ(TextForegroundAt(74, 3), 8);
  EXPECT_EQ(TextForegroundAt(59, 4), 0);  // the rows after the first start in white
  EXPECT_EQ(At(35, 18, 11), "Resistances");
  EXPECT_EQ(At(2, 19, 15), "      Fire   0%");
  EXPECT_EQ(At(30, 23, 15), " Paralysis   0%");
  EXPECT_EQ(At(60, 23, 15), "      Mind   0%");
  EXPECT_EQ(textScreen.margin, 0);
}

TEST_F(GameMenuTest, ResistanceColourFollowsItsValue) {
  const struct {
    int value, colour;
  } cases[] = {{-5, 7}, {0, 7}, {1, 0}, {2, 8}, {49, 8}, {50, 9}, {69, 9}, {70, 10}, {84, 10}, {85, 0}, {100, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Hero().stat[STAT_RES_FIRE] = c.value;
    StatsPage();
    EXPECT_EQ(TextForegroundAt(6, 19), c.colour);
  }
}

class MagicPageTest : public UiFixture {
 protected:
  // Moves the spell list's selection to row `number` (one row per defined spell; the list wraps).
  void Select(int number) {
    // Each round draws the page afresh and checks for the arrow at column 40 on row number+1,
    // since the list starts on row 1. Otherwise it presses Down. The guard turns an unreachable
    // row into a failure instead of an endless loop.
    for (int guard = 0; guard < 64; ++guard) {
      ClearInputFlags();
      textScreen.Reset();
      MagicPage();
      if (Find(number + 1, "->") == 40) return;
      ClearInputFlags();
      keyDown = 1;
      MagicPage();
    }
    FAIL() << "spell " << number << " not reachable";
  }
};

TEST_F(MagicPageTest, ListShowsCostsAndDimsWhatManaCannotPay) {
  Hero().stat[STAT_MANA] = 1;
  MagicPage();
  EXPECT_EQ(At(40, 1, 10), "->DISABLED");  // printed where the arrow leaves the cursor
  EXPECT_EQ(At(75, 1, 4), "( 2)");            // "Cure 33%" costs 2
  EXPECT_EQ(TextForegroundAt(75, 1), 8);
  EXPECT_EQ(At(41, 2, 11), " Protection");  // the defined spells follow each other, none left out
  EXPECT_EQ(TextForegroundAt(42, 2), 0);
  EXPECT_EQ(At(41, 10, 10), " Death Ray");
}

TEST_F(MagicPageTest, ChosenSpellPaysItsCostAndReturnsToPlay) {
  Select(0);  // "Cure 33%"
  Hero().stat[STAT_HP] = 5;
  const int energy = playerEnergy;
  keyAction = 1;
  MagicPage();
  EXPECT_EQ(gameMode, MODE_PLAY);
  // Cure costs 2 mana, taking 10 down to 8, and 100 energy.
  EXPECT_EQ(Hero().stat[STAT_MANA], 8);
  EXPECT_EQ(playerEnergy, energy - 100);
}

TEST_F(MagicPageTest, TooLittleManaRefusesUnlessCheating) {
  Select(0);
  Hero().stat[STAT_MANA] = Hero().baseStat[STAT_MANA] = 1;
  keyAction = 1;
  MagicPage();
  // Without the cheat the cast is refused and the menu stays open. With cheatEnabled the same cast
  // goes through and takes mana from 1 to -1.
  EXPECT_STREQ(MessageLineText(0), "Out of mana.");
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_EQ(Hero().stat[STAT_MANA], 1);

  cheatEnabled = 1;
  MagicPage();
  EXPECT_EQ(gameMode, MODE_PLAY);
  EXPECT_EQ(Hero().stat[STAT_MANA], -1);  // the full cost is taken
}

TEST_F(MagicPageTest, SpellWithoutEffectSpendsNothing) {
  Select(6);  // "Magicmissile": an attack spell takes no effect from the menu
  const int energy = playerEnergy;
  keyAction = 1;
  MagicPage();
  // The menu stays open, and mana and energy keep their values.
  EXPECT_EQ(gameMode, MODE_MENU);
  EXPECT_EQ(Hero().stat[STAT_MANA], 10);
  EXPECT_EQ(playerEnergy, energy);
}

}  // namespace
