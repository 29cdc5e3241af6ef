#pragma once
// The frame loop: runs the game's frames, shows them through one front end, takes each frame's
// input from the front end or from one input source, and tells one observer about every frame.
// It knows no front end, source or observer by name: the program picks them.
#include <cstdint>

#include "shell/front_end.h"

struct MainRun {
  const FrontEnd* frontEnd = nullptr;
  const InputSource* source = nullptr;  // none: the front end's keys
  FrameObserver afterFrame = nullptr;
  bool (*afterInit)() = nullptr;  // after InitGame (a saved run resumed); false ends the run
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
