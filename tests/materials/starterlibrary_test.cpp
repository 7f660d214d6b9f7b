/*
 * Holds the shipped material descriptions against the pictures on disk. The test points the
 * program folder at the source tree, installs a file manager, reads five description files into
 * one table, then walks that table entry by entry, decoding each picture and gathering the
 * category names on the way. The count and family checks at the end rest on what the walk
 * collected. Folder and manager are process-wide settings, so they are made before the first read
 * and taken back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/ddsfile.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// The material library that ships in data/: every described picture exists and reads, its
// companions read, and the families a garden needs are there.
TEST(StarterLibraryTest, EveryMaterialIsDescribedAndReadable) {
  const std::filesystem::path data = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data";
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceTags tags;
  ResourceInfoTable table(tags);
  for (const char* folder : {"terrain", "region", "deck_fence/board", "rock", "accessory/texture"})
    ASSERT_TRUE(ReadResourceInfoFile(table, std::string("data\\") + folder + "\\materials.inf"));
  size_t count = 0;
  std::set<std::string> categories;
  for (const ResourceInfoFolder& folder : table.folders) {
    const std::string folderText = table.Text(folder.folder);
    for (const ResourceInfo& entry : folder.entries) {
      ++count;
      for (int32_t category : entry.categories) categories.insert(table.Text(category));
      ASSERT_NE(entry.displayName, 0) << table.Text(entry.name);
      // The folder text already starts with the data folder, so the path is joined to the parent
      // of data, with the extension added here: "data\region\" and "paver_square" give
      // data/region/paver_square.dds.
      std::string relative = folderText + table.Text(entry.name);
      for (char& c : relative)
        if (c == '\\') c = '/';
      const std::filesystem::path picture = data.parent_path() / (relative + ".dds");
      ScratchImage image;
      const std::string bytes = test::TempDir::Read(picture);
      ASSERT_TRUE(ReadDds({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &image))
          << picture;
      EXPECT_GT(image.mipLevels(), 1u) << picture;
      // The ground's materials carry the near detail the terrain lays over them close up.
      if (picture.parent_path().filename() == "terrain") {
        EXPECT_TRUE(std::filesystem::exists(picture.parent_path() / "detail" /
                                            (picture.stem().string() + "~d.dds")))
            << picture;
      }
      for (const char* suffix : {"~b", "~p", "~d"}) {
        const std::filesystem::path companion =
            picture.parent_path() / "detail" / (picture.stem().string() + suffix + ".dds");
        // A companion is optional at this point; one that exists must decode.
        if (!std::filesystem::exists(companion)) continue;
        const std::string companionBytes = test::TempDir::Read(companion);
        ScratchImage map;
        EXPECT_TRUE(ReadDds(
            {reinterpret_cast<const uint8_t*>(companionBytes.data()), companionBytes.size()}, &map))
            << companion;
      }
    }
  }
  EXPECT_GE(count, 40u);
  EXPECT_GT(std::filesystem::file_size(data / "terrain" / "detail" / "far_detail.jpg"), 0u);
  for (const char* family : {"Tráva", "Mulč", "Štěrk", "Zemina", "Dlažba", "Cihla", "Kamenné desky",
                             "Beton", "Dřevěná paluba", "Kůra", "Voda", "Kámen", "Kov", "Sklo"}) {
    // Whole strings are compared, so a family has to occur as a category of its own, spelled the
    // same.
    EXPECT_TRUE(categories.contains(family)) << family;
  }
  // The manager is a local, so the global pointer must let go of it before the function ends.
  SetSuperFileMgr(nullptr);
  platform::SetProgramFolder({});
}

}  // namespace
}  // namespace caldrix
