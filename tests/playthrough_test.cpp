// Whole runs played from key scripts through the headless driver, as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/text_screen.h"
#include "shell/game_state.h"
#include "play/headless_driver.h"
#include "support/play_field.h"
#include "support/temp_folder.h"
#include "world/location.h"

namespace {

std::string ReadSourceFile(const char* relative) {
  std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Playthrough, DevModeClimbsToTheThroneRoomAndWins) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  const std::string script = ReadSourceFile("tests/scripts/win_dev_mode.keys");
  ASSERT_FALSE(script.empty());

  HeadlessDriver driver;
  driver.Start(1);
  ASSERT_TRUE(driver.Play(script)) << driver.Error();

  // The climb: every floor entered by stairs, the last one the Throne Room.
  const std::string log = folder.Log();
  const char* floors[] = {
      "Entrance 1/1 (danger:100)",         "Armoury 1/2 (danger:200)",
      "Armoury 2/2 (danger:400)",          "Training hall 1/4 (danger:300)",
      "Training hall 4/4 (danger:500)",    "Crypt 1/3 (danger:600)",
      "Crypt 3/3 (danger:700)",            "Hall of the dead 1/3 (danger:600)",
      "Hall of the dead 3/3 (danger:800)", "Necromancer's chamber 1/1 (danger:1000)",
      "Throne Room 1/1 (danger:1000)",
  };
  size_t at = 0;
  for (const char* f : floors) {
    at = log.find(std::string("[CLocation::MoveToLocation] ") + f, at);
    ASSERT_NE(at, std::string::npos) << "never entered " << f;
  }
  EXPECT_EQ(tower.name, "Throne Room");

  // Xelnox died by the hero's hand, and the victory screen shows the results.
  EXPECT_EQ(CountMessages("The Xelnox the Evil sorcerer is killed!"), 1);
  EXPECT_EQ(gameRecord.victory, 1);
  EXPECT_EQ(gameMode, MODE_VICTORY);
  const std::string screen = ScreenDump();
  EXPECT_NE(screen.find("You have won!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("The evil sorcerer has been slain."), std::string::npos);
  EXPECT_NE(screen.find("Game results"), std::string::npos);
  EXPECT_NE(log.find("[TimeStamp] 'Victory' "), std::string::npos);

  // Space returns to the title.
  ASSERT_TRUE(driver.Play("<Space>"));
  EXPECT_EQ(gameMode, MODE_TITLE);
}

}  // namespace
