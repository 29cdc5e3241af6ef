#include "script/dialogue.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "display/text_screen.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "items/container.h"
#include "items/item.h"
#include "shell/message_log.h"

int32_t currentNpc = 0;
int32_t scenarioGlobalVars[SCENARIO_VAR_COUNT] = {};
int32_t scenarioLocalVars[SCENARIO_VAR_COUNT] = {};
int32_t questStatus[QUEST_COUNT] = {};

namespace {

// A dialogue has no business with more memory than this; a script that asks for more fails
// with Lua's own "not enough memory" instead of exhausting the machine.
constexpr size_t kScriptMemoryLimit = 8u * 1024u * 1024u;
// How often (in instructions) the runaway check looks at the count.
constexpr int kHookPeriod = 100;
// Library calls that fill memory (string.rep in a loop) cost one instruction each; counting every
// 16 bytes they allocate as an instruction keeps such a loop from running for minutes.
constexpr size_t kBytesPerInstruction = 16;
// A call into the game costs far more than one instruction (a message, a log line, an item);
// a script in a loop of calls must meet the limit in well under a second.
constexpr long kGameCallCost = 100;

struct ScriptBudget {
  size_t bytes = 0;
  long instructions = 0;
  bool stopped = false;
};

void* BudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* budget = static_cast<ScriptBudget*>(ud);
  // Without a block, oldSize names the kind of object, not a size.
  size_t old = ptr ? oldSize : 0;
  if (newSize == 0) {
    free(ptr);
    budget->bytes -= old;
    return nullptr;
  }
  if (newSize > old) {
    if (budget->bytes - old + newSize > kScriptMemoryLimit) return nullptr;
    budget->instructions += static_cast<long>((newSize - old) / kBytesPerInstruction);
  }
  void* block = realloc(ptr, newSize);
  if (block) budget->bytes = budget->bytes - old + newSize;
  return block;
}

void RunawayHook(lua_State* L, lua_Debug*);

ScriptBudget* BudgetOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<ScriptBudget*>(ud);
}

// Adds work to the meeting's count; past the limit the script is stopped for good.
void Spend(lua_State* L, long instructions) {
  ScriptBudget* budget = BudgetOf(L);
  budget->instructions += instructions;
  if (budget->instructions < SCRIPT_INSTRUCTION_LIMIT) return;
  if (!budget->stopped) {
    budget->stopped = true;
    LogPrintf("[script] Script stopped: it ran past %d instructions", SCRIPT_INSTRUCTION_LIMIT);
    // From now on every instruction fails, so a pcall in the script cannot swallow the stop.
    lua_sethook(L, RunawayHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "script stopped: instruction limit reached");
}

void RunawayHook(lua_State* L, lua_Debug*) { Spend(L, kHookPeriod); }

// Lua numbers to game integers, toward zero; NaN and values past the int32 range are held
// at a safe value instead of overflowing the conversion.
int32_t ToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

// The index test looks at the number before truncation: 255.5 passes, -0.5 does not.
bool ValidVarIndex(double index) { return index >= 0 && index < SCENARIO_VAR_COUNT; }

// Results are pushed as Lua integers so that a script printing them shows "7", not "7.0".
int l_OnTalk(lua_State* L) {
  lua_pushinteger(L, ToInt(lua_tonumber(L, 1)) == currentNpc ? 1 : 0);
  return 1;
}

int l_say(lua_State* L) {
  const char* text = lua_tostring(L, 1);
  Message("SAY:\"%s\"", text ? text : "");
  return 0;
}

int GetVar(lua_State* L, const int32_t* vars, const char* error) {
  double index = lua_tonumber(L, 1);
  if (!ValidVarIndex(index)) {
    LogWrite(error);
    return 0;
  }
  lua_pushinteger(L, vars[static_cast<int>(index)]);
  return 1;
}

int SetVar(lua_State* L, int32_t* vars, const char* error) {
  double index = lua_tonumber(L, 1);
  if (!ValidVarIndex(index)) {
    LogWrite(error);
    return 0;
  }
  vars[static_cast<int>(index)] = ToInt(lua_tonumber(L, 2));
  return 0;
}

int l_scenarioGetGlobVar(lua_State* L) {
  return GetVar(L, scenarioGlobalVars, "[script sceanario] l_scenarioGetGlobVar - index out of range");
}

int l_scenarioSetGlobVar(lua_State* L) {
  return SetVar(L, scenarioGlobalVars, "[script sceanario] l_scenarioSetGlobVar - index out of range");
}

int l_scenarioGetLocalVar(lua_State* L) {
  return GetVar(L, scenarioLocalVars, "[script sceanario] l_scenarioGetLocalVar - index out of range");
}

int l_scenarioSetLocalVar(lua_State* L) {
  return SetVar(L, scenarioLocalVars, "[script sceanario] l_scenarioSetLocalVar - index out of range");
}

int l_giveItem(lua_State* L) {
  // The new record goes into the first empty slot, found by a walk over the whole inventory.
  Spend(L, inventory.count);
  iGiveItem(ToInt(lua_tonumber(L, 1)), 1, 0, 0);
  return 0;
}

struct ScriptFunction {
  const char* name;
  lua_CFunction function;
};

// Registered in this order.
const ScriptFunction kScriptFunctions[] = {
    {"OnTalk", l_OnTalk},
    {"say", l_say},
    {"getGlobalVar", l_scenarioGetGlobVar},
    {"setGlobalVar", l_scenarioSetGlobVar},
    {"getLocalVar", l_scenarioGetLocalVar},
    {"setLocalVar", l_scenarioSetLocalVar},
    {"giveItem", l_giveItem},
};

// Lua's load with the mode held at text: Lua does not check precompiled chunks, and a damaged
// one can crash the game.
int TextOnlyLoad(lua_State* L) {
  int args = lua_gettop(L);
  if (args < 3) {
    lua_settop(L, 3);
    args = 3;
  }
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L);
}

