#pragma once
// The bitmap font: white glyphs on black in a grid, drawn through a cache of 32 recoloured
// copies so that drawing a character is one colour-keyed copy.
#include <cstdint>

constexpr int kFontSlotRoom = 100;
constexpr int kFontSlots = 32;
constexpr int kFontNameSize = 260;
constexpr const char* kFontBase = "Data/DXData/font10x18";

struct GlyphSlot {
  int32_t surfaceId;
  uint8_t r, g, b;
  int32_t valid;
};

class CGlyphFont {
 public:
  GlyphSlot slots[kFontSlotRoom] = {};
  int32_t slotCount = kFontSlots;
  char base[kFontNameSize] = {};
  int32_t w = 0, h = 0, cx = 0, cy = 0;
  // The bitmap could not be loaded; later slots are not tried again (one box per run).
  int32_t bitmapFailed = 0;
  int32_t sizeWarned = 0;
  // Slot loads so far, to tell a cache hit from a reload.
  int32_t slotLoads = 0;
};

extern CGlyphFont glyphFont;

// Takes a surface id for each slot from the automatic allocator.
void FontInit();
// Reads "%s.ini" (section "font": w, h, cx, cy) and logs them.
void FontLoad(const char* base);
// Draws character c with its top-left at pixel (px, py) in (r, g, b); a blank draws nothing.
void FontDrawChar(uint8_t c, int px, int py, uint8_t r, uint8_t g, uint8_t b);
// Forgets every recoloured copy (after the surfaces were restored).
void FontInvalidate();
// Back to the state before FontInit (tests).
void FontReset();
