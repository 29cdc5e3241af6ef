#pragma once
// Derived statistics, the experience table, experience and level-ups.
#include <cstdint>

struct Creature;

constexpr int kExpTableSize = 100;
// Total experience needed for each level; entries that pass the 32-bit range stay at its top.
extern int32_t expTable[kExpTableSize];
void BuildExpTable();

// The threshold of level n; 1 for n of 99 or more.
int ExpForLevel(int n);

// Recomputes stat from baseStat, the kind's abilities, the hero's equipment and the running
// status effects; reports the creature dead at 0 hit points.
void RecalcCreature(Creature& c);

// The hero gains experience and at most one level per call; returns whether he levelled up.
bool GainExperience(Creature& c, int amount);
void LevelUp(Creature& c);

// Writes the experience table to the log.
void DumpExpTable();
