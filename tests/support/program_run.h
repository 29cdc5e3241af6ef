#pragma once
// Runs the game program that was built beside the test program, in a given folder.
#include <string>

// The game program beside this test program.
std::string ProgramPath();

struct ProgramResult {
  bool finished = false;  // false: it was stopped after the time limit
  int status = -1;        // exit status; -1 when it died of a signal
  std::string err;        // what it wrote to standard error
};

// Runs "vorlan ARGUMENTS" in folder with a time limit of two minutes. With asOtherUser a run
// by root drops to an unprivileged user, so file permissions bite as they do for players.
// environment holds env(1) arguments ("HOME=/x -u XDG_DATA_HOME"); program names the program
// to run when it is not the one beside the tests.
ProgramResult RunProgram(const std::string& folder, const std::string& arguments, bool asOtherUser = false,
                         const std::string& environment = "", const std::string& program = "");
