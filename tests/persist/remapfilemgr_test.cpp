/*
 * Exercises a file manager that answers for paths under the program folder with files from an
 * overlay folder of the same layout. Callers pass program paths and get program paths back from
 * listings, while the content comes from the overlay. A path the overlay does not hold, or one
 * outside the program folder, gets a null, false, zero or empty answer, except that IsWritable
 * says true. RedirectToOverlay is the one call here that hands out a path inside the overlay.
 */
#include "persist/remapfilemgr.h"

#include <gtest/gtest.h>

#include "filemgrtestutil.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"

namespace caldrix {
namespace {

class Overlay : public test::FileLibrary {
 protected:
  void SetUp() override {
    FileLibrary::SetUp();
    // Spelled with a capital, unlike the program's logo.png, so the lookups below also show that
    // case is ignored. The differing contents tell which of the two files was read.
    Put("data/_orvek/photo/it/data/ui/Logo.png", "overlay logo");
    Put("data/_orvek/photo/it/data/ui/extra.png", "extra");
    Put("data/ui/logo.png", "program logo");
    overlay_ = std::make_unique<RemapFileMgr>(program() + "data\\_orvek\\photo\\it", program());
  }
  std::unique_ptr<RemapFileMgr> overlay_;
};

TEST_F(Overlay, AnswersProgramPathsFromTheOverlay) {
  EXPECT_EQ(Content(overlay_->Open(program() + "DATA\\UI\\logo.png", TextMode::kUtf16)),
            "overlay logo");
  EXPECT_TRUE(overlay_->Exists(program() + "data\\ui\\logo.png"));
  EXPECT_FALSE(overlay_->Exists(program() + "data\\ui\\other.png"));
  EXPECT_NE(overlay_->GetFileTime(program() + "data\\ui\\logo.png"), 0u);
  ASSERT_NE(overlay_->OpenMapped(program() + "data\\ui\\logo.png"), nullptr);
  EXPECT_EQ(overlay_->OpenMapped(program() + "data\\ui\\logo.png")->bytes(), "overlay logo");
  EXPECT_TRUE(overlay_->ExtractTo("Custom Data\\x.png", program() + "data\\ui\\logo.png", true));
  EXPECT_EQ(ReadBytes(userNative() / "Custom Data/x.png"), "overlay logo");

  std::string derived = program() + "data\\ui\\logo_small.png";
  // The first path decides whether to redirect, the second is rewritten in place. logo_small.png
  // does not exist yet; it is sent to the overlay because logo.png is held there.
  ASSERT_TRUE(overlay_->RedirectToOverlay(program() + "data\\ui\\logo.png", derived));
  EXPECT_EQ(derived, program() + "data\\_orvek\\photo\\it\\data\\ui\\logo_small.png");
  derived = program() + "data\\ui\\b.png";
  EXPECT_FALSE(overlay_->RedirectToOverlay(program() + "data\\ui\\none.png", derived));
  // When the first path is not held, the second must come back untouched.
  EXPECT_EQ(derived, program() + "data\\ui\\b.png");
}

// Only a file the overlay holds can be refused: a new file in a folder the overlay does not
// have is written under the program folder.
TEST_F(Overlay, OnlyFilesItHoldsCanBeUnwritable) {
  EXPECT_TRUE(overlay_->IsWritable(program() + "data\\plant\\preview\\preview_oak.dds"));
  EXPECT_TRUE(overlay_->IsWritable(program() + "data\\ui\\logo.png"));
  std::filesystem::permissions(programNative() / "data/_orvek/photo/it/data/ui/Logo.png",
                               std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_FALSE(overlay_->IsWritable(program() + "data\\ui\\logo.png"));
}

TEST_F(Overlay, PathsOutsideTheProgramFolderGetNoAnswer) {
  // The file really exists, so the empty answers below come from where it lies and not from its
  // absence.
  Put("../User Data/Custom Data/ui/logo.png", "user");
  std::string outside = userData() + "Custom Data\\ui\\logo.png";
  EXPECT_EQ(overlay_->Open(outside, TextMode::kUtf16), nullptr);
  EXPECT_EQ(overlay_->OpenMapped(outside), nullptr);
  EXPECT_EQ(overlay_->OpenTexFile(outside), nullptr);
  EXPECT_FALSE(overlay_->ExtractTo("Custom Data\\y.png", outside, true));
  MemStream sink;
  // Starts as true to show that CopyData resets it even when it copies nothing.
  bool masked = true;
  EXPECT_FALSE(overlay_->CopyData(sink, outside, masked));
  EXPECT_FALSE(masked);
  EXPECT_FALSE(overlay_->Exists(outside));
  EXPECT_FALSE(overlay_->IsReadOnly(outside));
  EXPECT_EQ(overlay_->GetFileTime(outside), 0u);
  std::string derived = outside;
  EXPECT_FALSE(overlay_->RedirectToOverlay(outside, derived));
  // True although nothing is held here: the overlay objects only to files of its own.
  EXPECT_TRUE(overlay_->IsWritable(outside));
  std::vector<std::string> list;
  overlay_->ListFilesOfKind(kFileKindPicture, userData() + "Custom Data\\ui\\", list);
  overlay_->ListSubFolders(userData() + "Custom Data\\", list);
  EXPECT_TRUE(list.empty());
}

TEST_F(Overlay, ListsOverlayFilesUnderTheirProgramPaths) {
  std::vector<std::string> list;
  overlay_->ListFilesOfKind(kFileKindPicture, program() + "data\\ui\\", list);
  // Folders come back as program paths, but the file name keeps the overlay's spelling, Logo.png.
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\ui\\extra.png",
                                            program() + "data\\ui\\Logo.png"}));
  list.clear();
  // The text is matched within the name in any case, so extra.png is left out.
  overlay_->ListFilesContaining("LOGO", "", list);
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\ui\\Logo.png"}));
  list.clear();
  overlay_->ListFilesOfKind(kFileKindPicture, program() + "data\\plants\\", list);
  EXPECT_TRUE(list.empty());
  overlay_->ListSubFolders(program() + "data\\", list);
  // Folder entries end in a backslash. The list was still empty from the call before, so it needs
  // no clearing.
  EXPECT_EQ(list, (std::vector<std::string>{program() + "data\\ui\\"}));
}

}  // namespace
}  // namespace caldrix
