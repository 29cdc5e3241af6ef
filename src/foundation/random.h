#pragma once
// The game's one random generator (Wichmann-Hill, 0 to 20000) and checked interpolation.
#include <cstdint>

struct RandomState {
  int32_t seeded = 0;
  int32_t s1 = 1;
  int32_t s2 = 2;
  int32_t s3 = 3;
};
extern RandomState randomState;
// The seed the generator started from (given, or taken from the clock at the first draw).
extern uint32_t randomSeedUsed;

int RandomRaw();
int RandomRange(int a, int b);
int RandomBelow(int n);
int RandomOneTo(int n);
int RandomBit();
// Seeds the generator with a given number instead of the clock, so a run can be repeated.
void RandomSeed(uint32_t seed);

double Interpolate(float value, float low, float high, float outLow, float outHigh);
