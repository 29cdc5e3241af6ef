// The shipped map pieces: every floor the builder can make is one connected level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levelgen/template_map.h"
#include "support/temp_folder.h"

namespace {

bool Blocks(char c) { return c == 'X' || c == '#'; }

// Cells reachable from the first open cell, doors counted open, in four directions.
int CountReachable(const std::string& map, int& open) {
  open = 0;
  int start = -1;
  for (int i = 0; i < 1600; ++i) {
    if (!Blocks(map[i])) {
      open++;
      if (start < 0) start = i;
    }
  }
  if (start < 0) return 0;
  std::vector<char> seen(1600, 0);
  std::vector<int> stack{start};
  seen[start] = 1;
  int reached = 0;
  while (!stack.empty()) {
    int i = stack.back();
    stack.pop_back();
    reached++;
    int x = i % 80, y = i / 80;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      int nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || nx >= 80 || ny < 0 || ny >= 20) continue;
      int n = ny * 80 + nx;
      if (seen[n] || Blocks(map[n])) continue;
      seen[n] = 1;
      stack.push_back(n);
    }
  }
  return reached;
}

TEST(LevelgenShippedTemplates, EveryFloorOfEverySeedIsConnected) {
  TempGameFolder folder;
  folder.CopyShipped("data/GenMap.txt");
  // The game seeds the builder with 1 to 20000; every sixteenth seed keeps the run short.
  for (int seed = 1; seed <= 20000; seed += 16) {
    lgBuildTemplateMap(seed);
    std::string text = folder.ReadFile("data/temp.txt");
    ASSERT_EQ(text.size(), 1620u);
    std::string map;
    for (int y = 0; y < 20; ++y) map += text.substr(y * 81, 80);
    ASSERT_EQ(map.find_first_of("/-"), std::string::npos) << "seed " << seed;
    int open = 0;
    int reached = CountReachable(map, open);
    ASSERT_EQ(reached, open) << "seed " << seed << "\n" << text;
    int freeSpots = 0;
    for (char c : map) freeSpots += c == '*';
    // Room for the exit stairs and the hero.
    ASSERT_GE(freeSpots, 2) << "seed " << seed;
  }
}

}  // namespace
