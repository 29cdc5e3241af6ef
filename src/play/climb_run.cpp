/*
 * Plays one seeded climb by calling the game's frame function directly, and gathers the outcome
 * into a ClimbResult. Each frame gets an idle key while the world owes turns, otherwise the
 * climber's key. The reset order is game state, seed, climber memory, then InitGame, so a seed and
 * style replay the same climb. The run stops at victory or defeat, at the turn limit, at the frame
 * cap, or when the frame function returns 0.
 */
#include "play/climb_run.h"

#include <chrono>
#include <cstdio>

#include "creatures/creature.h"
#include "display/window.h"
#include "foundation/random.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "world/location.h"

ClimbResult ClimbRun(uint32_t seed, ClimbStyle style, int32_t maxTurns) {
  const auto start = std::chrono::steady_clock::now();
  ClimbResult result;
  ResetGameState();
  RandomSeed(seed);
  ClimbReset(style);
  InitGame();
  StoreScriptKey(ScriptKey{.idle = 1});
  bool playing = false;
  int32_t floorKey = -1;
  // A hero who never gets a turn must not hold the run forever.
  const int64_t maxFrames = 20ll * maxTurns + 1000;
  for (int64_t frame = 0; frame < maxFrames; ++frame) {
    // A zero return ends the program's loop. The result then keeps ended false and is reported as
    // unfinished.
    if (MainFrame() == 0) break;
    ++frameCounter;
    // Frames on the title before play first begins are not counted. Once set, the flag stays on
    // through later screens.
    if (gameMode == MODE_PLAY && !playing) playing = true;
    if (playing) {
      // Packs stage, location and floor into one number; for example, stage 2, location 5, floor 3
      // gives 20503. Two floors stay distinct only while the floor and the location id are below
      // 100.
      const int32_t key = tower.stage * 10000 + tower.locationId * 100 + tower.floor;
      if (gameMode == MODE_PLAY && key != floorKey) {
        floorKey = key;
        ++result.floorsEntered;
      }
      if (gameMode == MODE_VICTORY || gameMode == MODE_DEFEAT) {
        result.ended = true;
        result.victory = gameMode == MODE_VICTORY;
        break;
      }
      // This test comes after the end test, so a victory on the limiting turn still counts as
      // ended.
      if (gameRecord.turns >= maxTurns) break;
    }
    // The world's owed turns run on frames without input, as after a player's key.
    StoreScriptKey(gameMode == MODE_PLAY && TurnDue() ? ScriptKey{.idle = 1} : ClimbKey());
  }
  result.location = tower.name;
  result.floor = tower.floor;
  result.floors = tower.floors;
  result.turns = gameRecord.turns;
  result.level = HeroCreature().stat[STAT_LEVEL];
  result.fallbacks = ClimbFallbacks();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::string ClimbSummary(uint32_t seed, const ClimbResult& r) {
  char line[256];
  std::snprintf(line, sizeof line,
                "seed=%u result=%s location='%s' floor=%d/%d floors=%d turns=%d level=%d fallbacks=%d seconds=%.2f",
                seed, r.victory ? "victory" : r.ended ? "death" : "unfinished", r.location.c_str(), r.floor,
                r.floors, r.floorsEntered, r.turns, r.level, r.fallbacks, r.seconds);
  return line;
}
