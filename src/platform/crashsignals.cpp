#include "platform/crashsignals.h"

#include <execinfo.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/crashsafe.h"

namespace caldrix::platform {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP};

std::atomic<CrashCallback> callback{nullptr};
std::atomic<bool> crashed{false};

// What was there before the first installation, put back by the removal.
bool installed = false;
struct sigaction previousActions[std::size(kFatalSignals)];
stack_t previousStack{};

// The handler's own stack: a stack overflow leaves none on the thread's. The child process
// that writes the recovery copy goes on on it too.
alignas(16) char alternateStack[1024 * 1024];

const char* Describe(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "segmentation fault";
    case SIGBUS:
      return "bus error";
    case SIGFPE:
      return "arithmetic error";
    case SIGILL:
      return "illegal instruction";
    case SIGABRT:
      return "abort";
    case SIGTERM:
      return "terminate";
    case SIGHUP:
      return "hang-up";
    default:
      return "fatal signal";
  }
}

void OnFatalSignal(int signal) {
  // SA_RESETHAND has already put the default action back for this signal; the others are
  // blocked while the handler runs, and a fault of a blocked signal ends the process.
  CrashCallback onCrash = callback.load();
  if (onCrash && !crashed.exchange(true))
    onCrash(signal, Describe(signal), signal != SIGTERM && signal != SIGHUP);
  // Delivered with its default action as soon as the handler returns (a faulting
  // instruction would fault again anyway).
  ::raise(signal);
}

}  // namespace

void InstallFatalSignalHandler(CrashCallback onCrash) {
  callback = onCrash;
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  ::sigaltstack(&stack, installed ? nullptr : &previousStack);
  // backtrace() loads its unwinder on first use, which must not happen inside the handler.
  PrepareSafeBacktrace();
  PrepareSafeLocalTime();
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &action, installed ? nullptr : &previousActions[i]);
  installed = true;
}

void RemoveFatalSignalHandler() {
  callback = nullptr;
  if (!installed) return;
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  // The previous stack, or none (its flags say SS_DISABLE then).
  ::sigaltstack(&previousStack, nullptr);
  installed = false;
}

std::string CurrentBacktrace() {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  std::string text;
  char** symbols = ::backtrace_symbols(frames, count);
  for (int i = 0; i < count; ++i) {
    text += symbols ? symbols[i] : "?";
    text += '\n';
  }
  std::free(symbols);
  return text;
}

}  // namespace caldrix::platform
