/*
 * Turns argv into a CommandLine in a single pass from argv[1]: flags set booleans, and options
 * that take a value consume the next argument. The first fault sets error and returns at once,
 * leaving fields already set and later arguments unread. CommandLineUsage gives the matching help
 * text.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      cl.headless = true;
    } else if (std::strcmp(a, "--windowed") == 0) {
      cl.windowed = true;
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      cl.help = true;
    } else if (std::strcmp(a, "--screenshot") == 0) {
      // A value that starts with '-' is taken as a file name, so "--screenshot --windowed" names a
      // file.
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = "--screenshot needs a file name";
        return cl;
      }
      cl.screenshot = argv[++i];
    } else if (std::strcmp(a, "--keys") == 0 || std::strcmp(a, "--dump-screen") == 0) {
      // Both options share this check; the third character ('k' in --keys, 'd' in --dump-screen)
      // picks the field that receives the name.
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        cl.error = std::string(a) + " needs a file name";
        return cl;
      }
      (a[2] == 'k' ? cl.keysFile : cl.dumpScreenFile) = argv[++i];
    } else if (std::strcmp(a, "--seed") == 0) {
      // An empty value is caught below, because then end equals the start of the argument.
      if (i + 1 >= argc) {
        cl.error = "--seed needs a number";
        return cl;
      }
      char* end = nullptr;
      errno = 0;
      unsigned long long v = std::strtoull(argv[++i], &end, 10);
      // strtoull accepts a leading minus and wraps the result, so the explicit '-' test is what
      // refuses "-1".
      if (errno != 0 || end == argv[i] || *end != 0 || v > 0xFFFFFFFFull || argv[i][0] == '-') {
        cl.error = std::string("--seed needs a whole number from 0 to 4294967295, not '") + argv[i] + "'";
        return cl;
      }
      cl.hasSeed = true;
      cl.seed = static_cast<uint32_t>(v);
    } else {
      // Any other argument, including a bare word, is an error.
      cl.error = std::string("unknown option '") + a + "'";
      return cl;
    }
  }
  return cl;
}

// The text is a static string literal that callers print as it is.
const char* CommandLineUsage() {
  return "usage: vorlan [--windowed] [--headless] [--seed N] [--keys FILE] [--dump-screen FILE]\n"
         "              [--screenshot FILE]\n"
         "  --windowed   play in a 1024 x 768 window instead of full screen\n"
         "  --headless   run without a display (tests, scripted play)\n"
         "  --seed N     seed the game's random generator with N, so a run can be repeated\n"
         "  --keys FILE  play the key script FILE ('-' for standard input), one key per frame;\n"
         "               the program ends when the script is used up (exit status 0)\n"
         "  --dump-screen FILE\n"
         "               when the program ends, write the text screen to FILE (40 lines of 80)\n"
         "  --screenshot FILE  write the last picture shown to FILE (BMP) when the game ends\n"
         "\n"
         "Key script: tokens separated by white space; a line starting with '#' is a comment.\n"
         "  c            one printable character types it\n"
         "  <Name>       Up Down Left Right Home End PgUp PgDn Enter Space Esc Ctrl Clear\n"
         "               F1..F12 KP1..KP9 (keypad with NumLock on)\n"
         "  <S-Name>     the key with Shift held (<S-Up>, <S-KP5> gives Clear, <S-5>)\n"
         "  <idle>       a frame without input\n"
         "  token*N      the token N times (<Down>*5)\n"
         "After each key the world's owed turns run, so one key is one action.\n";
}
