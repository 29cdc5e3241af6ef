/*
 * Keeps finished runs as tab-separated lines in a text file in the save folder and prints a ranked
 * table of them. At the start of a run, ScoresStartRun notes the seed and dev flag in the shared
 * scoreRun and clears heroKiller. When the run ends, ScoresAppendRun adds the current turns, hero
 * level and tower position and appends one line built by ScoreLine. For printing, ScoresRead
 * parses lines with ParseScoreLine and stops at the first one that fails, then ScoresSort ranks
 * the entries and ScoresTable formats the top rows for ScoresPrint.
 */
#include "save/scores.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "creatures/combat.h"
#include "creatures/creature.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/safe_write.h"
#include "foundation/random.h"
#include "save/save_file.h"
#include "shell/game_state.h"
#include "world/location.h"

ScoreRun scoreRun;

namespace {

constexpr const char* kHeader = "# Vorlan Didir finished runs: date seed dev result turns level location stage floor killer";

// The whole string must be a base-10 number within [lo, hi], and strings over 12 characters are
// refused before conversion; errno catches overflow. For example, "4294967296" with hi 0xFFFFFFFF
// fails the range test, and "12x" fails because end is not at the terminator.
bool Number(const std::string& s, long long lo, long long hi, long long& v) {
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && *end == 0 && v >= lo && v <= hi;
}

// Tabs and line ends would break the line apart.
std::string Clean(const std::string& s) {
  std::string out;
  for (char c : s) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  // An empty field is written as "-" because ParseScoreLine rejects empty fields, so a run without
  // a name still reads back.
  return out.empty() ? "-" : out;
}

}  // namespace

std::string ScoresPath() { return SaveFolder() + "/scores.txt"; }

void ScoresStartRun() {
  scoreRun.seed = randomSeedUsed;
  scoreRun.dev = wizardMode;
  heroKiller[0] = 0;
}

std::string ScoreLine(const ScoreEntry& e) {
  std::ostringstream o;
  o << Clean(e.date) << '\t' << e.seed << '\t' << e.dev << '\t' << Clean(e.result) << '\t' << e.turns << '\t'
    << e.level << '\t' << Clean(e.location) << '\t' << e.stage << '\t' << e.floor << '\t' << Clean(e.killer);
  return o.str();
}

bool ParseScoreLine(const std::string& line, ScoreEntry& e) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    // Every tab starts a new field, so two tabs in a row give an empty field, and a line without a
    // tab gives one field.
    f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  // Ten fields in the order ScoreLine writes them.
  if (f.size() != 10) return false;
  long long seed, dev, turns, level, stage, floor;
  if (!Number(f[1], 0, 0xFFFFFFFFll, seed) || !Number(f[2], 0, 1, dev) || !Number(f[4], 0, INT32_MAX, turns) ||
      !Number(f[5], INT32_MIN, INT32_MAX, level) || !Number(f[7], 0, 1000, stage) || !Number(f[8], 0, 1000, floor))
    return false;
  if (f[3] != "victory" && f[3] != "death") return false;
  for (const std::string& s : f)
    if (s.empty()) return false;
  // The casts cannot overflow, because Number has already bounded each value; a seed up to
  // 0xFFFFFFFF fits uint32_t.
  e = ScoreEntry{f[0], static_cast<uint32_t>(seed), static_cast<int32_t>(dev), f[3], static_cast<int32_t>(turns),
                 static_cast<int32_t>(level), f[6], static_cast<int32_t>(stage), static_cast<int32_t>(floor), f[9]};
  return true;
}

