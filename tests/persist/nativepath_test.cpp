#include "persist/nativepath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persistfolders.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;

using NativePathTest = PersistFolders;

// A "\" in a file or folder name reads as a separator in the portable form; where the plain
// reading names nothing, the file holding the "\" is found.
TEST_F(NativePathTest, FindsNamesHoldingABackslash) {
  const fs::path out = temp().path() / "out";
  temp().Write("out/a\\b.oyp", "named with a backslash");
  temp().Write("out/x\\y/z.oyp", "in a folder named with a backslash");
  temp().Write("out/both\\c.oyp", "shadowed");
  temp().Write("out/both/c.oyp", "plain reading");
  struct Case {
    fs::path native;
    fs::path expected;
    platform::PathKind kind;
  } cases[] = {
      {out / "a\\b.oyp", out / "a\\b.oyp", platform::PathKind::kFile},
      {out / "x\\y" / "z.oyp", out / "x\\y" / "z.oyp", platform::PathKind::kFile},
      {out / "x\\y", out / "x\\y", platform::PathKind::kFolder},
      {out / "both\\c.oyp", out / "both" / "c.oyp", platform::PathKind::kFile},
      // Nothing there: the plain reading, for a file yet to be made.
      {out / "new\\d.oyp", out / "new" / "d.oyp", platform::PathKind::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native.string());
    const std::string portable = PortableFromNative(c.native);
    platform::PathKind kind = platform::PathKind::kOther;
    EXPECT_EQ(NativeFromPortable(portable, nullptr, &kind), c.expected);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(PortablePathKind(portable), c.kind);
  }
}

TEST_F(NativePathTest, PathsAreShownInTheSystemsForm) {
  const fs::path outside = temp().path() / "designs" / "garden.oyp";
  struct Case {
    std::string path;
    std::string shown;
  } cases[] = {
      {PortableFromNative(outside), outside.string()},
      {"data\\samples\\sample.oyp", (programNative() / "data/samples/sample.oyp").string()},
      {program() + "data\\x.oyp", (programNative() / "data/x.oyp").string()},
      {"C:\\Designs\\x.oyp", "C:\\Designs\\x.oyp"},  // refused: shown as given
  };
  for (const Case& c : cases) EXPECT_EQ(NativeDisplayPath(c.path), c.shown) << c.path;
}

// An import never replaces a library file, and the library finds names without case: a name
// that differs from a file there only in case is taken too.
TEST_F(NativePathTest, ACopyTakesTheFirstNameNoFileHoldsWithoutCase) {
  const fs::path folder = temp().path() / "lib";
  temp().Write("lib/Rose.jpg", "in the library");
  temp().Write("lib/rose_2.JPG", "in the library");
  temp().Write("lib/tulip.png", "in the library");
  temp().Write("outside/rose.jpg", "to import");
  temp().Write("outside/fern.jpg", "to import");
  EXPECT_EQ(FreeCopyTarget(folder, temp().path() / "outside/rose.jpg"), folder / "rose_3.jpg");
  EXPECT_EQ(FreeCopyTarget(folder, temp().path() / "outside/fern.jpg"), folder / "fern.jpg");
  // A file already in the folder is its own target.
  EXPECT_EQ(FreeCopyTarget(folder, folder / "tulip.png"), folder / "tulip.png");
  // A folder not made yet holds nothing.
  EXPECT_EQ(FreeCopyTarget(temp().path() / "none", temp().path() / "outside/fern.jpg"),
            temp().path() / "none" / "fern.jpg");
}

}  // namespace
}  // namespace caldrix::test
