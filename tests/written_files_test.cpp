// The files the game writes: links and special files are never followed, a full disk is said and
// leaves no half file, the start counter stops at its top.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/safe_write.h"
#include "levelgen/template_map.h"
#include "program/command_line.h"
#include "program/output_paths.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kNewGame = "<Down> <Enter> <Right> <Left>\n";

// A game folder with the shipped data, a key script that starts a game and a file to protect.
void Prepare(TempGameFolder& folder) {
  folder.CopyShipped("data");
  folder.WriteFile("keys.txt", kNewGame);
  folder.WriteFile("victim.txt", "precious");
}

// Every run uses seed 7 and keys.txt, and dump.txt holds the screen for the floor check.
ProgramResult Play(const TempGameFolder& folder) {
  return RunProgram(folder.Path(), "--headless --seed 7 --keys keys.txt --dump-screen dump.txt");
}

bool IsLink(const TempGameFolder& folder, const char* name) {
  struct stat st;
  // lstat reports the entry itself, not what a link points to, so a link is seen as a link.
  return ::lstat((folder.Path() + "/" + name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class WrittenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
    Prepare(folder);
  }
  TempGameFolder folder;
};

// Each case plants a link to victim.txt or a FIFO, in a fresh folder, where the game writes. The
// game must still exit 0 and say why on standard error. It must leave victim.txt unchanged and the
// planted entry in place, and must not turn config.ini into a link.
TEST(WrittenFilesTable, LinksAndFifosAreNeverFollowed) {
  if (::access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << "no game program beside the tests";
  struct Case {
    const char* name;
    bool fifo;          // a FIFO instead of a link to victim.txt
    const char* said;   // on standard error
  };
  const Case cases[] = {
      {"Log.txt", false, "vorlan: 'Log.txt' is a symbolic link; links are not written through; the log is not kept\n"},
      {"Log.txt", true, "vorlan: 'Log.txt' is not a regular file; the log is not kept\n"},
      {"data/temp.txt", false, "'Data/temp.txt' is a symbolic link; links are not written through; floors are kept elsewhere"},
      {"data/temp.txt", true, "'Data/temp.txt' is not a regular file; floors are kept elsewhere"},
      {"data/config.ini.tmp", false, ""},  // a planted temporary name is never used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    Prepare(folder);
    const std::string path = folder.Path() + "/" + c.name;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(::symlink((folder.Path() + "/victim.txt").c_str(), path.c_str()), 0);
    }
    const ProgramResult run = Play(folder);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << run.err;
    // An empty expected text is found at position 0, so the config.ini.tmp case checks only the
    // file outcomes.
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(folder.ReadFile("victim.txt"), "precious");
    // A planted link is still a link afterwards; a FIFO is never one.
    EXPECT_EQ(IsLink(folder, c.name), !c.fifo);
    EXPECT_FALSE(IsLink(folder, "data/config.ini"));
    // The floor was built whole all the same: walls on the play screen.
    EXPECT_NE(folder.ReadFile("dump.txt").find("###"), std::string::npos);
  }
}

TEST_F(WrittenFiles, AConfigurationThatIsALinkIsWrittenThrough) {
  // The real configuration moves to settings.ini and config.ini becomes a relative link to it. The
  // game must write through the link and keep it, and the start counter goes from 0 to 1.
  std::filesystem::rename(folder.Path() + "/data/config.ini", folder.Path() + "/settings.ini");
  ASSERT_EQ(::symlink("../settings.ini", (folder.Path() + "/data/config.ini").c_str()), 0);
  const ProgramResult run = Play(folder);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsLink(folder, "data/config.ini"));
  EXPECT_NE(folder.ReadFile("settings.ini").find("gameid=1"), std::string::npos);
  EXPECT_NE(folder.ReadFile("settings.ini").find("[difficulty]"), std::string::npos);
}

