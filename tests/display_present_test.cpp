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
