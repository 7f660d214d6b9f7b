#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace caldrix::test {

// The id of a process that has ended (a child started and waited for): files named after a
// program that no longer runs.
inline int EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<int>(child);
}

}  // namespace caldrix::test
