// The one main of every test executable. Before any test runs it points HOME and the XDG
// folders at a private temporary root, so no test reads or writes the real user's files,
// selects Qt's offscreen platform so no test needs a display, and fixes the screen DPI at
// 96. Tests that need an X server run under xvfb-run with CALDRIX_TEST_DISPLAY=1, which
// keeps its display. CTest runs each executable in a few shards of whole test suites
// (CALDRIX_TEST_SHARD, see testshard.h), so the tests of one shard share this process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/tempdir.h"
#include "support/testshard.h"

namespace caldrix::test {

namespace {
std::filesystem::path root;
}

const std::filesystem::path& TestRoot() { return root; }

}  // namespace caldrix::test

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "caldrix-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  caldrix::test::root = pattern;
  const fs::path& root = caldrix::test::root;
  for (const char* sub : {"home", "home/Documents", "config", "data", "cache", "runtime"})
    fs::create_directories(root / sub);
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root / "home/Documents").c_str(), 1);
  const char* display = std::getenv("CALDRIX_TEST_DISPLAY");
  if (display && std::string(display) == "1") {
    unsetenv("QT_QPA_PLATFORM");
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  setenv("CALDRIX_DPI", "96", 1);
  // No test opens a real sound device; sound tests render through a loopback device.
  setenv("CALDRIX_AUDIO", "off", 1);

  testing::InitGoogleTest(&argc, argv);
  if (!caldrix::test::ApplyTestShard()) return 2;
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(root, ec);
  return result;
}
