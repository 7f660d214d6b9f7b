#include "platform/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

// Only web addresses and the program's help leave the program through the desktop: any other
// scheme or file could make the desktop start a program a text chose. (What is allowed is
// handed to the desktop, which a test does not start.)
TEST(OpenWithDesktop, RefusesEverythingButWebAddressesAndTheHelp) {
  test::TempDir dir;
  const fs::path help = dir.path() / "help";
  const fs::path page = dir.Write("help/index.html", "<p>");
  const fs::path outside = dir.Write("other/evil.sh", "#!/bin/sh\n");
  fs::create_symlink(outside, help / "link.sh");
  SetDocumentationFolders({help});
  for (const std::string& target :
       {"file://" + page.string(), std::string("mailto:someone@example.com"),
        std::string("javascript:alert(1)"), std::string("ftp://example.com/x"),
        std::string("vnd.program:run"), outside.string(), (help / "link.sh").string(),
        (help / ".." / "other" / "evil.sh").string(), (help / "missing.html").string(),
        std::string()})
    EXPECT_FALSE(OpenWithDesktop(target)) << target;
  SetDocumentationFolders({});
}

// A file the program wrote is opened only when it is a plain file: not a program, not a
// desktop launcher, not a folder.
TEST(OpenFileWithDesktop, RefusesProgramsLaunchersAndFolders) {
  test::TempDir dir;
  const fs::path script = dir.Write("export.sh", "#!/bin/sh\n");
  ::chmod(script.c_str(), 0755);
  const fs::path launcher = dir.Write("plan.desktop", "[Desktop Entry]\n");
  for (const fs::path& file :
       {script, launcher, dir.path(), dir.path() / "missing.png", fs::path()})
    EXPECT_FALSE(OpenFileWithDesktop(file)) << file;
}

}  // namespace
}  // namespace caldrix::platform
