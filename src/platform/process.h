#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace caldrix::platform {

// A child program started from an argument vector: never through a shell and never looked
// up on the search path, so blanks, quotes or shell characters in an argument stay inside
// that one argument. The child gets the program's environment, our standard input, output
// and error and no other open file, and a session of its own, so that it outlives the
// terminal and, when not waited for, this process. UI thread only.
class Process {
 public:
  // One slice of Wait.
  static constexpr int kWaitSliceMs = 50;

  Process() = default;
  // A child that is still running keeps running.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts `program` (a path to an executable file) with `arguments` as its arguments after
  // the program name, in `workingFolder` (empty: ours; ours is never changed). False when it
  // cannot be started; errorCode() and errorText() then give the system's error number and
  // its text. A Process starts one child only.
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
             const std::filesystem::path& workingFolder);
  // Limits for the child Start makes next (0: none): the system ends it at once with a signal
  // when it uses more processor time than `cpuSeconds`, and its allocations fail (so it ends)
  // beyond `memoryBytes` of address space. Builds with sanitizers, whose shadow memory alone
  // passes any such limit, apply the time limit only.
  void SetLimits(uint64_t memoryBytes, int cpuSeconds) {
    memoryLimit_ = memoryBytes;
    cpuLimit_ = cpuSeconds;
  }
  bool IsStarted() const { return pid_ > 0; }

  // Blocks until the child ends, in slices of kWaitSliceMs; after each slice in which it did
  // not end, runs `betweenSlices` (may be empty). True when the end was observed; false when
  // nothing was started or waiting failed (errorCode() and errorText() say why).
  bool Wait(const std::function<void()>& betweenSlices = {});
  // Ends the started child at once with the system's kill signal, which it cannot catch;
  // Wait then observes its end (exit code 128 + 9). False when nothing was started, the
  // child's end was already observed, or the signal could not be sent.
  bool Kill();
  // The child's exit code once Wait returned true: its status, or 128 plus the signal
  // number for a child a signal ended (as shells report it); -1 before.
  int exitCode() const { return exitCode_; }
  // The child was ended by the system for passing its processor-time limit (SetLimits).
  bool ranOutOfTime() const { return ranOutOfTime_; }

  int errorCode() const { return errorCode_; }
  const std::string& errorText() const { return errorText_; }

 private:
  void SetError(int code);

  int pid_ = 0;
  uint64_t memoryLimit_ = 0;
  int cpuLimit_ = 0;
  bool ended_ = false;
  bool ranOutOfTime_ = false;
  bool killed_ = false;
  int exitCode_ = -1;
  int errorCode_ = 0;
  std::string errorText_;
};

// This process's id, and whether a process with the id `id` runs (on this machine; one of
// another user counts too).
int CurrentProcessId();
bool IsProcessRunning(int id);

// Ends this process at once with `code`, for a program whose files are all written and closed:
// standard output and error are flushed, then no destructor, exit handler or freeing of memory
// runs, because the system takes the whole address space back far faster than a teardown
// piece by piece. In a build with sanitizers it returns and does nothing, so the full teardown
// still runs there and its leaks are still found.
void EndProcessWithoutTeardown(int code);

}  // namespace caldrix::platform
