#pragma once
// The saved run on disk: where it lives, its header, writing it atomically, reading it back
// whole or not at all, and keeping a bad one aside.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kSaveFormatVersion = 1;
constexpr size_t kSaveMaxBytes = 16u << 20;

// The folder of the save and the scores: "save" in a portable game folder, the player's
// folder for an installed or unwritable one.
std::string SaveFolder();
// Overrides the folder (tests); an empty name goes back to the rule above.
void SaveSetFolder(const std::string& folder);
std::string SavePath();
// Makes the folder when it is missing; false when it cannot be made.
bool SaveMakeFolder();

// A checksum of the data files that shape the rest of a run (map pieces, dialogue).
uint64_t SaveDataChecksum();

// Header and body of the run in play.
std::vector<uint8_t> SaveEncode();
// Checks a whole file (header, checksums, the state itself) without touching the game. On
// success body points into file at the state's bytes.
bool SaveDecode(const std::vector<uint8_t>& file, size_t& bodyAt, std::string& why);

// Writes the run in play: a temporary file, flushed, renamed over the save. On failure the
// previous save stays and why says what went wrong.
bool SaveWrite(std::string& why);
bool SaveExists();
// Reads the save; false with why when it is missing or cannot be read.
bool SaveRead(std::vector<uint8_t>& file, std::string& why);
// Renames a bad save aside ("run.sav.bad1", "run.sav.bad2", ...) and logs file and reason.
// Returns the new name, or "" when it could not be moved (it is then left in place).
std::string SavePutAside(const std::string& why);
// Removes the save (the run is over).
void SaveRemove();
