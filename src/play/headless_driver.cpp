/*
 * Drives the game's main loop without a window or a player. Key scripts are parsed into ScriptKey
 * frames and handed to the loop through a front end that never waits and draws only when rendering
 * is on. Three input sources share the PlayFrames loop: a KeyFeeder for a whole script, a one-key
 * source for a single frame, and the program-wide feeder behind --keys. After each non-idle key
 * the feeder adds idle frames while the world owes turns, so scripts need not count them. The text
 * screen can also be dumped to a string or a file.
 */
#include "play/headless_driver.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/random.h"
#include "foundation/safe_write.h"
#include "foundation/user_file.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"

namespace {

// Limits the idle frames added after one key to 100, so a world that keeps owing turns cannot
// stall a script.
constexpr int kMaxSettleFrames = 100;
// The largest *N count. One more than it also stands for any count too long to parse.
constexpr long kMaxRepeat = 1000000;
// A script is read whole into memory; a few tokens with big counts must not take gigabytes.
constexpr size_t kMaxScriptKeys = 10000000;

// A key name with the character it types and its virtual key. ch is 0 for keys that type nothing.
struct NamedKey {
  const char* name;
  int8_t ch;
  int8_t vk;
};

// Keypad keys as with NumLock on: the digit and the numpad virtual key.
constexpr int8_t kVkNumpad1 = 97;

// Only Enter, Space and Esc type a character (13, ' ', 27); the rest set only the virtual key.
const NamedKey kNamedKeys[] = {
    {"Up", 0, kVkUp},         {"Down", 0, kVkDown},   {"Left", 0, kVkLeft},   {"Right", 0, kVkRight},
    {"Home", 0, kVkHome},     {"End", 0, kVkEnd},     {"PgUp", 0, kVkPrior},  {"PgDn", 0, kVkNext},
    {"Enter", 13, kVkReturn}, {"Space", ' ', kVkSpace}, {"Esc", 27, kVkEscape}, {"Ctrl", 0, kVkControl},
    {"Clear", 0, kVkClear},
};

// With Shift, a keypad key sends its navigation key instead of the digit.
const int8_t kShiftedKeypad[9] = {kVkEnd, kVkDown, kVkNext, kVkLeft, kVkClear, kVkRight, kVkHome, kVkUp, kVkPrior};

// The character a US keyboard types for the key of c with Shift held.
char ShiftedUs(char c) {
  // Lowercase letters become uppercase. Digits and punctuation map by position between the two
  // tables; for example, '2' is at index 2 of kPlain and becomes '@'. Anything else, uppercase
  // letters included, comes back unchanged.
  unsigned char u = static_cast<unsigned char>(c);
  if (std::islower(u)) return static_cast<char>(std::toupper(u));
  static const char kPlain[] = "0123456789-=[]\\;',./`";
  static const char kShifted[] = ")!@#$%^&*(_+{}|:\"<>?~";
  // The c != 0 test is needed because strchr finds the terminating null when it is searched for 0.
  if (const char* p = std::strchr(kPlain, c); p != nullptr && c != 0) return kShifted[p - kPlain];
  return c;
}

// Tries a single printable character, then the named keys, then F1..F12, then KP1..KP9, and the
// first match wins. For a single character the virtual key comes from the unshifted character,
// even when the typed character is shifted.
bool ParseName(const std::string& name, bool shift, ScriptKey& key) {
  if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
    key.ch = shift ? ShiftedUs(name[0]) : name[0];
    key.vk = VirtualKeyForChar(name[0]);
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) {
      key.ch = k.ch;
      key.vk = k.vk;
      return true;
    }
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    // Comparing with to_string rejects forms that atoi would accept, such as "F01" or "F1x".
    if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) {
      key.vk = static_cast<int8_t>(kVkF1 + n - 1);
      return true;
    }
  }
  if (name.size() == 3 && name[0] == 'K' && name[1] == 'P' && name[2] >= '1' && name[2] <= '9') {
    int n = name[2] - '0';
    // With Shift the digit is not typed. ch stays 0 and only the navigation key is set.
    if (shift) {
      key.vk = kShiftedKeypad[n - 1];
    } else {
      key.ch = name[2];
      key.vk = static_cast<int8_t>(kVkNumpad1 + n - 1);
    }
    return true;
  }
  return false;
}


// Hands out one frame's input at a time: each key, the idle frames that let the world catch up
// with the hero after it, and one last idle frame once the keys are used up.
class KeyFeeder {
 public:
  // Resets the progress, so a feeder can be loaded again. The active flag is left as it was.
  void Load(std::vector<ScriptKey> list) {
    keys = std::move(list);
    position = 0;
    settling = false;
    settleFrames = 0;
    finished = false;
  }
  bool Active() const { return active; }
  void SetActive(bool on) { active = on; }

