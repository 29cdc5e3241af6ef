#include "play/autopilot.h"

#include <cstdio>
#include <sstream>

#include "creatures/creature.h"
#include "creatures/status.h"
#include "save/save_keeper.h"
#include "display/window.h"
#include "foundation/user_file.h"
#include "play/climb_autopilot.h"
#include "shell/game_state.h"
#include "world/location.h"
#include "world/map_grid.h"

namespace {

constexpr int kWallType = 1;
constexpr int kClosedDoorType = 3;
constexpr int kDefaultStairsTurns = 3000;
constexpr int kDefaultClimbTurns = 200000;
constexpr int kSettleFrames = 100;

ScriptKey CharKey(char c) {
  ScriptKey key;
  ParseKeyToken(std::string(1, c), key);
  return key;
}

ScriptKey NamedKey(const char* token) {
  ScriptKey key;
  ParseKeyToken(token, key);
  return key;
}

// Keypad digits: the hero steps with them whatever the keyboard layout.
ScriptKey StepKey(int dx, int dy) {
  static const char kDigits[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
  return CharKey(kDigits[dy + 1][dx + 1]);
}

bool IsFoe(int index) {
  if (index == 0 || index == playerIndex) return false;
  const Creature& c = creatures.At(index);
  return c.lifeState == LIFE_ACTIVE && c.party != 1;
}

bool IsTarget(AutopilotGoal goal, int x, int y) {
  const MapCell& c = mapCell(x, y);
  if (goal == AutopilotGoal::kStairs) return c.command == CMD_STAIRS_DOWN || c.command == CMD_STAIRS_UP;
  return IsFoe(c.creature);
}

// First step of a shortest path from the hero to the nearest target; false when none is reachable.
// A ghost walks through walls; monsters in the way are walked around unless `bump` is set.
bool FirstStep(AutopilotGoal goal, int hx, int hy, bool ghost, bool bump, int& dx, int& dy) {
  static int16_t from[MAP_WIDTH][MAP_HEIGHT];
  for (auto& column : from)
    for (int16_t& f : column) f = -1;
  int queue[MAP_WIDTH * MAP_HEIGHT];
  int head = 0, tail = 0;
  from[hx][hy] = static_cast<int16_t>(hx + hy * MAP_WIDTH);
  queue[tail++] = hx + hy * MAP_WIDTH;
  while (head < tail) {
    const int at = queue[head++];
    const int x = at % MAP_WIDTH, y = at / MAP_WIDTH;
    if ((x != hx || y != hy) && IsTarget(goal, x, y)) {
      int cx = x, cy = y;
      while (true) {
        const int prev = from[cx][cy];
        const int px = prev % MAP_WIDTH, py = prev / MAP_WIDTH;
        if (px == hx && py == hy) break;
        cx = px;
        cy = py;
      }
      dx = cx - hx;
      dy = cy - hy;
      return true;
    }
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (!mapValid(nx, ny) || from[nx][ny] != -1) continue;
        const MapCell& c = mapCell(nx, ny);
        // Monsters in the way are fought through; closed doors open at a bump.
        if (IsTarget(goal, nx, ny)) {
          // always enterable
        } else if (c.creature != 0 && !bump) {
          continue;
        } else if (!c.passable && c.type != kClosedDoorType && !(ghost && c.type == kWallType)) {
          continue;
        }
        from[nx][ny] = static_cast<int16_t>(at);
        queue[tail++] = nx + ny * MAP_WIDTH;
      }
    }
  }
  return false;
}

}  // namespace

bool autopilotHeals = true;

ScriptKey AutopilotKey(AutopilotGoal goal) {
  if (gameMode == MODE_STAIRS) return tower.locationId == 0 ? NamedKey("<Down>") : NamedKey("<Enter>");
  if (gameMode == MODE_TARGET) {
    // Aim at an adjacent monster, else give up the shot.
    const Creature& hero = creatures.At(playerIndex);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx != 0 || dy != 0) && IsFoe(mapCell(hero.x + dx, hero.y + dy).creature)) return StepKey(dx, dy);
    return NamedKey("<Esc>");
  }
  if (gameMode == MODE_MENU) return NamedKey("<Esc>");
  if (gameMode == MODE_QUIT_CONFIRM) return CharKey('n');
  if (gameMode != MODE_PLAY) return ScriptKey{.idle = 1};
  const Creature& hero = creatures.At(playerIndex);
  // In dev mode the wizard's health key keeps the hero going.
  if (autopilotHeals && wizardMode && hero.stat[STAT_HP] < hero.stat[STAT_MAX_HP] / 3) return CharKey('h');
  const int hx = hero.x, hy = hero.y;
  if (goal == AutopilotGoal::kStairs && IsTarget(goal, hx, hy)) return CharKey('a');
  if (goal != AutopilotGoal::kStairs) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx != 0 || dy != 0) && IsFoe(mapCell(hx + dx, hy + dy).creature)) {
          // Blows barely scratch the sorcerer; in dev mode spells cost nothing: the death ray.
          if (goal == AutopilotGoal::kWin && cheatEnabled) return NamedKey("<F4>");
          return StepKey(dx, dy);
        }
  }
  // A wounded hero lets the monsters come to him instead of seeking them out.
  if (goal != AutopilotGoal::kStairs && !wizardMode && hero.stat[STAT_HP] < hero.stat[STAT_MAX_HP] / 2)
    return CharKey('5');
  int dx = 0, dy = 0;
  const bool ghost = hero.status[STATUS_GHOSTFORM] != 0;
  if (FirstStep(goal, hx, hy, ghost, false, dx, dy)) return StepKey(dx, dy);
  // Walled in or the way blocked: in dev mode, where spells cost nothing, the ghost form walks
  // through the walls; otherwise the monsters in the way are fought.
  if (!ghost && cheatEnabled && FirstStep(goal, hx, hy, true, false, dx, dy)) return NamedKey("<F6>");
  if (FirstStep(goal, hx, hy, ghost, true, dx, dy)) return StepKey(dx, dy);
  return CharKey('5');
}

