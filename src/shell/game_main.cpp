/*
 * Runs the game's frames. GameFrame turns the frame's keys into flags, clears the screen and
 * dispatches on gameMode: the title, intro, victory and defeat screens are drawn here, and every
 * other mode goes to LoopGame. LoopGame handles play keys, targeting, the turn machine, the menus
 * and the quit question, then checks for defeat and victory. InitGame runs once at program start
 * and ends on the title, and NewGame sets up a run and enters play. MainFrame wraps GameFrame with
 * frame timing and the mouse-click edge. ResetGameState puts every global touched here back to its
 * start value.
 */
#include "shell/game_main.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

#include "creatures/creature.h"
#include "creatures/monster_ai.h"
#include "creatures/stats.h"
#include "creatures/status.h"
#include "display/text_art.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "items/container.h"
#include "items/item.h"
#include "magic/spells.h"
#include "script/dialogue.h"
#include "shell/config_file.h"
#include "shell/danger_watch.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "shell/status_bar.h"
#include "ui/game_menu.h"
#include "ui/widgets.h"
#include "world/location.h"
#include "world/map_grid.h"
#include "world/player_actions.h"

// Its selection survives between frames and runs; only ResetGameState clears it.
ListBoxState titleMenu;

namespace {

// Makes LoopGame log its first call only.
bool firstLoopLogged = false;
// Remembers that the button was held in an earlier frame, so MainFrame can report the release as a
// click.
bool mouseWasPressed = false;

const char* TitleEntry(int index) {
  static const char* const kEntries[] = {" Introduction", " New Game", " Dev. mode", " Exit"};
  // Only indices 0 to 3 name entries; any other index shows "ERROR".
  if (index < 0 || index > 3) return "ERROR";
  return kEntries[index];
}

// With a run saved the menu begins with " Continue".
const char* TitleEntryAfterContinue(int index) { return index == 0 ? " Continue" : TitleEntry(index - 1); }

// What the hero's ghost says, r = 1 to 10.
const char* const kGhostTalk[] = {
    "Huh? Am I dead?",
    "Stop walkinig immediately! You are *DEAD*.",
    "Dead bodies aren't suppose to move. Don't you think? So lay still!",
    "Where my body has gone?",
    "Hello? Could someone ressurect me? Please...",
    "Nooo!!! I don't want to be a ghost forever!",
    "Do I have to complete any task before I can be truly dead?",
    "Vorlan mode RuLeZ!!!",
    "Is there any necromancer around?",
    "I'm immortal being! How nice.",
};

// A dead hero was taken off the map: he comes back on his own cell, or on the nearest free one
// when a monster has stepped there since, so that no two creatures share a cell.
void ReturnHeroToMap(const Creature& hero) {
  // The map still holds the hero on his own cell, so nothing moves.
  if (GetMapCreature(hero.x, hero.y) == playerIndex) return;
  // Searches square rings of growing radius r around his cell; r = 0 is the cell itself. Within a
  // ring, cells are tried row by row from the top-left corner, and the first valid passable cell
  // is used. For example, at r = 1 the first cell tried is (x-1, y-1).
  for (int r = 0; r < MAP_WIDTH; ++r) {
    for (int y = hero.y - r; y <= hero.y + r; ++y) {
      for (int x = hero.x - r; x <= hero.x + r; ++x) {
        // Inner cells were already tried at smaller radii, so only the ring's border is tested.
        const bool ring = x == hero.x - r || x == hero.x + r || y == hero.y - r || y == hero.y + r;
        if (ring && mapValid(x, y) && mapIsPassable(x, y)) {
          PlaceCreature(playerIndex, x, y);
          return;
        }
      }
    }
  }
}

// Used by the defeat screen's cheat and by the wizard's 'c' key: the hero gets full hit points,
// becomes active and is put back on the map.
void RestoreHero() {
  Creature& hero = creatures.At(playerIndex);
  Message("Restore player");
  hero.stat[STAT_HP] = hero.stat[STAT_MAX_HP];
  hero.lifeState = LIFE_ACTIVE;
  ReturnHeroToMap(hero);
}

// Default title hooks: offset 0 means no " Continue", question 0 means nothing is asked, and draw
// answers -1. SetTitleSave replaces them.
int NoOffset() { return 0; }
void NoContinue() {}
void NoQuestionAsked(int) {}
int NoQuestion() { return 0; }
int NothingAnswered() { return -1; }
TitleSave titleSave = {NoOffset, NoContinue, NoQuestionAsked, NoQuestion, NothingAnswered};

// Returns 0 when the title's "Exit" was chosen.
int TitleScreen() {
  ascii.Draw(kAsciiCastle, 23, 0);
  TextColor(6);
  TextSetColumn(8);
  TextGotoXY(8, 1);
  TextPrintf("Vorlan Didir\n");
  TextPrintf(" version: %s", kGameVersion);
  ClearMarkers();
  // With offset 1 the list has five rows. Subtracting the offset maps row 0 (" Continue") to -1
  // and shifts the other rows back onto entries 0 to 3.
  const int offset = titleSave.offset();
  const bool asking = titleSave.question() != 0;
  int entry = ListBox(titleMenu, 0, 4, 25, 9 + offset, offset ? TitleEntryAfterContinue : TitleEntry, 4 + offset,
                      asking ? 1 : 0) - offset;
  // The hook draws on every title frame, whether or not a question is open.
  const int answered = titleSave.draw();
  if (asking) {
    // While a question is open, only the hook's answer can choose an entry; -1 keeps the title
    // showing.
    if (answered < 0) return 1;
    entry = answered;
  } else {
    // Without the action key nothing is chosen this frame.
    if (!keyAction) return 1;
    if (entry < 0) {
      titleSave.continueRun();
      return 1;
    }
    // With a run saved, New Game and Dev. mode first raise a question. A "y" later returns the
    // entry through draw.
    if (offset && (entry == 1 || entry == 2)) {
      titleSave.ask(entry);
      return 1;
    }
  }
  // Cleared for every choice, so Introduction leaves wizard mode off.
  wizardMode = 0;
  switch (entry) {
    case 0:
      gameMode = MODE_INTRO;
      break;
    case 1:
      wizardMode = debugDisplay = 0;
      NewGame();
      break;
    case 2:
      wizardMode = debugDisplay = cheatEnabled = 1;
      NewGame();
      break;
    case 3:
      // Only Exit returns 0, which GameFrame logs as "Quit" and MainFrame passes on to end the
      // program.
      return 0;
    default:
      break;
  }
  return 1;
}

void DefeatScreen() {
  ascii.Draw(kAsciiDragon, 0, 0);
  TextGotoXY(25, TextGetY() + 1);
  TextPrintf("(Press SPACE)");
  TextPrintf("\nYou have lost.\n");
  // Space and the cheat key are both read from this frame's lastChar. A 'c' with cheats on wins
  // because it sets the mode last.
  if (lastChar == ' ') gameMode = MODE_TITLE;
  if (cheatEnabled) TextPrintf("Press 'c' to cheat.\n");
  ShowResults();
  if (lastChar == 'c' && cheatEnabled) {
    RestoreHero();
    gameMode = MODE_PLAY;
  }
}

void GhostTalk() {
  // Speaks only on frames that carry a key.
  if (lastChar == 0 && lastKey == 0) return;
  // Only when the hero's lifeState is 1 or lower.
  if (creatures.At(playerIndex).lifeState > 1) return;
  // The chance is 1 in 7. r then runs from 1 to 12, and 11 or 12 gets null and says nothing, so
  // each line has a 1 in 84 chance per keyed frame.
  if (RandomOneTo(7) != 1) return;
  SetMessageColour(3);
  int r = RandomOneTo(12);
  if (const char* line = GhostTalkLine(r)) Message("%s", line);
  SetMessageColour(0);
}

void WizardPanel() {
  TextGotoXY(0, 0);
  TextColor(3);
  TextPrintf("<Wizard Mode>\n");
  TextPrintf("[keyboard: mc hl]  ");
  int cx = MouseCellX;
  int cy = MouseCellY - 6;  // the map starts at screen row 6
  TextPrintf("Pos: (%2d,%2d)\n", cx, cy);
  // Reading the panel marks the cell under the mouse as visible and explored.
  MapCell& cell = mapCell(cx, cy);
  cell.visible = 1;
  cell.explored = 1;
  int index = cell.creature;
  const Creature& c = creatures.At(index);
  TextPrintf("Creature ID:%d  Name:%s\n", index, c.name);
  TextPrintf("AI type:%d beh:%d target(%2d,%2d)\n", c.aiType, c.aiBehaviour, c.aiTargetX, c.aiTargetY);
  TextPrintf("Level           %d\n", c.stat[STAT_LEVEL]);
  TextPrintf("Exp. reward     %d\n", c.expReward);
  TextPrintf("Melee Hit       %d\n", c.stat[STAT_MELEE_HIT]);
  TextPrintf("Melee Damage    %d-%d\n", c.stat[STAT_MELEE_DAM_MIN], c.stat[STAT_MELEE_DAM_MAX]);
  TextPrintf("Armour          %d\n", c.stat[STAT_ARMOUR]);
  TextPrintf("Evade           %d\n", c.stat[STAT_EVADE]);
  TextPrintf("HP %3d/%3d\n", c.stat[STAT_HP], c.stat[STAT_MAX_HP]);
  TextPrintf("MP %3d/%3d\n", c.stat[STAT_MANA], c.stat[STAT_MAX_MANA]);
}

// Runs on every play frame in wizard mode.
void WizardKeys() {
  Creature& hero = creatures.At(playerIndex);
  SetMessageColour(4);
  switch (lastChar) {
    case 'm':
      Message("Vision");
      visionCheat = 1;
      break;
    case 'c':
      RestoreHero();
      break;
    case 'h':
      Message("Health");
      // Current, maximum and base maximum hit points each rise by 500.
      hero.stat[STAT_HP] += 500;
      hero.stat[STAT_MAX_HP] += 500;
      hero.baseStat[STAT_MAX_HP] += 500;
      break;
    case 'l':
      Message("LevelUp");
      LevelUp(hero);
      break;
    default:
      break;
  }
  SetMessageColour(0);
}

}  // namespace