  // Sets the next frame's input; false when nothing is left.
  bool Next() {
    // Settling follows a non-idle key. Idle frames go out only in play mode while a turn is due,
    // and only up to the cap.
    if (settling) {
      if (gameMode == MODE_PLAY && TurnDue() && settleFrames < kMaxSettleFrames) {
        ++settleFrames;
        StoreScriptKey(ScriptKey{.idle = 1});
        return true;
      }
      settling = false;
    }
    if (position < keys.size()) {
      const ScriptKey& key = keys[position++];
      StoreScriptKey(key);
      // Idle keys from the script do not start settling, so <idle>*N gives exactly N frames.
      settling = !key.idle;
      settleFrames = 0;
      return true;
    }
    if (!finished) {
      finished = true;
      StoreScriptKey(ScriptKey{.idle = 1});
      return true;
    }
    return false;
  }

 private:
  std::vector<ScriptKey> keys;
  size_t position = 0;
  bool settling = false;
  int settleFrames = 0;
  bool finished = false;
  bool active = false;
};

// The --keys script. LoadProgramKeyScript fills it, and ProgramKeyScriptNext drains it for the
// whole program.
KeyFeeder programFeeder;

// The headless driver's front end: no device, no waiting; the frames are drawn onto the back
// buffer only when the driver renders.
bool headlessRender = false;
bool StartNothing(std::string&) { return true; }
// The driver's keys come from its source.
bool KeysFromSource(bool) { return true; }
void ShowFrame() {
  if (headlessRender) TextRender();
}
void Nothing() {}
void NoWait(bool) {}
const FrontEnd kHeadless = {StartNothing, KeysFromSource, ShowFrame, NoWait, Nothing};

// Points at PlayKeys' local feeder only while PlayKeys runs. Otherwise it is null, and FeedNext
// reports that the input is used up.
KeyFeeder* feeding = nullptr;
bool FeedNext() { return feeding != nullptr && feeding->Next(); }
const InputSource kFeed{FeedNext, false};

ScriptKey oneKey;
// Starts as given, so the one-key source yields nothing until Frame arms it; each arming yields
// exactly one key.
bool oneKeyGiven = true;
bool OneKeyNext() {
  if (oneKeyGiven) return false;
  oneKeyGiven = true;
  StoreScriptKey(oneKey);
  return true;
}
const InputSource kOneKey{OneKeyNext, false};

// Plays frames through the loop until the source is used up or the game ends (running false).
bool PlayFrames(const InputSource& source, bool render, bool& running) {
  headlessRender = render;
  const MainRun run{&kHeadless, &source, nullptr};
  while (running) {
    const NextInput next = MainNextInput(run);
    if (next == NextInput::kUsedUp) break;
    if (next == NextInput::kEnd || !MainRunFrame(run)) running = false;
  }
  return running;
}
std::string programDumpFile;

}  // namespace

// An idle frame stores zeros for character, key and Shift, whatever the ScriptKey holds.
void StoreScriptKey(const ScriptKey& key) {
  if (key.idle) StoreFrameKey(0, 0, 0);
  else StoreFrameKey(key.ch, key.vk, key.shift);
}

// A one-character token is typed as itself, '<' included. Longer tokens must be bracketed, so "ab"
// or "<>" are unknown.
bool ParseKeyToken(const std::string& token, ScriptKey& key) {
  key = ScriptKey{};
  if (token.size() == 1) return ParseName(token, false, key);
  if (token.size() < 3 || token.front() != '<' || token.back() != '>') return false;
  std::string name = token.substr(1, token.size() - 2);
  if (name == "idle") {
    key.idle = 1;
    return true;
  }
  // "<S-Up>" sets Shift and parses "Up" as shifted. "<S->" is too short for this branch and fails
  // as an unknown name.
  if (name.size() > 2 && name[0] == 'S' && name[1] == '-') {
    key.shift = 1;
    return ParseName(name.substr(2), true, key);
  }
  return ParseName(name, false, key);
}

bool ParseKeyScript(const std::string& text, std::vector<ScriptKey>& keys, std::string& error, size_t keysBefore) {
  std::vector<ScriptKey> parsed;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  // Keys go into a local vector that is moved out only on success, so the caller's keys stay
  // untouched after an error.
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string token;
    bool first = true;
    while (words >> token) {
      // Only a line's first token can start a comment; a later '#' is typed as a key.
      if (first && token[0] == '#') break;
      first = false;
      std::string body = token;
      long repeat = 1;
      // rfind lets '*' itself be repeated: "**3" gives body "*" with count 3. A lone "*" has its
      // star at 0 and is typed as a key.
      size_t star = token.rfind('*');
      if (star != std::string::npos && star > 0 && star + 1 < token.size() &&
          token.find_first_not_of("0123456789", star + 1) == std::string::npos) {
        body = token.substr(0, star);
        std::string count = token.substr(star + 1);
        // Leading zeros say nothing: *0000001 is *1, however many there are.
        count.erase(0, std::min(count.find_first_not_of('0'), count.size()));
        // After the zeros are stripped, more than 7 digits always exceed the limit, so strtol
        // never sees a number that could overflow. A count of all zeros leaves an empty string,
        // parses as 0 and is rejected; "a*0000001" repeats once.
        repeat = count.size() > 7 ? kMaxRepeat + 1 : std::strtol(count.c_str(), nullptr, 10);
        if (repeat < 1 || repeat > kMaxRepeat) {
          error = "line " + std::to_string(lineNumber) + ": bad repeat count in '" + QuoteWord(token) +
                  "' (1 to " + std::to_string(kMaxRepeat) + ")";
          return false;
        }
      }
      ScriptKey key;
      if (!ParseKeyToken(body, key)) {
        error = "line " + std::to_string(lineNumber) + ": unknown token '" + QuoteWord(token) + "'";
        return false;
      }
      key.line = lineNumber;
      // The cap is checked before inserting, so memory never grows past it. keysBefore carries
      // keys counted by earlier calls.
      if (keysBefore + parsed.size() + static_cast<size_t>(repeat) > kMaxScriptKeys) {
        error = "line " + std::to_string(lineNumber) + ": the script is longer than " +
                std::to_string(kMaxScriptKeys) + " keys";
        return false;
      }
      parsed.insert(parsed.end(), static_cast<size_t>(repeat), key);
    }
  }
  keys = std::move(parsed);
  return true;
}

