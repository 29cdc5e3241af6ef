/*
 * Runs the in-game menu one frame per call. It clears the text screen, draws the current page,
 * then moves menuPage left or right with wrap-around and draws the page strip for the new value.
 * Because the page is drawn before the arrow keys are applied, a page change shows the new page's
 * content from the next frame, while the strip shows it at once. The file also holds the box-title
 * helper, the help text and the menu's reset to its starting state.
 */
#include "ui/game_menu.h"

#include <cstring>

#include "display/text_screen.h"
#include "script/dialogue.h"
#include "shell/game_state.h"
#include "ui/inventory_screens.h"
#include "ui/widgets.h"

int32_t menuPage = kMenuPageStats;

namespace {

// Indexed by the kMenuPage constants, so the order must match them. Every label is seven
// characters wide so that the "%10s " cells of the strip line up.
const char* const kPageLabels[kMenuPageCount] = {" Help  ", " Stats ", " Equip ", "  Use  ", " Drop  ",
                                                 " Magic ", "Skills ", "Quests ", "Options"};

// Drop, Skills and Options fall to the placeholder. InventoryPage numbers its screens from 1, so
// Equip passes 1 and Use passes 2.
void DrawPage(int page) {
  switch (page) {
    case kMenuPageHelp: HelpPage(); break;
    case kMenuPageStats: StatsPage(); break;
    case kMenuPageEquip: InventoryPage(1); break;
    case kMenuPageUse: InventoryPage(2); break;
    case kMenuPageMagic: MagicPage(); break;
    case kMenuPageQuests: QuestList(); break;
    default: TextPuts("Not implemented yet."); break;
  }
}

void PrintColoured(uint8_t colour, const char* text) {
  TextColor(colour);
  TextPuts(text);
}

void DrawPageStrip() {
  TextSetColumn(11);
  // The frame spans columns 10 to 66, which is why the title is centred over a width of 56.
  DrawFrame(10, 29, 66, 32);
  DrawBoxTitle("Menu", 56);
  PrintColoured(17, " Press ");
  PrintColoured(15, "SPACE ");
  PrintColoured(17, "to exit, ");
  PrintColoured(15, "LEFT ");
  PrintColoured(17, "or ");
  PrintColoured(15, "RIGHT ");
  PrintColoured(17, "to change menu.");
  TextPuts("\n");
  // The current page sits in the middle, its neighbours dimmer the further away they are.
  const uint8_t colours[5] = {8, 9, 0, 9, 8};
  for (int k = 0; k < 5; ++k) {
    // Adding kMenuPageCount before the second modulo keeps the index non-negative, because % of a
    // negative number is negative in C++. With menuPage 0 and k=0: -2 % 9 = -2, then +9 gives 7,
    // so Quests is shown at the far left.
    const int page = ((menuPage + k - 2) % kMenuPageCount + kMenuPageCount) % kMenuPageCount;
    TextColor(colours[k]);
    TextPrintf("%10s ", kPageLabels[page]);
  }
  TextColor(0);
}

}  // namespace

void GameMenu(int page) {
  TextClear();
  ClearMarkers();
  if (page > -1) menuPage = page;
  // Clamps any stored or passed value to Stats before it reaches DrawPage.
  if (menuPage < 0 || menuPage >= kMenuPageCount) menuPage = kMenuPageStats;
  DrawPage(menuPage);
  // If both keys are held they cancel out. Stepping left from 0 wraps to 8, and stepping right
  // from 8 wraps to 0.
  if (keyLeft) menuPage -= 1;
  if (keyRight) menuPage += 1;
  if (menuPage < 0) menuPage = kMenuPageCount - 1;
  if (menuPage >= kMenuPageCount) menuPage = 0;
  DrawPageStrip();
  DrawMarkers();
  TextSetColumn(0);
  // Leaving only changes gameMode; menuPage is kept, so the next visit opens on the same page.
  if (keyMenuAlt || keyCancel || keyMenu) gameMode = MODE_PLAY;
}

// Integer halves: "Menu" over width 56 moves right by 28 - 2 = 26 columns from the cursor, and
// "Info" over 33 moves right by 16 - 2 = 14.
void DrawBoxTitle(const char* title, int width) {
  const int length = static_cast<int>(strlen(title));
  TextColor(14);
  TextGotoXY(TextGetX() + width / 2 - length / 2, TextGetY() - 1);
  TextPuts(title);
  TextPuts("\n");
  TextColor(10);
}

void GameMenuReset() {
  menuPage = kMenuPageStats;
  MagicPageReset();
  equipmentList = ListBoxState{};
  inventoryList = ListBoxState{};
  equipWindowActive = 1;
  inventoryPage = 0;
  // The format must be non-null, because a null format would leave the old prompt in place.
  SetPrompt("%s", "");
}

void HelpPage() {
  DrawFrame(0, 0, 79, 23);
  TextSetColumn(1);
  TextColor(14);
  FramePuts("Help");
  FrameNewLine();
  TextColor(0);
  FrameNewLine();
  for (const char* line : {"cursor keys or numpad keys - movement", "SPACE - menu (inventory, stats)",
                           "ENTER - action (pickup item, use stairs, open chest, drink from pool etc)"}) {
    FramePuts(line);
    FrameNewLine();
  }
  FramePuts("q - quit\n");
  FramePuts("\n");
  FramePuts("SHIFT + CURSORS - Auto walk\n");
  FramePuts("SHIFT + 5       - Long rest\n");
  FramePuts("5 - rest one turn\n");
}
