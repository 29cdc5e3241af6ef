// The player's folder: where an installed or unwritable game keeps the files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/game_path.h"
#include "foundation/log.h"
#include "levelgen/template_map.h"
#include "shell/config_file.h"
#include "shell/game_main.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Points the game's written files at a folder for one test and back at the game folder after it.
class FilesFolder {
 public:
  explicit FilesFolder(const std::string& folder) { SetGameFilesFolder(folder); }
  ~FilesFolder() { SetGameFilesFolder(""); }
  FilesFolder(const FilesFolder&) = delete;
  FilesFolder& operator=(const FilesFolder&) = delete;
};

}  // namespace

TEST(PlayerFolder, WrittenFilesGoToTheFilesFolderAndDataIsReadFromTheGame) {
  TempGameFolder outside;
  TempGameFolder game;  // the working directory: the game folder
  game.CopyShipped("data");
  const std::string before = game.ReadFile("data/config.ini");
  outside.WriteFile("config.ini", "[test]\ngameid=41\n");
  {
    FilesFolder files(outside.Path());
    InitGame();
    lgBuildTemplateMap(5);
  }
  EXPECT_EQ(outside.ReadFile("config.ini"), "[test]\ngameid=42\n");
  EXPECT_NE(outside.ReadFile("Log.txt").find("[InitGame] Game ID: 42"), std::string::npos);
  // The text art still came from the game folder.
  EXPECT_EQ(outside.ReadFile("Log.txt").find("CAscii"), std::string::npos) << outside.ReadFile("Log.txt");
  EXPECT_EQ(outside.ReadFile("temp.txt").size(), 20u * 81u);
  EXPECT_FALSE(fs::exists(game.Path() + "/Log.txt"));
  EXPECT_FALSE(fs::exists(game.Path() + "/data/temp.txt"));
  EXPECT_EQ(game.ReadFile("data/config.ini"), before);
}

namespace {

constexpr const char* kKeys = "<Down> <Enter> <Right>*3 <idle>\n";

std::string MakeTempDir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  char* made = ::mkdtemp(pattern.data());
  return made != nullptr ? made : "";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A game installed under a temporary prefix, as make install lays it out, with a working folder
// beside it to start it from and a home folder for the player.
class Installed {
 public:
  Installed() : root(MakeTempDir("vorlan-installed")) {
    fs::create_directories(root + "/prefix/games");
    fs::copy_file(ProgramPath(), Program());
    fs::create_directories(Data());
    fs::copy(fs::path(VORLAN_SOURCE_DIR) / "data", Data(), fs::copy_options::recursive);
    fs::remove(Data() + "/temp.txt");
    // A stray data folder in the working folder must not be taken for the game's.
    fs::create_directories(Work() + "/data");
    std::ofstream(Work() + "/keys.txt") << kKeys;
    fs::create_directories(Home());
  }
  ~Installed() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  std::string Program() const { return root + "/prefix/games/vorlan"; }
  std::string Data() const { return root + "/prefix/share/games/vorlan-didir/data"; }
  std::string Work() const { return root + "/work"; }
  std::string Home() const { return root + "/home"; }
  std::string Files() const { return Home() + "/.local/share/vorlan-didir"; }
  const std::string& Root() const { return root; }

  ProgramResult Play(const std::string& environment, const std::string& more = "") const {
    return RunProgram(Work(), "--headless --seed 4 --keys keys.txt --dump-screen dump.txt " + more, false,
                      "-u XDG_DATA_HOME " + environment, Program());
  }
  bool ShowsGame() const { return ReadAll(Work() + "/dump.txt").find("F1-Magic missile") != std::string::npos; }

  // Every file of the install with its size and time: any write shows.
  std::string Snapshot() const {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(root + "/prefix")) {
      std::error_code ec;
      out += e.path().string() + " " + std::to_string(e.is_regular_file(ec) ? e.file_size(ec) : 0) + " " +
             std::to_string(fs::last_write_time(e.path(), ec).time_since_epoch().count()) + "\n";
    }
    return out;
  }

 private:
  std::string root;
};

}  // namespace

