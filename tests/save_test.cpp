// Saving and resuming a run: the real program on key scripts and plans in a fresh game folder,
// the saved file damaged in every way we know, the scores, and the proof that a run resumed
// in a new process goes on exactly as the uninterrupted recording.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "save/save_archive.h"
#include "save/save_file.h"
#include "save/save_state.h"
#include "save/scores.h"
#include "play/headless_driver.h"
#include "play/recording.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class SaveProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
    folder.CopyShipped("data");
  }
  // Plays a key script; returns the screen dump at the end.
  std::string Play(const std::string& keys, ProgramResult* result = nullptr, bool asOtherUser = false) {
    folder.WriteFile("keys.txt", keys + "\n");
    ProgramResult run = RunProgram(folder.Path(), "--headless --seed 9 --keys keys.txt --dump-screen dump.txt", asOtherUser);
    EXPECT_TRUE(run.finished) << "the game hung";
    EXPECT_EQ(run.status, 0) << run.err;
    if (result != nullptr) *result = run;
    return folder.ReadFile("dump.txt");
  }
  std::string Row(const std::string& dump, int y) { return dump.size() >= 81u * (y + 1) ? dump.substr(81u * y, 80) : ""; }
  bool Exists(const std::string& relative) { return fs::exists(folder.Path() + "/" + relative); }

  TempGameFolder folder;
};

// Leaving in the middle of a run and coming back: " Continue" heads the title, selected, in a
// frame one row taller, and brings back the very screen that was left.
TEST_F(SaveProgram, EveryWayOutKeepsTheRunAndContinueBringsItBack) {
  const std::string left = Play("<Down> <Enter> <Right>*3 <Down>*2");
  ASSERT_TRUE(Exists("save/run.sav"));
  const std::string title = Play("<idle>");
  EXPECT_EQ(Row(title, 5).substr(0, 26), "->Continue               |");
  const char* rows[] = {"| Introduction           |", "| New Game               |", "| Dev. mode              |",
                        "| Exit                   |", "+------------------------+"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(title, 6 + i).substr(0, 26), rows[i]);
  EXPECT_EQ(Play("<Enter>"), left);
  EXPECT_NE(folder.Log().find("[Save] run continued from save/run.sav"), std::string::npos);

  // The quit question's "y" saves the run and is not asked again; F12 saves where it is.
  const std::string quitAt = Play("<Enter> <Left> q");
  Play("<Enter> <Left> q y");
  const std::string back = Play("<Enter>");
  EXPECT_EQ(back.find("Are you sure you want to quit?"), std::string::npos) << back;
  EXPECT_EQ(back.substr(0, 81 * 10), quitAt.substr(0, 81 * 10)) << "the log and the map as left";
  const std::string menu = Play("<Enter> <Space> <idle> <F12>");
  ASSERT_NE(menu.find("Press SPACE to exit"), std::string::npos) << menu;
  EXPECT_EQ(Play("<Enter>"), menu) << "the menu page as left";
}

