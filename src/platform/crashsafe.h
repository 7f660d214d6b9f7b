#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// What code inside a fatal signal handler may use. There only calls that the system allows
// in a signal handler are safe: no memory is allocated, no lock is taken (the interrupted
// code may hold it, and waiting for it would hang the program for good), no window or
// renderer is touched. Everything here keeps to that. Paths are native and end with a NUL.

namespace caldrix::platform {

// Runs `work` in a child process, a copy of this one in which only the calling thread goes
// on, so that whatever the child meets (a lock held by a thread that is gone, data the crash
// left broken) cannot hang or harm this process. In the child the signals this program
// handles are back at their default actions, none is blocked, an alarm ends it after
// `seconds`, and `work` gets a descriptor to write its answer to; the child ends when `work`
// returns. This process waits for the child at most `seconds` (then kills it), collecting
// its answer into `answer` (at most `capacity` − 1 bytes, ended by a NUL). Returns the
// answer's length, or −1 when no child could be started, when it did not end in time or
// when it did not end normally (a fault, an abort).
long RunInChildProcess(void (*work)(int answer), unsigned seconds, char* answer, size_t capacity);

// Creates `path` for writing (mode 0644): with `exclusive` only when it does not exist yet,
// else replacing what is there. The descriptor, or −1.
int SafeCreateFile(const char* path, bool exclusive);
// Writes all `size` bytes (retrying after interruptions); false when they could not be.
bool SafeWrite(int descriptor, const void* data, size_t size);
bool SafeWriteText(int descriptor, const char* text);
void SafeClose(int descriptor);
// Renames a file (same file system only).
bool SafeRename(const char* from, const char* to);
// Creates the folder `path` and its missing parents (mode 0755); true when it exists after.
bool SafeMakeFolders(const char* path);
// Writes the calling thread's stack, one frame a line, to `descriptor`. Install time must
// have called PrepareSafeBacktrace (the first backtrace loads the unwinder, which allocates).
void SafeWriteBacktrace(int descriptor);
void PrepareSafeBacktrace();

// The local date and time now, from the offset to UTC noted by the last PrepareSafeLocalTime
// (the time zone's rules cannot be read in a signal handler).
struct SafeDateTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};
SafeDateTime SafeLocalTimeNow();
// Notes the local time's offset to UTC (normal code; the log calls it with every line, so
// a change of daylight saving time is followed).
void PrepareSafeLocalTime();

// The descriptor behind a C stream (normal code, to keep for the signal handler); −1 for
// none.
int DescriptorOf(std::FILE* stream);

}  // namespace caldrix::platform
