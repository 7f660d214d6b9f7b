#pragma once

#include <functional>
#include <string_view>

namespace caldrix::platform {

// Where the platform layer reports bad input and failures of the system it runs on: one
// English line per problem. The application points it at the program's log; without a sink
// the lines go to standard error. Thread-safe.
using PlatformLogSink = std::function<void(std::string_view line)>;
void SetPlatformLogSink(PlatformLogSink sink);

// printf-style; one line.
void PlatformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace caldrix::platform
