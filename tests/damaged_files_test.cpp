// Every file the game reads, the saved run included, damaged in every way we know: the game starts, names the file in
// its log, plays on, and neither crashes nor hangs. The real program is run headless on a key
// script, one run per case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "script/dialogue.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// New game, then a walk in every direction and the help page.
constexpr const char* kKeys = "<Down> <Enter> <Up>*3 <Left>*3 <Down>*3 <Right>*3 ? <Esc> <idle>\n";

enum class Damage { Missing, Empty, Truncated, RandomBytes, LongLine, NulBytes, Directory, Unreadable };

struct DamageName {
  Damage damage;
  const char* name;
};
constexpr DamageName kDamages[] = {
    {Damage::Missing, "missing"},     {Damage::Empty, "empty"},
    {Damage::Truncated, "truncated"}, {Damage::RandomBytes, "random bytes"},
    {Damage::LongLine, "a 1 MiB line"}, {Damage::NulBytes, "NUL bytes"},
    {Damage::Directory, "a directory"}, {Damage::Unreadable, "unreadable"},
};

struct GameFile {
  const char* path;  // as the game names it
  const char* shipped;
  const char* logName;  // what a log line about it contains
};
constexpr GameFile kFiles[] = {
    {"data/config.ini", "data/config.ini", "config.ini"},
    {"Data/GenMap.txt", "data/GenMap.txt", "GenMap.txt"},
    {"data/ascii/castle.txt", "data/ascii/castle.txt", "castle.txt"},
    {"data/ascii/dragon.txt", "data/ascii/dragon.txt", "dragon.txt"},
    {"data/ascii/king.txt", "data/ascii/king.txt", "king.txt"},
    {"Data/DXData/font10x18.ini", "data/DXData/font10x18.ini", "font10x18.ini"},
    {"Data/DXData/font10x18.bmp", "data/DXData/font10x18.bmp", "font10x18.bmp"},
    {"data/DXdata/mouse.bmp", "data/DXData/mouse.bmp", "mouse.bmp"},
    {"data/talk.lua", "data/talk.lua", "talk.lua"},
    {"Data/temp.txt", nullptr, "temp.txt"},
    {"save/run.sav", nullptr, "run.sav"},
};

// Damage that the game can take in its stride without a word: the floor map is written anew
// before it is read, the settings file is made anew, an empty script says nothing, and a
// picture shows whatever it holds.
bool Unremarkable(const GameFile& file, Damage damage) {
  std::string name = file.logName;
  if (name == "temp.txt") return damage != Damage::Directory && damage != Damage::Unreadable;
  // No saved run is no news; any other damage keeps the file aside and says why.
  if (name == "run.sav") return damage == Damage::Missing;
  if (name == "config.ini") return damage == Damage::Missing || damage == Damage::Empty;
  if (name == "talk.lua") return damage == Damage::Empty;
  // A picture is whatever bytes its file holds; only one that cannot be read is missed.
  if (name.find(".txt") != std::string::npos && name != "GenMap.txt")
    return damage != Damage::Missing && damage != Damage::Directory && damage != Damage::Unreadable &&
           damage != Damage::LongLine;
  return false;
}

std::string Damaged(const std::string& original, Damage damage) {
  switch (damage) {
    case Damage::Truncated:
      return original.substr(0, original.size() / 2);
    case Damage::RandomBytes: {
      std::mt19937 random(20261212);
      std::string bytes(4096, '\0');
      for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
      return bytes;
    }
    case Damage::LongLine:
      return std::string(1024 * 1024, 'x') + "\n" + original;
    case Damage::NulBytes: {
      std::string bytes = original.empty() ? std::string(64, '\0') : original;
      for (size_t i = 0; i < bytes.size(); i += 7) bytes[i] = '\0';
      return bytes;
    }
    default:
      return std::string();
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

class DamagedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
  }
};

// Gives everyone everything in the folder, so a run as another user can play there.
void OpenUp(const std::string& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::all, ec);
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::permissions(it->path(), it->is_directory() ? fs::perms::all : fs::perms::all & ~(fs::perms::owner_exec |
                                                                                         fs::perms::group_exec |
                                                                                         fs::perms::others_exec),
                    ec);
  }
}

// Plays the key script in the folder; `locked` (if any) is made unreadable for the run, which
// is then made as another user.
ProgramResult Play(TempGameFolder& folder, const std::string& locked = "") {
  folder.WriteFile("keys.txt", kKeys);
  OpenUp(folder.Path());
  if (!locked.empty()) ::chmod(locked.c_str(), 0);
  ProgramResult run = RunProgram(folder.Path(), "--headless --seed 7 --keys keys.txt",
                                 !locked.empty());
  if (!locked.empty()) ::chmod(locked.c_str(), 0755);
  return run;
}

