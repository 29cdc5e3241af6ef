#include "save/save_keeper.h"

#include <csignal>
#include <cstdio>

#include "display/text_screen.h"
#include "foundation/log.h"
#include "save/save_file.h"
#include "save/save_state.h"
#include "save/scores.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "shell/message_log.h"
#include "play/recording.h"
#include "ui/widgets.h"
#include "world/location.h"

namespace {

constexpr int32_t kTurnsBetweenSaves = 100;

struct Keeper {
  bool enabled = false;
  bool runActive = false;
  bool saveOnTitle = false;   // " Continue" is offered
  bool continueAsked = false;
  int question = 0;           // 1 or 2 while the give-up question is open
  std::string titleLine;      // why the save could not be read
  int32_t lastMode = MODE_TITLE;
  int32_t savedTurn = 0;
  int32_t savedFloor = -1;
  bool quitAnswered = false;
  // Replay split.
  int split = 0;  // 1 save after `splitFrame`, 2 resume after it
  long splitFrame = 0;
  std::string splitFile;
};
Keeper keeper;

volatile std::sig_atomic_t signalled = 0;

struct sigaction previousTerm = {}, previousHup = {};

// A handler set before (the terminal's, which must also learn of the end while it waits for a
// larger terminal and runs no frames) still hears the signal.
void OnSignal(int sig) {
  signalled = 1;
  const struct sigaction& previous = sig == SIGTERM ? previousTerm : previousHup;
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    previous.sa_handler(sig);
}

int32_t FloorKey() { return (tower.stage * 64 + tower.locationId) * 1024 + tower.floor; }

// Writes the run; a failure is told on the message line and in the log, the old save stays.
bool WriteRun(bool tell) {
  std::string why;
  if (SaveWrite(why)) {
    keeper.savedTurn = gameRecord.turns;
    keeper.savedFloor = FloorKey();
    return true;
  }
  if (tell) {
    SetMessageColour(4);
    Message("The game could not be saved: %s", why.c_str());
    SetMessageColour(0);
  } else {
    std::fprintf(stderr, "vorlan: the game could not be saved: %s\n", why.c_str());
  }
  return false;
}

void RunOver(const char* result) {
  ScoresAppendRun(result);
  SaveRemove();
  keeper.runActive = false;
}

// Loads the saved run into the game; a save that cannot be used is put aside with its reason.
bool LoadRun(std::string& why) {
  std::vector<uint8_t> file;
  size_t at = 0;
  if (!SaveRead(file, why) || !SaveDecode(file, at, why) || !SaveStateLoad(file.data() + at, file.size() - at, why))
    return false;
  return true;
}

void RefuseSave(const std::string& why) {
  const std::string aside = SavePutAside(why);
  keeper.saveOnTitle = false;
  keeper.titleLine = "The saved game could not be read: " + why + ".";
}

}  // namespace

void SaveKeeperEnable(bool on) {
  keeper = Keeper{};
  keeper.enabled = on;
  SetTitleSave({SaveTitleOffset, SaveTitleContinue, SaveTitleAsk, SaveTitleQuestion, SaveTitleDraw});
}

bool SaveKeeperEnabled() { return keeper.enabled; }

void SaveKeeperCatchSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // Caught a second time, the handler found is this one: the one before it is kept.
  struct sigaction found = {};
  if (sigaction(SIGTERM, &sa, &found) == 0 && found.sa_handler != OnSignal) previousTerm = found;
  if (sigaction(SIGHUP, &sa, &found) == 0 && found.sa_handler != OnSignal) previousHup = found;
}

bool SaveKeeperSignalled() { return signalled != 0; }

void SaveKeeperStart() {
  keeper.lastMode = gameMode;
  if (!keeper.enabled || !SaveExists()) return;
  std::vector<uint8_t> file;
  size_t at = 0;
  std::string why;
  if (SaveRead(file, why) && SaveDecode(file, at, why)) {
    keeper.saveOnTitle = true;
    titleMenu = ListBoxState{};
    return;
  }
  RefuseSave(why);
}

