#pragma once
// Hand-drawn levels for tests of moving, fighting and items on the map.
//
// Rows are laid from cell (0, 0); every cell the picture leaves out is wall.
//   '#' wall   '.' floor   '+' closed door   '/' open door   'P' pool to drink from
//   '>' stairs on   '@' the hero on floor   '2'..'9' a monster of that creature index on floor
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/headless_driver.h"
#include "support/temp_folder.h"

struct Creature;

// A real run in a fresh game folder: the shipped data copied in, the program started with a
// fixed seed and "New Game" chosen on the title. The message log starts empty.
class PlayScenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempGameFolder folder;
  HeadlessDriver driver;
};

// Replaces the level with the picture, keeping the hero's record, and moves him to '@'.
// Monsters are made with MakeMonster and have 50 hit points.
void LayLevel(const std::vector<std::string>& rows);

// A plain hero in creature slot 1 (party 1, 30 hit points, 10 mana), for tests without a game.
Creature& MakeHero(int x, int y);
// Gives the running game's hero a blow of 1 to 2 with bare hands, as a weapon would: his own
// kind's damage comes from the shipped difficulty and may be 0.
void ArmHero();
// A plain chaser ("Orc") in the given creature slot.
Creature& MakeMonster(int index, int x, int y, int hitPoints = 50);

// The message log's lines since it was last emptied (MessageLogReset), oldest first.
std::vector<std::string> Messages();
// How many of those lines contain the text.
int CountMessages(const std::string& text);
