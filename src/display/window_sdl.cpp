// The game window over SDL2: start-up, the event pump, boxes, full screen switching.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "display/font.h"
#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "display/window_keys.h"
#include "foundation/log.h"

namespace {

constexpr const char* kCaption = "Vorlan Didir";
constexpr const char* kWindowClass = "nazwa1";
constexpr int kMkLeft = 1, kMkRight = 2, kMkShift = 4, kMkControl = 8, kMkMiddle = 16;

SDL_Window* window = nullptr;
bool sdlStarted = false;
bool headlessRun = false;
bool fullScreen = false;
bool eatNextText = false;
int buttons = 0;  // MK_ flags of the buttons down
std::string startupError;

void ShowBox(const char* caption, const char* text) {
  // Blocks until the player answers, as the game's boxes always have.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
}

void SetPointerVisible(bool visible) {
  if (window != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ToggleFullScreen() {
  if (window == nullptr) return;
  fullScreen = !fullScreen;
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Show the finished frame at once in the new shape rather than a black one.
  EDFlipBlit();
}

int MouseFlags() {
  int flags = buttons;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) flags |= kMkShift;
  if (mod & KMOD_CTRL) flags |= kMkControl;
  return buttons == 0 ? 0 : flags;
}

void SetMouse(int x, int y) {
  // Positions over the black bars of a scaled picture stay on the display.
  MouseX = x < 0 ? 0 : (x >= kDisplayWidth ? kDisplayWidth - 1 : x);
  MouseY = y < 0 ? 0 : (y >= kDisplayHeight ? kDisplayHeight - 1 : y);
}

int ButtonFlag(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMkLeft;
    case SDL_BUTTON_RIGHT: return kMkRight;
    case SDL_BUTTON_MIDDLE: return kMkMiddle;
    default: return 0;
  }
}

void HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  if ((key.keysym.mod & KMOD_ALT) && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
    if (!key.repeat) ToggleFullScreen();
    return;
  }
  KeyTranslation t = TranslateKeyDown(sym, key.keysym.mod, key.keysym.scancode);
  eatNextText = t.eatsText;
  StoreKeyMessage(t.ch, t.vk);
}

void HandleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      AppActive = 1;
      SetPointerVisible(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      AppActive = 0;
      SetPointerVisible(true);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The picture moved under a still pointer: put the system pointer where the game's is.
      int x = 0, y = 0;
      EDDisplayToWindow(MouseX, MouseY, &x, &y);
      if (AppActive && window != nullptr) SDL_WarpMouseInWindow(window, x, y);
      EDFlipBlit();
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      EDFlipBlit();
      break;
    default:
      break;
  }
}

}  // namespace

void PumpMessages() {
  if (!sdlStarted) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The window's close or a termination signal: the frame loop ends as with F12.
        if (!windowCloseRequested) LogPrintf("[Debug] WM_CLOSE\n");
        windowCloseRequested = 1;
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(e.key);
        break;
      case SDL_TEXTINPUT: {
        bool eat = eatNextText;
        eatNextText = false;
        if (eat) break;
        int8_t c = TranslateTextInput(e.text.text, SDL_GetModState());
        if (c != 0) lastChar = c;
        break;
      }
      case SDL_MOUSEMOTION:
        SetMouse(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.type == SDL_MOUSEBUTTONDOWN) buttons |= ButtonFlag(e.button.button);
        else buttons &= ~ButtonFlag(e.button.button);
        mouseHeld = MouseFlags();
        SetMouse(e.button.x, e.button.y);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        EDMarkLost();
        break;
      default:
        break;
    }
  }
  DropPostedQuit();
  if (window != nullptr) shiftDown = (SDL_GetModState() & KMOD_SHIFT) != 0;
  if (windowCloseRequested) lastKey = kVkF12;
}

void IdlePump() {
  PumpMessages();
  if (!AppActive) return;
  if (EDRestoreSurfaces()) {
    FontInvalidate();
    EDFillRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, 0);
    TextRender();
  }
}

int PollInput() {
  lastChar = 0;
  lastKey = 0;
  IdlePump();
  return lastChar;
}

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

const char* WindowStartupError() { return startupError.c_str(); }

int WindowStartup(const WindowOptions& options) {
  headlessRun = options.headless;
  startupError.clear();
  if (headlessRun) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  } else {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without a Wayland session only X11 is tried, so no Wayland client complains.
    if ((wayland == nullptr || *wayland == 0) && std::getenv("SDL_VIDEODRIVER") == nullptr)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_APP_NAME, kWindowClass);
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    startupError = std::string("no display could be opened (") + SDL_GetError() +
                   "); the game needs a graphical display (--headless only runs key scripts, plans and replays)";
    return 0;
  }
  sdlStarted = true;
  if (!headlessRun) {
    fullScreen = !options.windowed;
    Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    window = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth,
                              kDisplayHeight, flags);
    if (window == nullptr) {
      startupError = std::string("the window could not be opened (") + SDL_GetError() + ")";
      WindowShutdown();
      return 0;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    LogSetErrorBoxHook(ShowBox);
    EDSetFatalBoxHook(ShowBox);
    SetPointerVisible(false);
  }
  // The window starts with the focus, as the game's window always has.
  AppActive = 1;
  SDL_StartTextInput();
  EDSetWindow(window);
  if (!EDInit()) {
    startupError = "the display could not be started (see Log.txt)";
    WindowShutdown();
    return 0;
  }
  InitAutoSurf(51, 199);
  EDSetClipRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1);
  EDFillRect(0, 0, kDisplayWidth - 1, kDisplayHeight - 1, 0);
  FontInit();
  FontLoad(kFontBase);
  LogPrintf("[Debug] First Flip\n");
  EDFlipBlit();
  LogPrintf("[Debug] First WinMessage\n");
  PumpMessages();
  return 1;
}

void WindowShutdown() {
  LogSetErrorBoxHook(nullptr);
  EDSetFatalBoxHook(nullptr);
  EDShutdown();
  EDSetWindow(nullptr);
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
}
