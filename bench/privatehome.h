#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "benchmain.h"

namespace caldrix::bench {

// Runs the benchmarks with HOME and the XDG folders in a fresh temporary folder, offscreen:
// the program's start-up reads and writes settings and user data, and the user's own stay out
// of reach. The folder is removed afterwards. For a benchmark's main.
inline int RunInPrivateHome(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string root = (fs::temp_directory_path() / "caldrix-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 2;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (fs::path(root) / "Documents").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(root, error);
  return 0;
}

// The same, then `release` (the benchmark's shared fixture let go before the program ends).
inline int RunInPrivateHome(int argc, char** argv, void (*release)()) {
  const int result = RunInPrivateHome(argc, argv);
  if (release) release();
  return result;
}

}  // namespace caldrix::bench
