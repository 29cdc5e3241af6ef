#pragma once
// Recordings of play (--record, --replay): the seed, every frame's input and, after every
// frame in which a turn passed or a key was pressed, a check value of the game state, so a
// replay can tell the first frame at which the game no longer does what it did when it was
// recorded.
//
// File (text, one entry a line):
//   VORLAN-RECORDING 2
//   seed N
//   m X Y CX CY B        mouse from the next frame on: pixels, text cell, button flags
//   .                    a frame without key or Shift
//   k CH VK S            a frame with character CH, virtual key VK and Shift S (numbers)
//   t TURN HASH summary  after the frame above: the turn counter and the check value (hex)
//   c HASH               after a frame with a key, outside play or changing the mode, in which
//                        no turn passed (menus, the stairs screen, aiming): the check value
//   end FRAMES TURNS Q   the frame count, the last turn, Q 1 when the game ended itself
// Lines starting with '#' and blank lines are ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/front_end.h"

struct RecordedFrame {
  int8_t ch = 0;
  int8_t vk = 0;
  uint8_t shift = 0;
  int32_t mouseX = 0, mouseY = 0, cellX = 0, cellY = 0, buttons = 0;
  bool hasCheck = false;  // a turn passed in this frame
  bool hasStillCheck = false;  // a key frame without a turn, checked all the same
  int32_t turn = 0;
  uint64_t check = 0;
  int32_t line = 0;  // file line of the frame, for messages
};

struct Recording {
  uint32_t seed = 0;
  std::vector<RecordedFrame> frames;
  bool hasEnd = false;     // a recording cut short (killed, disk full) has no end line
  int32_t endTurns = 0;    // the turn the end line says the game reached
  bool gameEnded = false;  // the last frame ended the program (Exit, quit question)
};

// Reads a recording; false with "line N: ..." in error when it is damaged. Mouse values are
// kept to what a real window reports. A recording without its end line is read, but its replay
// never matches.
bool RecordingParse(const std::string& text, Recording& recording, std::string& error);
bool RecordingLoad(const char* fileName, Recording& recording, std::string& error);

// A 64-bit check value of everything a saved game holds: the text screen, the generator, the
// run record and mode, the hero's time, the map with its piles, the creatures and their kinds,
// the item kinds, the hero's items, the tower, the spells, the message log, the scenario
// variables and quests and the screens' selections.
uint64_t GameCheckValue();
// A short readable line of the hero's state, written beside every check value.
std::string GameCheckSummary();

// --record FILE: writes the seed now and the frames as Main runs them. False when the file
// cannot be written.
bool RecordingStart(const char* fileName, uint32_t seed, std::string& error);
bool RecordingActive();
// After every frame (a frame observer): writes the frame's input and, when a turn passed, the
// check value. Does nothing unless a recording is on; always true.
bool RecordingAfterFrame(const FrameRecord& frame);
// Writes the end line and closes the file. False (said on standard error, the file removed)
// when any of it could not be written.
bool RecordingFinish();

// --replay FILE: loads the recording; Main then takes its input from it. The seed must be set
// from ReplaySeed() before the game starts.
bool ReplayLoad(const char* fileName, std::string& error);
bool ReplayActive();
uint32_t ReplaySeed();
// Sets the next frame's input; false when the recording is used up.
bool ReplayBeforeFrame();
// Checks the frame just run (a frame observer); false when it diverged (ReplayMessage() says
// where) or the game ended where the recording goes on.
bool ReplayAfterFrame(const FrameRecord& frame);
// After the loop: true when the whole recording was played back and matched.
bool ReplayFinish();
const std::string& ReplayMessage();
// Frames of the recording fed and checked so far.
size_t ReplayFramesDone();
// A resumed run: the replay goes on after frame n without playing the frames before it.
void ReplaySkip(size_t n);
// Ends the replay on purpose after the frame just checked; ReplayFinish then reports a match.
void ReplayStopHere();

// Plays a recording in this process without a window (tests): the game state is reset first.
// True when every check value matched; otherwise message says where it diverged.
bool ReplayHeadless(const Recording& recording, std::string& message);
