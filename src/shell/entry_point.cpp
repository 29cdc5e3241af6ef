// The program's entry point: finds the game folder and hands over to the game.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "shell/command_line.h"

// Exit status is 2 for a bad command line, 0 after help, and 1 when no game folder is found.
int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "vorlan: %s\n%s", cl.error.c_str(), CommandLineUsage());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLineUsage(), stdout);
    return 0;
  }
  // argv[0] is passed only when argc is above 0.
  std::string folder = FindGameFolder(argc > 0 ? argv[0] : nullptr);
  // Changing into the folder makes relative paths such as "data/ascii/castle.txt" resolve against
  // it.
  if (folder.empty() || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr,
                 "vorlan: no game folder found: neither the working directory nor the program's folder "
                 "or its parent holds a 'data' folder\n");
    return 1;
  }
  // Without a seed on the command line the random source keeps its default state.
  if (cl.hasSeed) RandomSeed(cl.seed);
  LogPrintf("[Debug] Begin\n");
  LogPrintf("[Debug] The End\n");
  return 0;
}
