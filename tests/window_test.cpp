// The window's start-up and event pump, headless on SDL's dummy driver with injected events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "support/temp_folder.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShipped("data/DXData");
    ResetWindowInput();
    FontReset();
    textScreen.Reset();
    WindowOptions options;
    options.headless = true;
    ASSERT_EQ(WindowStartup(options), 1) << WindowStartupError();
  }
  void TearDown() override {
    WindowShutdown();
    ResetWindowInput();
    FontReset();
    EDResetFatalErrors();
  }
  static void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  static void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  TempGameFolder folder;
};

TEST_F(WindowTest, StartUpLogsItsStepsInOrder) {
  EXPECT_EQ(folder.Log(),
            "[Debug] Font Load Data/DXData/font10x18.ini,10,18,16,6\n"
            "[Debug] First Flip\n"
            "[Debug] First WinMessage\n");
  EXPECT_EQ(glyphFont.slots[0].surfaceId, 52);
  EXPECT_EQ(glyphFont.slots[31].surfaceId, 83);
  EXPECT_NE(AppActive, 0);
}

TEST_F(WindowTest, KeysAndCharactersOfOneFrame) {
  // An arrow alone: a key but no character.
  Key(SDLK_UP);
  EXPECT_EQ(PollInput(), 0);
  EXPECT_EQ(lastKey, kVkUp);
  // Two characters in one frame: only the second reaches the game.
  Key(SDLK_a);
  Text("a");
  Key(SDLK_b);
  Text("b");
  EXPECT_EQ(PollInput(), 'b');
  EXPECT_EQ(lastKey, 'B');
  // The keypad digit with NumLock types once, although SDL also sends its text.
  Key(SDLK_KP_7, KMOD_NUM);
  Text("7");
  EXPECT_EQ(PollInput(), '7');
  EXPECT_EQ(lastKey, 103);
  // The idle pump keeps what the poll found; the next poll clears it.
  IdlePump();
  EXPECT_EQ(lastKey, 103);
  EXPECT_EQ(PollInput(), 0);
  EXPECT_EQ(lastKey, 0);
}

TEST_F(WindowTest, EscapeIsAKeyAndItsQuitIsDropped) {
  Key(SDLK_ESCAPE);
  EXPECT_EQ(PollInput(), 27);
  EXPECT_EQ(lastKey, kVkEscape);
  EXPECT_EQ(windowCloseRequested, 0);
  const std::string log = folder.Log();
  EXPECT_NE(log.find("[Debug] WM_DESTROY\n[Debug] inside WM_QUIT\n"), std::string::npos);
  EXPECT_EQ(PollInput(), 0);
  EXPECT_EQ(lastKey, 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoopAsF12) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  PollInput();
  EXPECT_EQ(lastKey, kVkF12);
  EXPECT_EQ(windowCloseRequested, 1);
  PollInput();
  EXPECT_EQ(lastKey, kVkF12);  // every later frame too
  EXPECT_NE(folder.Log().find("[Debug] WM_CLOSE\n"), std::string::npos);
}

TEST_F(WindowTest, MouseButtonsAndPosition) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 46);
  PollInput();
  EXPECT_EQ(mouseHeld, 1);
  EXPECT_EQ(MouseX, 120);
  EXPECT_EQ(MouseY, 46);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 46);
  PollInput();
  EXPECT_EQ(mouseHeld, 3);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 46);
  PollInput();
  EXPECT_EQ(mouseHeld, 2);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 120, 46);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5000;  // over a black bar of a scaled picture
  motion.motion.y = -7;
  SDL_PushEvent(&motion);
  PollInput();
  EXPECT_EQ(mouseHeld, 0);
  EXPECT_EQ(MouseX, 1023);
  EXPECT_EQ(MouseY, 0);
  TextRender();
  EXPECT_EQ(MouseCellX, 85);
  EXPECT_EQ(MouseCellY, 0);
}

}  // namespace
