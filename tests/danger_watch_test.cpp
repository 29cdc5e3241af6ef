// The danger that stops a held key's auto-repeat: damage to the hero, a monster coming into view.
#include <gtest/gtest.h>

#include "creatures/creature.h"
#include "creatures/stats.h"
#include "shell/danger_watch.h"
#include "support/play_field.h"
#include "world/map_grid.h"

namespace {

using DangerWatch = PlayScenario;

TEST_F(DangerWatch, DamageAndANewcomerInViewAreDangerAndNothingElseIs) {
  LayLevel({"##########",
            "#@.......#",
            "#####+####",
            "#####3####",
            "##########"});
  ASSERT_TRUE(driver.Play("<idle>"));
  DangerWatchReset();
  EXPECT_FALSE(DangerArrived());  // the first look only takes note
  ASSERT_TRUE(driver.Play("<Right>"));
  EXPECT_FALSE(DangerArrived());  // a step in an empty room
  HeroCreature().stat[STAT_HP] -= 1;
  EXPECT_TRUE(DangerArrived());
  EXPECT_FALSE(DangerArrived());
  HeroCreature().stat[STAT_HP] += 3;  // healing is no danger
  EXPECT_FALSE(DangerArrived());
  MakeMonster(2, 7, 1);
  mapComputeFov();
  EXPECT_TRUE(DangerArrived());
  EXPECT_FALSE(DangerArrived());  // the same monster still in view
}

}  // namespace
