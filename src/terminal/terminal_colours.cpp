/*
 * Turns the game's colour codes into terminal select-graphic-rendition parameters. A code first
 * becomes RGB through the palette tables. It is then sent as 24-bit, or matched to the nearest
 * xterm 256-colour entry (cube or grey ramp), or to the nearest of the 8 or 16 basic colours.
 * Every nearness test uses squared RGB distance. ChooseTerminalPalette picks the path once.
 */
#include "terminal/terminal_colours.h"

#include <cstdlib>
#include <cstring>

#include "display/palette.h"

namespace {

// The standard terminal colours as xterm shows them.
constexpr ColorRGB kBasic[16] = {
    {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0}, {0, 0, 238},     {205, 0, 205},
    {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0}, {0, 255, 0},    {255, 255, 0},
    {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// A squared distance with no square root, since it is only compared. The largest value, 3 × 255²,
// fits easily in an int.
int Distance(ColorRGB a, ColorRGB b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Returns the index (0 to 5) of the closest cube level. Because of the strict less-than, a tie
// keeps the lower level: v=115 is 20 away from both 95 and 135 and gets index 1.
int NearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  return best;
}

}  // namespace

// COLORTERM is checked before the colour count, so direct colour wins even when the description
// reports few colours. A negative count from tigetnum falls through to k8.
TerminalPalette ChooseTerminalPalette(const char* colorTerm, int colours) {
  if (colorTerm != nullptr && (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return TerminalPalette::kDirect;
  if (colours >= 256) return TerminalPalette::k256;
  if (colours >= 16) return TerminalPalette::k16;
  return TerminalPalette::k8;
}

int Nearest256(ColorRGB c) {
  const int r = NearestLevel(c.r), g = NearestLevel(c.g), b = NearestLevel(c.b);
  const ColorRGB cube{static_cast<uint8_t>(kCubeLevels[r]), static_cast<uint8_t>(kCubeLevels[g]),
                      static_cast<uint8_t>(kCubeLevels[b])};
  // Cube entries are numbered 16 + 36r + 6g + b. A grey replaces the cube entry only if it is
  // strictly closer. For (100,100,100), the cube gives 59 at distance 75, while grey i=9 (value
  // 98) is at distance 12, so the result is 241.
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance = Distance(c, cube);
  for (int i = 0; i < 24; ++i) {
    const uint8_t v = static_cast<uint8_t>(8 + 10 * i);
    const int d = Distance(c, ColorRGB{v, v, v});
    if (d < bestDistance) {
      bestDistance = d;
      best = 232 + i;
    }
  }
  return best;
}

// The search starts from entry 0 and ties keep the lower index. count is capped at 16 so it cannot
// index past kBasic.
int NearestBasic(ColorRGB c, int count) {
  int best = 0;
  for (int i = 1; i < count && i < 16; ++i)
    if (Distance(c, kBasic[i]) < Distance(c, kBasic[best])) best = i;
  return best;
}

std::string TerminalColourParameters(uint8_t code, bool background, TerminalPalette palette) {
  // Glyphs follow the chosen palette (the high-contrast one too); backgrounds keep the table.
  const ColorRGB c = background ? ColorCodeToRGB(code) : TextColorToRGB(code);
  switch (palette) {
    case TerminalPalette::kDirect:
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
             std::to_string(c.b);
    case TerminalPalette::k256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(Nearest256(c));
    case TerminalPalette::k16:
    case TerminalPalette::k8: {
      const int n = NearestBasic(c, palette == TerminalPalette::k16 ? 16 : 8);
      // Entries 0 to 7 use 30+n (background 40+n), and the bright entries 8 to 15 use 90+n%8
      // (background 100+n%8). For example, a foreground of n=9 gives "91".
      const int base = n < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
      return std::to_string(base + n % 8);
    }
  }
  // Reached only for a palette value outside the four enumerators. "0" is the plain reset
  // parameter.
  return "0";
}

char TerminalGlyph(uint8_t c) { return c > 32 && c < 127 ? static_cast<char>(c) : ' '; }
