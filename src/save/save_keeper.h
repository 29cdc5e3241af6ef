#pragma once
// When the run in play is saved, resumed and given up: on every way out of the program, at
// every change of floor and every 100 turns; " Continue" and the give-up question on the
// title; the run removed and its score kept when the hero dies or wins.
#include <string>

// Saving is on for the program's own play (keyboard, key scripts, plans); recordings,
// replays and the in-process tests leave it off.
void SaveKeeperEnable(bool on);
bool SaveKeeperEnabled();
// SIGTERM and SIGHUP end the frame loop, which then saves the run.
void SaveKeeperCatchSignals();
bool SaveKeeperSignalled();

// Once after InitGame: looks at the saved run, puts a bad one aside and remembers why.
void SaveKeeperStart();
// After every frame with its result; false when the loop should end (a replay stops here).
bool SaveKeeperAfterFrame(int frameResult);
// When the frame loop has ended: saves the run in play.
void SaveKeeperFinish();

// Title: 1 when " Continue" heads the menu.
int SaveTitleOffset();
// Title: " Continue" was chosen; the run is loaded after this frame.
void SaveTitleContinue();
// Title: New Game (1) or Dev. mode (2) was chosen with a run saved: asks first.
void SaveTitleAsk(int entry);
// Title: 1 or 2 while the question is open.
int SaveTitleQuestion();
// Title: draws the reason line and the open question; returns the entry to start when the
// question was answered "y" (the save is then gone), else -1.
int SaveTitleDraw();

// Replays split in two processes (the proof that a resumed run goes on exactly): stop after
// frame `frame` and write the run to `file`, or load `file` and go on after frame `frame`.
void SaveReplaySplit(bool resume, long frame, const std::string& file);
// For the resume: loads the file; false with why when it cannot be used.
bool SaveReplayResume(std::string& why);
