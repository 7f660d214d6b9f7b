#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platformlog.h"

namespace caldrix::platform {

// Collects the platform layer's log lines while it lives (instead of standard error).
class PlatformLogLines {
 public:
  PlatformLogLines() {
    SetPlatformLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~PlatformLogLines() { SetPlatformLogSink({}); }
  PlatformLogLines(const PlatformLogLines&) = delete;
  PlatformLogLines& operator=(const PlatformLogLines&) = delete;

  std::vector<std::string> lines;
};

}  // namespace caldrix::platform
