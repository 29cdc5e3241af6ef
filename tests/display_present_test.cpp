// What the window shows is the back buffer converted exactly as SDL converts RGB565 pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/surface.h"

namespace {

TEST(DisplayPresent, WindowShowsEveryBackBufferPixelAsSdlConvertsIt) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("present", 0, 0, kDisplayWidth, kDisplayHeight, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EDSetWindow(window);
  ASSERT_EQ(EDInit(), 1);
  // Every RGB565 value once, row by row, then the rest of the buffer in a second pattern.
  for (int i = 0; i < kDisplayWidth * kDisplayHeight; ++i) {
    int v = i < 65536 ? i : (i * 2654435761u) >> 16;
    uint32_t packed = (((v >> 11) & 31) << 3) + (((v >> 5) & 63) << 2) * 256u + ((v & 31) << 3) * 65536u;
    int x = i % kDisplayWidth, y = i / kDisplayWidth;
    EDFillRect(x, y, x, y, packed);
  }
  ASSERT_EQ(EDGetPixel(kSurfaceBackBuffer, 1023, 63), 65535);
  std::vector<uint16_t> back(kDisplayWidth * kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) back[y * kDisplayWidth + x] = EDGetPixel(kSurfaceBackBuffer, x, y);
  // Twice: the second frame goes through a texture that already held a picture.
  for (int frame = 0; frame < 2; ++frame) {
    EDFlipBlit();
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    const Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    std::vector<uint32_t> shown(back.size()), want(back.size());
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, format, shown.data(), kDisplayWidth * 4), 0) << SDL_GetError();
    ASSERT_EQ(SDL_ConvertPixels(kDisplayWidth, kDisplayHeight, SDL_PIXELFORMAT_RGB565, back.data(), kDisplayWidth * 2,
                                format, want.data(), kDisplayWidth * 4),
              0);
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(shown[i] & 0xFFFFFFu, want[i] & 0xFFFFFFu) << "pixel " << i % kDisplayWidth << ", " << i / kDisplayWidth;
  }
  EDShutdown();
  EDSetWindow(nullptr);
  SDL_DestroyWindow(window);
}

}  // namespace

namespace {

// Keyed copies onto the back buffer land exactly as SDL's own blit puts them.
TEST(DisplayPresent, KeyedCopiesMatchSdlBlits) {
  EDSetWindow(nullptr);
  ASSERT_EQ(EDInit(), 1);
  constexpr int kSource = 60;
  ASSERT_EQ(EDCreateSurface(kSource, 37, 29), 1);
  SDL_Surface* src = kgfx.surfaces[kSource].surface;
  SDL_Surface* back = kgfx.surfaces[kSurfaceBackBuffer].surface;
  uint32_t seed = 1;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  // Few distinct values, so the key is often hit.
  for (int y = 0; y < src->h; ++y)
    for (int x = 0; x < src->w; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch)[x] =
          static_cast<uint16_t>(next() % 4 == 0 ? 0 : next() % 5 * 0x3333);
  for (int i = 0; i < kDisplayWidth * kDisplayHeight; ++i)
    static_cast<uint16_t*>(back->pixels)[i] = static_cast<uint16_t>(next());
  SDL_Surface* want = SDL_ConvertSurface(back, back->format, 0);
  ASSERT_NE(want, nullptr);
  SDL_SetSurfaceBlendMode(want, SDL_BLENDMODE_NONE);
  struct Copy {
    int x, y, left, top, right, bottom;
    uint32_t key;
    bool keyed;
  };
  const Copy copies[] = {{0, 0, 0, 0, 36, 28, 0, true},          {1013, 0, 0, 0, 10, 17, 0x3333, true},
                         {500, 749, 26, 10, 36, 28, 0, true},    {12, 23, 3, 4, 3, 4, 0x6666, true},
                         {100, 100, 0, 0, 36, 28, 0x9999, false}, {200, 300, 5, 5, 30, 20, 0xCCCC, true}};
  for (const Copy& c : copies) {
    SDL_SetColorKey(src, c.keyed ? SDL_TRUE : SDL_FALSE, c.key);
    SDL_Rect from{c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1};
    SDL_Rect to{c.x, c.y, from.w, from.h};
    ASSERT_EQ(SDL_BlitSurface(src, &from, want, &to), 0);
    EDBltKeyed(kSource, c.x, c.y, c.left, c.top, c.right, c.bottom);
    for (int i = 0; i < kDisplayWidth * kDisplayHeight; ++i)
      ASSERT_EQ(static_cast<uint16_t*>(back->pixels)[i], static_cast<uint16_t*>(want->pixels)[i])
          << "copy to " << c.x << ", " << c.y << ": pixel " << i % kDisplayWidth << ", " << i / kDisplayWidth;
  }
  SDL_FreeSurface(want);
  EDShutdown();
}

}  // namespace

TEST(DisplayLayout, PictureKeepsItsShapeAndScalesByWholeFactorsThenLinearly) {
  struct Case {
    int w, h;
    bool wholeOnly;
    int x, y, pw, ph, factor;
    bool linear;
  };
  const Case cases[] = {
      {1024, 768, false, 0, 0, 1024, 768, 1, false},     // 1 : 1
      {2048, 1536, false, 0, 0, 2048, 1536, 2, false},   // a whole factor alone
      {700, 525, false, 0, 0, 700, 525, 0, true},        // reduced
      {320, 240, false, 0, 0, 320, 240, 0, true},        // the smallest window
      {1000, 730, false, 13, 0, 973, 730, 0, true},      // reduced, bars left and right
      {1280, 1024, false, 0, 32, 1280, 960, 1, true},    // 1 : 1, then linear to the width
      {1920, 1080, false, 240, 0, 1440, 1080, 1, true},  // bars beside
      {2560, 1600, false, 213, 0, 2133, 1600, 2, true},  // 2 : 1 nearest, then linear
      {1920, 1080, true, 448, 156, 1024, 768, 1, false}, // whole factors only: bars all round
      {3000, 2000, true, 476, 232, 2048, 1536, 2, false},
      {700, 525, true, 0, 0, 700, 525, 0, true},         // below 1 : 1 there is no whole factor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.wholeOnly ? " whole" : ""));
    const EDPictureLayout l = EDLayoutFor(c.w, c.h, c.wholeOnly);
    EXPECT_EQ(l.rect.x, c.x);
    EXPECT_EQ(l.rect.y, c.y);
    EXPECT_EQ(l.rect.w, c.pw);
    EXPECT_EQ(l.rect.h, c.ph);
    EXPECT_EQ(l.factor, c.factor);
    EXPECT_EQ(l.linear, c.linear);
  }
}
