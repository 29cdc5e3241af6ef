#pragma once
// Plays the game in a text terminal through curses: rows 0 to 32 of the text screen at the
// terminal's top-left corner, only changed cells sent, about 60 frames a second, and the
// terminal always given back as it was (at the end, on SIGINT, SIGTERM, SIGHUP and crashes).
#include <string>

#include "shell/front_end.h"

constexpr int kTerminalColumns = 80;
constexpr int kTerminalRows = 33;  // the rows a 1024 x 768 window shows

const FrontEnd& TerminalFrontEnd();
// True when standard input and output are both terminals.
bool TerminalAvailable();
// The signal (SIGINT, SIGTERM, SIGHUP) that ended the run, or 0.
int TerminalEndSignal();
// The one-line message shown while the terminal is smaller than the game.
std::string TerminalSizeMessage(int columns, int rows);