TEST_F(WrittenFiles, AFullDiskIsSaidAndRequestedOutputsAreNotKept) {
  // The shell's file size limit stands in for a full disk: past 16 KiB every write fails.
  std::string script;
  // Two hundred move pairs make the recording grow past the size limit.
  for (int i = 0; i < 200; ++i) script += "<Right> <Left> ";
  folder.WriteFile("keys.txt", kNewGame + script + "\n");
  // ulimit -f counts 512-byte blocks, so 32 blocks is 16 KiB. Ignoring SIGXFSZ makes an oversized
  // write fail with "File too large" instead of ending the process. exec runs the game in the
  // shell's own process.
  const std::string run = "-c \"ulimit -f 32 && trap '' XFSZ && exec '" + ProgramPath() +
                          "' --headless --seed 7 --keys keys.txt --record play.rec\"";
  const ProgramResult full = RunProgram(folder.Path(), run, false, "", "/bin/sh");
  EXPECT_TRUE(full.finished);
  // Status 1 and no play.rec: the failed recording is reported and removed rather than left half
  // written.
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("vorlan: the recording 'play.rec' could not be written (File too large); it is not kept\n"),
            std::string::npos)
      << full.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/play.rec"));
}

TEST_F(WrittenFiles, TheStartCounterStopsAtItsTop) {
  std::string config = folder.ReadFile("data/config.ini");
  // 8 is the length of "gameid=0"; the counter starts at the largest int, 2147483647.
  config.replace(config.find("gameid=0"), 8, "gameid=2147483647");
  folder.WriteFile("data/config.ini", config);
  const ProgramResult run = Play(folder);
  EXPECT_EQ(run.status, 0) << run.err;
  // The value is written back unchanged, and both log lines appear.
  EXPECT_NE(folder.ReadFile("data/config.ini").find("gameid=2147483647"), std::string::npos);
  EXPECT_NE(folder.Log().find("[InitGame] The start count is at its highest value, 2147483647; it stays there\n"),
            std::string::npos);
  EXPECT_NE(folder.Log().find("[InitGame] Game ID: 2147483647\n"), std::string::npos);
}

}  // namespace

TEST(FloorMap, AFloorThatCannotBeWrittenIsBuiltFromMemory) {
  TempGameFolder folder;
  folder.CopyShipped("data/GenMap.txt");
  // Seed 4321 writes data/temp.txt as 20 × 81 = 1620 bytes and keeps nothing in memory.
  lgBuildTemplateMap(4321);
  const std::string written = folder.ReadFile("data/temp.txt");
  ASSERT_EQ(written.size(), 20u * 81u);
  EXPECT_TRUE(lgMapInMemory().empty());
  std::filesystem::remove(folder.Path() + "/data/temp.txt");
  // Writes fail from the first one while the same seed rebuilds, so the floor has to come from
  // memory.
  SafeWriteFailAfter(0);
  lgBuildTemplateMap(4321);
  SafeWriteFailAfter(-1);
  EXPECT_EQ(lgMapInMemory(), written);  // the very floor the file would have held
}