// Follows Main's order: reset, seed, InitGame. The first frame then runs with no input, so the
// title is drawn before any key arrives.
void HeadlessDriver::Start(uint32_t seed) {
  ResetGameState();
  RandomSeed(seed);
  error.clear();
  running = true;
  InitGame();
  // The first frame has no input, as in Main.
  StoreScriptKey(ScriptKey{.idle = 1});
  headlessRender = render;
  const MainRun run{&kHeadless, nullptr, nullptr};
  running = MainRunFrame(run);
}

// Arms the one-key source for a single frame. Unlike PlayKeys, no idle settling frames follow it.
bool HeadlessDriver::Frame(const ScriptKey& key) {
  oneKey = key;
  oneKeyGiven = false;
  return PlayFrames(kOneKey, render, running);
}

// The feeder is local, and feeding is cleared afterwards, so FeedNext can never reach it once
// PlayKeys returns.
bool HeadlessDriver::PlayKeys(const std::vector<ScriptKey>& keys) {
  KeyFeeder feeder;
  feeder.Load(keys);
  feeding = &feeder;
  PlayFrames(kFeed, render, running);
  feeding = nullptr;
  return running;
}

// On a parse error no frame runs and running keeps its value; error says why.
bool HeadlessDriver::Play(const std::string& script) {
  std::vector<ScriptKey> keys;
  if (!ParseKeyScript(script, keys, error)) return false;
  return PlayKeys(keys);
}

// The pixel position is the cell's top-left corner with 12 x 23 pixel cells; for example, cell 3,2
// becomes 36,46.
void HeadlessDriver::SetMouse(int cellX, int cellY, int held) {
  MouseCellX = cellX;
  MouseCellY = cellY;
  MouseX = cellX * 12;
  MouseY = cellY * 23;
  mouseHeld = held;
}

std::string ScreenRow(int y) {
  std::string row(kTextColumns, ' ');
  for (int x = 0; x < kTextColumns; ++x) {
    unsigned char c = TextCharAt(x, y);
    if (c >= 32 && c <= 126) row[x] = static_cast<char>(c);
  }
  return row;
}

std::string ScreenDump() {
  std::string out;
  out.reserve((kTextColumns + 1) * kTextRows);
  for (int y = 0; y < kTextRows; ++y) {
    out += ScreenRow(y);
    out += '\n';
  }
  return out;
}

// A null name fails at once and leaves why unset. When Close fails, Discard drops the partial
// file.
bool ScreenDumpToFile(const char* fileName, std::string& why) {
  if (fileName == nullptr) return false;
  SafeFile out;
  if (!out.Open(fileName, SafeFile::kTruncate, why)) return false;
  out.Write(ScreenDump());
  if (out.Close(why)) return true;
  out.Discard();
  return false;
}

// The feeder is loaded and switched on only after the whole file has parsed, so a bad script
// leaves keyboard input in place.
bool LoadProgramKeyScript(const char* fileName, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadUserFile(fileName, text, why)) {
    error = std::string("key script '") + fileName + "' " + why;
    return false;
  }
  std::vector<ScriptKey> keys;
  if (!ParseKeyScript(text, keys, why)) {
    error = std::string("key script '") + fileName + "', " + why;
    return false;
  }
  programFeeder.Load(std::move(keys));
  programFeeder.SetActive(true);
  return true;
}

void SetProgramScreenDump(const char* fileName) {
  programDumpFile = fileName != nullptr ? fileName : "";
  // The game later works in its own folder: keep a relative path pointing where it was meant.
  if (!programDumpFile.empty() && programDumpFile[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) != nullptr) programDumpFile = std::string(cwd) + "/" + programDumpFile;
  }
}

bool ProgramKeyScriptActive() { return programFeeder.Active(); }

bool ProgramKeyScriptNext() { return programFeeder.Next(); }

// With no dump asked for, there is nothing to write and this succeeds.
bool ProgramFinish() {
  if (programDumpFile.empty()) return true;
  std::string why;
  if (ScreenDumpToFile(programDumpFile.c_str(), why)) return true;
  std::fprintf(stderr, "vorlan: the screen dump '%s' %s; it is not kept\n", programDumpFile.c_str(), why.c_str());
  return false;
}
