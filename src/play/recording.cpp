/*
 * Records a game to a text file and replays one back, checking it frame by frame. A recording
 * holds a magic line and a seed line, then one line per frame ('.' for no input, 'k' for a key).
 * An 'm' line comes only when the mouse state changes. A 't' line gives turn and checksum after a
 * frame where a turn passed, and a 'c' line gives a checksum after key frames outside play mode. A
 * final 'end' line gives the frame count, turns and ended flag. One Session holds either the open
 * output file or the parsed recording; ReplayBeforeFrame feeds each frame's input and
 * ReplayAfterFrame checks the outcome. ReplayHeadless does both without the main loop.
 */
#include "play/recording.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "creatures/creature.h"
#include "display/text_screen.h"
#include "display/window.h"
#include "foundation/random.h"
#include "foundation/safe_write.h"
#include "foundation/user_file.h"
#include "save/save_archive.h"
#include "save/save_state.h"
#include "items/container.h"
#include "shell/game_main.h"
#include "shell/game_state.h"
#include "world/location.h"
#include "world/map_grid.h"

namespace {

// The parser requires exactly this text as the first line that is neither blank nor a comment.
constexpr const char* kMagic = "VORLAN-RECORDING 2";
// A recording is read whole into memory: about 9 hours of frames at 60 a second.
constexpr size_t kMaxFrames = 2000000;
// What a real window can report: a pointer on the 1024 x 768 picture (a text cell is never
// past its pixel) and the button and key flags it knows.
constexpr int32_t kMouseMaxX = 1023, kMouseMaxY = 767, kMouseFlags = 31;

// Recording or replay in progress in this program.
struct Session {
  SafeFile out;
  std::string fileName;
  bool replaying = false;
  Recording recording;
  size_t next = 0;  // replay: index of the next frame to feed
  // Frames written while recording, used for the end line's count.
  int32_t frames = 0;
  // The mouse values last written. An 'm' line is written only when they change or none has been
  // written yet.
  int32_t lastMouse[5] = {};
  bool mouseWritten = false;
  // Set when a recorded frame returns 0; written as the end line's ended flag.
  bool gameEnded = false;
  // Set at the first divergence. Every later ReplayAfterFrame call then returns false.
  bool failed = false;
  // Set by ReplayStopHere. ReplayFinish then reports a partial match instead of an early end.
  bool stopped = false;
  std::string message;
};
Session session;

// Discard drops any output still open, before the fields are cleared.
void ResetSession() {
  session.out.Discard();
  session.fileName.clear();
  session.replaying = false;
  session.recording = Recording{};
  session.next = 0;
  session.frames = 0;
  std::memset(session.lastMouse, 0, sizeof session.lastMouse);
  session.mouseWritten = false;
  session.gameEnded = false;
  session.failed = false;
  session.message.clear();
}

// Keeps v within 0..high; for example, -5 becomes 0, and 2000 with high 1023 becomes 1023.
int32_t Clamp(int32_t v, int32_t high) { return v < 0 ? 0 : (v > high ? high : v); }

// A whole recording ends with its end line, and the game must have got as far as it says.
bool RecordingComplete(const Recording& r, size_t framesPlayed, std::string& message) {
  if (!r.hasEnd) {
    message = "the recording is incomplete (it has no end line): " + std::to_string(framesPlayed) + " frames played";
    return false;
  }
  if (gameRecord.turns != r.endTurns) {
    message = "replay diverged at the end: the recording ends at turn " + std::to_string(r.endTurns) +
              ", the game at turn " + std::to_string(gameRecord.turns);
    return false;
  }
  return true;
}

void ApplyFrameInput(const RecordedFrame& f) {
  StoreFrameKey(f.ch, f.vk, f.shift);
  MouseX = f.mouseX;
  MouseY = f.mouseY;
  MouseCellX = f.cellX;
  MouseCellY = f.cellY;
  mouseHeld = f.buttons;
}

// The turn and a 16-digit zero-padded hex checksum, then the readable summary. The parser reads
// only the turn and the hex, so the summary is for people.
std::string CheckLine(int32_t turn, uint64_t check) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "t %d %016" PRIx64 " ", turn, check);
  return buffer + GameCheckSummary();
}

std::string Diverged(int32_t frame, int32_t turn, const char* why) {
  std::string s = "replay diverged at frame " + std::to_string(frame) + ", turn " + std::to_string(turn);
  if (why != nullptr && why[0] != 0) s += std::string(" (") + why + ")";
  return s;
}

