#pragma once
// Shared set-up for the menu and item screen tests: a fresh game folder, the item kinds and
// spell table, an empty hero with a few statistics, empty containers and cleared input.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

struct Creature;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static Creature& Hero();
  // Text of `n` cells of row y from column x.
  static std::string At(int x, int y, int n);
  // Column of the first occurrence of text in row y, or -1.
  static int Find(int y, const std::string& text);

  TempGameFolder folder;
};
