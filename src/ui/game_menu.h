#pragma once
// The game menu: a page strip at the bottom and one page above it instead of the map,
// and the one-line prompt that the pages and the item screens print their answers into.
#include <cstdint>

constexpr int kMenuPageCount = 9;
constexpr int kMenuPageHelp = 0;
constexpr int kMenuPageStats = 1;
constexpr int kMenuPageEquip = 2;
constexpr int kMenuPageUse = 3;
constexpr int kMenuPageDrop = 4;
constexpr int kMenuPageMagic = 5;
constexpr int kMenuPageSkills = 6;
constexpr int kMenuPageQuests = 7;
constexpr int kMenuPageOptions = 8;

// Page shown, 0 to 8; kept between visits to the menu.
extern int32_t menuPage;

// One frame of the menu; page > -1 selects that page first.
void GameMenu(int page);

// Called right after DrawFrame: centres the title on the box's top border (colour 14) and leaves
// the cursor at the start of the first inner row in colour 10.
void DrawBoxTitle(const char* title, int width);

constexpr int kPromptSize = 256;
extern char promptText[kPromptSize];
// The prompt keeps its text until the next SetPrompt; a null format changes nothing.
void SetPrompt(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DrawPrompt();
const char* PromptText();

void HelpPage();
void StatsPage();
void MagicPage();
// Back to the program's start: the Stats page, lists at their tops, an empty prompt.
void GameMenuReset();
void MagicPageReset();

struct ScrollList;
// The spell page's list: its selection and scroll position persist for the whole run.
extern ScrollList magicList;
