// NPC meetings: the dialogue script's functions, scenario variables, quest rules and faults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/text_screen.h"
#include "items/container.h"
#include "items/item.h"
#include "script/dialogue.h"
#include "shell/message_log.h"
#include "support/play_field.h"
#include "support/temp_folder.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// The precompiled chunk of a Lua text, as luac or string.dump would make it.
std::string Precompiled(const char* lua) {
  // A separate Lua state is used only to compile the text; if the text fails to compile, nothing
  // is dumped and the empty result fails the caller's size check.
  lua_State* L = luaL_newstate();
  std::string out;
  if (luaL_loadstring(L, lua) == LUA_OK) {
    // lua_dump hands the chunk over in pieces through this writer; the lambda captures nothing, so
    // it converts to a plain function pointer, ud is the address of out, and returning 0 reports
    // each write as done.
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* ud) {
          static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &out, 0);
  }
  // out already holds a copy of every piece, so the state can be closed before returning.
  lua_close(L);
  return out;
}

// The bytes as a Lua string literal.
std::string LuaLiteral(const std::string& bytes) {
  std::string out = "'";
  // Every byte becomes a decimal escape such as \0 or \255; because the next escape always starts
  // with a backslash, no digit run is read as part of the previous number, and quotes or zero
  // bytes cannot end the literal early.
  for (unsigned char c : bytes) out += "\\" + std::to_string(c);
  return out + "'";
}

class DialogueTest : public ::testing::Test {
 protected:
  // The scenario arrays, quest statuses and message log are shared game state; they are cleared
  // here because tests compare Messages() in full and read exact array slots.
  void SetUp() override {
    std::memset(scenarioGlobalVars, 0, sizeof scenarioGlobalVars);
    std::memset(scenarioLocalVars, 0, sizeof scenarioLocalVars);
    std::memset(questStatus, 0, sizeof questStatus);
    MessageLogReset();
  }

  // Each meeting reads talk.lua again, so a test can rewrite the script between meetings and the
  // next MeetNPC runs the new text.
  void Script(const std::string& lua) { folder.WriteFile("data/talk.lua", lua); }

  TempGameFolder folder;
};

// The whole script runs at every meeting; OnTalk answers 1 only for the character met, so only the
// first branch speaks, and say() with no argument records an empty quoted string after the "Meet
// NPC 7" line.
TEST_F(DialogueTest, SaysInCallOrderForTheCharacterMet) {
  Script(
      "if OnTalk(7) == 1 then say('first') say('second') end\n"
      "if OnTalk(8) == 1 then say('not me') end\n"
      "say()\n");
  MeetNPC(7);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Meet NPC 7", "SAY:\"first\"", "SAY:\"second\"", "SAY:\"\""}));
  EXPECT_EQ(currentNpc, 7);
}

TEST_F(DialogueTest, QuestRulesOfTheHermitAndTheCaptain) {
  Script("");
  struct Case {
    std::vector<int> meetings;
    int quest1;
    int quest2;
  };
  // The first case shows that meeting 1 starts quest 2 even when quest 1 was never started; the
  // last two cases with 999 and 1 show that a repeat meeting neither restarts a done quest nor
  // changes a started one.
  const Case cases[] = {
      {{1}, QUEST_NOT_STARTED, QUEST_STARTED},  // never started, so never completed
      {{999}, QUEST_STARTED, QUEST_NOT_STARTED},
      {{999, 999}, QUEST_STARTED, QUEST_NOT_STARTED},
      {{999, 1}, QUEST_DONE, QUEST_STARTED},
      {{999, 1, 999, 1}, QUEST_DONE, QUEST_STARTED},
      {{5, 6}, QUEST_NOT_STARTED, QUEST_NOT_STARTED},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, so each case clears the statuses itself before replaying its
    // meetings.
    std::memset(questStatus, 0, sizeof questStatus);
    for (int npc : c.meetings) MeetNPC(npc);
    EXPECT_EQ(questStatus[1], c.quest1) << "after " << c.meetings.size() << " meetings";
    EXPECT_EQ(questStatus[2], c.quest2) << "after " << c.meetings.size() << " meetings";
  }
}

