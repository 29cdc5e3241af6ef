#pragma once
// The program's command-line options.
#include <cstdint>
#include <string>

struct CommandLine {
  bool headless = false;
  bool windowed = false;
  bool terminal = false;       // --terminal: play in the text terminal
  bool fullscreen = false;     // --fullscreen: full screen whatever the configuration says
  bool hasMaxFps = false;      // --max-fps N: frames a second in a window (0: unpaced)
  uint32_t maxFps = 0;
  bool integerScale = false;   // --integer-scale: whole scale factors only
  bool highContrast = false;   // --high-contrast: the high-contrast palette
  bool hasSeed = false;
  uint32_t seed = 0;
  bool help = false;
  std::string screenshot;  // --screenshot FILE: the last presented picture is written there as BMP
  std::string keysFile;        // --keys FILE ("-" for standard input): play from a key script
  std::string dumpScreenFile;  // --dump-screen FILE: write the text screen there at the end
  std::string recordFile;      // --record FILE: write every frame's input and check values there
  std::string replayFile;      // --replay FILE: play a recording back and check it
  std::string planFile;        // --plan FILE: play from a plan (keys and autopilot goals)
  bool dumpFloors = false;     // --dump-floors SEED COUNT: print the floors a run builds
  uint32_t dumpSeed = 0;
  uint32_t dumpCount = 0;
  bool soak = false;           // --soak SEED FRAMES: random input with invariant checks
  uint32_t soakSeed = 0;
  uint64_t soakFrames = 0;
  bool autoplay = false;       // --autoplay: the careful climber plays until a key is pressed
  bool climb = false;          // --climb SEED STYLE: one climb by the autopilot, its summary printed
  uint32_t climbSeed = 0;
  bool climbNovice = false;    // STYLE "novice"; "careful" otherwise
  bool scores = false;         // --scores: print the best finished runs
  // --save-at FRAME FILE / --resume-at FRAME FILE with --replay: the replay split in two runs
  // of the program, through a saved game.
  int splitMode = 0;  // 1 save, 2 resume
  uint64_t splitFrame = 0;
  std::string splitFile;
  std::string error;  // set when the arguments could not be read
};

CommandLine ParseCommandLine(int argc, char** argv);
const char* CommandLineUsage();