// Line r is kGhostTalk[r - 1]; r = 1 gives the first line.
const char* GhostTalkLine(int r) { return r >= 1 && r <= 10 ? kGhostTalk[r - 1] : nullptr; }

// gameMode returns to MODE_PLAY, the same value the global starts with. InitGame is what moves it
// to the title.
void ResetGameState() {
  gameMode = MODE_PLAY;
  gameRecord = GameRecord{};
  ResetEnergy();
  playerX = playerY = 0;
  wizardMode = debugDisplay = cheatEnabled = visionCheat = wizardPanelShown = 0;
  gameId = levelStart = levelProgress = 0;
  ClearInputFlags();
  shiftLastFrame = 0;
  mouseClicked = 0;
  frameCounter = 0;
  // A fresh ListBoxState forgets the title's selection.
  titleMenu = ListBoxState{};
  firstLoopLogged = false;
  mouseWasPressed = false;
  textScreen.Reset();
  MessageLogReset();
  ResetWindowInput();
  DangerWatchReset();
  ClearMarkers();
  creatures.Clear();
  mapClear();
  ascii.Clear();
  itemKinds.Clear();
  // Screens keep their selections for the program's run; a new start begins them afresh.
  GameMenuReset();
  ResetSpellShot();
  tower.stairsList = ScrollList{};
  // What the characters remember lives as long as the program.
  std::fill(std::begin(scenarioGlobalVars), std::end(scenarioGlobalVars), 0);
  std::fill(std::begin(scenarioLocalVars), std::end(scenarioLocalVars), 0);
  std::fill(std::begin(questStatus), std::end(questStatus), 0);
  currentNpc = 0;
}

