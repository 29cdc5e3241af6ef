// The input and timing state the game reads each frame, and the game's own mouse pointer.
#include <cctype>
#include <chrono>
#include <cstring>

#include "display/surface.h"
#include "display/window.h"
#include "foundation/log.h"

int8_t lastChar = 0;
int8_t lastKey = 0;
int32_t shiftDown = 0;
int32_t MouseX = 0;
int32_t MouseY = 0;
int32_t mouseHeld = 0;
int32_t MouseCellX = 0;
int32_t MouseCellY = 0;
int32_t AppActive = 0;
int32_t windowCloseRequested = 0;
float FrameSeconds = 0;
float FramesPerSecond = 0;
float TotalSeconds = 0;
int32_t frameClockFixed = 0;

namespace {

constexpr const char* kMouseFile = "data/DXdata/mouse.bmp";
constexpr int kMouseSize = 32;

// Nanosecond clock reading from the end of the previous FrameTiming; after that first call
// tickFrequency holds 1000000000, the ticks in one second.
int64_t previousTicks = 0;
int64_t tickFrequency = 0;  // 0 until the first frame has been measured
int mouseSurface = 0;
bool mouseLoaded = false;
// Raised by Escape and cleared by DropPostedQuit, which logs only when it is raised, so each
// Escape leaves one destroy line and one quit line in the log.
bool quitPosted = false;

int64_t CounterNow() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int ShiftKeyDown() { return shiftDown != 0; }

// Lower-case letters give their capitals ('a' gives 65), shifted digits give the digit beneath
// them ('@' is third in the list, so '2'), and punctuation gives codes from 0xBA up, which are
// negative as int8_t.
int8_t VirtualKeyForChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (std::isdigit(u) || std::isupper(u)) return static_cast<int8_t>(u);
  if (std::islower(u)) return static_cast<int8_t>(std::toupper(u));
  static const char kShiftDigits[] = ")!@#$%^&*(";
  // strchr also finds the string's closing zero, so without c != 0 a zero byte would give '0' +
  // 10.
  if (const char* p = std::strchr(kShiftDigits, c); p != nullptr && c != 0) return static_cast<int8_t>('0' + (p - kShiftDigits));
  switch (c) {
    case ' ': return kVkSpace;
    case ';': case ':': return static_cast<int8_t>(0xBA);
    case '=': case '+': return static_cast<int8_t>(0xBB);
    case ',': case '<': return static_cast<int8_t>(0xBC);
    case '-': case '_': return static_cast<int8_t>(0xBD);
    case '.': case '>': return static_cast<int8_t>(0xBE);
    case '/': case '?': return static_cast<int8_t>(0xBF);
    case '`': case '~': return static_cast<int8_t>(0xC0);
    case '[': case '{': return static_cast<int8_t>(0xDB);
    case '\\': case '|': return static_cast<int8_t>(0xDC);
    case ']': case '}': return static_cast<int8_t>(0xDD);
    case '\'': case '"': return static_cast<int8_t>(0xDE);
    default: return 0;
  }
}

void StoreKeyMessage(int8_t ch, int8_t vk) {
  // A zero character keeps the earlier lastChar, so an arrow key pumped after a letter does not
  // erase the letter.
  if (ch != 0) lastChar = ch;
  if (vk == 0) return;
  lastKey = vk;
  if (vk == kVkEscape) {
    LogPrintf("[Debug] WM_DESTROY\n");
    quitPosted = true;
  }
}

void DropPostedQuit() {
  // Escape's quit is picked up by the same pump and dropped: the game plays on.
  if (quitPosted) LogPrintf("[Debug] inside WM_QUIT\n");
  quitPosted = false;
}

void StoreFrameKey(int8_t ch, int8_t vk, int32_t shift) {
  // Cleared first so each scripted frame holds only its own key; the quit is dropped at once, as
  // the pump does, and the script's Shift replaces the real one.
  lastChar = 0;
  lastKey = 0;
  StoreKeyMessage(ch, vk);
  DropPostedQuit();
  shiftDown = shift;
}

void FrameTiming() {
  if (frameClockFixed) {
    FrameSeconds = 1.0f / 60.0f;
    FramesPerSecond = 60.0f;
    TotalSeconds += FrameSeconds;
    return;
  }
  int64_t now = CounterNow();
  int64_t ticks = now - previousTicks;
  // Before the first measurement there is no previous reading and no frequency.
  FrameSeconds = tickFrequency == 0 ? 0.0f : static_cast<float>(ticks) / static_cast<float>(tickFrequency);
  if (FrameSeconds > 1e9f) FrameSeconds = 0;
  // A 16666667 ns frame gives 1000000000 / 16666667, about 60 frames a second; zero ticks give 0
  // instead of a division by zero.
  FramesPerSecond = ticks > 0 && tickFrequency != 0 ? static_cast<float>(tickFrequency) / static_cast<float>(ticks) : 0.0f;
  TotalSeconds += FrameSeconds;
  tickFrequency = 1000000000;
  previousTicks = CounterNow();
}

void ResetWindowInput() {
  lastChar = lastKey = 0;
  shiftDown = 0;
  MouseX = MouseY = mouseHeld = 0;
  MouseCellX = MouseCellY = 0;
  AppActive = 0;
  windowCloseRequested = 0;
  quitPosted = false;
  FrameSeconds = FramesPerSecond = TotalSeconds = 0;
  previousTicks = 0;
  tickFrequency = 0;
  mouseSurface = 0;
  mouseLoaded = false;
}

void DrawMouseCursor(int cw, int ch) {
  // The cell is set before the graphics check, so runs without graphics still get it; MouseX 500
  // with 12-pixel cells gives column 41, and a zero cell size gives 0.
  MouseCellX = cw > 0 ? MouseX / cw : 0;
  MouseCellY = ch > 0 ? MouseY / ch : 0;
  if (!kgfx.initialised) return;
  if (!mouseLoaded) {
    mouseLoaded = true;
    mouseSurface = AutoSurf();
    EDLoadSurface(mouseSurface, kMouseFile);
    EDSetColorKey(mouseSurface, 0xFF00FF);
    int w = EDSurfaceWidth(mouseSurface), h = EDSurfaceHeight(mouseSurface);
    // A zero width passes; only a bitmap of another size is fatal.
    if (w != 0 && (w != kMouseSize || h != kMouseSize))
      EDFatalError("[Mouse] The pointer bitmap is not 32 x 32 pixels.");
  }
  EDBltClippedKeyed(mouseSurface, MouseX, MouseY, 0, 0, kMouseSize - 1, kMouseSize - 1);
}
