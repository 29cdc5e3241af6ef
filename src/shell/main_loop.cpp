#include "shell/main_loop.h"

#include "display/window.h"
#include "shell/danger_watch.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "world/map_grid.h"

void Main(const MainRun& run) {
  InitGame();
  if (run.afterInit != nullptr && !run.afterInit()) return;
  if (run.source != nullptr && run.source->firstFrame && !run.source->next()) return;
  if (!MainRunFrame(run)) return;
  while (MainNextInput(run) == NextInput::kFrame && MainRunFrame(run)) {
  }
}

NextInput MainNextInput(const MainRun& run) {
  // A held key must not walk the hero into blows: danger stops its repeats.
  if (DangerArrived() && run.frontEnd->stopKeyRepeat != nullptr) run.frontEnd->stopKeyRepeat();
  // Frames that pay the world's owed turns follow at once and take no key; but a trail on the
  // map lasts a count of shown frames, so those frames keep the front end's pace.
  const bool owesTurns = gameMode == MODE_PLAY && TurnDue();
  run.frontEnd->waitNextFrame(owesTurns && !mapEffectShowing());
  if (!run.frontEnd->readInput(!owesTurns)) return NextInput::kEnd;
  // A source replaces the keys; F12 still ends the run.
  if (lastKey != kVkF12 && run.source != nullptr && !run.source->next()) return NextInput::kUsedUp;
  ++frameCounter;
  return lastKey == kVkF12 ? NextInput::kEnd : NextInput::kFrame;
}

bool MainRunFrame(const MainRun& run) {
  FrameRecord frame;
  frame.ch = lastChar;
  frame.vk = lastKey;
  frame.shift = shiftDown != 0 ? 1 : 0;
  frame.mouseX = MouseX;
  frame.mouseY = MouseY;
  frame.cellX = MouseCellX;
  frame.cellY = MouseCellY;
  frame.buttons = mouseHeld;
  frame.turnsBefore = gameRecord.turns;
  frame.modeBefore = gameMode;
  frame.result = MainFrame();
  if (frame.result != 0) run.frontEnd->show();
  const bool goOn = run.afterFrame == nullptr || run.afterFrame(frame);
  return goOn && frame.result != 0;
}