// A plan is read whole into memory; a file of short lines must not take gigabytes.
constexpr size_t kMaxPlanSteps = 1000000;

bool PlanParse(const std::string& text, Plan& plan, std::string& error) {
  Plan p;
  size_t keyCount = 0;  // the cap on keys holds for the whole plan, not each line
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    PlanStep step;
    step.line = lineNumber;
    if (word == "seed") {
      long long v = -1;
      if (!(in >> v) || v < 0 || v > 0xFFFFFFFFll) return fail("bad seed");
      p.hasSeed = true;
      p.seed = static_cast<uint32_t>(v);
      continue;
    }
    if (word == "keys") {
      std::string rest;
      std::getline(in, rest);
      std::string why;
      if (!ParseKeyScript(rest, step.keys, why, keyCount)) return fail(why.substr(why.find(':') + 2));
      keyCount += step.keys.size();
      step.kind = PlanStep::kKeys;
    } else if (word == "heal") {
      std::string value;
      in >> value;
      if (value != "on" && value != "off") return fail("'heal' needs 'on' or 'off'");
      step.kind = PlanStep::kHeal;
      step.turns = value == "on";
    } else if (word == "auto") {
      std::string goal;
      in >> goal;
      long long turns = -1;
      if (goal == "stairs") {
        step.kind = PlanStep::kStairs;
        if (!(in >> turns)) turns = kDefaultStairsTurns;
      } else if (goal == "climb") {
        step.kind = PlanStep::kClimb;
        if (!(in >> turns)) turns = kDefaultClimbTurns;
      } else if (goal == "new" || goal == "dev") {
        step.kind = PlanStep::kNewGame;
        step.titleEntry = goal == "new" ? 1 : 2;
        turns = 1;
      } else if (goal == "choose") {
        step.kind = PlanStep::kChoose;
        long long slot = -1;
        if (!(in >> slot) || slot < 1 || slot >= kLocationChoices) return fail("'auto choose' needs a slot from 1 to 9");
        step.titleEntry = static_cast<int32_t>(slot);
        turns = 1;
      } else if (goal == "fight" || goal == "win") {
        step.kind = goal == "fight" ? PlanStep::kFight : PlanStep::kWin;
        if (!(in >> turns)) return fail("'auto " + goal + "' needs a number of turns");
      } else {
        return fail("unknown goal '" + QuoteWord(goal) + "'");
      }
      if (turns < 1 || turns > 1000000) return fail("turns must be 1 to 1000000");
      step.turns = static_cast<int32_t>(turns);
    } else {
      return fail("unknown entry '" + QuoteWord(word) + "'");
    }
    if (p.steps.size() >= kMaxPlanSteps) return fail("the plan has more than " + std::to_string(kMaxPlanSteps) + " steps");
    p.steps.push_back(std::move(step));
  }
  plan = std::move(p);
  return true;
}

bool PlanLoad(const char* fileName, Plan& plan, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadUserFile(fileName, text, why)) {
    error = std::string("the plan '") + fileName + "' " + why;
    return false;
  }
  if (!PlanParse(text, plan, why)) {
    error = std::string("plan '") + fileName + "', " + why;
    return false;
  }
  return true;
}

namespace {

// A fight is over when no monster is left on the level.
bool AnyFoe() {
  for (int i = 1; i < dvector<Creature>::kCapacity; ++i)
    if (IsFoe(i)) return true;
  return false;
}

class PlanFeeder {
 public:
  void Load(const Plan& p) {
    plan = p;
    autopilotHeals = true;
    step = 0;
    position = 0;
    started = false;
    settleFrames = 0;
    settling = false;
    active = true;
  }
  bool active = false;

