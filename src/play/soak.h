#pragma once
// The random-input soak: headless games fed random keys, Shift, keypad, mouse and wizard keys,
// with the game's invariants checked after every frame. A game that ends is started anew, so the
// soak passes through every screen; part of the time the autopilot walks to the stairs so that
// the soak climbs the tower too.
#include <cstdint>
#include <string>

struct SoakOptions {
  uint32_t seed = 1;
  int64_t frames = 0;
  // Render the text screen to pixels on every Nth frame (0: never). Only draws when the surface
  // layer was started.
  int32_t renderEvery = 0;
};

struct SoakReport {
  bool ok = true;
  int64_t frames = 0;
  int64_t games = 0;      // runs started from the title (New Game, Dev. mode)
  int64_t programs = 0;   // program starts (after Exit or the quit question)
  int64_t floors = 0;     // floors entered
  int64_t turns = 0;
  int64_t deaths = 0;
  int64_t victories = 0;
  int32_t highestStage = 0;
  std::string failure;    // "soak seed S frame F: ..." for the first violation
};

SoakReport SoakRun(const SoakOptions& options);
std::string SoakSummary(const SoakReport& report);

// The invariants checked after every soak frame; "" when they hold, else what is wrong.
// leftMenu: the menu (with its inventory screens) was closed in this frame.
std::string CheckGameInvariants(bool gameStarted, bool leftMenu);
