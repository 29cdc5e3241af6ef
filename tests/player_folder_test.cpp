// The player's folder: where an installed or unwritable game keeps the files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/game_path.h"
#include "foundation/log.h"
#include "levelgen/template_map.h"
#include "shell/config_file.h"
#include "shell/game_main.h"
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
