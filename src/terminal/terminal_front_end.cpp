#include "terminal/terminal_front_end.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/log.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_keys.h"

namespace {

constexpr long kFrameNanoseconds = 1000000000L / 60;
constexpr int kSizeWaitMilliseconds = 250;

struct ShownCell {
  char ch = 0;
  uint8_t fg = 0;
  uint8_t bg = 0;
  bool valid = false;
};

SCREEN* screen = nullptr;
TerminalPalette palette = TerminalPalette::k8;
TerminalKeys keys;
ShownCell shown[kTerminalRows][kTerminalColumns];
timespec nextFrame{};
bool endRequested = false;

// Written by signal handlers.
volatile sig_atomic_t endSignal = 0;
volatile sig_atomic_t redrawAll = 0;
termios savedModes{};
bool modesSaved = false;
// What puts the terminal back, made before any handler can need it: handlers may only write.
char restoreSequence[256] = {};
size_t restoreLength = 0;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousCrash[sizeof kCrashSignals / sizeof kCrashSignals[0]];

void WriteAll(const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that hung up takes nothing more
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void AddCapability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const size_t n = std::strlen(s);
  if (restoreLength + n >= sizeof restoreSequence) return;
  std::memcpy(restoreSequence + restoreLength, s, n);
  restoreLength += n;
}

void GiveBackTerminal() {
  WriteAll(restoreSequence, restoreLength);
  if (modesSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void OnEndSignal(int sig) { endSignal = sig; }

void OnContinue(int) { redrawAll = 1; }

void OnCrash(int sig) {
  GiveBackTerminal();
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    if (kCrashSignals[i] == sig) ::sigaction(sig, &previousCrash[i], nullptr);
  ::raise(sig);
}

void Handle(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, previous);
}

// The keypad in application mode sends the VT100 keypad codes; descriptions name only some of
// them as standard keys (the corners and the centre), the rest at most as extended keys the
// game cannot know. Those are taught here as the keys printed on them, beside other common
// forms of Home and End.
void TeachKeypad() {
  static const struct {
    const char* sequence;
    int key;
  } kKeypad[] = {
      {"\x1bOx", KEY_UP}, {"\x1bOr", KEY_DOWN}, {"\x1bOt", KEY_LEFT}, {"\x1bOv", KEY_RIGHT},
      {"\x1bOw", KEY_A1}, {"\x1bOy", KEY_A3}, {"\x1bOu", KEY_B2},   {"\x1bOq", KEY_C1},
      {"\x1bOs", KEY_C3}, {"\x1bOE", KEY_B2}, {"\x1bOp", KEY_IC},   {"\x1bOn", KEY_DC},
      {"\x1bOk", '+'},    {"\x1bOm", '-'},    {"\x1bOj", '*'},      {"\x1bOo", '/'},
      {"\x1bOM", KEY_ENTER},
      // Home and End as the VT220 and rxvt send them.
      {"\x1b[1~", KEY_HOME}, {"\x1b[4~", KEY_END}, {"\x1b[7~", KEY_HOME}, {"\x1b[8~", KEY_END},
  };
  for (const auto& k : kKeypad) {
    const int known = ::key_defined(k.sequence);
    if (known == 0 || known > KEY_MAX) ::define_key(k.sequence, k.key);
  }
}

int64_t Nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The terminal went away (its window closed, the connection dropped) even when no signal said
// so: a game without a controlling terminal, or one whose hangup signal was caught elsewhere.
bool TerminalGone() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return ::poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool TooSmall() { return COLS < kTerminalColumns || LINES < kTerminalRows; }

void ForgetShown() {
  for (auto& row : shown)
    for (ShownCell& cell : row) cell.valid = false;
}

// The terminal was resized: curses clears its own idea of the screen; everything is sent anew.
void AfterResize() {
  ::erase();
  ::refresh();
  ForgetShown();
}

// Shows the size message until the terminal is big enough. False when the run is to end.
bool WaitForSize() {
  bool shownOnce = false;
  while (TooSmall()) {
    if (endSignal != 0 || TerminalGone()) return false;
    if (!shownOnce || redrawAll) {
      redrawAll = 0;
      std::string text = "\x1b[0m\x1b[H\x1b[2J";
      text += TerminalSizeMessage(COLS, LINES).substr(0, COLS > 1 ? static_cast<size_t>(COLS - 1) : 1);
      WriteAll(text.data(), text.size());
      shownOnce = true;
    }
    ::wtimeout(stdscr, kSizeWaitMilliseconds);
    const int c = ::wgetch(stdscr);
    ::nodelay(stdscr, TRUE);
    if (c == KEY_RESIZE) {
      AfterResize();
      shownOnce = false;
    } else if (c == KEY_F(12)) {
      return false;
    }
  }
  ForgetShown();
  return true;
}

void AppendMove(std::string& out, int x, int y) {
  out += "\x1b[";
  out += std::to_string(y + 1);
  out += ';';
  out += std::to_string(x + 1);
  out += 'H';
}

void Show() {
  if (screen == nullptr) return;
  if (redrawAll) {
    redrawAll = 0;
    AfterResize();
  }
  if (TooSmall() && !WaitForSize()) {
    endRequested = true;
    return;
  }
  std::string out;
  int penFg = -1, penBg = -1;
  int cursorX = -1, cursorY = -1;
  for (int y = 0; y < kTerminalRows; ++y) {
    for (int x = 0; x < kTerminalColumns; ++x) {
      const char ch = TerminalGlyph(TextCharAt(x, y));
      const uint8_t fg = TextForegroundAt(x, y), bg = TextBackgroundAt(x, y);
      ShownCell& cell = shown[y][x];
      // A blank's foreground shows nowhere.
      if (cell.valid && cell.ch == ch && cell.bg == bg && (ch == ' ' || cell.fg == fg)) continue;
      cell = ShownCell{ch, fg, bg, true};
      if (cursorX != x || cursorY != y) AppendMove(out, x, y);
      if (penFg != fg || penBg != bg) {
        out += "\x1b[0;";
        out += TerminalColourParameters(fg, false, palette);
        out += ';';
        out += TerminalColourParameters(bg, true, palette);
        out += 'm';
        penFg = fg;
        penBg = bg;
      }
      out += ch;
      cursorX = x + 1;
      cursorY = y;
      // At the last column the terminal's cursor waits to wrap: move it on purpose next time.
      if (cursorX >= kTerminalColumns) cursorX = -1;
    }
  }
  if (out.empty()) return;
  out += "\x1b[0m";
  WriteAll(out.data(), out.size());
}

void WaitNextFrame(bool hurry) {
  if (hurry) return;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // After a long pause (a turn debt, a resize) the frames do not rush to catch up.
  if (Nanoseconds(nextFrame) < Nanoseconds(now) - kFrameNanoseconds) nextFrame = now;
  while (endSignal == 0) {
    const int r = ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &nextFrame, nullptr);
    if (r != EINTR) break;
  }
  nextFrame.tv_nsec += kFrameNanoseconds;
  if (nextFrame.tv_nsec >= 1000000000L) {
    nextFrame.tv_nsec -= 1000000000L;
    nextFrame.tv_sec += 1;
  }
}

bool ReadInput(bool keysWanted) {
  lastChar = 0;
  lastKey = 0;
  shiftDown = 0;
  if (endSignal != 0 || endRequested || TerminalGone()) {
    lastKey = kVkF12;
    return false;
  }
  if (!keysWanted) return true;
  for (;;) {
    const int c = ::wgetch(stdscr);
    if (c == ERR) break;
    if (c == KEY_RESIZE) {
      AfterResize();
      Show();
      if (endRequested) {
        lastKey = kVkF12;
        return false;
      }
      continue;
    }
    TerminalKey key;
    if (!keys.Translate(c, key)) continue;
    StoreFrameKey(key.ch, key.vk, key.shift);
    break;  // one key a frame: keys typed ahead wait for the frames after
  }
  return true;
}

bool Start(std::string& why) {
  if (!TerminalAvailable()) {
    why = "the terminal front end needs standard input and output to be a terminal";
    return false;
  }
  modesSaved = ::tcgetattr(STDIN_FILENO, &savedModes) == 0;
  // Escape alone must not wait for the rest of a key sequence that never comes.
  ::set_escdelay(25);
  screen = ::newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    why = std::string("the terminal type '") + (term != nullptr ? term : "") + "' is not known";
    return false;
  }
  ::set_term(screen);
  ::cbreak();
  ::noecho();
  ::nonl();
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, TRUE);
  TeachKeypad();
  ::nodelay(stdscr, TRUE);
  ::leaveok(stdscr, TRUE);
  ::curs_set(0);
  palette = ChooseTerminalPalette(std::getenv("COLORTERM"), ::tigetnum(const_cast<char*>("colors")));
  restoreLength = 0;
  const char reset[] = "\x1b[0m";
  std::memcpy(restoreSequence, reset, sizeof reset - 1);
  restoreLength = sizeof reset - 1;
  AddCapability("rmkx");
  AddCapability("cnorm");
  AddCapability("rmcup");
  endSignal = 0;
  redrawAll = 0;
  endRequested = false;
  for (int sig : kEndSignals) Handle(sig, OnEndSignal, nullptr);
  Handle(SIGCONT, OnContinue, nullptr);
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    Handle(kCrashSignals[i], OnCrash, &previousCrash[i]);
  // The first refresh switches to the full-screen mode and clears it.
  ::refresh();
  ForgetShown();
  ::clock_gettime(CLOCK_MONOTONIC, &nextFrame);
  // Error boxes have no window here: they go to the log only.
  AppActive = 1;
  LogPrintf("[Terminal] %d x %d, %d colours%s\n", COLS, LINES, ::tigetnum(const_cast<char*>("colors")),
            palette == TerminalPalette::kDirect ? " (24-bit)" : "");
  return true;
}

void Stop() {
  if (screen == nullptr) return;
  WriteAll("\x1b[0m", 4);
  ::endwin();
  ::delscreen(screen);
  screen = nullptr;
  if (modesSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    ::sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
}

const FrontEnd kTerminal = {Start, ReadInput, Show, WaitNextFrame, Stop};

}  // namespace

const FrontEnd& TerminalFrontEnd() { return kTerminal; }

bool TerminalAvailable() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

int TerminalEndSignal() { return endSignal; }

std::string TerminalSizeMessage(int columns, int rows) {
  return "Vorlan Didir needs " + std::to_string(kTerminalColumns) + " x " + std::to_string(kTerminalRows) +
         "; the terminal is " + std::to_string(columns) + " x " + std::to_string(rows);
}
