/*
 * Spawns a child with stdout and stderr joined on one pipe, reads it until the writers have closed
 * it, then reaps the child for its status. A failed spawn gives status -1 and the system's reason
 * as output.
 */
#include "Support/RunProgram.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "Support/TestPaths.hpp"

extern char** environ;

namespace testsupport {

std::string gameProgram() { return (buildDir() / "ladybug-bay").string(); }

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                         const std::vector<std::string>& env) {
  ProgramResult result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child performs these in the order added, so the write end is copied to 1 and 2 before the
  // originals close.
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  posix_spawn_file_actions_addclose(&actions, pipefd[1]);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken once argStore is complete; growing it later could move the strings and
  // leave them dangling.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the read loop would never meet end of file.
  close(pipefd[1]);
  if (err != 0) {
    close(pipefd[0]);
    result.output = std::strerror(err);
    return result;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, std::size_t(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting comes after draining, since a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testsupport
