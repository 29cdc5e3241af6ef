/*
 * Turns colour codes into glyph colours, either from the game's table or from a lifted copy of it.
 * The lifted table is built once, the first time high contrast is switched on. A colour is lifted
 * until its contrast against black, from the standard sRGB relative luminance, is at least 4.5.
 */
#include "display/palette.h"

#include <cmath>

namespace {

bool highContrast = false;
bool tableReady = false;
ColorRGB lifted[256];

double Linear(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t Channel(double v) { return static_cast<uint8_t>(v > 255.0 ? 255.0 : v + 0.5); }

}  // namespace

double ContrastAgainstBlack(ColorRGB c) {
  const double l = 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
  return (l + 0.05) / 0.05;
}

ColorRGB LiftedColor(ColorRGB c) {
  const int top = c.r > c.g ? (c.r > c.b ? c.r : c.b) : (c.g > c.b ? c.g : c.b);
  // 4.5 needs a luminance of at least 0.175. Pure blue has 0.0722, ratio about 2.4, and its top
  // channel is already 255, so scaling cannot help and it is mixed with white.
  if (top == 0 || ContrastAgainstBlack(c) >= kHighContrastMinimum) return c;
  for (int v = top; v <= 255; ++v) {
    const double k = static_cast<double>(v) / top;
    ColorRGB s{Channel(c.r * k), Channel(c.g * k), Channel(c.b * k)};
    if (ContrastAgainstBlack(s) >= kHighContrastMinimum) return s;
  }
  const double k = 255.0 / top;
  const double r = c.r * k, g = c.g * k, b = c.b * k;
  for (int w = 1; w <= 255; ++w) {
    const double u = w / 255.0;
    ColorRGB m{Channel(r + (255 - r) * u), Channel(g + (255 - g) * u), Channel(b + (255 - b) * u)};
    if (ContrastAgainstBlack(m) >= kHighContrastMinimum) return m;
  }
  return ColorRGB{255, 255, 255};
}

void TextSetHighContrast(bool on) {
  if (on && !tableReady) {
    for (int code = 0; code < 256; ++code) lifted[code] = LiftedColor(ColorCodeToRGB(static_cast<uint8_t>(code)));
    tableReady = true;
  }
  // Only a real change of palette invalidates the rendered text.
  if (on != highContrast) TextRenderInvalidate();
  highContrast = on;
}

bool TextHighContrast() { return highContrast; }

ColorRGB TextColorToRGB(uint8_t code) { return highContrast ? lifted[code] : ColorCodeToRGB(code); }