int MainFrame() {
  FrameTiming();
  // A release shows as the first frame with mouseHeld at 0 after held frames. Only that frame runs
  // GameFrame with mouseClicked set to 1.
  if (mouseHeld != 0) {
    mouseWasPressed = true;
  } else if (mouseWasPressed) {
    mouseWasPressed = false;
    mouseClicked = 1;
  }
  int result = GameFrame();
  // On 0 the program ends, and mouseClicked is left as it was.
  if (result == 0) return 0;
  mouseClicked = 0;
  return result;
}

void SetTitleSave(const TitleSave& hooks) { titleSave = hooks; }

void InitGame() {
  LogPrintf("[InitGame] Vorlan Didir");
  LogPrintf("[InitGame] Version %s", kGameVersion);
  LogPrintf("[InitGame] Compilation: %s %s", __DATE__, __TIME__);
  LogPrintf("[InitGame] Debug level: %d", 1);
  LogPrintf("[InitGame] Load 'config.ini'");
  // The "gameid" key of section "test" counts program starts. A missing file or key reads as 0, so
  // the first start gets ID 1.
  SetFile(GameFilePath("data/config.ini").c_str());
  SetSection("test");
  const int started = GetInt("gameid");
  // The count stops at its highest value instead of running over into the negatives.
  if (started == INT_MAX) LogPrintf("[InitGame] The start count is at its highest value, %d; it stays there", started);
  // For example, a stored 41 becomes 42 and is written back.
  gameId = started == INT_MAX ? started : started + 1;
  SetInt("gameid", gameId);
  LogPrintf("[InitGame] Game ID: %d", gameId);
  ascii.Load(kAsciiCastle, "data/ascii/castle.txt");
  ascii.Load(kAsciiDragon, "data/ascii/dragon.txt");
  ascii.Load(kAsciiKing, "data/ascii/king.txt");
  InitSpell();
  gameMode = MODE_TITLE;
}

