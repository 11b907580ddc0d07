#pragma once
// Runs the game program (or a tool) as a child process, the way a player or CI starts it, and
// collects its exit status and output.

#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int status = -1;     // exit status, or -1 if it did not exit normally
  std::string output;  // stdout and stderr together
};

/// Runs `program` with `args` in `workDir`, with extra environment entries ("NAME=value").
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir = ".", const std::vector<std::string>& env = {});

/// build/ladybug-bay
std::string gameProgram();

}  // namespace testsupport