  bool Next() {
    if (settling && gameMode == MODE_PLAY && TurnDue() && settleFrames < kSettleFrames) {
      ++settleFrames;
      StoreScriptKey(ScriptKey{.idle = 1});
      return true;
    }
    settling = false;
    while (step < plan.steps.size()) {
      const PlanStep& s = plan.steps[step];
      if (!started) {
        started = true;
        position = 0;
        startTurns = gameRecord.turns;
        startFloor = tower.floor;
        startLocation = tower.locationId;
        startStage = tower.stage;
        frames = 0;
        titleFrames = 0;
        chose = false;
        if (s.kind == PlanStep::kClimb) ClimbReset(ClimbStyle::kCareful);
      }
      if (!StepDone(s)) {
        ++frames;
        ScriptKey key;
        if (s.kind == PlanStep::kKeys) {
          key = s.keys[position++];
        } else if (s.kind == PlanStep::kNewGame) {
          key = NewGameKey(s.titleEntry);
        } else if (s.kind == PlanStep::kClimb) {
          key = ClimbKey();
          chose = chose || gameMode == MODE_PLAY;
        } else if (s.kind == PlanStep::kChoose) {
          key = NamedKey(tower.stairsList.selected == s.titleEntry ? "<Enter>" : "<Down>");
        } else {
          key = AutopilotKey(s.kind == PlanStep::kFight ? AutopilotGoal::kFight
                             : s.kind == PlanStep::kWin ? AutopilotGoal::kWin
                                                        : AutopilotGoal::kStairs);
        }
        StoreScriptKey(key);
        settling = !key.idle;
        settleFrames = 0;
        return true;
      }
      ++step;
      started = false;
    }
    return false;
  }

 private:
  // Leaves whatever screen is up for the title, then picks the entry from the top of the list.
  ScriptKey NewGameKey(int entry) {
    ScriptKey key;
    if (gameMode == MODE_TITLE) {
      // A saved run heads the menu with " Continue" and is given up when asked.
      if (SaveTitleQuestion() != 0) {
        ParseKeyToken("y", key);
        chose = true;
        return key;
      }
      const int ups = 4 + SaveTitleOffset();
      entry += SaveTitleOffset();
      const int n = titleFrames++;
      ParseKeyToken(n < ups ? "<Up>" : n < ups + entry ? "<Down>" : "<Enter>", key);
      if (n >= ups + entry) chose = SaveTitleOffset() == 0;
      return key;
    }
    titleFrames = 0;
    const char* token = "<Esc>";
    if (gameMode == MODE_QUIT_CONFIRM) token = "n";
    if (gameMode == MODE_STAIRS) token = "c";
    if (gameMode >= MODE_INTRO) token = "<Space>";
    ParseKeyToken(token, key);
    return key;
  }

  bool StepDone(const PlanStep& s) const {
    if (s.kind == PlanStep::kKeys) return position >= s.keys.size();
    if (s.kind == PlanStep::kHeal) {
      autopilotHeals = s.turns != 0;
      return true;
    }
    if (s.kind == PlanStep::kNewGame) {
      if (chose) return gameMode != MODE_TITLE;
      // A live hero in play needs no new game.
      return frames > 1000 || (gameMode == MODE_PLAY && creatures.At(playerIndex).lifeState == LIFE_ACTIVE);
    }
    if (s.kind == PlanStep::kChoose) return frames > 40 || gameMode != MODE_STAIRS;
    // A climb ends on the victory or defeat screen of the game it played.
    if (s.kind == PlanStep::kClimb && chose && (gameMode == MODE_VICTORY || gameMode == MODE_DEFEAT)) return true;
    // A hero who never gets a turn (stuck before a wall) must not hold the plan forever.
    if (frames > 20 * s.turns + 1000) return true;
    if (gameRecord.turns - startTurns >= s.turns) return true;
    // The menu, aiming and the quit question are the autopilot's to leave; the other screens
    // end the step.
    if (s.kind == PlanStep::kClimb) return false;
    if (gameMode >= MODE_TITLE || gameMode == MODE_STAIRS) return true;
    if (s.kind != PlanStep::kStairs) return !AnyFoe();
    return tower.floor != startFloor || tower.locationId != startLocation || tower.stage != startStage;
  }

  Plan plan;
  size_t step = 0;
  size_t position = 0;
  bool started = false;
  bool settling = false;
  int settleFrames = 0;
  int32_t startTurns = 0, startFloor = 0, startLocation = 0, startStage = 0;
  int64_t frames = 0;
  int titleFrames = 0;
  bool chose = false;
};

PlanFeeder planFeeder;

}  // namespace

void PlanStartProgram(const Plan& plan) { planFeeder.Load(plan); }
bool PlanActive() { return planFeeder.active; }
bool PlanNext() { return planFeeder.Next(); }
