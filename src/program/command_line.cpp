/*
 * Turns the program's arguments into a CommandLine. ParseCommandLine walks argv once: each option
 * sets its fields, numbers go through WholeNumber, and file names must not be empty. The first bad
 * argument stops the walk with cl.error set and leaves the rest unread. Only when every argument
 * was read does CheckCombinations refuse options that conflict, writing a single message.
 * CommandLineUsage returns the help text.
 */
#include "program/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "foundation/user_file.h"

namespace {

// Upper bounds passed to WholeNumber; a larger number is an error, not clamped.
constexpr unsigned long long kMaxDumpFloors = 1000;
constexpr unsigned long long kMaxSoakFrames = 1000000000000ull;
constexpr unsigned long long kMaxFps = 1000;

// Reads the number after option `name` at argv[i + 1] (advancing i); false with an error.
bool WholeNumber(int argc, char** argv, int& i, const char* name, unsigned long long max, unsigned long long& v,
                 std::string& error) {
  // Builds the range text once for both messages, such as "a whole number from 0 to 1000".
  const std::string range = "a whole number from 0 to " + std::to_string(max);
  // The option was the last argument, so no value follows it.
  if (i + 1 >= argc) {
    error = std::string(name) + " needs " + range;
    return false;
  }
  char* end = nullptr;
  // errno is cleared first because strtoull sets it only on failure, so a leftover value from
  // earlier would read as an overflow.
  errno = 0;
  const char* text = argv[++i];
  v = std::strtoull(text, &end, 10);
  // Each test catches a different bad value. errno catches an overflow; end == text catches no
  // digits, including ""; *end catches trailing text such as "12x"; v > max catches the range. The
  // first-character tests catch a sign or leading space, so "-0" or "+5" is refused. Leading zeros
  // pass: "007" reads as 7.
  if (errno != 0 || end == text || *end != 0 || v > max || text[0] == '-' || text[0] == '+' || text[0] == ' ') {
    error = std::string(name) + " needs " + range + ", not '" + QuoteWord(text) + "'";
    return false;
  }
  // On success i points at the value, so the caller's loop moves past it.
  return true;
}

// Options that each take over where the program's input comes from cannot be combined.
void CheckCombinations(CommandLine& cl) {
  // Booleans add as 0 or 1, so sources counts how many input sources were chosen.
  const int sources = !cl.keysFile.empty() + !cl.replayFile.empty() + !cl.planFile.empty() + cl.autoplay;
  // The tests form one else-if chain, so only the first conflict is reported. The order decides
  // which message appears when several apply.
  if (cl.terminal && (cl.headless || cl.windowed || cl.fullscreen)) {
    cl.error = "--terminal, --headless, --windowed and --fullscreen cannot be combined";
  } else if (cl.terminal && !cl.screenshot.empty()) {
    cl.error = "--screenshot needs a picture; --terminal has none";
  } else if (cl.windowed && cl.fullscreen) {
    cl.error = "--windowed and --fullscreen cannot be combined";
  } else if (sources > 1) {
    cl.error = "--keys, --replay, --plan and --autoplay cannot be combined";
  } else if (!cl.replayFile.empty() && (cl.hasSeed || !cl.recordFile.empty())) {
    cl.error = "--replay takes its seed from the recording and cannot be combined with --seed or --record";
  } else if ((cl.dumpFloors || cl.soak || cl.climb) && (sources > 0 || !cl.recordFile.empty() || cl.terminal)) {
    cl.error = "--dump-floors, --soak and --climb run on their own, without --keys, --replay, --plan, --autoplay, --record or --terminal";
  } else if (cl.splitMode != 0 && cl.replayFile.empty()) {
    cl.error = "--save-at and --resume-at go with --replay";
  } else if (cl.dumpFloors + cl.soak + cl.climb > 1) {
    cl.error = "--dump-floors, --soak and --climb cannot be combined";
  }
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  // Holds each number WholeNumber reads before it is cast to its field. Seeds are capped at
  // 0xFFFFFFFF, so the cast to uint32_t keeps the value.
  unsigned long long v = 0;
  // Holds each option word seen. Values consumed with ++i are never inserted, so a value spelled
  // like an option does not count as a repeat. "-h" and "--help" are different words and both
  // pass.
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The last of two values would win without a word: a repeated option is refused.
    if (!given.insert(a).second) {
      cl.error = std::string(a) + " is given more than once";
      return cl;
    }
    if (std::strcmp(a, "--headless") == 0) {
      cl.headless = true;
    } else if (std::strcmp(a, "--windowed") == 0) {
      cl.windowed = true;
    } else if (std::strcmp(a, "--terminal") == 0) {
      cl.terminal = true;
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      cl.fullscreen = true;
    } else if (std::strcmp(a, "--integer-scale") == 0) {
      cl.integerScale = true;
    } else if (std::strcmp(a, "--high-contrast") == 0) {
      cl.highContrast = true;
    } else if (std::strcmp(a, "--max-fps") == 0) {
      // Only set once the number was read, so a failed read leaves hasMaxFps false.
      if (!WholeNumber(argc, argv, i, a, kMaxFps, v, cl.error)) return cl;
      cl.hasMaxFps = true;
      cl.maxFps = static_cast<uint32_t>(v);
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      cl.help = true;
    } else if (std::strcmp(a, "--screenshot") == 0) {
      // A missing or empty name is refused; the next word is taken as the name even when it starts
      // with "--".
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = "--screenshot needs a file name";
        return cl;
      }
      cl.screenshot = argv[++i];
    } else if (std::strcmp(a, "--keys") == 0 || std::strcmp(a, "--dump-screen") == 0) {
      // a[2] selects the field below: 'k' only in --keys, anything else means --dump-screen.
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = std::string(a) + " needs a file name";
        return cl;
      }
      (a[2] == 'k' ? cl.keysFile : cl.dumpScreenFile) = argv[++i];
    } else if (std::strcmp(a, "--record") == 0 || std::strcmp(a, "--replay") == 0 ||
               std::strcmp(a, "--plan") == 0) {
      // The field is picked by letters: a[2] 'p' with a[3] 'l' only in --plan, and a[4] 'c' only
      // in --record ('p' in --replay).
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = std::string(a) + " needs a file name";
        return cl;
      }
      (a[2] == 'p' && a[3] == 'l' ? cl.planFile : a[4] == 'c' ? cl.recordFile : cl.replayFile) = argv[++i];
    } else if (std::strcmp(a, "--seed") == 0) {
      // Accepts the full 32-bit range, so the cast below loses nothing.
      if (!WholeNumber(argc, argv, i, a, 0xFFFFFFFFull, v, cl.error)) return cl;
      cl.hasSeed = true;
      cl.seed = static_cast<uint32_t>(v);
    } else if (std::strcmp(a, "--dump-floors") == 0) {
      // Two numbers follow: the seed, then the floor count up to kMaxDumpFloors. An error in
      // either names --dump-floors.
      if (!WholeNumber(argc, argv, i, a, 0xFFFFFFFFull, v, cl.error)) return cl;
      cl.dumpSeed = static_cast<uint32_t>(v);
      if (!WholeNumber(argc, argv, i, a, kMaxDumpFloors, v, cl.error)) return cl;
      cl.dumpFloors = true;
      cl.dumpCount = static_cast<uint32_t>(v);
    } else if (std::strcmp(a, "--soak") == 0) {
      // Same shape: the seed, then the frame count up to kMaxSoakFrames. soak is set only when
      // both were read.
      if (!WholeNumber(argc, argv, i, a, 0xFFFFFFFFull, v, cl.error)) return cl;
      cl.soakSeed = static_cast<uint32_t>(v);
      if (!WholeNumber(argc, argv, i, a, kMaxSoakFrames, v, cl.error)) return cl;
      cl.soak = true;
      cl.soakFrames = v;
    } else if (std::strcmp(a, "--autoplay") == 0) {
      cl.autoplay = true;
    } else if (std::strcmp(a, "--climb") == 0) {
      if (!WholeNumber(argc, argv, i, a, 0xFFFFFFFFull, v, cl.error)) return cl;
      cl.climbSeed = static_cast<uint32_t>(v);
      // Peeks at the style without advancing i; "" when the seed was the last argument, which
      // fails the test below.
      const char* style = i + 1 < argc ? argv[i + 1] : "";
      if (std::strcmp(style, "careful") != 0 && std::strcmp(style, "novice") != 0) {
        cl.error = std::string("--climb needs a style, 'careful' or 'novice', after the seed");
        return cl;
      }
      // The two allowed styles differ in their first letter, so 'n' picks the novice.
      cl.climbNovice = style[0] == 'n';
      cl.climb = true;
      // Steps past the style so the loop does not read it as an option.
      ++i;
    } else if (std::strcmp(a, "--scores") == 0) {
      cl.scores = true;
    } else if (std::strcmp(a, "--save-at") == 0 || std::strcmp(a, "--resume-at") == 0) {
      // Reads a frame number up to one billion, then a file name. a[2] 's' gives splitMode 1 for
      // --save-at, else 2 for --resume-at.
      if (!WholeNumber(argc, argv, i, a, 1000000000ull, v, cl.error)) return cl;
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = std::string(a) + " needs a frame number and a file name";
        return cl;
      }
      cl.splitMode = a[2] == 's' ? 1 : 2;
      cl.splitFrame = v;
      cl.splitFile = argv[++i];
    } else {
      // Any other word ends parsing, including a stray value with no option before it.
      cl.error = "unknown option '" + QuoteWord(a) + "'";
      return cl;
    }
  }
  // Reached only when no argument failed, since every error above returns before it.
  CheckCombinations(cl);
  return cl;
}

// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
const char* CommandLineUsage() {
  return "usage: vorlan [--windowed | --fullscreen | --terminal | --headless] [--max-fps N]\n"
         "              [--integer-scale] [--high-contrast] [--seed N] [--keys FILE] [--dump-screen FILE]\n"
         "              [--screenshot FILE] [--record FILE | --replay FILE] [--plan FILE] [--autoplay]\n"
         "       vorlan --dump-floors SEED COUNT\n"
         "       vorlan --soak SEED FRAMES\n"
         "       vorlan --climb SEED careful|novice\n"
         "       vorlan --scores\n"
         "  --windowed   play in a window (the size kept in data/config.ini, else 1024 x 768)\n"
         "  --fullscreen play in full screen (F11 or Alt+Enter switch while playing)\n"
         "  --max-fps N  show at most N frames a second (default: the display's refresh rate;\n"
         "               0: no pacing, as fast as the machine can draw)\n"
         "  --integer-scale  enlarge the picture by whole factors only, with black bars\n"
         "  --high-contrast  draw every colour at least 4.5 : 1 against black, keeping its hue\n"
         "  --terminal   play in the text terminal (chosen by itself when there is no graphical\n"
         "               display but standard input and output are a terminal); it needs 80 x 33\n"
         "  --headless   run without a display, for key scripts, plans and replays\n"
         "  --seed N     seed the game's random generator with N, so a run can be repeated\n"
         "  --keys FILE  play the key script FILE ('-' for standard input), one key per frame;\n"
         "               the program ends when the script is used up (exit status 0)\n"
         "  --dump-screen FILE\n"
         "               when the program ends, write the text screen to FILE (40 lines of 80)\n"
         "  --screenshot FILE  write the last picture shown to FILE (BMP) when the game ends\n"
         "  --record FILE  write the seed and every frame's input to FILE, with a check value of\n"
         "               the game state after every turn (without --seed a seed is chosen)\n"
         "  --replay FILE  play the recording FILE back; stops with 'replay diverged at frame F,\n"
         "               turn T' and exit status 1 when the game no longer does what it did\n"
         "  --plan FILE  play from a plan: 'seed N', 'keys TOKENS...' and autopilot lines\n"
         "               'auto new', 'auto dev', 'auto stairs', 'auto choose SLOT',\n"
         "               'auto fight TURNS', 'auto win TURNS', 'auto climb [TURNS]', 'heal on/off'\n"
         "               (tests/replays/*.plan)\n"
         "  --autoplay   watch the careful climber play, one climb after another, about 10 actions\n"
         "               a second; '+' and '-' change the pace, any other key gives you the game\n"
         "               'auto fight TURNS', 'auto win TURNS', 'heal on/off' (tests/replays/*.plan)\n"
         "  --save-at FRAME FILE    with --replay: after FRAME frames write the run to FILE as a\n"
         "               saved game and end\n"
         "  --resume-at FRAME FILE  with --replay: load the saved game FILE and replay on from\n"
         "               frame FRAME + 1 (a replay otherwise never reads or writes the save)\n"
         "  --scores     print the best finished runs (victories first, then the deepest)\n"
         "  --dump-floors SEED COUNT\n"
         "               print the text maps and populations of COUNT floors a run builds from SEED\n"
         "  --soak SEED FRAMES\n"
         "               play FRAMES frames of random input, checking the game's invariants after\n"
         "               every frame; exit status 1 with the seed and frame of the first failure\n"
         "  --climb SEED careful|novice\n"
         "               play one New Game from SEED to its end with the careful climber or the\n"
         "               novice, without drawing, and print one line: result, where it ended,\n"
         "               floors, turns, level, seconds (tools/climb_table.sh runs many)\n"
         "Each option may be given once. An output (--record, --dump-screen, --screenshot) that\n"
         "is an input of the run or one of the game's own files is refused (exit status 2); one\n"
         "that cannot be written whole is removed (exit status 1).\n"
         "\n"
         "Key script: tokens separated by white space; a line starting with '#' is a comment.\n"
         "  c            one printable character types it\n"
         "  <Name>       Up Down Left Right Home End PgUp PgDn Enter Space Esc Ctrl Clear\n"
         "               F1..F12 KP1..KP9 (keypad with NumLock on)\n"
         "  <S-Name>     the key with Shift held, sending what a US keyboard sends (<S-Up>,\n"
         "               <S-KP5> gives Clear, <S-5> types '%' on the key 5, <S-a> types 'A')\n"
         "  <idle>       a frame without input\n"
         "  token*N      the token N times (<Down>*5)\n"
         "After each key the world's owed turns run, so one key is one action.\n"
         "\n"
         "In a terminal: Shift with the arrows, Home, End, Page Up and Page Down runs where the\n"
         "terminal reports it. '.' holds Shift for the next key: '.' and a direction runs, '.5'\n"
         "rests (Shift + keypad 5). Ctrl alone: '0', Page Up or Page Down. Where the terminal keeps\n"
         "an F key for itself, the Magic page of the menu casts the spells; 'q' 'y' or Ctrl+C ends\n"
         "the game as F12 does.\n";
}
