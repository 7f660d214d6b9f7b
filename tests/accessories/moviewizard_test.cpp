#include "accessories/moviewizard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"

namespace caldrix {
namespace {

// Inside the custom video folder is decided on whole path components with ".." resolved: a
// name that only begins like the folder, or climbs out of it, is outside.
TEST(MovieWizardTest, DestinationMustLieInTheFolder) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / "movie" / "Custom";
  std::filesystem::create_directories(folder);
  const struct {
    std::filesystem::path file;
    bool inside;
  } cases[] = {{folder / "clip.MP4", true},
               {folder / "sub" / "clip.mp4", true},
               {folder / ".." / ".." / "clip.mp4", false},
               {dir.path() / "movie" / "CustomOther" / "clip.mp4", false},
               {folder, false},
               {dir.path() / "clip.mp4", false}};
  for (const auto& c : cases) EXPECT_EQ(IsInMovieFolder(c.file, folder), c.inside) << c.file;
  EXPECT_TRUE(IsInMovieFolder(folder / "clip.mp4", folder / ""));
}

}  // namespace
}  // namespace caldrix
