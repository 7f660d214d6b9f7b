#include "persist/dynfilemgr.h"

#include <gtest/gtest.h>

#include "filemgrtestutil.h"
#include "persist/filekinds.h"

namespace caldrix {
namespace {

using VirtualNames = test::FileLibrary;

TEST_F(VirtualNames, RegisteredNamesExistAndListInTheirFolder) {
  DynFileMgr names;
  names.Register("data\\textures\\stone_$TFF8040.jpg");
  names.Register("DATA\\Textures\\stone_$T102030.jpg");
  names.Register("data\\textures\\deep\\brick_$T000000.jpg");
  EXPECT_EQ(names.folders(), (std::vector<std::string>{program() + "data\\textures\\",
                                                       program() + "data\\textures\\deep\\"}));
  EXPECT_EQ(names.paths().size(), 3u);

  std::string tinted = program() + "data\\TEXTURES\\STONE_$tff8040.JPG";
  EXPECT_TRUE(names.Exists(tinted));
  EXPECT_EQ(names.GetFileTime(tinted), 1u);
  EXPECT_EQ(names.GetFileTime(program() + "data\\textures\\stone.jpg"), 0u);
  EXPECT_EQ(names.Open(tinted, TextMode::kUtf16), nullptr);
  EXPECT_EQ(names.OpenMapped(tinted), nullptr);

  std::vector<std::string> list;
  names.ListFilesOfKind(kFileKindPicture, program() + "data\\textures\\", list);
  EXPECT_EQ(list.size(), 3u);  // deeper folders included
  list.clear();
  names.ListFilesOfKind(kFileKindModel, program() + "data\\textures\\", list);
  names.ListFilesOfKind(kFileKindPicture, program() + "data\\", list);
  names.ListFilesOfKind(kFileKindPicture, "", list);
  EXPECT_TRUE(list.empty());
  names.ListFilesContaining("BRICK", program() + "data\\textures\\deep\\", list);
  EXPECT_EQ(list,
            (std::vector<std::string>{program() + "data\\textures\\deep\\brick_$T000000.jpg"}));

  list = {program() + "DATA\\textures\\"};
  names.ListSubFolders(program() + "data\\textures\\", list);
  names.ListSubFolders(program() + "data\\textures\\deep\\", list);
  EXPECT_EQ(list, (std::vector<std::string>{program() + "DATA\\textures\\",
                                            program() + "data\\textures\\deep\\"}));
}

}  // namespace
}  // namespace caldrix
