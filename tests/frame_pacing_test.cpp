// The frame loop's pacing as a front end sees it: frames that pay the world's owed turns are not
// held back, but a trail on the map lasts a count of shown frames, so its frames keep the pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/creature.h"
#include "magic/spells.h"
#include "play/headless_driver.h"
#include "shell/main_loop.h"
#include "support/play_field.h"
#include "world/map_grid.h"

namespace {

struct Waits {
  int paced = 0, hurried = 0;
  int pacedOverTrail = 0, hurriedOverTrail = 0;
};
Waits waits;
std::vector<ScriptKey> keys;
size_t nextKey = 0;

bool StartNothing(std::string&) { return true; }
bool ReadNothing(bool) { return true; }
void Nothing() {}
void CountWait(bool hurry) {
  ++(hurry ? waits.hurried : waits.paced);
  if (mapEffectShowing()) ++(hurry ? waits.hurriedOverTrail : waits.pacedOverTrail);
}
bool NextKey() {
  if (nextKey >= keys.size()) return false;
  StoreScriptKey(keys[nextKey++]);
  return true;
}
const FrontEnd kCounting = {StartNothing, ReadNothing, Nothing, CountWait, Nothing};
const InputSource kKeys{NextKey, false};

using FramePacing = PlayScenario;

// Plays the keys through the frame loop with the counting front end.
void PlayThroughLoop(const std::string& script) {
  std::string error;
  keys.clear();
  ASSERT_TRUE(ParseKeyScript(script, keys, error)) << error;
  waits = Waits{};
  nextKey = 0;
  MainRun run;
  run.frontEnd = &kCounting;
  run.source = &kKeys;
  while (MainNextInput(run) == NextInput::kFrame && MainRunFrame(run)) {
  }
}

TEST_F(FramePacing, TrailFramesKeepThePaceAndOwedTurnsDoNot) {
  // A lightning beam at the Orc: the world's turn after it falls while the trail shows.
  LayLevel({"########",
            "#@...2.#",
            "########"});
  HeroCreature().stat[STAT_MANA] = 5;
  ResetSpellShot();
  PlayThroughLoop("<F2> 6 <idle>*20");
  EXPECT_GE(waits.pacedOverTrail, 9) << "the trail is shown for ten paced frames";
  EXPECT_EQ(waits.hurriedOverTrail, 0);

  // Steps in an empty room: the world's turn after each follows at once.
  LayLevel({"######",
            "#@...#",
            "######"});
  PlayThroughLoop("<Right> <idle> <Right> <idle>");
  EXPECT_EQ(waits.hurried, 2);
  EXPECT_EQ(waits.hurriedOverTrail + waits.pacedOverTrail, 0);
}

}  // namespace
