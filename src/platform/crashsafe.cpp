/*
 * Gives a signal handler file output, a backtrace, the local date and a way to run work in a
 * forked child, with direct system calls and fixed buffers. PrepareSafeLocalTime stores the UTC
 * offset in an atomic that SafeLocalTimeNow later adds to the system clock. RunInChildProcess
 * reads the child's answer from a pipe until it closes or a deadline passes, then gives the same
 * deadline to WaitForChild, which collects the exit status.
 */
#include "platform/crashsafe.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace caldrix::platform {

namespace {

// Written by normal code and read in the handler, hence atomic. Until the first
// PrepareSafeLocalTime it is 0, and times come out as UTC.
std::atomic<long> utcOffsetSeconds{0};

int64_t NowMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMilliseconds(long milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  // An interrupted nanosleep stores the time still to go in `pause`, so the loop sleeps only the
  // rest.
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// Waits for `child` until `deadline` (monotonic milliseconds); kills it when it is still
// running then. True, with its status, when it ended by itself.
bool WaitForChild(pid_t child, int64_t deadline, int& status) {
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno != EINTR) return false;
    // Tested after waitpid, so a child that has already ended is still collected when the deadline
    // has passed.
    if (NowMilliseconds() >= deadline) break;
    SleepMilliseconds(5);
  }
  ::kill(child, SIGKILL);
  // Collects the killed child, which would otherwise stay behind as a zombie. The wait may block,
  // but SIGKILL cannot be caught or ignored.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

long RunInChildProcess(void (*work)(int answer), unsigned seconds, char* answer, size_t capacity) {
  if (capacity == 0) return -1;
  answer[0] = '\0';
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
  // Not fork(): it runs the libraries' fork handlers, which take their locks first.
  const pid_t child = ::_Fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return -1;
  }
  if (child == 0) {
    ::close(pipe[0]);
    // The child inherits the handlers of this process. Without the reset, a fault in `work` would
    // run the crash handler again inside the child.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGALRM, SIGPIPE})
      ::sigaction(signal, &fallback, nullptr);
    // The signal mask is inherited too. A fork made inside a handler may start with signals
    // blocked, and a blocked SIGALRM would keep the alarm from ending the child.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::alarm(seconds);
    work(pipe[1]);
    ::_exit(0);
  }
  ::close(pipe[1]);
  // A little longer than the child's own alarm: it ends itself first.
  const int64_t deadline = NowMilliseconds() + static_cast<int64_t>(seconds) * 1000 + 500;
  size_t got = 0;
  for (;;) {
    // Worked out anew each round, so that interruptions and small reads do not extend the total
    // wait.
    const int64_t left = deadline - NowMilliseconds();
    if (left <= 0) break;
    pollfd wait{pipe[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char scratch[256];
    // Once `answer` is full the rest is read and dropped, so the child does not block on a full
    // pipe. With a capacity of 4, three bytes are kept; at got = 3 the reads go to `scratch`,
    // which leaves a place for the NUL.
    char* into = got + 1 < capacity ? answer + got : scratch;
    const size_t room = got + 1 < capacity ? capacity - 1 - got : sizeof scratch;
    const ssize_t read = ::read(pipe[0], into, room);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;  // the child closed its end: it has ended, or is about to
    if (into != scratch) got += static_cast<size_t>(read);
  }
  ::close(pipe[0]);
  answer[got] = '\0';
  int status = 0;
  if (!WaitForChild(child, deadline, status)) return -1;
  // On this failure `answer` still holds whatever the child wrote before it ended.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<long>(got);
}

int SafeCreateFile(const char* path, bool exclusive) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  int descriptor;
  do {
    descriptor = ::open(path, flags, 0644);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool SafeWrite(int descriptor, const void* data, size_t size) {
  if (descriptor < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  // write may take only part of the data; the loop goes on from the first byte not yet written.
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool SafeWriteText(int descriptor, const char* text) {
  return SafeWrite(descriptor, text, std::strlen(text));
}

void SafeClose(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

bool SafeRename(const char* from, const char* to) { return ::rename(from, to) == 0; }

bool SafeMakeFolders(const char* path) {
  char folder[PATH_MAX];
  const size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof folder) return false;
  std::memcpy(folder, path, length + 1);
  // Starts at 1 so that the leading "/" of an absolute path is not cut down to an empty name.
  // "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4, where the final NUL is reached.
  for (size_t i = 1; i <= length; ++i) {
    if (folder[i] != '/' && folder[i] != '\0') continue;
    const char kept = folder[i];
    folder[i] = '\0';
    if (::mkdir(folder, 0755) != 0 && errno != EEXIST) return false;
    folder[i] = kept;
  }
  // EEXIST is also what mkdir reports when a plain file has the name, so the result is checked to
  // be a folder.
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void PrepareSafeBacktrace() {
  void* frames[4];
  ::backtrace(frames, 4);
}

void SafeWriteBacktrace(int descriptor) {
  if (descriptor < 0) return;
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, descriptor);
}

void PrepareSafeLocalTime() {
  const time_t now = ::time(nullptr);
  tm parts{};
  if (::localtime_r(&now, &parts)) utcOffsetSeconds = parts.tm_gmtoff;
}

SafeDateTime SafeLocalTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const int64_t seconds = static_cast<int64_t>(now.tv_sec) + utcOffsetSeconds.load();
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division rounds toward zero, so times before 1970 need a correction: -1 second gives day 0 and
  // rest -1, which become day -1 and 86399, that is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01 to the civil date (the proleptic Gregorian calendar).
  days += 719468;
  // Days now count from 1 March of year 0, in eras of 400 years or 146097 days. Starting years in
  // March puts the leap day at the end. For 2000-01-01, day 10957 becomes 730425: era 4, day
  // 146037 of the era, year 399, day 306 of that year.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March = 0, and five months from there span 153 days. Day 306 gives index 10,
  // which is January, day 1; January and February belong to the next calendar year, so 399 + 1600
  // + 1 = 2000.
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  SafeDateTime result{};
  result.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  result.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  result.year = static_cast<int>(yearOfEra + era * 400 + (result.month <= 2 ? 1 : 0));
  result.hour = static_cast<int>(rest / 3600);
  result.minute = static_cast<int>(rest / 60 % 60);
  result.second = static_cast<int>(rest % 60);
  return result;
}

int DescriptorOf(std::FILE* stream) { return stream ? ::fileno(stream) : -1; }

}  // namespace caldrix::platform
