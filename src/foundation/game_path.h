#pragma once
// The game folder, the folder of the game's own written files, and file names that differ
// only in letter case.
#include <string>

// Resolves a path against what exists, ignoring letter case component by component: a relative
// one from the working folder, an absolute one from "/".
// Components that do not exist are kept as given, so a new file lands in the folder that exists.
std::string ResolvePath(const char* name);

// Finds the game folder. An installed program (<prefix>/games/vorlan) takes
// <prefix>/share/games/vorlan-didir and sets installed; otherwise it is the working directory
// when that holds "data", or the folder of the executable or its parent that holds one.
// Returns an empty string when there is none.
std::string FindGameFolder(const char* argv0, bool* installed = nullptr);

// Where the game's own written files live (Log.txt, config.ini, temp.txt, saved games, scores).
// Empty for a portable game folder: they sit in the game folder, the working directory, under
// their usual names. Otherwise the player's folder (an absolute path, e.g.
// ~/.local/share/vorlan-didir), used for an installed or unwritable game folder.
const std::string& GameFilesFolder();
void SetGameFilesFolder(const std::string& folder);

// False when there is nowhere to write (an installed or unwritable game folder without a
// player's folder): the game reads its shipped files, writes none of its own and plays on.
bool GameFilesWritable();
void SetGameFilesWritable(bool writable);

// The number of this run among the games running in the same player's folder at once: the
// second keeps "Log-2.txt" and "temp-2.txt", so no run overwrites another's log or floor.
void SetGameFilesRun(int run);

// The path of one of the game's own written files, named as in a portable game folder
// ("Log.txt", "data/config.ini", "Data/temp.txt", "scores.txt"): unchanged there, or its last
// component inside the player's folder.
std::string GameFilePath(const char* name);
