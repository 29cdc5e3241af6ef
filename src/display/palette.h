#pragma once
// The colours glyphs are drawn in: the game's table, or the high-contrast palette that lifts every
// dark colour to a contrast of at least 4.5 : 1 against black while keeping its hue.
#include "display/text_screen.h"

constexpr double kHighContrastMinimum = 4.5;

// Chooses the palette for glyphs; the backgrounds always keep the game's table.
void TextSetHighContrast(bool on);
bool TextHighContrast();
// The colour a glyph of this code is drawn in under the chosen palette.
ColorRGB TextColorToRGB(uint8_t code);
// The contrast ratio of a colour against black (1 to 21), from its relative luminance.
double ContrastAgainstBlack(ColorRGB c);
// The colour made bright enough: first scaled up as a whole, then mixed with white. Black, the
// colour of text on light boxes, stays black.
ColorRGB LiftedColor(ColorRGB c);
