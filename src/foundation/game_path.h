#pragma once
// The game folder and file names that differ only in letter case.
#include <string>

// Resolves a relative path against what exists, ignoring letter case component by component.
// Components that do not exist are kept as given, so a new file lands in the folder that exists.
std::string ResolvePath(const char* name);

// Finds the game folder: the working directory when it holds "data", otherwise the folder of
// the executable or its parent that holds one. Returns an empty string when there is none.
std::string FindGameFolder(const char* argv0);