// Root can write the installed folder, so only the layout keeps the game out of it.
TEST(PlayerFolder, WithoutAPlayersFolderTheInstalledGamePlaysAndWritesNothing) {
  struct Case {
    const char* what;
    std::string environment;  // %R stands for the test's folder
  };
  const Case cases[] = {
      {"HOME unset", "-u HOME"},
      {"HOME empty", "HOME="},
      {"HOME a file", "HOME=%R/a-file"},
      {"XDG_DATA_HOME under a file", "HOME=%R/home XDG_DATA_HOME=%R/a-file/share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installed game;
    std::ofstream(game.Root() + "/a-file") << "not a folder\n";
    std::string env = c.environment;
    for (size_t at; (at = env.find("%R")) != std::string::npos;) env.replace(at, 2, game.Root());
    const std::string before = game.Snapshot();
    ProgramResult run = game.Play(env);
    ASSERT_TRUE(run.finished) << "the game hung";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(game.ShowsGame());
    EXPECT_EQ(Count(run.err, "cannot be made or written"), 1u) << run.err;
    EXPECT_EQ(game.Snapshot(), before) << "the installed files were written";
    EXPECT_FALSE(fs::exists(game.Home() + "/.local")) << run.err;
  }
}

TEST(PlayerFolder, ADamagedPlayersConfigIsReadLikeADamagedShippedOne) {
  Installed game;
  fs::create_directories(game.Files());
  std::ofstream(game.Files() + "/config.ini", std::ios::binary) << std::string("\x01\x02\xff[test]\ngameid=zz\n", 20);
  ProgramResult run = game.Play("HOME=" + game.Home());
  ASSERT_TRUE(run.finished) << "the game hung";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(game.ShowsGame());
  EXPECT_EQ(run.err, "") << "an existing player's folder is not announced";
  const std::string log = ReadAll(game.Files() + "/Log.txt");
  EXPECT_NE(log.find("[Config] '" + game.Files() + "/config.ini' has control bytes"), std::string::npos) << log;
  EXPECT_NE(log.find("Game ID: 1"), std::string::npos) << log;
  EXPECT_NE(ReadAll(game.Files() + "/config.ini").find("gameid=1"), std::string::npos);
}

// The second game keeps its own log and floor map; the settings file stays whole.
TEST(PlayerFolder, TwoGamesAtOnceKeepTwoLogsAndOneWholeConfig) {
  Installed game;
  // The first game runs without a key script until it is stopped.
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    if (::chdir(game.Work().c_str()) != 0) ::_exit(127);
    ::setenv("HOME", game.Home().c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::execl(game.Program().c_str(), "vorlan", "--headless", "--seed", "9", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string firstLog = game.Files() + "/Log.txt";
  for (int i = 0; i < 600 && ReadAll(firstLog).find("[Debug] Main") == std::string::npos; ++i) ::usleep(50000);
  ASSERT_NE(ReadAll(firstLog).find("[Debug] Main"), std::string::npos) << "the first game did not start";

  ProgramResult second = game.Play("HOME=" + game.Home());
  // A few more at once, all counting their starts in the same file.
  std::string together;
  for (int i = 0; i < 6; ++i)
    together += "env -u XDG_DATA_HOME HOME='" + game.Home() + "' timeout -s KILL 120 '" + game.Program() +
                "' --headless --keys keys.txt >/dev/null 2>&1 & ";
  EXPECT_EQ(std::system(("cd '" + game.Work() + "' && " + together + "wait").c_str()), 0);
  ::kill(first, SIGTERM);
  int status = 0;
  ::waitpid(first, &status, 0);

  ASSERT_TRUE(second.finished) << "the second game hung";
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(game.ShowsGame());
  // The first log is the first game's alone: begun once, one start counted.
  EXPECT_EQ(Count(ReadAll(firstLog), "[Debug] Begin"), 1u) << ReadAll(firstLog);
  EXPECT_EQ(Count(ReadAll(firstLog), "Game ID:"), 1u) << ReadAll(firstLog);
  const std::string secondLog = ReadAll(game.Files() + "/Log-2.txt");
  EXPECT_NE(secondLog.find("[Debug] The End"), std::string::npos) << secondLog;
  EXPECT_TRUE(fs::exists(game.Files() + "/temp-2.txt"));
  const std::string config = ReadAll(game.Files() + "/config.ini");
  EXPECT_NE(config.find("\nlevelstart=20\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\nlevelprogress=39\n"), std::string::npos) << config;
  EXPECT_EQ(Count(config, "gameid="), 1u) << config;
  EXPECT_EQ(config.find(".tmp"), std::string::npos);
  for (const auto& e : fs::directory_iterator(game.Files()))
    EXPECT_EQ(e.path().string().find("config.ini."), std::string::npos) << "left behind: " << e.path();
}

// A portable game folder the player cannot write sends the game's files to the player's folder.
TEST(PlayerFolder, AnUnwritableGameFolderUsesThePlayersFolder) {
  TempGameFolder outside;
  TempGameFolder folder;
  folder.CopyShipped("data");
  folder.WriteFile("keys.txt", kKeys);
  const std::string home = outside.Path() + "/home";
  fs::create_directories(home);
  if (::geteuid() == 0) {
    // The player is another user: his home is his, the game folder is not.
    for (const std::string& p : {outside.Path(), home}) (void)::chown(p.c_str(), 65534, 65534);
  }
  std::error_code ec;
  std::vector<fs::path> all{folder.Path()};
  for (auto it = fs::recursive_directory_iterator(folder.Path(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    all.push_back(it->path());
  const auto readOnly = fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
  for (const fs::path& p : all) fs::permissions(p, readOnly, ec);
  fs::permissions(folder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add, ec);
  ProgramResult run = RunProgram(folder.Path(), "--headless --seed 7 --keys keys.txt", true,
                                 "-u XDG_DATA_HOME HOME=" + home);
  for (const fs::path& p : all) fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
  ASSERT_TRUE(run.finished) << "the game hung";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("cannot be written; the game's own files (Log.txt, config.ini, temp.txt) are kept in " + home +
                         "/.local/share/vorlan-didir"),
            std::string::npos)
      << run.err;
  EXPECT_NE(ReadAll(home + "/.local/share/vorlan-didir/Log.txt").find("Game ID: 1"), std::string::npos);
  EXPECT_TRUE(fs::exists(home + "/.local/share/vorlan-didir/temp.txt"));
  EXPECT_FALSE(fs::exists(folder.Path() + "/Log.txt"));
}
