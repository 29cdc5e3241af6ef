// The program's entry point: finds the game folder, opens the window and hands over to the game.
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

#include "display/surface.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "display/window_front_end.h"
#include "foundation/game_path.h"
#include "foundation/log.h"
#include "foundation/player_folder.h"
#include "foundation/random.h"
#include "play/autoplay.h"
#include "play/climb_run.h"
#include "play/autopilot.h"
#include "program/command_line.h"
#include "play/floor_catalog.h"
#include "shell/main_loop.h"
#include "play/headless_driver.h"
#include "play/recording.h"
#include "play/soak.h"
#include "terminal/terminal_front_end.h"
#include "program/output_paths.h"
#include "save/save_keeper.h"
#include "save/scores.h"
#include "program/display_settings.h"

namespace {

std::string AbsolutePath(const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return name;
  return std::string(cwd) + "/" + name;
}

// The game's own files go to the player's folder; without one the game plays on, keeping none.
void UsePlayerFolder(const std::string& folder, bool installed) {
  const PlayerFolderSetup setup = PlayerFolderOpen("data/config.ini");
  const std::string game = installed ? "the game is installed in " + folder
                                     : "the game folder " + folder + " cannot be written";
  if (!setup.ok) {
    SetGameFilesWritable(false);
    std::fprintf(stderr,
                 "vorlan: %s and the player's folder cannot be made or written (%s): there is no Log.txt, the "
                 "start count is not saved and floors are built in the system's temporary folder; the game "
                 "plays on\n",
                 game.c_str(), setup.why.c_str());
  } else if (setup.made || !installed) {
    std::fprintf(stderr, "vorlan: %s; the game's own files (Log.txt, config.ini, temp.txt) are kept in %s\n",
                 game.c_str(), setup.path.c_str());
  }
}

// The one source of input that replaces the player's keys, when the command line asked for one
// (it refuses more than one).
const InputSource* ChooseSource() {
  static const InputSource replay{ReplayBeforeFrame, true};
  static const InputSource plan{PlanNext, false};
  static const InputSource keys{ProgramKeyScriptNext, false};
  static const InputSource autoplay{AutoplayNext, false};
  if (ReplayActive()) return &replay;
  if (PlanActive()) return &plan;
  if (ProgramKeyScriptActive()) return &keys;
  if (AutoplayActive()) return &autoplay;
  return nullptr;
}

// The one observer of every frame: the recorder, a replay's check and the saver.
bool AfterFrame(const FrameRecord& frame) {
  RecordingAfterFrame(frame);
  const bool replayGoesOn = ReplayAfterFrame(frame);
  const bool keepGoing = SaveKeeperAfterFrame(frame.result);
  return replayGoesOn && keepGoing && !SaveKeeperSignalled();
}

// After InitGame: the saved run, when there is one, is resumed.
bool ResumeSavedRun() {
  SaveKeeperStart();
  std::string why;
  if (SaveReplayResume(why)) return true;
  std::fprintf(stderr, "vorlan: the saved run cannot be resumed: %s\n", why.c_str());
  return false;
}

// --soak and --climb: their own frames, no front end.
int RunWindowless(const CommandLine& cl) {
  if (cl.soak) {
    SoakOptions soak;
    soak.seed = cl.soakSeed;
    soak.frames = static_cast<int64_t>(cl.soakFrames);
    soak.renderEvery = 100;
    const SoakReport report = SoakRun(soak);
    std::printf("soak seed %u: %s\n", cl.soakSeed, SoakSummary(report).c_str());
    return report.ok ? 0 : 1;
  }
  const ClimbResult result =
      ClimbRun(cl.climbSeed, cl.climbNovice ? ClimbStyle::kNovice : ClimbStyle::kCareful, kClimbMaxTurns);
  std::printf("%s\n", ClimbSummary(cl.climbSeed, result).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// After the game: a replay says whether it matched; that is the program's exit status.
int FinishRun() {
  if (!ReplayActive()) return 0;
  const bool matched = ReplayFinish();
  std::fprintf(matched ? stdout : stderr, "%s\n", ReplayMessage().c_str());
  return matched ? 0 : 1;
}

// A closed terminal ends the run as a termination request does: the frame loop ends and the
// recording and the dump are written whole.
void OnHangUp(int) { ::raise(SIGTERM); }

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe makes the write fail (and says so) instead of killing the program mid-file.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGHUP, OnHangUp);
  CommandLine cl = ParseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "vorlan: %s\n%s", cl.error.c_str(), CommandLineUsage());
    return 2;
  }
  if (cl.help) {
    std::fputs(CommandLineUsage(), stdout);
    return 0;
  }
  const bool windowless = cl.dumpFloors || cl.soak || cl.climb || cl.scores;
  // Without a graphical display a player at a terminal plays in the terminal.
  if (!cl.headless && !windowless && !cl.windowed && !DisplayAvailable() && TerminalAvailable()) cl.terminal = true;
  if (!cl.headless && !windowless && !cl.terminal && !DisplayAvailable()) {
    std::fprintf(stderr,
                 "vorlan: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "the game needs a graphical display (--headless only runs key scripts, plans and replays)\n");
    return 1;
  }
  bool installed = false;
  const std::string folder = FindGameFolder(argc > 0 ? argv[0] : nullptr, &installed);
  // Nothing is opened for writing before it is known to be neither an input nor a game file.
  if (!folder.empty()) {
    const std::string clash = OutputPathClash(cl, folder, PlayerFolderPath());
    if (!clash.empty()) {
      std::fprintf(stderr, "vorlan: %s\n", clash.c_str());
      return 2;
    }
  }
  std::string screenshot = AbsolutePath(cl.screenshot);
  const std::string splitFile = AbsolutePath(cl.splitFile);
  // The script and the dump are the user's files: read and named before the game changes folder.
  if (!cl.keysFile.empty()) {
    std::string why;
    if (!LoadProgramKeyScript(cl.keysFile.c_str(), why)) {
      std::fprintf(stderr, "vorlan: %s\n", why.c_str());
      return 2;
    }
  }
  if (!cl.dumpScreenFile.empty()) SetProgramScreenDump(AbsolutePath(cl.dumpScreenFile).c_str());
  if (!cl.planFile.empty()) {
    Plan plan;
    std::string why;
    if (!PlanLoad(cl.planFile.c_str(), plan, why)) {
      std::fprintf(stderr, "vorlan: %s\n", why.c_str());
      return 2;
    }
    if (plan.hasSeed && !cl.hasSeed) {
      cl.hasSeed = true;
      cl.seed = plan.seed;
    }
    PlanStartProgram(plan);
  }
  if (!cl.replayFile.empty()) {
    std::string why;
    if (!ReplayLoad(cl.replayFile.c_str(), why)) {
      std::fprintf(stderr, "vorlan: %s\n", why.c_str());
      return 2;
    }
    cl.hasSeed = true;
    cl.seed = ReplaySeed();
  }
  if (!cl.recordFile.empty()) {
    // A recording needs a known seed: without --seed one is taken from the clock and kept.
    if (!cl.hasSeed) {
      cl.hasSeed = true;
      cl.seed = static_cast<uint32_t>(std::time(nullptr)) % 32768u;
    }
    std::string why;
    if (!RecordingStart(cl.recordFile.c_str(), cl.seed, why)) {
      std::fprintf(stderr, "vorlan: %s\n", why.c_str());
      return 2;
    }
  }
  if (folder.empty() || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr,
                 "vorlan: no game folder found: neither the working directory nor the program's folder "
                 "or its parent holds a 'data' folder\n");
    return 1;
  }
  // An installed game is never written, even by root; nor is a folder the player cannot write.
  if (installed || ::access(".", W_OK) != 0 || ::access("data", W_OK) != 0) UsePlayerFolder(folder, installed);
  if (cl.scores) return ScoresPrint();
  if (cl.hasSeed) RandomSeed(cl.seed);
  if (cl.dumpFloors) {
    std::fputs(DumpFloors(cl.dumpSeed, static_cast<int>(cl.dumpCount)).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  LogPrintf("[Debug] Begin\n");
  WindowOptions options = ReadDisplaySettings(cl);
  options.headless = cl.headless || windowless;
  if (windowless) {
    // The soak and the climb run their own frames in SDL's dummy window.
    if (!WindowStartup(options)) {
      std::fprintf(stderr, "vorlan: %s\n", WindowStartupError());
      LogPrintf("[Debug] %s\n", WindowStartupError());
      return 1;
    }
    const int status = RunWindowless(cl);
    WindowShutdown();
    return status;
  }
  const FrontEnd& frontEnd = cl.terminal ? TerminalFrontEnd() : WindowFrontEnd(options);
  std::string why;
  if (!frontEnd.start(why)) {
    std::fprintf(stderr, "vorlan: %s\n", why.c_str());
    LogPrintf("[Debug] %s\n", why.c_str());
    return 1;
  }
  // The save is for play: a recording or a replay of it would depend on a file beside it.
  SaveKeeperEnable(cl.replayFile.empty() && cl.recordFile.empty());
  SaveKeeperCatchSignals();
  if (cl.splitMode != 0) SaveReplaySplit(cl.splitMode == 2, static_cast<long>(cl.splitFrame), splitFile);
  // Only a window played from the keyboard (or watched, --autoplay keeps its own clock) is paced;
  // scripts, plans and replays run at full speed.
  const bool scripted = !cl.keysFile.empty() || !cl.replayFile.empty() || !cl.planFile.empty();
  if (!options.headless && !cl.terminal && !scripted) WindowSetPacing(cl.hasMaxFps ? static_cast<int>(cl.maxFps) : -1);
  LogPrintf("[Debug] Main\n");
  if (cl.autoplay) AutoplayStart();
  MainRun run;
  run.frontEnd = &frontEnd;
  run.source = ChooseSource();
  run.afterFrame = AfterFrame;
  run.afterInit = ResumeSavedRun;
  Main(run);
  SaveKeeperFinish();
  int status = 0;
  if (!screenshot.empty() && !EDSaveBMP(kSurfaceScreen, screenshot.c_str())) {
    std::fprintf(stderr, "vorlan: the screenshot could not be written to %s\n", screenshot.c_str());
    status = 1;
  }
  // The window's full screen and size as the player left them, before the window is closed.
  if (!options.headless && !cl.terminal) SaveDisplaySettings();
  // The terminal is given back before anything more is said on it.
  frontEnd.stop();
  const bool recorded = RecordingFinish();
  const bool dumped = ProgramFinish();
  const int replayed = FinishRun();
  if (!recorded || !dumped || replayed != 0) status = 1;
  LogPrintf("[Debug] The End\n");
  // Ended by a signal in the terminal: end the way that signal ends a program, the terminal
  // already given back.
  if (const int sig = TerminalEndSignal(); sig != 0) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
  }
  return status;
}