// Checks the frame just run against the recording. frame is 1-based.
bool CheckFrame(const RecordedFrame& expected, int32_t frame, int32_t turnsBefore, int frameResult,
                bool lastFrame, bool recordingEnded, std::string& message) {
  // A 't' line on a frame means a turn passed there. A frame without one must not pass a turn, and
  // the reverse.
  const bool turned = gameRecord.turns != turnsBefore;
  if (turned != expected.hasCheck) {
    message = Diverged(frame, gameRecord.turns, turned ? "a turn passed that was not recorded" : "the recorded turn did not pass");
    return false;
  }
  if (expected.hasCheck) {
    if (gameRecord.turns != expected.turn) {
      message = Diverged(frame, gameRecord.turns, ("the recording is at turn " + std::to_string(expected.turn)).c_str());
      return false;
    }
    if (GameCheckValue() != expected.check) {
      message = Diverged(frame, gameRecord.turns, "the game state differs");
      return false;
    }
  } else if (expected.hasStillCheck && GameCheckValue() != expected.check) {
    message = Diverged(frame, gameRecord.turns, "the game state differs in a frame without a turn");
    return false;
  }
  // A zero frame result is allowed only on the last frame of a recording that ended. That last
  // frame must in turn return 0.
  if (frameResult == 0 && !(lastFrame && recordingEnded)) {
    message = Diverged(frame, gameRecord.turns, "the game ended here");
    return false;
  }
  if (lastFrame && recordingEnded && frameResult != 0) {
    message = Diverged(frame, gameRecord.turns, "the recorded game ended here");
    return false;
  }
  return true;
}

}  // namespace

// Builds into a local Recording that is moved out only on success. CR endings are stripped, and
// blank and '#' lines are skipped anywhere.
bool RecordingParse(const std::string& text, Recording& recording, std::string& error) {
  Recording r;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  bool magic = false, seed = false;
  int32_t mouse[5] = {};
  auto fail = [&](const char* why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!magic) {
      if (line != kMagic) return fail("not a recording (the first line must be 'VORLAN-RECORDING 2')");
      magic = true;
      continue;
    }
    // Any entry after the end line fails, though blank and comment lines may still follow it.
    if (r.hasEnd) return fail("entries after the end line");
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "seed") {
      long long v = -1;
      // The seed must fit 0..0xFFFFFFFF and may appear only once.
      if (seed || !(in >> v) || v < 0 || v > 0xFFFFFFFFll) return fail("bad seed line");
      r.seed = static_cast<uint32_t>(v);
      seed = true;
    } else if (!seed) {
      return fail("the seed line must come first");
    } else if (tag == "m") {
      int32_t m[5];
      if (!(in >> m[0] >> m[1] >> m[2] >> m[3] >> m[4])) return fail("bad mouse line");
      mouse[0] = Clamp(m[0], kMouseMaxX);
      mouse[1] = Clamp(m[1], kMouseMaxY);
      mouse[2] = Clamp(m[2], kMouseMaxX);
      mouse[3] = Clamp(m[3], kMouseMaxY);
      mouse[4] = m[4] & kMouseFlags;
    } else if (tag == "." || tag == "k") {
      if (r.frames.size() >= kMaxFrames) return fail(("more than " + std::to_string(kMaxFrames) + " frames").c_str());
      RecordedFrame f;
      if (tag == "k") {
        int ch, vk, shift;
        // ch and vk must fit int8_t, and shift must be 0 or 1.
        if (!(in >> ch >> vk >> shift) || ch < -128 || ch > 127 || vk < -128 || vk > 127 || shift < 0 || shift > 1)
          return fail("bad key line");
        f.ch = static_cast<int8_t>(ch);
        f.vk = static_cast<int8_t>(vk);
        f.shift = static_cast<uint8_t>(shift);
      }
      f.mouseX = mouse[0];
      f.mouseY = mouse[1];
      f.cellX = mouse[2];
      f.cellY = mouse[3];
      f.buttons = mouse[4];
      f.line = lineNumber;
      r.frames.push_back(f);
    } else if (tag == "t") {
      std::string hex;
      long long turn;
      // A check attaches to the last frame read, and a frame takes at most one check of either
      // kind.
      if (r.frames.empty() || r.frames.back().hasCheck || r.frames.back().hasStillCheck)
        return fail("a check value without its frame");
      // At most 16 lowercase hex digits, so the value fits in uint64_t.
      if (!(in >> turn >> hex) || turn < INT32_MIN || turn > INT32_MAX || hex.empty() || hex.size() > 16 ||
          hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail("bad check line");
      RecordedFrame& f = r.frames.back();
      f.hasCheck = true;
      f.turn = static_cast<int32_t>(turn);
      f.check = std::strtoull(hex.c_str(), nullptr, 16);
    } else if (tag == "c") {
      std::string hex;
      if (r.frames.empty() || r.frames.back().hasCheck || r.frames.back().hasStillCheck)
        return fail("a check value without its frame");
      if (!(in >> hex) || hex.empty() || hex.size() > 16 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail("bad check line");
      RecordedFrame& f = r.frames.back();
      f.hasStillCheck = true;
      f.check = std::strtoull(hex.c_str(), nullptr, 16);
    } else if (tag == "end") {
      long long frames, turns;
      int ended;
      if (!(in >> frames >> turns >> ended) || ended < 0 || ended > 1 || turns < 0 || turns > INT32_MAX)
        return fail("bad end line");
      // The end line's frame count must equal the frames read so far.
      if (frames != static_cast<long long>(r.frames.size())) return fail("the end line's frame count does not match");
      r.hasEnd = true;
      r.endTurns = static_cast<int32_t>(turns);
      r.gameEnded = ended == 1;
    } else {
      return fail(("unknown entry '" + QuoteWord(tag) + "'").c_str());
    }
  }
  // A file with only blank or comment lines fails here.
  if (!magic) {
    error = "not a recording (the first line must be 'VORLAN-RECORDING 2')";
    return false;
  }
  if (!seed) {
    error = "no seed line";
    return false;
  }
  recording = std::move(r);
  return true;
}

