/*
 * Finds the game program beside the test binary and runs it through the shell inside a given
 * folder. The run is killed after 120 seconds, and its standard error goes to a file in that
 * folder. The result reports the exit status, whether the time limit ended the run, and the
 * captured error text.
 */
#include "support/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string ProgramPath() {
  char self[4096];
  // readlink writes no terminator, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + "vorlan";
}

ProgramResult RunProgram(const std::string& folder, const std::string& arguments, bool asOtherUser,
                         const std::string& environment, const std::string& program) {
  // Only a root run drops to uid and gid 65534; other users run unchanged.
  std::string user = asOtherUser && ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  std::string env = environment.empty() ? "" : "env " + environment + " ";
  std::string errFile = folder + "/program-stderr.txt";
  std::string command = "cd '" + folder + "' && " + user + env + "timeout -s KILL 120 '" +
                        (program.empty() ? ProgramPath() : program) + "' " + arguments + " 2>'" + errFile + "'";
  int code = std::system(command.c_str());
  ProgramResult result;
  std::ifstream in(errFile);
  std::stringstream err;
  err << in.rdbuf();
  result.err = err.str();
  // timeout's KILL shows as the shell's status 128 + 9.
  result.finished = !(WIFEXITED(code) && WEXITSTATUS(code) == 137);
  // -1 when the shell itself did not exit normally.
  result.status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  return result;
}
