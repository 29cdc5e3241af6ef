#pragma once
// The game window: start-up, the message pump, the keyboard and mouse state the game reads
// each frame, frame timing and the mouse pointer. The state is plain globals so the headless
// driver can set it directly between PollInput and the next game step.
#include <cstdint>

// Virtual-key codes the game compares lastKey with.
enum : int8_t {
  kVkBack = 8,
  kVkTab = 9,
  kVkClear = 12,
  kVkReturn = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPrior = 33,  // Page Up
  kVkNext = 34,   // Page Down
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkNumpad0 = 96,
  kVkAdd = 107,
  kVkF1 = 112,
  kVkF8 = 119,
  kVkF12 = 123,
};

// Last character and last virtual key since the previous PollInput; 0 when none.
extern int8_t lastChar;
extern int8_t lastKey;
// Shift held when the events were last pumped (the asynchronous key state of virtual key 16).
extern int32_t shiftDown;
// Pointer position in 1024 x 768 display pixels; button flags 1 left alone, 2 right alone.
extern int32_t MouseX;
extern int32_t MouseY;
extern int32_t mouseHeld;
// Text cell under the pointer, worked out by DrawMouseCursor.
extern int32_t MouseCellX;
extern int32_t MouseCellY;
// Non-zero while the window has the focus.
extern int32_t AppActive;
// Set once the window was closed or the process was asked to terminate; the pump then reports
// F12 every frame so the frame loop ends as with F12.
extern int32_t windowCloseRequested;

extern float FrameSeconds;
extern float FramesPerSecond;
extern float TotalSeconds;
// Set while a recording is made or played back: frame timing then reports a steady 60 frames
// per second instead of reading the clock, so the debug display's FPS line repeats exactly.
extern int32_t frameClockFixed;

// Non-zero when Shift is down now.
int ShiftKeyDown();
// The virtual key a US keyboard sends with a printable character; 0 for others.
int8_t VirtualKeyForChar(char c);

// Stores one key message as the pump does: the character and the virtual key when not 0.
// Escape also posts the window's destroy, whose quit the next DropPostedQuit logs and drops.
void StoreKeyMessage(int8_t ch, int8_t vk);
void DropPostedQuit();
// One frame's input from a key script, a plan or a replay, taken the way the pump takes a real
// key, so a script leaves the same Log.txt as the keyboard.
void StoreFrameKey(int8_t ch, int8_t vk, int32_t shift);

// Handles every pending window event. A quit the game posted itself (after Escape) is logged
// and dropped.
void PumpMessages();
// Clears lastChar and lastKey, pumps, and when active brings back lost surfaces (redrawing the
// screen at once). Returns lastChar.
int PollInput();
// As PollInput without clearing the key state.
void IdlePump();
// Measures the previous frame: first thing in every frame. FrameSeconds is 0 on the first.
void FrameTiming();
// Forgets the frame timing and input state, as at program start.
void ResetWindowInput();
// Draws the pointer at the mouse position (clipped at the edges) and sets the mouse cell.
void DrawMouseCursor(int cw, int ch);

struct WindowOptions {
  bool headless = false;  // SDL's dummy driver: render into the back buffer, present nothing
  bool windowed = false;  // a resizable window instead of full screen
  int width = 1024;       // the window's size (also when full screen is left)
  int height = 768;
  bool integerScale = false;  // whole scale factors only, with bars
};
constexpr int kWindowMinWidth = 320;
constexpr int kWindowMinHeight = 240;

// Frame pacing of a real window played from the keyboard: maxFps -1 paces to the display's
// refresh rate (60 when unknown), N > 0 to N frames a second, 0 not at all. Off by default, so
// headless runs, scripts and replays run as fast as they can.
void WindowSetPacing(int maxFps);
// The end of a frame: waits for the next refresh, unless the frame must not be held back (the
// world still owes turns) or pacing is off. A minimised or hidden window waits for events.
void WaitNextFrame(bool hurry);
// Drops the auto-repeats of the key held now; a fresh press acts again. Nothing else is lost.
void WindowStopKeyRepeat();
// Full screen or window, and the window's size; "chosen" when the player changed it in this run.
struct WindowPlacement {
  bool fullScreen = false;
  bool fullScreenChosen = false;
  int width = 1024, height = 768;
  bool sizeChosen = false;
};
WindowPlacement WindowGetPlacement();
// Opens the window and starts the surface layer, the text screen and the font, presents the
// first frame and pumps the first events, logging each step. Returns 0 when no window could be
// opened (no display); the reason is in WindowStartupError().
int WindowStartup(const WindowOptions& options);
const char* WindowStartupError();
// Closes the window and SDL.
void WindowShutdown();
// True when a display can be reached (a graphical session is available).
bool DisplayAvailable();
