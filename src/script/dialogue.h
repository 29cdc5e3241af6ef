#pragma once
// Meetings with non-player characters: the dialogue script "data/talk.lua" run in a fresh
// Lua state, the scenario variables it keeps between meetings and the quest statuses.
#include <cstdint>

constexpr int SCENARIO_VAR_COUNT = 256;
constexpr int QUEST_COUNT = 20;

// Quest statuses.
constexpr int QUEST_NOT_STARTED = 0;
constexpr int QUEST_STARTED = 1;
constexpr int QUEST_DONE = 2;

// Script runs stop after this many Lua instructions (memory filled by library calls counts too),
// so a runaway script cannot hang the game.
constexpr int SCRIPT_INSTRUCTION_LIMIT = 1000000;

// Number of the character met last; left in place after the meeting.
extern int32_t currentNpc;
// Live for the whole program; neither a new game nor a level resets them.
extern int32_t scenarioGlobalVars[SCENARIO_VAR_COUNT];
extern int32_t scenarioLocalVars[SCENARIO_VAR_COUNT];
extern int32_t questStatus[QUEST_COUNT];

// "Meet NPC %d", the dialogue, then the quest rules of characters 999 and 1.
void MeetNPC(int npc);
// Runs "data/talk.lua" for character `npc` in a fresh Lua state.
void RunTalkScript(int npc);
// Prints the twenty quest statuses at the text cursor.
void QuestList();
