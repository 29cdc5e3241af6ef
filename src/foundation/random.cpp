/*
 * Keeps one process-wide generator whose three state values are each stepped by a
 * multiply-and-modulo on every draw; the helpers scale its output into ranges. A run repeats only
 * when RandomSeed is called before the first draw; otherwise the first RandomRaw seeds from the
 * clock.
 */
#include "foundation/random.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "foundation/log.h"

RandomState randomState;
uint32_t randomSeedUsed = 0;

void RandomSeed(uint32_t seed) {
  randomState.seeded = 1;
  randomSeedUsed = seed;
  randomState.s1 = static_cast<int32_t>(seed % 32768u);
  randomState.s2 = 2;
  randomState.s3 = 3;
}

int RandomRaw() {
  RandomState& r = randomState;
  if (!r.seeded) {
    r.seeded = 1;
    std::srand(static_cast<unsigned>(std::time(nullptr) + std::rand()));
    r.s1 = std::rand() % 32768;
    randomSeedUsed = static_cast<uint32_t>(r.s1);
  }
  r.s1 = (171 * r.s1) % 30269;
  r.s2 = (172 * r.s2) % 30307;
  r.s3 = (170 * r.s3) % 30323;
  double sum = r.s1 / 30269.0 + r.s2 / 30307.0 + r.s3 / 30323.0;
  double t = 1.0 - sum;
  // One minus the fractional part of sum, in (0, 1]: a sum of 1.25 gives 0.75, which is returned
  // as 15000.
  double factor = std::floor(sum) + t;
  return static_cast<int>(factor * 20000.0);
}

// RandomRange(1, 2) gives span 2 and returns 1 or 2; span is 0 only when b is a-1.
int RandomRange(int a, int b) {
  // Wide arithmetic so extreme bounds cannot overflow.
  int64_t span = static_cast<int64_t>(b) - a + 1;
  if (span == 0) return 0;
  return static_cast<int>(RandomRaw() % span + a);
}

int RandomBelow(int n) {
  if (n == 0) return 0;
  return RandomRaw() % n;
}

int RandomOneTo(int n) { return RandomBelow(n) + 1; }

int RandomBit() { return RandomRange(1, 2) - 1; }

// Out-of-range values are only logged, not clamped. Value 5 between 0 and 10, mapped onto 0 to
// 100, gives 50; equal bounds give outHigh.
double Interpolate(float value, float low, float high, float outLow, float outHigh) {
  if (high < low) LogPrintf("[math] Invalid param (v2<v1)\n");
  if (value < low || value > high) LogPrintf("[math] Invalid param (v out of range)\n");
  float p;
  if (low == high) {
    p = 100.0f;
  } else {
    float d = high - low;
    if (d == 0.0f) {
      LogPrintf("[math] Division by zero warning!\n");
      return 0.0;
    }
    p = (value - low) * 100.0f / d;
  }
  return static_cast<double>(outHigh - outLow) * p / 100.0 + outLow;
}
