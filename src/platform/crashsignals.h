#pragma once

#include <string>

namespace caldrix::platform {

// Called on the thread that received a fatal signal, with the signal's number and an English
// description ("segmentation fault"). It runs inside the signal handler, on a stack of its
// own on the thread that installed the handler (so a stack overflow there is reported too), with
// the other fatal signals blocked: it should do as little as it can, and it may not return to the
// faulting code.
using CrashCallback = void (*)(int signal, const char* description);

// Installs the handler of the fatal signals (segmentation fault, bus error, arithmetic
// error, illegal instruction, abort) for the whole process. At the first of them it runs
// `onCrash` once; then the signal's default action ends the process as it would have
// without the handler (with a core dump where the system keeps them). A second fault while
// `onCrash` runs ends the process at once. Replaces an earlier callback.
void InstallFatalSignalHandler(CrashCallback onCrash);
// Puts the default actions back.
void RemoveFatalSignalHandler();

// The calling thread's stack as text, one frame a line (for crash reports; allocates).
std::string CurrentBacktrace();

}  // namespace caldrix::platform