bool SaveKeeperAfterFrame(int frameResult) {
  if (keeper.split == 1 && static_cast<long>(ReplayFramesDone()) >= keeper.splitFrame) {
    std::string why;
    SaveSetFolder("");
    ReplayStopHere();
    return false;
  }
  if (!keeper.enabled) return true;
  if (keeper.continueAsked) {
    keeper.continueAsked = false;
    std::string why;
    if (LoadRun(why)) {
      keeper.saveOnTitle = false;
      keeper.runActive = true;
      keeper.savedTurn = gameRecord.turns;
      keeper.savedFloor = FloorKey();
      keeper.lastMode = gameMode;
      LogPrintf("[Save] run continued from %s (turn %d)", SavePath().c_str(), gameRecord.turns);
      return true;
    }
    RefuseSave(why);
  }
  const int32_t mode = gameMode;
  if (frameResult == 0) {
    keeper.quitAnswered = mode == MODE_QUIT_CONFIRM;
    keeper.lastMode = mode;
    return true;
  }
  if (keeper.lastMode == MODE_TITLE && mode != MODE_TITLE && mode != MODE_INTRO) {
    // A new run began on the title.
    keeper.runActive = true;
    keeper.saveOnTitle = false;
    keeper.savedFloor = -1;
    ScoresStartRun();
  }
  if (keeper.runActive) {
    if (mode == MODE_VICTORY) {
      RunOver("victory");
    } else if (mode == MODE_DEFEAT && !cheatEnabled) {
      RunOver("death");
    } else if (mode == MODE_TITLE) {
      // The defeat screen of Dev. mode was left without the cheat.
      RunOver("death");
    } else if (FloorKey() != keeper.savedFloor || gameRecord.turns - keeper.savedTurn >= kTurnsBetweenSaves ||
               gameRecord.turns < keeper.savedTurn || (mode == MODE_DEFEAT && keeper.lastMode != MODE_DEFEAT)) {
      WriteRun(true);
    }
  }
  keeper.lastMode = mode;
  return true;
}

void SaveKeeperFinish() {
  if (keeper.split == 1) {
    std::string why;
    SaveSetFolder("");
    const std::string& file = keeper.splitFile;
    FILE* f = std::fopen(file.c_str(), "wb");
    const std::vector<uint8_t> bytes = SaveEncode();
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
      std::fprintf(stderr, "vorlan: cannot write %s\n", file.c_str());
    if (f != nullptr) std::fclose(f);
    return;
  }
  if (!keeper.enabled || !keeper.runActive) return;
  // The quit question answered "y" is not asked again when the run goes on.
  const int32_t mode = gameMode;
  if (keeper.quitAnswered) gameMode = MODE_PLAY;
  WriteRun(false);
  gameMode = mode;
}

int SaveTitleOffset() { return keeper.enabled && keeper.saveOnTitle ? 1 : 0; }

void SaveTitleContinue() { keeper.continueAsked = true; }

void SaveTitleAsk(int entry) { keeper.question = entry; }

int SaveTitleQuestion() { return keeper.question; }

int SaveTitleDraw() {
  if (!keeper.titleLine.empty()) {
    TextGotoXY(0, 22);
    TextColor(4);
    TextPrintf("%.80s", keeper.titleLine.c_str());
    TextColor(0);
  }
  if (keeper.question == 0) return -1;
  TextSetColumn(21);
  DrawFrame(20, 10, 60, 15);
  TextPrintf("Give up the saved run for a new one?\n");
  TextPrintf("             Y/N");
  TextSetColumn(0);
  const int entry = keeper.question;
  if (keyNo) keeper.question = 0;
  if (!keyYes) return -1;
  keeper.question = 0;
  SaveRemove();
  keeper.saveOnTitle = false;
  // The menu loses " Continue": the selection stays on the same entry.
  titleMenu.selected = entry;
  titleMenu.top = 0;
  return entry;
}

void SaveReplaySplit(bool resume, long frame, const std::string& file) {
  keeper.split = resume ? 2 : 1;
  keeper.splitFrame = frame;
  keeper.splitFile = file;
}

bool SaveReplayResume(std::string& why) {
  if (keeper.split != 2) return true;
  std::vector<uint8_t> file;
  FILE* f = std::fopen(keeper.splitFile.c_str(), "rb");
  if (f == nullptr) {
    why = "cannot read " + keeper.splitFile;
    return false;
  }
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
  std::fclose(f);
  size_t at = 0;
  if (!SaveDecode(file, at, why) || !SaveStateLoad(file.data() + at, file.size() - at, why)) return false;
  ReplaySkip(static_cast<size_t>(keeper.splitFrame));
  return true;
}
