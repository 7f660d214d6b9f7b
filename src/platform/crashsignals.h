#pragma once

#include <string>

namespace caldrix::platform {

// Called on the thread that received the signal, with the signal's number, an English
// description ("segmentation fault", "terminate") and whether it is a fault (the program
// crashed) or a request to end (terminate, hang-up: the program is being closed from outside).
// It runs inside the signal handler, for a fault on a stack of its own on the thread that
// installed the handler (so a stack overflow there is reported too), with the other handled
// signals blocked: it may only do what crashsafe.h allows, and it may not return to the
// interrupted code.
using CrashCallback = void (*)(int signal, const char* description, bool fault);

// Installs the handler of the fatal signals (segmentation fault, bus error, arithmetic
// error, illegal instruction, abort) and of the requests to end (terminate, hang-up) for
// the whole process. At the first of them it runs `onCrash` once; then the signal's default
// action ends the process as it would have without the handler (with a core dump where the
// system keeps them). A second signal while `onCrash` runs ends the process at once.
// Replaces an earlier callback.
void InstallFatalSignalHandler(CrashCallback onCrash);
// Puts the default actions back.
void RemoveFatalSignalHandler();

// The calling thread's stack as text, one frame a line (for reports; allocates).
std::string CurrentBacktrace();

}  // namespace caldrix::platform
