#pragma once
// The game's colour codes in a terminal: 24-bit colour where the terminal says it has it,
// otherwise the nearest colour of the palette it has.
#include <cstdint>
#include <string>

#include "display/text_screen.h"

enum class TerminalPalette { k8, k16, k256, kDirect };

// From the COLORTERM variable (null when unset) and the colour count of the terminal's
// description: "truecolor" or "24bit" give direct colour, else 256, 16 or 8 colours.
TerminalPalette ChooseTerminalPalette(const char* colorTerm, int colours);

// The nearest entry of the xterm 256-colour palette among its colour cube and grey ramp
// (16 to 255; the first 16 differ from terminal to terminal).
int Nearest256(ColorRGB c);
// The nearest of the first `count` (8 or 16) standard terminal colours.
int NearestBasic(ColorRGB c, int count);

// The select-graphic-rendition parameters of a colour code as foreground or background:
// "38;2;R;G;B", "38;5;N", "3N" or "9N" (backgrounds 48, 4N, 10N).
std::string TerminalColourParameters(uint8_t code, bool background, TerminalPalette palette);

// What a cell's character shows in the terminal: the font draws the printable ASCII characters
// and leaves every other byte blank.
char TerminalGlyph(uint8_t c);