TEST_F(SaveProgram, ASignalSavesTheRun) {
  folder.WriteFile("keys.txt", "<Down> <Enter> <Right> <idle>*1000000\n");
  const std::string command = "cd '" + folder.Path() + "' && exec '" + ProgramPath() + "' --headless --seed 3 --keys keys.txt";
  for (int sig : {SIGTERM, SIGHUP}) {
    fs::remove_all(folder.Path() + "/save");
    fs::remove(folder.Path() + "/Log.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Signalled once the run is in play.
    for (int i = 0; i < 300 && folder.Log().find("[LoopGame] - first loop") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << sig << " status " << status;
    EXPECT_TRUE(Exists("save/run.sav")) << "signal " << sig;
  }
}

TEST_F(SaveProgram, NewGameWithARunSavedAsksFirst) {
  Play("<Down> <Enter> <Right>*2");
  const std::string saved = folder.ReadFile("save/run.sav");
  const std::string asked = Play("<Down>*2 <Enter>");
  EXPECT_NE(asked.find("Give up the saved run for a new one?"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Y/N"), std::string::npos);
  EXPECT_EQ(folder.ReadFile("save/run.sav"), saved);
  const std::string kept = Play("<Down>*3 <Enter> Y N n");
  EXPECT_EQ(Row(kept, 5).substr(0, 26), "| Continue               |") << kept;
  EXPECT_EQ(Row(kept, 8).substr(0, 26), "->Dev. mode              |") << kept;
  EXPECT_EQ(kept.find("Give up"), std::string::npos);
  EXPECT_EQ(folder.ReadFile("save/run.sav"), saved);
  // "y" gives the old run up; the new run (here in Dev. mode) is what is saved now.
  const std::string fresh = Play("<Down>*3 <Enter> y");
  EXPECT_NE(fresh.find("F1-Magic missile"), std::string::npos) << fresh;
  EXPECT_NE(folder.Log().find("[NewGame] Mode: W:1 T:1 C:1"), std::string::npos);
  EXPECT_NE(folder.ReadFile("save/run.sav"), saved);
}

TEST_F(SaveProgram, DeathRemovesTheRunAndKeepsItsScore) {
  folder.WriteFile("die.plan", "seed 41\nauto new\nheal off\nauto fight 2000\nkeys <idle>\n");
  ProgramResult run = RunProgram(folder.Path(), "--headless --plan die.plan --dump-screen dump.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(folder.ReadFile("dump.txt").find("You have lost."), std::string::npos);
  EXPECT_FALSE(Exists("save/run.sav"));
  std::vector<ScoreEntry> entries;
  int damaged = -1;
  ASSERT_TRUE(ScoresRead(folder.Path() + "/save/scores.txt", entries, damaged));
  EXPECT_EQ(damaged, 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].result, "death");
  EXPECT_EQ(entries[0].seed, 41u);
  EXPECT_EQ(entries[0].dev, 0);
  EXPECT_EQ(entries[0].location, "Entrance");
  EXPECT_NE(entries[0].killer, "-");
  EXPECT_GT(entries[0].turns, 0);

  // Dev. mode's defeat cheat goes on with the same run: the defeat screen is saved and comes back.
  folder.WriteFile("dev.plan", "seed 41\nauto dev\nheal off\nauto fight 2000\nkeys <idle>\n");
  run = RunProgram(folder.Path(), "--headless --plan dev.plan --dump-screen dump.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(folder.ReadFile("dump.txt").find("Press 'c' to cheat."), std::string::npos);
  ASSERT_TRUE(Exists("save/run.sav"));
  EXPECT_NE(Play("<Enter>").find("Press 'c' to cheat."), std::string::npos);
  EXPECT_NE(Play("<Enter> c").find("F1-Magic missile"), std::string::npos);
  EXPECT_TRUE(Exists("save/run.sav"));
  // Leaving the defeat screen for the title ends it.
  folder.WriteFile("dev2.plan", "seed 41\nauto dev\nheal off\nauto fight 2000\nkeys <idle> <Space>\n");
  RunProgram(folder.Path(), "--headless --plan dev2.plan");
  EXPECT_FALSE(Exists("save/run.sav"));
  ScoresRead(folder.Path() + "/save/scores.txt", entries, damaged);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].dev, 1);

  run = RunProgram(folder.Path(), "--scores > table.txt");
  EXPECT_EQ(run.status, 0);
  const std::string table = folder.ReadFile("table.txt");
  EXPECT_NE(table.find("death"), std::string::npos) << table;
  EXPECT_NE(table.find("Entrance 1"), std::string::npos) << table;
}

// A save that cannot be read is never half-loaded: no " Continue", one line on the title
// saying why, the file kept aside as run.sav.badN and named in the log with the reason.
TEST_F(SaveProgram, BadSavesAreKeptAsideWithTheirReason) {
  Play("<Down> <Enter> <Right>*2");
  const std::string good = folder.ReadFile("save/run.sav");
  const std::string genmap = folder.ReadFile("data/GenMap.txt");
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  std::string format = good;
  format[8] = 9;
  std::string version = good;
  version[14] = '9';
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() - 100), "it is cut short"},
      {"a flipped byte", flipped, "its checksum does not match"},
      {"another format", format, "format version 9"},
      {"another game version", version, "made by game version v9.13"},
      {"bytes after its end", good + "x", "bytes after its end"},
      {"not a save", "hello\n", "not a saved game"},
      {"empty", "", "not a saved game"},
      {"other data files", good, "made with other data files"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.WriteFile("save/run.sav", c.bytes);
    if (std::string(c.what) == "other data files") folder.WriteFile("data/GenMap.txt", genmap + "\n");
    const std::string title = Play("<idle>");
    folder.WriteFile("data/GenMap.txt", genmap);
    ++n;
    EXPECT_EQ(Row(title, 5).substr(0, 26), "->Introduction           |");
    EXPECT_NE(Row(title, 22).find("The saved game could not be read: "), std::string::npos) << title;
    EXPECT_NE(Row(title, 22).find(std::string(c.reason).substr(0, 20)), std::string::npos) << Row(title, 22);
    const std::string aside = "save/run.sav.bad" + std::to_string(n);
    EXPECT_TRUE(Exists(aside));
    EXPECT_EQ(folder.ReadFile(aside.c_str()), c.bytes);
    EXPECT_FALSE(Exists("save/run.sav"));
    const std::string log = folder.Log();
    EXPECT_NE(log.find("[Save] save/run.sav could not be read: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  }
  // A damaged body that still passes its checksum is refused by the reader itself.
  std::string why;
  EXPECT_FALSE(SaveStateCheck(reinterpret_cast<const uint8_t*>(good.data()) + 40, 1000, why));
  EXPECT_NE(why, "");
}

TEST_F(SaveProgram, ASaveThatCannotBeWrittenIsToldAndTheOldOneStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play as another user";
  Play("<Down> <Enter> <Right>*2");
  const std::string saved = folder.ReadFile("save/run.sav");
  // Everyone may play in the folder, but nobody but root may write in "save".
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder.Path(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::all, ec);
  fs::permissions(folder.Path(), fs::perms::all, ec);
  fs::permissions(folder.Path() + "/save", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec, ec);
  ProgramResult run;
  Play("<Enter> <Right>", &run, true);
  EXPECT_NE(run.err.find("the game could not be saved"), std::string::npos) << run.err;
  EXPECT_NE(folder.Log().find("[Save] save/run.sav cannot be written"), std::string::npos);
  EXPECT_EQ(folder.ReadFile("save/run.sav"), saved);
  // In play the message line says it.
  fs::remove(folder.Path() + "/save/run.sav");
  const std::string screen = Play("<Down> <Enter>", nullptr, true);
  EXPECT_NE(screen.find("The game could not be saved"), std::string::npos) << screen;
}

TEST(SaveState, CaptureLoadCaptureGivesTheSameBytes) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  HeadlessDriver driver;
  driver.Start(12);
  ASSERT_TRUE(driver.Play("<Down> <Enter> <Right>*4 <Space> <Right> <idle>"));
  const std::vector<uint8_t> first = SaveStateCapture();
  const std::string screen = ScreenDump();
  driver.Start(99);
  ASSERT_TRUE(driver.Play("<Down>*2 <Enter> <Left>*3"));
  std::string why;
  ASSERT_TRUE(SaveStateLoad(first.data(), first.size(), why)) << why;
  EXPECT_EQ(SaveStateCapture(), first);
  EXPECT_EQ(ScreenDump(), screen);
  // A stream cut anywhere is refused and leaves the game as it was.
  for (size_t cut : {size_t{0}, size_t{3}, first.size() / 3, first.size() - 1}) {
    EXPECT_FALSE(SaveStateLoad(first.data(), cut, why)) << cut;
    EXPECT_EQ(SaveStateCapture(), first);
  }
}

TEST(Scores, DamagedFileIsReadAsFarAsSoundAndNeverRewritten) {
  ScoreEntry a{"2026-01-01 10:00", 5, 0, "death", 300, 3, "Barracks", 1, 2, "orc"};
  ScoreEntry b{"2026-01-02 10:00", 6, 1, "victory", 9000, 20, "Throne Room", 6, 1, "-"};
  ScoreEntry c{"2026-01-03 10:00", 7, 0, "death", 100, 2, "Crypt", 3, 1, "skeleton"};
  ScoreEntry d{"2026-01-04 10:00", 8, 0, "death", 90, 2, "Crypt", 3, 1, "-"};
  ScoreEntry parsed;
  ASSERT_TRUE(ParseScoreLine(ScoreLine(a), parsed));
  EXPECT_EQ(ScoreLine(parsed), ScoreLine(a));
  std::vector<ScoreEntry> list = {a, b, c, d};
  ScoresSort(list);
  EXPECT_EQ(list[0].seed, 6u);  // the victory
  EXPECT_EQ(list[1].seed, 8u);  // the deepest, fewer turns first
  EXPECT_EQ(list[2].seed, 7u);
  EXPECT_EQ(list[3].seed, 5u);
  for (const char* bad : {"", "x", "2026\t5\t0\tdeath\t300\t3\tB\t1\t2", "2026\t5\t2\tdeath\t300\t3\tB\t1\t2\tk",
                          "2026\t5\t0\tlost\t300\t3\tB\t1\t2\tk", "2026\t-5\t0\tdeath\t300\t3\tB\t1\t2\tk"})
    EXPECT_FALSE(ParseScoreLine(bad, parsed)) << bad;

  if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
  TempGameFolder folder;
  folder.CopyShipped("data");
  const std::string text = "# header\n" + ScoreLine(a) + "\n" + ScoreLine(b) + "\ngarbage\n" + ScoreLine(c) + "\n";
  folder.WriteFile("save/scores.txt", text);
  ProgramResult run = RunProgram(folder.Path(), "--scores > table.txt");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "vorlan: save/scores.txt is damaged at line 4; the runs before it are shown\n");
  const std::string table = folder.ReadFile("table.txt");
  EXPECT_NE(table.find("Throne Room 1"), std::string::npos) << table;
  EXPECT_NE(table.find("Barracks 2"), std::string::npos);
  EXPECT_EQ(table.find("Crypt"), std::string::npos);
  EXPECT_LT(table.find("victory"), table.find("death"));
  EXPECT_EQ(folder.ReadFile("save/scores.txt"), text);
}

// --- a resumed run goes on as if it had never been left ---

std::vector<std::string> Recordings() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(std::string(VORLAN_SOURCE_DIR) + "/tests/replays", ec))
    if (entry.path().extension() == ".rec") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ResumedReplay : public ::testing::TestWithParam<std::string> {};

// Two cuts in every recording: the run is saved by one program after frame F and resumed
// by another, which replays the rest with every check value matching to the end.
TEST_P(ResumedReplay, GoesOnExactlyAsTheRecording) {
  if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
  const std::string file = std::string(VORLAN_SOURCE_DIR) + "/tests/replays/" + GetParam() + ".rec";
  Recording r;
  std::string error;
  ASSERT_TRUE(RecordingLoad(file.c_str(), r, error)) << error;
  const size_t n = r.frames.size();
  for (size_t cut : {n / 3, n * 2 / 3}) {
    SCOPED_TRACE("cut after frame " + std::to_string(cut));
    TempGameFolder folder;
    folder.CopyShipped("data");
    const std::string save = folder.Path() + "/cut.sav";
    ProgramResult first =
        RunProgram(folder.Path(), "--headless --replay '" + file + "' --save-at " + std::to_string(cut) + " '" + save + "' >out1.txt");
    ASSERT_EQ(first.status, 0) << first.err << folder.ReadFile("out1.txt");
    EXPECT_EQ(folder.ReadFile("out1.txt").rfind("replay matched to frame " + std::to_string(cut), 0), 0u);
    ProgramResult second =
        RunProgram(folder.Path(), "--headless --replay '" + file + "' --resume-at " + std::to_string(cut) + " '" + save + "' >out2.txt");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(folder.ReadFile("out2.txt").rfind("replay matched: " + std::to_string(n) + " frames", 0), 0u)
        << folder.ReadFile("out2.txt") << second.err;
    EXPECT_FALSE(fs::exists(folder.Path() + "/save")) << "a replay never writes the save";
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, ResumedReplay, testing::ValuesIn(Recordings()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
