#pragma once
// Plays the game without a player: key scripts in, text screen and message log out.
// Used by `vorlan --keys FILE` and, in-process, by the scenario tests.
//
// Key script: tokens separated by white space; a line whose first non-blank is '#' is a
// comment. A single printable character types it. <Name> presses a key: Up Down Left Right
// Home End PgUp PgDn Enter Space Esc Ctrl Clear F1..F12 KP1..KP9. <S-Name> and <S-c> hold
// Shift for that frame. <idle> is a frame without input. A token followed by *N repeats it.
#include <cstdint>
#include <string>
#include <vector>

struct ScriptKey {
  int8_t ch = 0;      // character typed (lastChar)
  int8_t vk = 0;      // virtual key pressed (lastKey)
  uint8_t shift = 0;  // Shift held during the frame
  uint8_t idle = 0;   // a frame without input
  int32_t line = 0;   // script line, for messages
};

// Parses a whole script. On a bad token returns false and sets error to
// "line N: unknown token 'T'"; no key is returned then. keysBefore counts keys parsed earlier
// (a plan's earlier lines) against the cap of ten million keys.
bool ParseKeyScript(const std::string& text, std::vector<ScriptKey>& keys, std::string& error, size_t keysBefore = 0);
// Parses one token without a repeat count; false when it is unknown.
bool ParseKeyToken(const std::string& token, ScriptKey& key);
// Hands one frame's key to the window layer the way a real key reaches it.
void StoreScriptKey(const ScriptKey& key);

class HeadlessDriver {
 public:
  // Starts the program the way Main does (InitGame) in the current folder; with a seed the
  // generator is seeded first. Leaves the title screen drawn.
  void Start(uint32_t seed);
  // Feeds a script; after each key the world's owed turns are run. Returns false when the game
  // ended (the title's "Exit", the quit question, F12) or the script could not be read
  // (error() then says why; no frame runs).
  bool Play(const std::string& script);
  // Feeds parsed keys; as Play.
  bool PlayKeys(const std::vector<ScriptKey>& keys);
  // One frame with the given input; false when the game ended.
  bool Frame(const ScriptKey& key);

  // Mouse state for the following frames: cell under the pointer and the button flags.
  void SetMouse(int cellX, int cellY, int held);

  bool Running() const { return running; }
  const std::string& Error() const { return error; }

  // Whether the frame loop renders (TextRender) after each frame; off for in-process tests.
  bool render = false;

 private:
  bool running = false;
  std::string error;
};

// The text screen as 40 lines of exactly 80 characters, LF-terminated; bytes below 32 or above
// 126 are blanks.
std::string ScreenDump();
// One row of the text screen, 80 characters, same rules.
std::string ScreenRow(int y);
// Writes ScreenDump to a file; false with why when it cannot be written (nothing is left then).
bool ScreenDumpToFile(const char* fileName, std::string& why);

// The program's key script (--keys): Main takes its input from it instead of the keyboard.
// Reads and parses the file ("-" for standard input); on failure returns false with a message.
bool LoadProgramKeyScript(const char* fileName, std::string& error);
// --dump-screen: the file the screen is written to when the program ends.
void SetProgramScreenDump(const char* fileName);
bool ProgramKeyScriptActive();
// Feeds the next frame's input to Main from the program's script; false when it is used up.
bool ProgramKeyScriptNext();
// Called when Main ends: writes the screen dump when one was asked for; false (said on
// standard error) when it could not be written.
bool ProgramFinish();
