// The files the game writes: links and special files are never followed, a full disk is said and
// leaves no half file, the start counter stops at its top.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/safe_write.h"
#include "levelgen/template_map.h"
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

ProgramResult Play(const TempGameFolder& folder) {
  return RunProgram(folder.Path(), "--headless --seed 7 --keys keys.txt --dump-screen dump.txt");
}

bool IsLink(const TempGameFolder& folder, const char* name) {
  struct stat st;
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
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(folder.ReadFile("victim.txt"), "precious");
    EXPECT_EQ(IsLink(folder, c.name), !c.fifo);
    EXPECT_FALSE(IsLink(folder, "data/config.ini"));
    // The floor was built whole all the same: walls on the play screen.
    EXPECT_NE(folder.ReadFile("dump.txt").find("###"), std::string::npos);
  }
}

TEST_F(WrittenFiles, AConfigurationThatIsALinkIsWrittenThrough) {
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
  for (int i = 0; i < 200; ++i) script += "<Right> <Left> ";
  folder.WriteFile("keys.txt", kNewGame + script + "\n");
  const std::string run = "-c \"ulimit -f 32 && trap '' XFSZ && exec '" + ProgramPath() +
                          "' --headless --seed 7 --keys keys.txt --record play.rec\"";
  const ProgramResult full = RunProgram(folder.Path(), run, false, "", "/bin/sh");
  EXPECT_TRUE(full.finished);
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("vorlan: the recording 'play.rec' could not be written (File too large); it is not kept\n"),
            std::string::npos)
      << full.err;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/play.rec"));
}

TEST_F(WrittenFiles, TheStartCounterStopsAtItsTop) {
  std::string config = folder.ReadFile("data/config.ini");
  config.replace(config.find("gameid=0"), 8, "gameid=2147483647");
  folder.WriteFile("data/config.ini", config);
  const ProgramResult run = Play(folder);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(folder.ReadFile("data/config.ini").find("gameid=2147483647"), std::string::npos);
  EXPECT_NE(folder.Log().find("[InitGame] The start count is at its highest value, 2147483647; it stays there\n"),
            std::string::npos);
  EXPECT_NE(folder.Log().find("[InitGame] Game ID: 2147483647\n"), std::string::npos);
}

}  // namespace

TEST(FloorMap, AFloorThatCannotBeWrittenIsBuiltFromMemory) {
  TempGameFolder folder;
  folder.CopyShipped("data/GenMap.txt");
  lgBuildTemplateMap(4321);
  const std::string written = folder.ReadFile("data/temp.txt");
  ASSERT_EQ(written.size(), 20u * 81u);
  EXPECT_TRUE(lgMapInMemory().empty());
  std::filesystem::remove(folder.Path() + "/data/temp.txt");
  SafeWriteFailAfter(0);
  lgBuildTemplateMap(4321);
  SafeWriteFailAfter(-1);
  EXPECT_EQ(lgMapInMemory(), written);  // the very floor the file would have held
}
