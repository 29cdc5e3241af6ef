#pragma once
// The game's frame, the start of a run and the play frame with its turn machine. The loop that
// runs the frames is Main (main_loop.h).
#include "ui/widgets.h"

// The title menu's list; its selection is kept for the program's run.
extern ListBoxState titleMenu;

// The start of the program (configuration counter, text-art images, spell table).
void InitGame();
void NewGame();
// One frame of game logic and drawing; 0 means leave the program.
int GameFrame();
// The play frame for modes 0 to 6; 0 means leave the program.
int LoopGame();
// One step of the turn machine: the hero's input, or one world turn when his time is used up.
void TurnStep();
// Every other creature acts, then every creature's per-turn upkeep runs.
void WorldTurn();
void ShowResults();
// Ghost talk line r (1 to 10); null for any other r, which says nothing.
const char* GhostTalkLine(int r);

// What the title shows of a saved run. The save keeper fills it in; without it the title has no
// " Continue" and asks nothing.
struct TitleSave {
  int (*offset)();              // 1 when " Continue" heads the menu
  void (*continueRun)();        // " Continue" was chosen
  void (*ask)(int entry);       // New Game (1) or Dev. mode (2) chosen with a run saved
  int (*question)();            // 1 or 2 while the question is open
  int (*draw)();                // the reason line and the question; the entry to start after "y", else -1
};
void SetTitleSave(const TitleSave& hooks);

// The game's work in one frame of Main: frame timing, the click edge and GameFrame. Returns
// GameFrame's result. Drawing the screen is the front end's.
int MainFrame();

// Back to the state of a fresh program start (game state, text screen, log ring, input), so a
// new run can be played in the same process.
void ResetGameState();