// The range is checked on the Lua number before it is cut to an integer: 255.5 passes and lands in
// slot 255, while -0.5 is refused even though it would truncate to 0; stored values truncate
// toward zero, so 7.9 becomes 7 and -3.7 becomes -3.
TEST_F(DialogueTest, VariableIndexesAreTestedBeforeTruncation) {
  Script(
      "setGlobalVar(3, 7.9)\n"
      "setGlobalVar(255.5, 11)\n"
      "setLocalVar(-0.5, 12)\n"
      "setLocalVar(0, -3.7)\n"
      "say(tostring((getGlobalVar(256))))\n"
      "say(tostring((getLocalVar(-1))))\n"
      "say(getGlobalVar(3) .. ' ' .. OnTalk(1))\n"
      "setGlobalVar(256, 1)\n");
  MeetNPC(1);
  EXPECT_EQ(scenarioGlobalVars[3], 7);
  EXPECT_EQ(scenarioGlobalVars[255], 11);
  EXPECT_EQ(scenarioLocalVars[0], -3);
  std::vector<std::string> said = Messages();
  // One meeting line plus three says; the refused reads return nil, and the script runs on to its
  // last line.
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[1], "SAY:\"nil\"");
  EXPECT_EQ(said[2], "SAY:\"nil\"");
  EXPECT_EQ(said[3], "SAY:\"7 1\"");
  std::string log = folder.Log();
  // Out-of-range indexes are logged under their own tag and are not script errors, so no "[script]
  // " line may appear.
  EXPECT_EQ(log.find("[script] "), std::string::npos) << log;
  for (const char* text : {"[script sceanario] l_scenarioGetGlobVar - index out of range",
                           "[script sceanario] l_scenarioSetGlobVar - index out of range",
                           "[script sceanario] l_scenarioGetLocalVar - index out of range",
                           "[script sceanario] l_scenarioSetLocalVar - index out of range"}) {
    EXPECT_NE(log.find(text), std::string::npos) << text;
  }
}

TEST_F(DialogueTest, ValuesSurviveIntoTheNextMeetingWithAnotherCharacter) {
  Script(
      "if OnTalk(5) == 1 then setGlobalVar(10, 42) setLocalVar(20, 43) end\n"
      "if OnTalk(6) == 1 then say(string.format('%d %d', getGlobalVar(10), getLocalVar(20))) end\n");
  MeetNPC(5);
  MeetNPC(6);
  EXPECT_EQ(Messages().back(), "SAY:\"42 43\"");
}

TEST_F(DialogueTest, FaultyOrMissingScriptLeavesTheMeetingSilent) {
  Script("say('before')\nthis is not lua\n");
  MeetNPC(999);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Meet NPC 999"});
  EXPECT_NE(folder.Log().find("[script] "), std::string::npos);
  EXPECT_NE(folder.Log().find("talk.lua:2:"), std::string::npos);
  EXPECT_EQ(questStatus[1], QUEST_STARTED);  // the quest rules still apply

  // A run-time error ends the script where it occurs: what was said before it stays and nothing
  // after it runs.
  Script("say('one')\nerror('broken on purpose')\nsay('two')\n");
  MeetNPC(3);
  EXPECT_EQ(Messages().back(), "SAY:\"one\"");
  EXPECT_NE(folder.Log().find("broken on purpose"), std::string::npos);

  std::remove((folder.Path() + "/data/talk.lua").c_str());
  MeetNPC(4);
  EXPECT_EQ(Messages().back(), "Meet NPC 4");
  EXPECT_NE(folder.Log().find("cannot open"), std::string::npos);
}

// The meeting still ends with nothing said in each case, so the stop is not undone by pcall and
// does not depend on what the loop body does.
TEST_F(DialogueTest, RunawayScriptIsStopped) {
  // The second loop catches the stop with pcall and tries to go on regardless.
  for (const char* lua : {"while true do end\nsay('after')\n",
                          "while true do pcall(function() while true do end end) end\n",
                          "for i = 1, 1e9 do local s = string.rep('x', 4 * 1024 * 1024) end\n"}) {
    Script(lua);
    MeetNPC(2);
    EXPECT_EQ(Messages().back(), "Meet NPC 2") << lua;
  }
  EXPECT_NE(folder.Log().find("[script] Script stopped: it ran past 1000000 instructions"), std::string::npos);
}

TEST_F(DialogueTest, LoopsOfGameCallsMeetTheLimitToo) {
  // Each call costs the game real work: gifts into an ever longer inventory, log lines.
  iInit();
  iClearHeroItems();
  Script("while true do giveItem(90) end\n");
  MeetNPC(2);
  // The bounds show the loop ran long enough to give many items but was stopped well before it
  // could fill an unbounded inventory.
  EXPECT_GT(inventory.count, 100);
  EXPECT_LT(inventory.count, 2000);
  Script("while true do getGlobalVar(-1) end\n");
  MeetNPC(2);
  const std::string log = folder.Log();
  size_t bad = 0;
  // Counts every occurrence by searching again one character past the last hit.
  for (size_t at = log.find("index out of range"); at != std::string::npos; at = log.find("index out of range", at + 1)) ++bad;
  EXPECT_LE(bad, 10000u);
  EXPECT_EQ(Messages().back(), "Meet NPC 2");
}

TEST_F(DialogueTest, ScriptCannotExhaustMemory) {
  // The request of 512 MiB fails inside Lua with "not enough memory", so the script's allocations
  // are capped below that and the say is never reached.
  Script("local s = string.rep('x', 512 * 1024 * 1024)\nsay('unreachable')\n");
  MeetNPC(2);
  EXPECT_EQ(Messages().back(), "Meet NPC 2");
  EXPECT_NE(folder.Log().find("not enough memory"), std::string::npos);
}

