#pragma once

// What every fuzz target sets up once: log lines are dropped (a reader logs one line per
// refused input, which would drown the fuzzer's output and slow it down), except that a failed
// invariant check is a finding, and a fatal error aborts so that libFuzzer keeps the input
// instead of seeing the process simply end.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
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

// The run's private folder, made on first use and removed when the process ends. HOME and the
// XDG folders point into it before anything reads them, so that user data, custom data and
// the profile never touch the real user's; inputs that must be files go to its "files".
inline const std::filesystem::path& PrivateFolder() {
  namespace fs = std::filesystem;
  // Never destroyed, so that the exit handler that removes it can still name it.
  static const fs::path* folder = [] {
    std::random_device random;
    auto* path =
        new fs::path(fs::temp_directory_path() /
                     ("caldrix-fuzz-" + std::to_string(random()) + std::to_string(random())));
    for (const char* sub : {"home/Documents", "config", "data", "cache", "runtime", "files"})
      fs::create_directories(*path / sub);
    fs::permissions(*path / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (*path / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*path / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (*path / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (*path / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (*path / "runtime").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (*path / "home/Documents").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(PrivateFolder(), ignored);
    });
    return path;
  }();
  return *folder;
}

// Writes the input to `name` in the private folder's "files" (replacing it); its native path.
inline std::filesystem::path PutFile(std::string_view name, const uint8_t* data, size_t size) {
  const std::filesystem::path file = PrivateFolder() / "files" / name;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) std::abort();
  if (size) std::fwrite(data, 1, size, out);
  if (std::fclose(out) != 0) std::abort();
  return file;
}

// The whole content of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::string bytes;
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
  }
  return bytes;
}

}  // namespace caldrix::fuzz
