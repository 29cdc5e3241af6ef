// What the window shows is the back buffer converted exactly as SDL converts RGB565 pixels.
#include <SDL.h>
#include <gtest/gtest.h>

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
