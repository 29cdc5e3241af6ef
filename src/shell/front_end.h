#pragma once
// What the frame loop (main_loop.h) talks to: a way of showing the game and hearing the player
// (a front end), a source of input that replaces the player's keys, and an observer of frames.
#include <cstdint>
#include <string>

struct FrontEnd {
  // Opens the device; false with the reason in why.
  bool (*start)(std::string& why);
  // Fills lastChar, lastKey, shiftDown and the mouse for the next frame. keysWanted is false
  // while the world still owes turns: a front end that queues keys keeps them for later. False
  // ends the run (the device was closed or the process asked to end).
  bool (*readInput)(bool keysWanted);
  // Presents the text screen.
  void (*show)();
  // Returns when the next frame is due; with hurry (the world still owes turns) at once, and
  // the frame is not held to the display's refresh either.
  void (*waitNextFrame)(bool hurry);
  // Gives the device back as it was.
  void (*stop)();
  // Stops the auto-repeat of the key held now (danger came); none where keys do not repeat.
  void (*stopKeyRepeat)() = nullptr;
};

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
  int32_t modeBefore = 0;   // the game mode before the frame
  int32_t result = 0;       // GameFrame's result: 0 ended the program
};

// Sees every frame after it ran (the recorder, a replay's check); false ends the run.
using FrameObserver = bool (*)(const FrameRecord& frame);
