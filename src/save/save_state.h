#pragma once
// Everything a run needs to go on exactly where it was: captured as bytes, checked without
// touching the game, and loaded back all at once or not at all.
#include <cstdint>
#include <string>
#include <vector>

// The state of the run in play as the body of a saved game.
std::vector<uint8_t> SaveStateCapture();
// True when the bytes hold a complete state this build can load; otherwise why says what
// is wrong. The game is not touched.
bool SaveStateCheck(const uint8_t* data, size_t size, std::string& why);
// Checks, then loads the state into the game. On failure nothing of the game has changed.
bool SaveStateLoad(const uint8_t* data, size_t size, std::string& why);
