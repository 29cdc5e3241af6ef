#pragma once
// A way of showing the game and hearing the player. Main runs the frames and knows the front
// end only through these operations.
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
  // Returns when the next frame is due.
  void (*waitNextFrame)();
  // Gives the device back as it was.
  void (*stop)();
};
