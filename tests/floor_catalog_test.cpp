#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "play/floor_catalog.h"
#include "support/temp_folder.h"

namespace {

// The catalog holds this many floors per seed: enough to climb every stage of the tower.
constexpr int kCatalogFloors = 16;

std::string ReadCatalog(int seed) {
  char name[64];
  std::snprintf(name, sizeof name, "/tests/floors/seed_%02d.txt", seed);
  std::ifstream in(std::string(VORLAN_SOURCE_DIR) + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// "line N: expected '...' got '...'" for the first line that differs, "" when equal.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool he = static_cast<bool>(std::getline(e, le));
    const bool ha = static_cast<bool>(std::getline(a, la));
    if (!he && !ha) return "";
    if (he != ha || le != la)
      return "line " + std::to_string(line) + ": expected '" + (he ? le : "<end>") + "' got '" + (ha ? la : "<end>") + "'";
  }
}

// Level building must only change on purpose: tools/rerecord.sh writes the catalog anew and the
// diff shows what changed.
TEST(FloorCatalog, SeedsOneToFiftyBuildTheCatalogedFloors) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  for (int seed = 1; seed <= 50; ++seed) {
    const std::string expected = ReadCatalog(seed);
    ASSERT_FALSE(expected.empty()) << "no catalog for seed " << seed;
    EXPECT_EQ(FirstDifference(expected, DumpFloors(static_cast<uint32_t>(seed), kCatalogFloors)), "")
        << "seed " << seed;
  }
}

TEST(FloorCatalog, EveryStageIsReachedAndSameSeedSameFloors) {
  TempGameFolder folder;
  folder.CopyShipped("data");
  const std::string odd = DumpFloors(3, kCatalogFloors);
  const std::string even = DumpFloors(4, kCatalogFloors);
  for (const char* place : {"Entrance 1/1", "Armoury 2/2", "Barracks 3/3", "Soldier quarters 4/4",
                            "Training hall 4/4", "Crypt 3/3", "Hall of the dead 3/3", "Unholy grounds 3/3",
                            "Necromancer's chamber 1/1", "Vampire nest 1/1", "Throne Room 1/1"})
    EXPECT_TRUE(odd.find(place) != std::string::npos || even.find(place) != std::string::npos) << place;
  EXPECT_EQ(DumpFloors(3, 2), odd.substr(0, DumpFloors(3, 2).size()));
  EXPECT_NE(odd.substr(0, 2000), even.substr(0, 2000));
}

}  // namespace
