#pragma once
// A simple player that reads the game state and answers with the next key: it walks to the
// stairs and takes them, or seeks out monsters and fights them. The soak and the plans that
// make the test recordings use it; its keys go through the frame's input like a player's.
#include <cstdint>
#include <string>
#include <vector>

#include "play/headless_driver.h"

enum class AutopilotGoal {
  kStairs,
  kFight,
  kWin,  // fight; in dev mode the sorcerer gets the death ray (spells cost nothing there)
};

// The key that brings the hero one step nearer the goal: a bump into an adjacent monster when
// fighting, the action key on the stairs, a step along the shortest path otherwise; a wounded
// hero (below half his hit points, outside dev mode) waits for the monsters instead. The magic
// stairs screen is answered with Down until a location is chosen, then Enter; the menu and the
// quit question are left. A wait ("5") when there is nothing to do.
ScriptKey AutopilotKey(AutopilotGoal goal);
// In dev mode the autopilot presses the wizard's health key when the hero is below a third of
// his hit points, unless this is cleared. On by default.
extern bool autopilotHeals;

// A plan: "seed N", "keys TOKENS..." (key script tokens), "auto stairs [TURNS]" (walk to the
// stairs and take them: done when the floor changes or the magic stairs screen opens, or after
// TURNS turns, 3000 by default), "auto fight TURNS" and "auto win TURNS" (fight for TURNS turns,
// or until the hero is no longer in play or no monster is left), "auto choose SLOT" (on the magic stairs screen: select
// the slot and enter it) and "auto new" / "auto dev" (unless the hero is in play: back to the
// title from wherever the game stands and start a New Game / Dev. mode game), "heal on|off"
// (whether the autopilot uses the wizard's health key), "auto climb [TURNS]" (a careful climb
// of a new normal game to its end: victory or death, or TURNS turns, 200000 by default).
// '#' starts a comment line.
struct PlanStep {
  enum Kind { kKeys, kStairs, kFight, kWin, kChoose, kNewGame, kHeal, kClimb } kind = kKeys;
  std::vector<ScriptKey> keys;
  int32_t turns = 0;
  int32_t titleEntry = 1;  // auto new: 1, auto dev: 2; auto choose: the slot
  int32_t line = 0;
};
struct Plan {
  bool hasSeed = false;
  uint32_t seed = 0;
  std::vector<PlanStep> steps;
};
bool PlanParse(const std::string& text, Plan& plan, std::string& error);

// --plan FILE: Main takes its input from the plan. False with a message when it cannot be read.
bool PlanLoad(const char* fileName, Plan& plan, std::string& error);
void PlanStartProgram(const Plan& plan);
bool PlanActive();
// Sets the next frame's input; false when the plan is used up.
bool PlanNext();