// A dialogue gets the base, string and math libraries, without what reads files (dofile,
// loadfile) or makes and runs precompiled chunks (string.dump, load of a binary chunk).
void OpenLibraries(lua_State* L) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setfield(L, -2, "dofile");
  lua_pushnil(L);
  lua_setfield(L, -2, "loadfile");
  lua_getfield(L, -1, "load");
  lua_pushcclosure(L, TextOnlyLoad, 1);
  lua_setfield(L, -2, "load");
  lua_pop(L, 1);
}

// Every game function is called through this, which charges the call to the meeting's budget.
int ChargedCall(lua_State* L) {
  Spend(L, kGameCallCost);
  return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

void RegisterFunctions(lua_State* L) {
  lua_pushglobaltable(L);
  for (const ScriptFunction& f : kScriptFunctions) {
    lua_pushstring(L, f.name);
    lua_pushcfunction(L, f.function);
    lua_pushcclosure(L, ChargedCall, 1);
    lua_settable(L, -3);
  }
  lua_pop(L, 1);
}

void StartQuest(int quest) {
  if (questStatus[quest] < QUEST_STARTED) questStatus[quest] = QUEST_STARTED;
}

}  // namespace

void RunTalkScript(int npc) {
  currentNpc = npc;
  ScriptBudget budget;
  lua_State* L = lua_newstate(BudgetAlloc, &budget);
  if (!L) {
    LogWrite("Script - Error");
    return;
  }
  OpenLibraries(L);
  RegisterFunctions(L);
  lua_sethook(L, RunawayHook, LUA_MASKCOUNT, kHookPeriod);
  std::string path = ResolvePath("data/talk.lua");
  // A missing file or a faulty script leaves the meeting without dialogue; the message tells
  // the script's author where it went wrong.
  if (luaL_loadfilex(L, path.c_str(), "t") != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
    const char* error = lua_tostring(L, -1);
    LogPrintf("[script] %s", error ? error : "error without a message");
  }
  lua_close(L);
}

void MeetNPC(int npc) {
  Message("Meet NPC %d", npc);
  RunTalkScript(npc);
  if (npc == 999) StartQuest(1);
  if (npc == 1) {
    if (questStatus[1] == QUEST_STARTED) questStatus[1] = QUEST_DONE;
    StartQuest(2);
  }
}

void QuestList() {
  TextPrintf("Quest\n\n");
  for (int quest = 0; quest < QUEST_COUNT; quest++) {
    TextPrintf("Quest No: %2d - ", quest);
    TextPrintf("status %d", questStatus[quest]);
    TextPrintf("\n");
  }
}