bool ScoresAppendRun(const char* result) {
  ScoreEntry e;
  char date[32] = "-";
  const std::time_t now = std::time(nullptr);
  std::tm tm = {};
  // If localtime_r fails, the date stays "-"; the format gives 16 characters, well within the
  // buffer.
  if (localtime_r(&now, &tm) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &tm);
  e.date = date;
  e.seed = scoreRun.seed;
  e.dev = scoreRun.dev ? 1 : 0;
  e.result = result;
  e.turns = gameRecord.turns;
  e.level = HeroCreature().stat[STAT_LEVEL];
  e.location = tower.name;
  e.stage = tower.stage;
  e.floor = tower.floor;
  // A killer is kept only for a death with a non-empty heroKiller; otherwise it is "-".
  e.killer = std::strcmp(result, "death") == 0 && heroKiller[0] != 0 ? heroKiller : "-";
  const std::string path = ScoresPath();
  std::string why;
  if (!GameFilesWritable() || !SaveMakeFolder()) return false;
  // Appended, never rewritten: a damaged older line stays as it is.
  struct stat st;
  // The header goes in only when the file is missing or empty, so it appears once, at the top.
  const bool fresh = ::stat(path.c_str(), &st) != 0 || st.st_size == 0;
  const std::string text = (fresh ? std::string(kHeader) + "\n" : std::string()) + ScoreLine(e) + "\n";
  if (SafeWriteWholeFile(path, text, SafeFile::kAppend, why)) return true;
  LogPrintf("[Scores] %s cannot be written: %s", path.c_str(), why.c_str());
  return false;
}

bool ScoresRead(const std::string& path, std::vector<ScoreEntry>& entries, int& damagedLine) {
  entries.clear();
  damagedLine = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Blank lines and '#' lines, such as the header, are skipped and never count as damage.
    if (line.empty() || line[0] == '#') continue;
    ScoreEntry e;
    if (!ParseScoreLine(line, e)) {
      // Entries before the damaged line are kept; sound lines after it are not read.
      damagedLine = n;
      break;
    }
    entries.push_back(e);
  }
  // False only when the file cannot be opened; a damaged file still returns true.
  return true;
}

void ScoresSort(std::vector<ScoreEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
    const bool wa = a.result == "victory", wb = b.result == "victory";
    // Victories come before deaths.
    if (wa != wb) return wa;
    // Deaths rank by stage, then by floor, deepest first: stage 2 floor 1 outranks stage 1 floor
    // 9. Ties and all victories fall through to fewest turns, and stable_sort keeps file order for
    // equal entries.
    if (!wa && (a.stage != b.stage || a.floor != b.floor))
      return a.stage != b.stage ? a.stage > b.stage : a.floor > b.floor;
    return a.turns < b.turns;
  });
}

std::string ScoresTable(const std::vector<ScoreEntry>& entries, size_t most) {
  std::string out = "  #  result   turns  level  where                      dev  seed        date              killer\n";
  char row[256];
  for (size_t i = 0; i < entries.size() && i < most; ++i) {
    const ScoreEntry& e = entries[i];
    const std::string where = e.location + " " + std::to_string(e.floor);
    // The where and date columns are cut to 26 and 16 characters; snprintf cuts a row past 255.
    std::snprintf(row, sizeof row, "%3zu  %-7s %6d  %5d  %-26.26s %-3s  %-10u  %-16.16s  %s\n", i + 1, e.result.c_str(),
                  e.turns, e.level, where.c_str(), e.dev ? "yes" : "no", e.seed, e.date.c_str(), e.killer.c_str());
    out += row;
  }
  if (entries.empty()) out += "  (no finished runs yet)\n";
  return out;
}

int ScoresPrint() {
  const std::string path = ScoresPath();
  std::vector<ScoreEntry> entries;
  int damaged = 0;
  // The result is ignored, so a missing file prints the empty table.
  ScoresRead(path, entries, damaged);
  if (damaged > 0)
    std::fprintf(stderr, "vorlan: %s is damaged at line %d; the runs before it are shown\n", path.c_str(), damaged);
  ScoresSort(entries);
  std::fputs(ScoresTable(entries, 20).c_str(), stdout);
  // Exit status 1 when standard output cannot be flushed.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
