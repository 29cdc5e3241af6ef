/*
 * Feeds the careful climber's keys to the game in real time, one action every 1/pace seconds, and
 * lets the player speed it up, slow it down or take over. AutoplayStart resets the shared state
 * and the climber; until it is called, AutoplayNext leaves the frame's input untouched.
 */
#include "play/autoplay.h"

#include <algorithm>
#include <chrono>

#include "display/window.h"
#include "play/climb_autopilot.h"
#include "shell/game_state.h"

namespace {

// Each '+' multiplies the pace and each '-' divides it: 10 becomes 15, then 22.5, clamped to
// 1..60.
constexpr double kPaceStep = 1.5;
constexpr double kResultsSeconds = 4.0;  // the victory or defeat screen stays this long

using Clock = std::chrono::steady_clock;

struct Autoplay {
  bool active = false;
  double pace = kAutoplayPace;
  Clock::time_point nextAction{};
  Clock::time_point resultsShown{};
  bool onResults = false;
};
Autoplay autoplay;

}  // namespace

void AutoplayStart() {
  autoplay = Autoplay{};
  autoplay.active = true;
  autoplay.nextAction = Clock::now();
  ClimbReset(ClimbStyle::kCareful);
}

bool AutoplayActive() { return autoplay.active; }
double AutoplayPace() { return autoplay.pace; }

bool AutoplayNext() {
  if (!autoplay.active) return true;
  if (lastChar != 0 || lastKey != 0) {
    if (lastChar == '+' || lastChar == '-') {
      autoplay.pace = lastChar == '+' ? autoplay.pace * kPaceStep : autoplay.pace / kPaceStep;
      autoplay.pace = std::clamp(autoplay.pace, kAutoplayPaceMin, kAutoplayPaceMax);
      StoreScriptKey(ScriptKey{.idle = 1});
      return true;
    }
    // The player takes over from here, back in play when the climber was in a menu or aiming.
    autoplay.active = false;
    ScriptKey leave;
    leave.idle = gameMode == MODE_MENU || gameMode == MODE_TARGET ? 0 : 1;
    leave.vk = kVkEscape;
    StoreScriptKey(leave);
    return true;
  }
  const Clock::time_point now = Clock::now();
  // The world's owed turns run at once, as after a player's key.
  if (gameMode == MODE_PLAY && TurnDue()) {
    StoreScriptKey(ScriptKey{.idle = 1});
    return true;
  }
  const bool results = gameMode == MODE_VICTORY || gameMode == MODE_DEFEAT;
  // The start time is taken only on the first results frame, so the wait counts from when the
  // screen appeared.
  if (results && !autoplay.onResults) autoplay.resultsShown = now;
  autoplay.onResults = results;
  if (now < autoplay.nextAction ||
      (results && now - autoplay.resultsShown < std::chrono::duration<double>(kResultsSeconds))) {
    StoreScriptKey(ScriptKey{.idle = 1});
    return true;
  }
  // Each due time follows the last by 1/pace seconds, but never starts from more than a second
  // ago, so a stall brings no burst of catch-up keys.
  autoplay.nextAction = std::max(autoplay.nextAction, now - std::chrono::seconds(1)) +
                        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / autoplay.pace));
  StoreScriptKey(ClimbKey());
  return true;
}
