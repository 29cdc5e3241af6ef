// The game window over SDL2: start-up, the event pump, boxes, full screen switching.
#include <SDL.h>

#include <time.h>

#include <chrono>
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
bool repeatBlocked = false;
WindowPlacement placement;
// Frame pacing: off (0), the display's refresh (-1) or a fixed rate.
bool pacing = false;
int pacedFps = -1;
int refreshRate = 0;  // 0 until read from the window's display
int64_t nextFrameNs = 0;
int64_t lastFrameEndNs = 0;

int64_t NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(int64_t deadline) {
  for (int64_t now = NowNs(); now < deadline; now = NowNs()) {
    const int64_t left = deadline - now;
    timespec ts{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    nanosleep(&ts, nullptr);
  }
}

int RefreshRate() {
  if (refreshRate != 0) return refreshRate;
  SDL_DisplayMode mode;
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  refreshRate = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : 60;
  return refreshRate;
}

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
  if (!fullScreen) {
    // A window reached from full screen is resizable like one started as a window.
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowMinimumSize(window, kWindowMinWidth, kWindowMinHeight);
    SDL_SetWindowSize(window, placement.width, placement.height);
  }
  placement.fullScreen = fullScreen;
  placement.fullScreenChosen = true;
  // Show the finished frame at once in the new shape rather than a black one.
  EDRepaint();
  EDPresentChanged();
}

int MouseFlags() {
  int flags = buttons;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) flags |= kMkShift;
  if (mod & KMOD_CTRL) flags |= kMkControl;
  return buttons == 0 ? 0 : flags;
}

void SetMouse(int windowX, int windowY) {
  int x = 0, y = 0;
  EDWindowToDisplay(windowX, windowY, &x, &y);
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
  if (!key.repeat) {
    repeatBlocked = false;
  } else if (repeatBlocked) {
    eatNextText = true;  // its character too
    return;
  }
  if (sym == SDLK_F11 || ((key.keysym.mod & KMOD_ALT) && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    if (!key.repeat) ToggleFullScreen();
    eatNextText = true;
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
    case SDL_WINDOWEVENT_RESIZED:
      // The player's own size for the window (full screen keeps the window's size for later).
      if (!fullScreen && window != nullptr && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
        placement.width = w.data1;
        placement.height = w.data2;
        placement.sizeChosen = true;
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      refreshRate = 0;
      EDRepaint();
      EDPresentChanged();
      // The picture moved under a still pointer: put the system pointer where the game's is.
      int x = 0, y = 0;
      EDDisplayToWindow(MouseX, MouseY, &x, &y);
      if (AppActive && window != nullptr) SDL_WarpMouseInWindow(window, x, y);
      break;
    }
    case SDL_WINDOWEVENT_MOVED:
      refreshRate = 0;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      EDSetWindowVisible(false);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      EDSetWindowVisible(true);
      EDRepaint();
      EDPresentChanged();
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
    placement = WindowPlacement{};
    placement.fullScreen = fullScreen;
    placement.width = options.width < kWindowMinWidth ? kWindowMinWidth : options.width;
    placement.height = options.height < kWindowMinHeight ? kWindowMinHeight : options.height;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, placement.width,
                              placement.height, flags);
    if (window == nullptr) {
      startupError = std::string("the window could not be opened (") + SDL_GetError() + ")";
      WindowShutdown();
      return 0;
    }
    SDL_SetWindowMinimumSize(window, kWindowMinWidth, kWindowMinHeight);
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
  EDSetIntegerScale(options.integerScale);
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

void WindowSetPacing(int maxFps) {
  pacing = maxFps != 0;
  pacedFps = maxFps;
  nextFrameNs = 0;
}

void WaitNextFrame(bool hurry) {
  if (!pacing || window == nullptr) return;
  EDSetVSync(!hurry);
  if (hurry) return;
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    SDL_WaitEventTimeout(nullptr, 1000);
    nextFrameNs = 0;
    return;
  }
  const int fps = pacedFps > 0 ? pacedFps : RefreshRate();
  const int64_t period = 1000000000 / fps;
  const int64_t now = NowNs();
  // A presentation that waited for the refresh took most of a period since the last frame; one
  // that did not (a driver without a real refresh) is paced by the clock like any other frame.
  if (EDLastPresentWaited() && now - lastFrameEndNs >= period * 3 / 4) {
    nextFrameNs = now + period;
  } else {
    // The first paced frame, or one that ran more than a refresh late, starts the count afresh.
    if (nextFrameNs == 0) nextFrameNs = now + period;
    else if (now - nextFrameNs > period) nextFrameNs = now;
    SleepUntil(nextFrameNs);
    nextFrameNs += period;
  }
  lastFrameEndNs = NowNs();
}

void WindowStopKeyRepeat() { repeatBlocked = true; }

WindowPlacement WindowGetPlacement() { return placement; }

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
