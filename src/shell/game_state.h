#pragma once
// The run's global state: game mode, the run record, the hero's time budget, the run-mode
// flags chosen on the title screen and the input flags of the current frame.
#include <cstdint>

// Game modes (stored and compared as numbers; 2 is never assigned).
constexpr int32_t MODE_PLAY = 0;
constexpr int32_t MODE_MENU = 1;
constexpr int32_t MODE_TARGET = 3;
constexpr int32_t MODE_FIRE = 4;
constexpr int32_t MODE_STAIRS = 5;
constexpr int32_t MODE_QUIT_CONFIRM = 6;
constexpr int32_t MODE_TITLE = 7;
constexpr int32_t MODE_INTRO = 8;
constexpr int32_t MODE_VICTORY = 9;
constexpr int32_t MODE_DEFEAT = 10;

extern const char* const kGameVersion;  // "v0.13"

struct GameRecord {
  int32_t turns = 0;
  int32_t victory = 0;
  int32_t evilAwareness = 0;
  int32_t dungeonLevel = 0;

  // Logs "[TimeStamp] '%s' T:%d PCL:%d LN:%s LL:%d"; a null label is written as "-".
  void TimeStamp(const char* label = nullptr) const;
};

extern int32_t gameMode;
extern GameRecord gameRecord;
extern int32_t playerEnergy;
// The hero is always creature 1: slot 0 of the creature vector is never used.
constexpr int32_t playerIndex = 1;
extern int32_t playerX;
extern int32_t playerY;

// Run-mode flags.
extern int32_t wizardMode;
extern int32_t debugDisplay;
extern int32_t cheatEnabled;
extern int32_t visionCheat;
extern int32_t wizardPanelShown;

extern int32_t gameId;
extern int32_t levelStart;
extern int32_t levelProgress;

// Input flags of the current frame, made by ReadInputFlags from lastChar, lastKey and Shift.
extern int32_t keyUp, keyDown, keyLeft, keyRight;
extern int32_t keyUpLeft, keyUpRight, keyDownLeft, keyDownRight;
extern int32_t keyWait, keyCancel, keyAction, keyMenu, keyMenuAlt, keyControl;
extern int32_t keyPageUp, keyPageDown;
extern int32_t shiftNow, shiftLastFrame, keyRun;
extern int32_t keyYes, keyNo, keyQuit, keyHelp;
extern int32_t spellKey;  // 1 to 8 for F1 to F8, else 0

// Set for the one frame in which the mouse button was released after a press.
extern int32_t mouseClicked;
// Frames run since the program started.
extern int32_t frameCounter;

void ReadInputFlags();
// Sets every flag, lastChar and spellKey to 0 (shiftLastFrame is kept).
void ClearInputFlags();

// The only writers of playerEnergy: an action costs 100, a world turn gives 100.
void SpendAction();
void GainTurn();
bool TurnDue();  // playerEnergy < 1
void ResetEnergy();
