#pragma once
// The program's command-line options.
#include <cstdint>
#include <string>

struct CommandLine {
  bool headless = false;
  bool windowed = false;
  bool hasSeed = false;
  uint32_t seed = 0;
  bool help = false;
  std::string screenshot;  // --screenshot FILE: the last presented picture is written there as BMP
  std::string keysFile;        // --keys FILE ("-" for standard input): play from a key script
  std::string dumpScreenFile;  // --dump-screen FILE: write the text screen there at the end
  std::string error;  // set when the arguments could not be read
};

CommandLine ParseCommandLine(int argc, char** argv);
const char* CommandLineUsage();