// Each case parses a command line and asks OutputPathClash whether an output would overwrite an
// input, a game file or another output. Paths are matched after resolving ./, .., symbolic links
// and hard links. A game file counts even before it exists, as Log.txt does here, and overwriting
// an unrelated old.rec is allowed.
TEST(OutputPaths, OutputsThatWouldOverwriteInputsOrGameFilesAreRefused) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  folder.WriteFile("k.keys", "<Down>\n");
  folder.WriteFile("r.rec", "VORLAN-RECORDING 1\n");
  folder.WriteFile("old.rec", "an old recording\n");
  ASSERT_EQ(::symlink("data/config.ini", "config-link"), 0);
  ASSERT_EQ(::link("data/GenMap.txt", "genmap-hard"), 0);
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty when allowed
  };
  const std::string own = "; it would be overwritten";
  const Case cases[] = {
      {{"--record", "data/config.ini"}, "--record data/config.ini is the game's own file data/config.ini" + own},
      {{"--keys", "k.keys", "--record", "k.keys"}, "--record k.keys is the file given to --keys" + own},
      {{"--replay", "r.rec", "--dump-screen", "./r.rec"}, "--dump-screen ./r.rec is the file given to --replay" + own},
      {{"--dump-screen", "data/config.ini"}, "--dump-screen data/config.ini is the game's own file data/config.ini" + own},
      {{"--record", "data/GenMap.txt"}, "--record data/GenMap.txt is the game's own file data/GenMap.txt" + own},
      {{"--record", "data/../data/talk.lua"}, "--record data/../data/talk.lua is the game's own file data/talk.lua" + own},
      {{"--screenshot", "data/DXData/mouse.bmp"},
       "--screenshot data/DXData/mouse.bmp is the game's own file data/DXData/mouse.bmp" + own},
      {{"--record", "Log.txt"}, "--record Log.txt is the game's own file Log.txt" + own},  // not there yet
      {{"--record", "data/temp.txt"}, "--record data/temp.txt is the game's own file data/temp.txt" + own},
      {{"--record", "config-link"}, "--record config-link is the game's own file data/config.ini" + own},
      {{"--record", "genmap-hard"}, "--record genmap-hard is the game's own file data/GenMap.txt" + own},
      {{"--record", "a.rec", "--dump-screen", "a.rec"}, "--dump-screen a.rec is also the file of --record"},
      {{"--record", "old.rec", "--dump-screen", "data/new.txt", "--keys", "k.keys"}, ""},
  };
  for (const Case& c : cases) {
    // argv[0] is the program name; the const_cast only fits the char** parameter, and the strings
    // stay alive in c.args for the loop body.
    std::vector<char*> argv = {const_cast<char*>("vorlan")};
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    const CommandLine cl = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // Every case must parse; the refusal comes from OutputPathClash alone.
    ASSERT_EQ(cl.error, "") << c.args.front();
    EXPECT_EQ(OutputPathClash(cl, folder.Path(), ""), c.error) << c.args.back();
  }
}

TEST_F(WrittenFiles, AClashIsRefusedBeforeAnythingIsWritten) {
  const std::string config = folder.ReadFile("data/config.ini");
  const ProgramResult run = RunProgram(folder.Path(), "--headless --seed 7 --keys keys.txt --record data/config.ini");
  // Status 2 and config.ini unchanged byte for byte: the clash stops the run before anything is
  // written.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "vorlan: --record data/config.ini is the game's own file data/config.ini; it would be overwritten\n");
  EXPECT_EQ(folder.ReadFile("data/config.ini"), config);
}

TEST_F(WrittenFiles, HangUpEndsTheRunWholeAndABrokenPipeIsNoEnd) {
  // Two million idle keys keep the game running long enough for the signals to arrive mid-run.
  folder.WriteFile("keys.txt", "<idle>*1000000 <idle>*1000000\n");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit with 100 or 101 marks a failed chdir or exec in the child, without running the test
    // process's exit handlers.
    if (::chdir(folder.Path().c_str()) != 0) ::_exit(100);
    ::execl(ProgramPath().c_str(), "vorlan", "--headless", "--seed", "3", "--keys", "keys.txt", "--record", "r.rec",
            static_cast<char*>(nullptr));
    ::_exit(101);
  }
  ASSERT_GT(pid, 0);
  // Once the frame loop runs (its first line is in the log), the signals come.
  for (int i = 0; i < 12000 && folder.Log().find("[Debug] Main\n") == std::string::npos; ++i) ::usleep(10000);
  ::kill(pid, SIGPIPE);
  ::kill(pid, SIGHUP);
  // After SIGPIPE and then SIGHUP, the game must exit on its own with status 0 rather than die of
  // either signal.
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string rec = folder.ReadFile("r.rec");
  // rfind from size - 2 skips the final newline and finds the one before the last line, whose
  // first four characters must be "end ", so the recording was closed whole.
  EXPECT_EQ(rec.substr(rec.rfind('\n', rec.size() - 2) + 1, 4), "end ");
}