bool RecordingLoad(const char* fileName, Recording& recording, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadUserFile(fileName, text, why)) {
    error = std::string("the recording '") + fileName + "' " + why;
    return false;
  }
  if (!RecordingParse(text, recording, why)) {
    error = std::string("recording '") + fileName + "', " + why;
    return false;
  }
  return true;
}

uint64_t GameCheckValue() {
  // Everything a saved game holds, the text screen included.
  const std::vector<uint8_t> state = SaveStateCapture();
  return SaveChecksum(state.data(), state.size());
}

// Reads the hero through playerIndex. Only the readable part of a 't' line uses this.
std::string GameCheckSummary() {
  const Creature& hero = creatures.At(playerIndex);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "mode %d hp %d/%d mp %d/%d lv %d at %d,%d %s %d/%d", gameMode,
                hero.stat[STAT_HP], hero.stat[STAT_MAX_HP], hero.stat[STAT_MANA], hero.stat[STAT_MAX_MANA],
                hero.stat[STAT_LEVEL], hero.x, hero.y, tower.shortName.c_str(), tower.floor, tower.floors);
  return buffer;
}

bool RecordingStart(const char* fileName, uint32_t seed, std::string& error) {
  ResetSession();
  std::string why;
  if (!session.out.Open(fileName, SafeFile::kTruncate, why)) {
    error = std::string("the recording '") + fileName + "' " + why;
    return false;
  }
  session.fileName = fileName;
  // The magic and seed lines are written at once. frameClockFixed stays set until RecordingFinish.
  session.out.Printf("%s\nseed %u\n", kMagic, seed);
  frameClockFixed = 1;
  return true;
}

bool RecordingActive() { return session.out.IsOpen(); }

// Always returns true. The 'm' line is written before the frame line, so the parser applies it to
// this frame.
bool RecordingAfterFrame(const FrameRecord& frame) {
  if (!session.out.IsOpen()) return true;
  const int32_t mouse[5] = {frame.mouseX, frame.mouseY, frame.cellX, frame.cellY, frame.buttons};
  if (!session.mouseWritten || std::memcmp(mouse, session.lastMouse, sizeof mouse) != 0) {
    session.out.Printf("m %d %d %d %d %d\n", mouse[0], mouse[1], mouse[2], mouse[3], mouse[4]);
    std::memcpy(session.lastMouse, mouse, sizeof mouse);
    session.mouseWritten = true;
  }
  // A frame counts as a key frame when its character, key or Shift is nonzero.
  const bool keyFrame = !(frame.ch == 0 && frame.vk == 0 && frame.shift == 0);
  if (!keyFrame) {
    session.out.Write(".\n", 2);
  } else {
    session.out.Printf("k %d %d %d\n", frame.ch, frame.vk, frame.shift);
  }
  ++session.frames;
  if (gameRecord.turns != frame.turnsBefore)
    session.out.Printf("%s\n", CheckLine(gameRecord.turns, GameCheckValue()).c_str());
  else if (keyFrame && (gameMode != MODE_PLAY || frame.modeBefore != MODE_PLAY))
    session.out.Printf("c %016" PRIx64 "\n", GameCheckValue());
  if (frame.result == 0) session.gameEnded = true;
  return true;
}