void NewGame() {
  LogPrintf("[NewGame] Mode: W:%d T:%d C:%d", wizardMode, debugDisplay, cheatEnabled);
  // Six empty lines go into the message ring before the greeting.
  for (int i = 0; i < 6; ++i) Message("%s", "");
  SetMessageColour(11);
  Message("Version %s", kGameVersion);
  Message("Press [SPACE] for menu, [ENTER] for action, [CURSORS] to move.");
  SetMessageColour(0);
  // The run record and creatures are cleared before the difficulty is read. Missing keys give 0.
  gameRecord = GameRecord{};
  creatures.Clear();
  ResetEnergy();
  LogPrintf("[NewGame] Load 'config.ini'");
  SetFile(GameFilePath("data/config.ini").c_str());
  SetSection("difficulty");
  levelStart = GetInt("levelstart");
  levelProgress = GetInt("levelprogress");
  iInit();
  cInit();
  // Kind 3's experience, food, food use, food limit and protection are set before a creature of
  // kind 3 is spawned at (5, 5).
  Creature& kind = creatureKinds.At(3);
  kind.exp = 0;
  kind.stat[STAT_FOOD] = 3000;
  kind.baseStat[STAT_FOOD_USE] = 5;
  kind.baseStat[STAT_FOOD_LIMIT] = 10000;
  kind.status[STATUS_PROTECTION] = 10;
  SpawnCreature(3, 5, 5);
  iClearHeroItems();
  iGiveStartingKit();
  // Starts the hero at 100 energy, so TurnDue is false and the first turn step is his.
  GainTurn();
  gameRecord.dungeonLevel = 1;
  tower.Start();
  gameMode = MODE_PLAY;
  gameRecord.TimeStamp("NewGame");
}

// The key flags are made from this frame's lastChar and lastKey before any screen reads them.
int GameFrame() {
  ReadInputFlags();
  // The wizard panel shows only while mouseHeld is exactly 1 in wizard mode.
  wizardPanelShown = mouseHeld == 1 && wizardMode ? 1 : 0;
  TextClear();
  TextSetColumn(0);
  TextColor(0);
  int result = 1;
  switch (gameMode) {
    case MODE_TITLE:
      result = TitleScreen();
      break;
    case MODE_INTRO:
      TextPrintf("Introduction.\n\n");
      TextPrintf("Reach the top of the tower and defeat The Evil Sorcerer.\n");
      TextPrintf("(Press SPACE)");
      if (lastChar == ' ') gameMode = MODE_TITLE;
      break;
    case MODE_VICTORY:
      ascii.Draw(kAsciiKing, 0, 0);
      TextPrintf("You have won!\n");
      TextPrintf("The evil sorcerer has been slain.\n");
      TextPrintf("\n(Press SPACE)");
      ShowResults();
      if (lastChar == ' ') gameMode = MODE_TITLE;
      break;
    case MODE_DEFEAT:
      DefeatScreen();
      break;
    // Every mode below 7 is a play mode and goes to LoopGame.
    default:
      result = LoopGame();
      break;
  }
  // Saved before the flags are cleared, so next frame's keyRun is set when Shift was down in this
  // frame.
  shiftLastFrame = shiftNow;
  // Zeroing lastChar makes each character act in one frame only.
  ClearInputFlags();
  if (result == 0) gameRecord.TimeStamp("Quit");
  return result;
}

void ShowResults() {
  const Creature& hero = creatures.At(playerIndex);
  TextColor(6);
  TextPrintf("\nGame results\n");
  TextColor(0);
  TextPrintf("Turns: %d\n", gameRecord.turns);
  TextPrintf("Level %d\n", hero.stat[STAT_LEVEL]);
  TextPrintf("HP %d/%d\n", hero.stat[STAT_HP], hero.stat[STAT_MAX_HP]);
}

