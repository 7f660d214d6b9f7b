#include "platform/process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

extern char** environ;

namespace caldrix::platform {

namespace {

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
};

// A descriptor that becomes readable when the child ends, so a slice ends early; -1 where the
// system has none (then each slice is slept whole).
int OpenProcessFd(int pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) return static_cast<int>(fd);
#endif
  return -1;
}

void SleepSlice(int processFd) {
  if (processFd >= 0) {
    pollfd entry{processFd, POLLIN, 0};
    while (poll(&entry, 1, Process::kWaitSliceMs) < 0 && errno == EINTR) {
    }
    return;
  }
  timespec slice{0, Process::kWaitSliceMs * 1'000'000L};
  while (nanosleep(&slice, &slice) < 0 && errno == EINTR) {
  }
}

constexpr bool kSanitized =
#if defined(CALDRIX_SANITIZED) || defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Sets one limit of the process `pid`, which it cannot lift: the soft one at `value`, the hard
// one at `hard` (the system ends a child past its soft processor time with SIGXCPU, and past
// its hard one with SIGKILL, which it cannot catch).
bool LimitChild(pid_t pid, int resource, uint64_t value, uint64_t hard) {
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(hard)};
  return ::prlimit(pid, static_cast<__rlimit_resource>(resource), &limit, nullptr) == 0;
}

}  // namespace

Process::~Process() = default;

void Process::SetError(int code) {
  errorCode_ = code;
  errorText_ = std::system_category().message(code);
}

bool Process::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& workingFolder) {
  if (pid_ > 0) {
    SetError(EBUSY);
    return false;
  }
  errorCode_ = 0;
  errorText_.clear();
  const std::string file = program.string();
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(file.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnSetup setup;
  // Nothing of ours but the standard streams reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  const std::string folder = workingFolder.string();
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
  // A session of its own; default signal handling and an open signal mask, whatever ours.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // posix_spawn (not posix_spawnp): the program is the path given, never a search result.
  const int result =
      posix_spawn(&pid, file.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
  if (result != 0) {
    SetError(result);
    return false;
  }
  pid_ = pid;
  // The child is already running: its first microseconds go unlimited, which no model file
  // can use to any harm.
  if (cpuLimit_ > 0 && !LimitChild(pid, RLIMIT_CPU, static_cast<uint64_t>(cpuLimit_),
                                   static_cast<uint64_t>(cpuLimit_) + 1))
    std::fprintf(stderr, "the processor time of process %d could not be limited\n", pid);
  if (memoryLimit_ > 0 && !kSanitized && !LimitChild(pid, RLIMIT_AS, memoryLimit_, memoryLimit_))
    std::fprintf(stderr, "the memory of process %d could not be limited\n", pid);
  return true;
}

bool Process::Wait(const std::function<void()>& betweenSlices) {
  if (pid_ <= 0) {
    SetError(ESRCH);
    return false;
  }
  if (ended_) return true;
  const int processFd = OpenProcessFd(pid_);
  bool observed = false;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // A kill signal that we did not send is the system's, at the hard processor-time limit
      // of a child that caught SIGXCPU.
      ranOutOfTime_ =
          WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU ||
                                  (WTERMSIG(status) == SIGKILL && cpuLimit_ > 0 && !killed_));
      ended_ = observed = true;
      break;
    }
    if (done < 0 && errno != EINTR) {
      SetError(errno);
      break;
    }
    SleepSlice(processFd);
    if (betweenSlices) betweenSlices();
  }
  if (processFd >= 0) close(processFd);
  return observed;
}

bool Process::Kill() {
  if (pid_ <= 0 || ended_) return false;
  if (kill(pid_, SIGKILL) != 0) {
    SetError(errno);
    return false;
  }
  killed_ = true;
  return true;
}

int CurrentProcessId() { return static_cast<int>(::getpid()); }

void EndProcessWithoutTeardown(int code) {
#if defined(CALDRIX_SANITIZED) || defined(__SANITIZE_ADDRESS__)
  static_cast<void>(code);
  return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
  static_cast<void>(code);
  return;
#endif
#endif
  std::fflush(nullptr);
  ::_exit(code);
}

bool IsProcessRunning(int id) {
  if (id <= 0) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace caldrix::platform