bool RecordingFinish() {
  if (!session.out.IsOpen()) return true;
  frameClockFixed = 0;
  // The end line is written even when no frames ran, so a closed recording is always complete.
  session.out.Printf("end %d %d %d\n", session.frames, gameRecord.turns, session.gameEnded ? 1 : 0);
  std::string why;
  if (session.out.Close(why)) return true;
  // Half a recording would pass for a whole one cut short: none is kept.
  session.out.Discard();
  std::fprintf(stderr, "vorlan: the recording '%s' %s; it is not kept\n", session.fileName.c_str(), why.c_str());
  return false;
}

// The session is reset first, so a failed load leaves replay off.
bool ReplayLoad(const char* fileName, std::string& error) {
  ResetSession();
  if (!RecordingLoad(fileName, session.recording, error)) return false;
  session.replaying = true;
  frameClockFixed = 1;
  return true;
}

bool ReplayActive() { return session.replaying; }

uint32_t ReplaySeed() { return session.recording.seed; }

// Returns false without touching the input when no replay runs or every frame has been fed.
bool ReplayBeforeFrame() {
  if (!session.replaying || session.next >= session.recording.frames.size()) return false;
  ApplyFrameInput(session.recording.frames[session.next]);
  return true;
}

bool ReplayAfterFrame(const FrameRecord& frame) {
  if (!session.replaying || session.failed) return !session.failed;
  const auto& frames = session.recording.frames;
  if (session.next >= frames.size()) return true;
  // next moves past the frame before it is checked, so ReplayFramesDone counts the checked frame
  // too.
  const size_t index = session.next++;
  const bool last = session.next == frames.size();
  if (!CheckFrame(frames[index], static_cast<int32_t>(index + 1), frame.turnsBefore, frame.result, last,
                  session.recording.gameEnded, session.message)) {
    session.failed = true;
    return false;
  }
  return true;
}

// The order of reports is divergence, then a requested stop, then an early end, then completeness.
bool ReplayFinish() {
  if (!session.replaying) return true;
  frameClockFixed = 0;
  if (session.failed) return false;
  if (session.stopped) {
    session.message = "replay matched to frame " + std::to_string(session.next) + ", turn " + std::to_string(gameRecord.turns);
    return true;
  }
  if (session.next < session.recording.frames.size()) {
    session.message = "replay stopped at frame " + std::to_string(session.next) + " of " +
                      std::to_string(session.recording.frames.size()) + ": the program ended early";
    return false;
  }
  if (!RecordingComplete(session.recording, session.next, session.message)) return false;
  session.message = "replay matched: " + std::to_string(session.next) + " frames, " +
                    std::to_string(gameRecord.turns) + " turns";
  return true;
}

const std::string& ReplayMessage() { return session.message; }

size_t ReplayFramesDone() { return session.next; }

// Clamped to the frame count. Skipped frames are neither fed nor checked.
void ReplaySkip(size_t n) { session.next = n < session.recording.frames.size() ? n : session.recording.frames.size(); }

void ReplayStopHere() { session.stopped = true; }

// Runs MainFrame directly with the recording's seed, checking each frame as ReplayAfterFrame does.
bool ReplayHeadless(const Recording& recording, std::string& message) {
  ResetGameState();
  RandomSeed(recording.seed);
  frameClockFixed = 1;
  InitGame();
  bool ok = true;
  for (size_t i = 0; i < recording.frames.size(); ++i) {
    const RecordedFrame& f = recording.frames[i];
    ApplyFrameInput(f);
    const int32_t turnsBefore = gameRecord.turns;
    const int result = MainFrame();
    ++frameCounter;
    const bool last = i + 1 == recording.frames.size();
    if (!CheckFrame(f, static_cast<int32_t>(i + 1), turnsBefore, result, last, recording.gameEnded, message)) {
      ok = false;
      break;
    }
    // This break is reached only on the last frame, since CheckFrame rejects an earlier end.
    if (result == 0) break;
  }
  frameClockFixed = 0;
  // Completeness is checked only when every frame matched, so the first divergence message is
  // kept.
  if (ok && !RecordingComplete(recording, recording.frames.size(), message)) return false;
  if (ok) message = "replay matched: " + std::to_string(recording.frames.size()) + " frames";
  return ok;
}
