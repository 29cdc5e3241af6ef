#pragma once
// One climb played to its end without a window and without drawing pixels, for measuring the
// game's difficulty: `vorlan --climb SEED STYLE` prints its summary line.
#include <cstdint>
#include <string>

#include "play/climb_autopilot.h"

// Turns after which a climb counts as unfinished.
constexpr int32_t kClimbMaxTurns = 200000;

struct ClimbResult {
  bool victory = false;
  bool ended = false;        // victory or death; false when the turn limit stopped it
  std::string location;      // where it ended
  int32_t floor = 0;
  int32_t floors = 0;
  int32_t floorsEntered = 0;  // floors the hero stood on, the first one included
  int32_t turns = 0;
  int32_t level = 0;
  int32_t fallbacks = 0;
  double seconds = 0;
};

// Starts the program's game afresh in the current game folder with the seed, and plays a
// New Game with the climber until victory, death or `maxTurns` turns.
ClimbResult ClimbRun(uint32_t seed, ClimbStyle style, int32_t maxTurns);
// "seed=S result=victory|death|unfinished location='NAME' floor=F/N floors=K turns=T level=L
// fallbacks=B seconds=W"
std::string ClimbSummary(uint32_t seed, const ClimbResult& result);
