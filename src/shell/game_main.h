#pragma once
// The game's frame loop, the start of a run and the play frame with its turn machine.
#include "ui/widgets.h"

// The title menu's list; its selection is kept for the program's run.
extern ListBoxState titleMenu;

// The whole program after start-up; returns when the player leaves the game: 0, or 1 when a
// requested output (recording, screen dump) could not be written.
int Main();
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

// One pass of Main's loop before the input is read: frame timing, the click edge, GameFrame and
// (when render is set) TextRender. Returns GameFrame's result.
int MainFrame(bool render);

// Back to the state of a fresh program start (game state, text screen, log ring, input), so a
// new run can be played in the same process.
void ResetGameState();
