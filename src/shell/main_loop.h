#pragma once
// The frame loop: runs the game's frames, shows them through one front end, takes each frame's
// input from the front end or from one input source, and tells one observer about every frame.
// It knows no front end, source or observer by name: the program picks them.
#include <cstdint>

#include "shell/front_end.h"

// Input that replaces the player's keys: a key script, a plan, a recording, the autoplay.
struct InputSource {
  // Called after the front end read its keys, which it may look at; sets the next frame's
  // input. False when it is used up, which ends the run.
  bool (*next)();
  // It gives the first frame's input too (a recording); otherwise the first frame has none.
  bool firstFrame = false;
};

// What a frame ran with and what came of it.
struct FrameRecord {
  int8_t ch = 0;       // lastChar
  int8_t vk = 0;       // lastKey
  uint8_t shift = 0;   // Shift held
  int32_t mouseX = 0, mouseY = 0, cellX = 0, cellY = 0, buttons = 0;
  int32_t turnsBefore = 0;  // the turn counter before the frame
  int32_t result = 0;       // GameFrame's result: 0 ended the program
};

// Sees every frame after it ran (the recorder, a replay's check); false ends the run.
using FrameObserver = bool (*)(const FrameRecord& frame);

struct MainRun {
  const FrontEnd* frontEnd = nullptr;
  const InputSource* source = nullptr;  // none: the front end's keys
  FrameObserver afterFrame = nullptr;
};

// The whole program after start-up: InitGame, then frames until the game ends, F12 is pressed,
// the front end closes or the source is used up.
void Main(const MainRun& run);

// Main's two steps, for drivers that play a few frames at a time.
enum class NextInput { kFrame, kEnd, kUsedUp };
// Waits until the next frame is due (at once while the world owes turns) and reads its input:
// kEnd on F12 or when the front end closed, kUsedUp when the source has no more.
NextInput MainNextInput(const MainRun& run);
// Runs one frame with the current input, shows it and tells the observer; false when the run ends.
bool MainRunFrame(const MainRun& run);
