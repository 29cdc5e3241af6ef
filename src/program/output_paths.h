#pragma once
// The files a run is asked to write (--record, --dump-screen, --screenshot) must not overwrite
// what it reads (--keys, --replay, --plan) or the game's own files: everything the game ships in
// its data folder and the files it writes itself (Log.txt, config.ini, temp.txt, saves, scores),
// in the game folder and in the player's folder. Other files, new or old, may be written.
#include <string>

#include "program/command_line.h"

// The first clash as a message for the player, or an empty string when there is none.
std::string OutputPathClash(const CommandLine& cl, const std::string& gameFolder, const std::string& playerFolder);