TEST_F(DialogueTest, OnlyBaseStringAndMathAreOpen) {
  // With io and os closed, tostring gives "nil" for both; math.floor(2.5) is 2 and
  // string.upper('a') is "A", joined with no space as "2A".
  Script("say(tostring(io) .. ' ' .. tostring(os) .. ' ' .. math.floor(2.5) .. string.upper('a'))\n");
  MeetNPC(1);
  EXPECT_EQ(Messages().back(), "SAY:\"nil nil 2A\"");
}

TEST_F(DialogueTest, PrecompiledChunksAndFileFunctionsAreRefused) {
  const std::string chunk = Precompiled("say('from bytecode')");
  ASSERT_GT(chunk.size(), 40u);
  std::string damaged = chunk;
  // Every third byte from the middle on is overwritten while the header stays whole, so the
  // refusal must come from the mode check, before the body is decoded.
  for (size_t i = chunk.size() / 2; i < chunk.size(); i += 3) damaged[i] = '\xFF';

  // A precompiled talk.lua is not run.
  Script(chunk);
  MeetNPC(2);
  EXPECT_EQ(Messages().back(), "Meet NPC 2");
  EXPECT_NE(folder.Log().find("[script] "), std::string::npos);
  EXPECT_NE(folder.Log().find("binary chunk"), std::string::npos) << folder.Log();

  // Inside the script load takes text only, whatever mode it is asked for; text still loads.
  const std::string refused = "nil attempt to load a binary chunk (mode is 't')";
  struct Case {
    std::string lua;
    std::string said;
  } cases[] = {
      {"local f, e = load(" + LuaLiteral(chunk) + ")\nsay(tostring(f) .. ' ' .. e)\n", refused},
      {"local f, e = load(" + LuaLiteral(damaged) + ", 'x', 'b')\nsay(tostring(f) .. ' ' .. e)\n", refused},
      {"local f, e = load(" + LuaLiteral(damaged) + ", 'x', 'bt', {})\nsay(tostring(f) .. ' ' .. e)\n", refused},
      {"say(load('return 6 * 7')())\n", "42"},
      {"say(load('return x', 'c', 't', {x = 'own env'})())\n", "own env"},
      {"say(tostring(string.dump) .. tostring(('').dump) .. tostring(dofile) .. tostring(loadfile))\n",
       "nilnilnilnil"},
  };
  for (const Case& c : cases) {
    Script(c.lua);
    MeetNPC(2);
    EXPECT_EQ(Messages().back(), "SAY:\"" + c.said + "\"") << c.lua;
  }

  // Trying them is a Lua error like any other: logged, and the game plays on.
  for (const char* lua : {"string.dump(say)\nsay('after')\n", "dofile('data/talk.lua')\nsay('after')\n",
                          "loadfile('/etc/passwd')()\nsay('after')\n",
                          "load(string.char(27) .. 'Lua')()\nsay('after')\n"}) {
    // The search starts at the log's old length, so only a line written by this meeting counts.
    const size_t logged = folder.Log().size();
    Script(lua);
    MeetNPC(2);
    EXPECT_EQ(Messages().back(), "Meet NPC 2") << lua;
    EXPECT_NE(folder.Log().find("[script] ", logged), std::string::npos) << lua;
  }
}

TEST_F(DialogueTest, GiveItemPutsOneIntoTheInventory) {
  iInit();
  iClearHeroItems();
  // 82.9 truncates to kind 82, giving two of that kind whatever -5 does.
  Script("giveItem(82) giveItem(82.9) giveItem(-5)\n");
  MeetNPC(1);
  EXPECT_EQ(iCountKind(inventory, 82), 2);
}

TEST_F(DialogueTest, ShippedScriptRemembersWhatWasSaidAndGiven) {
  folder.CopyShipped("data/talk.lua");
  iInit();
  iClearHeroItems();
  MeetNPC(999);
  MeetNPC(999);
  MeetNPC(1);
  MeetNPC(1);
  EXPECT_EQ(iCountKind(inventory, 78), 1);  // the hermit gives once
  EXPECT_EQ(iCountKind(inventory, 82), 1);  // the captain gives once
  EXPECT_EQ(questStatus[1], QUEST_DONE);
  EXPECT_EQ(Messages().back(), "SAY:\"We have spoken 2 times now. Go, the Throne Room waits.\"");
  EXPECT_EQ(folder.Log().find("[script] "), std::string::npos) << folder.Log();
}

TEST_F(DialogueTest, QuestListShowsAllTwentyStatuses) {
  questStatus[1] = QUEST_DONE;
  questStatus[19] = QUEST_STARTED;
  TextClear();
  TextGotoXY(0, 0);
  QuestList();
  EXPECT_EQ(TextRowString(0).substr(0, 5), "Quest");
  // The status is printed as a number: quest 1, set to QUEST_DONE, shows status 2 on row 3, and
  // quest 19, set to QUEST_STARTED, shows status 1 on row 21, so quest n sits on row n + 2.
  EXPECT_EQ(TextRowString(3).substr(0, 24), "Quest No:  1 - status 2 ");
  EXPECT_EQ(TextRowString(21).substr(0, 24), "Quest No: 19 - status 1 ");
}

}  // namespace
