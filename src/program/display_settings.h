#pragma once
// The display section of data/config.ini: full screen or window (fullscreen=1/0), the window's
// size (width, height) and the palette (palette=standard/high-contrast).
#include "display/window.h"
#include "program/command_line.h"

// The window's options from the configuration, with the command line's options deciding for
// their run instead; sets the palette.
WindowOptions ReadDisplaySettings(const CommandLine& cl);
// Keeps what the player changed in the window during the run (full screen or not, the window's
// size) for the next start.
void SaveDisplaySettings();
