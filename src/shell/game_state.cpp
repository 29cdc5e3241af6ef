/*
 * Holds the run's globals. ReadInputFlags turns this frame's lastChar, lastKey and Shift into key
 * flags at the start of GameFrame, and ClearInputFlags zeroes them at its end. The energy
 * functions implement the hero's time budget for TurnStep: each action costs 100 and each world
 * turn grants 100.
 */
#include "shell/game_state.h"

#include "creatures/creature.h"
#include "display/window.h"
#include "foundation/log.h"
#include "world/location.h"

const char* const kGameVersion = "v0.13";

int32_t gameMode = MODE_PLAY;
GameRecord gameRecord;
int32_t playerEnergy = 0;
int32_t playerX = 0;
int32_t playerY = 0;

int32_t wizardMode = 0;
int32_t debugDisplay = 0;
int32_t cheatEnabled = 0;
int32_t visionCheat = 0;
int32_t wizardPanelShown = 0;

int32_t gameId = 0;
int32_t levelStart = 0;
int32_t levelProgress = 0;

int32_t keyUp, keyDown, keyLeft, keyRight;
int32_t keyUpLeft, keyUpRight, keyDownLeft, keyDownRight;
int32_t keyWait, keyCancel, keyAction, keyMenu, keyMenuAlt, keyControl;
int32_t keyPageUp, keyPageDown;
int32_t shiftNow, shiftLastFrame, keyRun;
int32_t keyYes, keyNo, keyQuit, keyHelp;
int32_t spellKey;

int32_t mouseClicked = 0;
int32_t frameCounter = 0;

void GameRecord::TimeStamp(const char* label) const {
  const Creature& hero = creatures.At(playerIndex);
  // Logs the turn count, the hero's level, and the tower's name and floor.
  LogPrintf("[TimeStamp] '%s' T:%d PCL:%d LN:%s LL:%d", label != nullptr ? label : "-", turns,
            hero.stat[STAT_LEVEL], tower.name.c_str(), tower.floor);
}

void ReadInputFlags() {
  const int k = lastKey;
  shiftNow = ShiftKeyDown() ? 1 : 0;
  // Shift with a main-row digit counts as the digit, whatever the layout types for it, so
  // Shift + 5 rests and Shift + 8 runs without a keypad.
  const int c = shiftNow && k >= '1' && k <= '9' ? k : lastChar;
  // Keypad digits or Home, PgUp, End and PgDn give diagonals. Each diagonal also sets its two
  // straight flags below, so '9' sets keyUp and keyRight.
  keyUpLeft = c == '7' || k == kVkHome;
  keyUpRight = c == '9' || k == kVkPrior;
  keyDownLeft = c == '1' || k == kVkEnd;
  keyDownRight = c == '3' || k == kVkNext;
  keyUp = c == '8' || k == kVkUp || keyUpLeft || keyUpRight;
  keyDown = c == '2' || k == kVkDown || keyDownLeft || keyDownRight;
  keyLeft = c == '4' || k == kVkLeft || keyUpLeft || keyDownLeft;
  keyRight = c == '6' || k == kVkRight || keyUpRight || keyDownRight;
  keyWait = c == '5';
  // '5' is both wait and cancel.
  keyCancel = c == '5' || k == kVkEscape;
  // Character 13 is Enter.
  keyAction = c == 'a' || c == 'A' || c == 13;
  keyMenu = c == '+' || c == ' ';
  keyMenuAlt = c == 'z' || c == 'Z';
  keyPageUp = k == kVkPrior;
  keyPageDown = k == kVkNext;
  keyControl = k == kVkControl || c == '0' || keyPageUp || keyPageDown;
  // Shift held in this frame or the one before counts as running.
  keyRun = shiftNow || shiftLastFrame;
  keyYes = c == 'y';
  keyNo = c == 'n';
  keyQuit = c == 'Q' || c == 'q';
  keyHelp = c == '?';
  // F1 gives 1, counting up to F8, which gives 8.
  spellKey = k >= kVkF1 && k <= kVkF8 ? k - kVkF1 + 1 : 0;
}

void ClearInputFlags() {
  keyUp = keyDown = keyLeft = keyRight = 0;
  keyUpLeft = keyUpRight = keyDownLeft = keyDownRight = 0;
  keyWait = keyCancel = keyAction = keyMenu = keyMenuAlt = keyControl = 0;
  keyPageUp = keyPageDown = 0;
  shiftNow = keyRun = 0;
  keyYes = keyNo = keyQuit = keyHelp = 0;
  spellKey = 0;
  // lastKey is left as read.
  lastChar = 0;
}

void SpendAction() { playerEnergy -= 100; }
void GainTurn() { playerEnergy += 100; }
bool TurnDue() { return playerEnergy < 1; }
void ResetEnergy() { playerEnergy = 0; }
