#pragma once

// What every fuzz target sets up once: log lines are dropped (a reader logs one line per
// refused input, which would drown the fuzzer's output and slow it down), except that a failed
// invariant check is a finding, and a fatal error aborts so that libFuzzer keeps the input
// instead of seeing the process simply end.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/log.h"

namespace caldrix::fuzz {

inline bool SetUpOnce() {
  SetLogSink([](LogLevel, std::string_view text) {
    if (text.starts_with("Check failed")) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
      std::abort();
    }
  });
  SetFatalErrorHandler([](const std::string& text) {
    std::fprintf(stderr, "Fatal error reached from input: %s\n", text.c_str());
    std::abort();
  });
  return true;
}

// Stops the run with a message when a property the reader promises does not hold.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "Fuzz property failed: %s\n", what);
  std::abort();
}

}  // namespace caldrix::fuzz