// The lines of the log that name the file and are not in the baseline run.
std::vector<std::string> NewLinesNaming(const std::string& log, const std::set<std::string>& baseline,
                                        const char* name) {
  std::vector<std::string> named;
  for (const std::string& line : Lines(log)) {
    if (!baseline.count(line) && Lower(line).find(Lower(name)) != std::string::npos) named.push_back(line);
  }
  return named;
}

TEST_F(DamagedFiles, EveryFileEveryDamageStartsNamesTheFileAndPlaysOn) {
  std::set<std::string> baseline;
  std::string realSave;  // the run the key script leaves saved
  {
    TempGameFolder folder;
    folder.CopyShipped("data");
    ProgramResult run = Play(folder);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : Lines(folder.Log())) baseline.insert(line);
    realSave = folder.ReadFile("save/run.sav");
    ASSERT_FALSE(realSave.empty());
  }
  for (const GameFile& file : kFiles) {
    for (const DamageName& d : kDamages) {
      SCOPED_TRACE(std::string(file.path) + ", " + d.name);
      TempGameFolder folder;
      folder.CopyShipped("data");
      const bool save = std::string(file.logName) == "run.sav";
      const char* relative = file.shipped ? file.shipped : save ? "save/run.sav" : "data/temp.txt";
      const std::string original = file.shipped ? folder.ReadFile(relative) : save ? realSave : std::string();
      const std::string target = folder.Path() + "/" + relative;
      std::error_code ec;
      fs::remove(target, ec);
      if (d.damage == Damage::Directory) fs::create_directories(target + "/inside");
      if (d.damage == Damage::Unreadable) folder.WriteFile(relative, original.empty() ? "x" : original);
      if (d.damage != Damage::Missing && d.damage != Damage::Directory && d.damage != Damage::Unreadable)
        folder.WriteFile(relative, Damaged(original, d.damage));

      ProgramResult run = Play(folder, d.damage == Damage::Unreadable ? target : "");
      ASSERT_TRUE(run.finished) << "the game hung";
      EXPECT_EQ(run.status, 0) << run.err;
      std::string log = folder.Log();
      EXPECT_NE(log.find("[Debug] The End"), std::string::npos) << log.substr(0, 2000);
      EXPECT_NE(log.find("[LoopGame] - first loop"), std::string::npos) << "never played";
      if (std::string(file.logName) == "talk.lua") {
        // Only a meeting reads the script; meet someone here, with the same rights.
        if (d.damage == Damage::Unreadable) ::chmod(target.c_str(), 0);
        bool dropped = d.damage == Damage::Unreadable && ::geteuid() == 0 && ::seteuid(65534) == 0;
        LogStartRun();
        MeetNPC(1);
        if (dropped) {
          EXPECT_EQ(::seteuid(0), 0);
        }
        ::chmod(target.c_str(), 0755);
        log = folder.Log();
      }
      // A bitmap that cannot be drawn is also shown to the player in a box (none in a headless run).
      if (std::string(file.logName).find(".bmp") != std::string::npos) {
        EXPECT_NE(log.find("[EDFatalError]"), std::string::npos) << log.substr(0, 3000);
      }
      if (Unremarkable(file, d.damage)) continue;
      EXPECT_FALSE(NewLinesNaming(log, baseline, file.logName).empty())
          << "no new log line names " << file.logName << "; the log:\n" << log.substr(0, 3000);
    }
  }
}

TEST_F(DamagedFiles, AReadOnlyGameFolderSaysSoAndStillPlays) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  folder.WriteFile("keys.txt", kKeys);
  TempGameFolder outside;  // the screen dump goes where it can be written
  OpenUp(outside.Path());
  OpenUp(folder.Path());
  std::error_code ec;
  std::vector<fs::path> all{folder.Path()};
  for (auto it = fs::recursive_directory_iterator(folder.Path(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    all.push_back(it->path());
  for (const fs::path& p : all) fs::permissions(p, fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write), ec);

  // Nor can a player's folder be made: the game keeps no file at all.
  ProgramResult run = RunProgram(folder.Path(),
                                 "--headless --seed 7 --keys keys.txt --dump-screen " + outside.Path() + "/dump.txt",
                                 true, "-u XDG_DATA_HOME HOME=/nonexistent/home");
  for (const fs::path& p : all) fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
  ASSERT_TRUE(run.finished) << "the game hung";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("cannot be written and the player's folder cannot be made or written"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(folder.Path() + "/Log.txt"));
  // A real floor: the status bar, the hero and the walls he has seen.
  std::string dump = outside.ReadFile("dump.txt");
  EXPECT_NE(dump.find("F1-Magic missile"), std::string::npos) << dump;
  std::string map = dump.substr(6 * 81, 20 * 81);
  EXPECT_NE(map.find('@'), std::string::npos) << dump;
  EXPECT_NE(map.find_first_of("#X"), std::string::npos) << dump;
}

}  // namespace