// Handles one play frame. Keys that change the mode come first, then the current mode's work, then
// the defeat and victory checks, and wizard extras last.
int LoopGame() {
  if (!firstLoopLogged) {
    firstLoopLogged = true;
    LogPrintf("[LoopGame] - first loop");
  }
  TextClear();
  // The debug line goes on screen row 31.
  if (debugDisplay) {
    TextGotoXY(0, 31);
    TextColor(7);
    TextPrintf("FPS: %d ", static_cast<int>(FramesPerSecond));
    TextPrintf("(S: %d %d %d) K:%d VK:%d", keyRun, shiftNow, shiftLastFrame, lastChar, lastKey);
    TextPrintf("\n");
  }
  RestOrRun();
  // 'f' enters targeting. The next direction fires, and '5' or Escape cancels.
  if (lastChar == 'f') {
    Message("Target (BOW)");
    gameMode = MODE_TARGET;
  }
  if (spellKey >= 1 && spellKey <= 8) CastSpellKey(spellKey);
  // The help page is opened here, and the MODE_MENU case below also runs GameMenu(-1) in the same
  // frame.
  if (keyHelp) {
    gameMode = MODE_MENU;
    GameMenu(kMenuPageHelp);
  }
  // Set after the other keys, so 'q' wins over a mode chosen earlier in this frame.
  if (keyQuit) gameMode = MODE_QUIT_CONFIRM;

  switch (gameMode) {
    case MODE_PLAY:
    case MODE_TARGET:
    case MODE_FIRE: {
      // The turn machine runs only in play mode. A menu key still lets this frame's turn step run.
      if (gameMode == MODE_PLAY) {
        if (keyMenu) gameMode = MODE_MENU;
        TurnStep();
      }
      // A diagonal sets two direction flags, so '7' gives dx = -1 and dy = -1.
      int dx = (keyLeft ? -1 : 0) + (keyRight ? 1 : 0);
      int dy = (keyUp ? -1 : 0) + (keyDown ? 1 : 0);
      // In target mode, one direction both aims and fires in the same frame.
      if (gameMode == MODE_TARGET && (keyLeft || keyRight || keyUp || keyDown || keyCancel)) {
        if (keyCancel) {
          Message("Cancel");
          gameMode = MODE_PLAY;
        } else {
          gameMode = MODE_FIRE;
        }
      }
      if (gameMode == MODE_FIRE) {
        FirePreparedShot(dx, dy);
        gameMode = MODE_PLAY;
      }
      DrawStatusBar();
      GhostTalk();
      break;
    }
    case MODE_MENU:
      GameMenu(-1);
      break;
    case MODE_STAIRS:
      tower.StairsScreen();
      break;
    case MODE_QUIT_CONFIRM:
      DrawStatusBar();
      TextSetColumn(21);
      DrawFrame(20, 10, 60, 15);
      TextPrintf("Are you sure you want to quit?\n");
      TextPrintf("             Y/N");
      TextSetColumn(0);
      // "Y" leaves before the defeat and victory checks.
      if (keyYes) return 0;
      if (keyNo) gameMode = MODE_PLAY;
      break;
    default:
      break;
  }

  // Victory is checked after defeat, so if both happen in one frame the victory screen is shown.
  if (creatures.At(playerIndex).lifeState <= 1) {
    gameMode = MODE_DEFEAT;
    gameRecord.TimeStamp("Game Over");
  }
  if (gameRecord.victory) {
    gameMode = MODE_VICTORY;
    gameRecord.TimeStamp("Victory");
  }
  if (wizardMode && wizardPanelShown) WizardPanel();
  if (wizardMode) WizardKeys();
  return 1;
}

// Alternates between hero and world. While energy is 1 or more, the hero takes the step. At 0 or
// less, 100 energy is granted and the world takes one turn. For example, 100 lets the hero act;
// when it falls to 0, the next step is a world turn that brings it back to 100.
void TurnStep() {
  if (!TurnDue()) {
    HeroAction();
    return;
  }
  GainTurn();
  WorldTurn();
  gameRecord.turns += 1;
}

void WorldTurn() {
  constexpr int kSlots = dvector<Creature>::kCapacity;
  // Every slot's highlight is cleared before any creature moves.
  for (int i = 0; i < kSlots; ++i) creatures.At(i).highlight = 0;
  for (int i = 0; i < kSlots; ++i) {
    Creature& c = creatures.At(i);
    // Party-1 creatures are skipped; the others act in slot order.
    if (c.lifeState == LIFE_ACTIVE && c.party != 1) MonsterTurn(c, i);
  }
  // Upkeep runs on every creature still active after the monsters' turns, party 1 included.
  for (int i = 0; i < kSlots; ++i) {
    Creature& c = creatures.At(i);
    if (c.lifeState == LIFE_ACTIVE) CreatureUpkeep(c, 1);
  }
}
