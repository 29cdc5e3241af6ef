#pragma once
// Finished runs: one line appended to "scores.txt" beside the save when a run ends in death
// or victory, and the table of the best runs that `vorlan --scores` prints.
#include <cstdint>
#include <string>
#include <vector>

// What a run keeps from its start for its score line (saved with the run).
struct ScoreRun {
  uint32_t seed = 0;
  int32_t dev = 0;  // begun in Dev. mode
};
extern ScoreRun scoreRun;

struct ScoreEntry {
  std::string date;
  uint32_t seed = 0;
  int32_t dev = 0;
  std::string result;  // "victory" or "death"
  int32_t turns = 0;
  int32_t level = 0;
  std::string location;
  int32_t stage = 0;
  int32_t floor = 0;
  std::string killer;  // "-" when the game does not know
};

std::string ScoresPath();
// A new run begins: its seed and mode are noted and no killer is known yet.
void ScoresStartRun();
// Appends the run in play with its result; false when the file cannot be written (logged).
bool ScoresAppendRun(const char* result);
// One line of the file for an entry, and back; ParseScoreLine is false for a damaged line.
std::string ScoreLine(const ScoreEntry& e);
bool ParseScoreLine(const std::string& line, ScoreEntry& e);
// Reads the file as far as it is sound; damagedLine is the first line that is not (0 if none).
bool ScoresRead(const std::string& path, std::vector<ScoreEntry>& entries, int& damagedLine);
// Victories first (fewest turns first), then the deepest (fewest turns first at one depth).
void ScoresSort(std::vector<ScoreEntry>& entries);
// The table `vorlan --scores` prints (at most `most` runs).
std::string ScoresTable(const std::vector<ScoreEntry>& entries, size_t most);
// --scores: prints the table of the file beside the save; a damaged file is said once on
// standard error. Returns the exit status.
int ScoresPrint();
