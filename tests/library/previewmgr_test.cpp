#include "library/previewmgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/previewfiles.h"
#include "library/previewtest.h"
#include "render/textures/texturespec.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class PreviewCacheTest : public test::PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    Put("data/textures/rose.dds", SolidDds(0xFF0000FFu));  // opaque red
  }
  fs::path PreviewOf(const std::string& folder, const std::string& title) const {
    return programNative() / folder / "preview" / ("preview_" + title + ".dds");
  }
  size_t TempFiles() const {
    const fs::path temp = userNative() / "Custom Data" / "temp";
    if (!fs::exists(temp)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(temp), {}));
  }
};

// The absolute, relative, upper-case and slash-separated paths of one item are one entry.
TEST_F(PreviewCacheTest, PathsOfOneItemShareOneEntry) {
  const std::vector<std::string> forms = {"data\\textures\\rose.dds",
                                          program() + "data\\textures\\rose.dds",
                                          "DATA\\TEXTURES\\ROSE.DDS", "data/textures/rose.dds"};
  std::vector<std::unique_ptr<PreviewBitmap>> handles;
  for (const std::string& form : forms) handles.push_back(previews->GetPreviewBitmap(form));
  for (const auto& handle : handles) EXPECT_EQ(handle->index(), handles[0]->index());
  EXPECT_EQ(previews->EntryCount(), 1);
  EXPECT_EQ(handles[0]->entry().handles, 4);
  EXPECT_EQ(handles[0]->entry().path, "data\\textures\\rose.dds");
  handles.clear();
  EXPECT_EQ(previews->entry(0).handles, 0);
}

// A picture's preview is stored beside it, 200 x 200, and read back after a purge.
TEST_F(PreviewCacheTest, PicturePreviewIsStoredAndReadAgain) {
  auto handle = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  ASSERT_NE(handle->GetBitmap(), nullptr);
  EXPECT_EQ(handle->GetWidth(), 200);
  EXPECT_EQ(handle->GetHeight(), 200);
  EXPECT_EQ(Middle(*handle->GetBitmap()), (std::array<int, 3>{254, 0, 0}));
  const fs::path file = PreviewOf("data/textures", "rose");
  ASSERT_TRUE(fs::exists(file));
  handle.reset();
  previews->Purge();
  EXPECT_TRUE(previews->entry(0).bitmap.IsEmpty());
  EXPECT_FALSE(previews->entry(0).failed);
  // Read from the file again: a changed item that is not newer is not drawn anew.
  Put("data/textures/rose.dds", SolidDds(0xFFFF0000u));
  SetAge(programNative() / "data/textures/rose.dds", -1000);
  handle = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  ASSERT_NE(handle->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*handle->GetBitmap()), (std::array<int, 3>{254, 0, 0}));
}

// Touching the item makes the next request draw its preview again.
TEST_F(PreviewCacheTest, NewerItemIsRenderedAgain) {
  auto first = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  Put("data/textures/rose.dds", SolidDds(0xFFFF0000u));  // blue
  SetAge(programNative() / "data/textures/rose.dds", 100);
  auto second = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  ASSERT_NE(second->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*second->GetBitmap()), (std::array<int, 3>{0, 0, 254}));
  // The first handle shows the same entry, so the new picture too.
  EXPECT_EQ(first->GetBitmap(), second->GetBitmap());
}

// A read-only preview file is never drawn again, even when the item is newer.
TEST_F(PreviewCacheTest, ReadOnlyPreviewIsNotRenderedAgain) {
  previews->GetPreviewBitmap("data\\textures\\rose.dds");
  const fs::path file = PreviewOf("data/textures", "rose");
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Put("data/textures/rose.dds", SolidDds(0xFFFF0000u));
  SetAge(programNative() / "data/textures/rose.dds", 100);
  previews->Purge();
  auto handle = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  ASSERT_NE(handle->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*handle->GetBitmap()), (std::array<int, 3>{254, 0, 0}));
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// Colours are scaled by alpha / 256, so opaque 255 shows as 254.

// Items without a preview file of their own (a colour given as text), items that are
// missing and items whose preview folder cannot be made are drawn through a temporary file,
// which is gone afterwards; no preview file is left.
TEST_F(PreviewCacheTest, ItemsWithoutWritablePreviewGoThroughTemporaryFiles) {
  TextureSpec colour;
  colour.kind = kTextureSolidColour;
  colour.colour = 0xFF00FF00u;
  const std::string colourText = FormatTextureSpec(colour);
  EXPECT_EQ(GetPreviewFilePath(colourText), "");
  auto green = previews->GetPreviewBitmap(colourText);
  ASSERT_NE(green->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*green->GetBitmap()), (std::array<int, 3>{0, 254, 0}));

  auto missing = previews->GetPreviewBitmap("data\\textures\\gone.dds");
  EXPECT_NE(missing->GetBitmap(), nullptr);  // the default picture
  EXPECT_FALSE(fs::exists(PreviewOf("data/textures", "gone")));

  // A read-only library: the preview folder cannot be made.
  Put("data/locked/tulip.dds", SolidDds(0xFF00FFFFu));
  Put("data/locked/preview", "not a folder");
  auto locked = previews->GetPreviewBitmap("data\\locked\\tulip.dds");
  ASSERT_NE(locked->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*locked->GetBitmap()), (std::array<int, 3>{254, 254, 0}));
  EXPECT_EQ(TempFiles(), 0u);
}

// A purge keeps what a handle shows and releases the rest; failed entries stay failed and
// measure 200.
TEST_F(PreviewCacheTest, PurgeKeepsShownPictures) {
  Put("data/textures/lily.dds", SolidDds(0xFFFFFFFFu));
  auto shown = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  previews->GetPreviewBitmap("data\\textures\\lily.dds");
  previews->Purge();
  EXPECT_FALSE(previews->FindEntry("data\\textures\\rose.dds")->bitmap.IsEmpty());
  EXPECT_TRUE(previews->FindEntry("data\\textures\\lily.dds")->bitmap.IsEmpty());

  // A missing outline: a failed entry.
  auto outline = previews->GetOutlinePreviewBitmap("data\\outline\\bed.shp");
  EXPECT_TRUE(outline->entry().failed);
  EXPECT_EQ(outline->GetBitmap(), nullptr);
  EXPECT_EQ(outline->GetWidth(), 200);
  previews->Purge();
  EXPECT_TRUE(outline->entry().failed);
}

// A style is never drawn: its library preview file is shown, or the default style picture
// when it has none.
TEST_F(PreviewCacheTest, StylesShowTheirFileOrTheDefaultPicture) {
  Put("data/default/default_style_preview.dds",
      test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) +
                          "/data/default/default_style_preview.dds"));
  Put("data/deck_fence/deck_style/pine.sty", "style");
  Put("data/deck_fence/deck_style/cedar.sty", "style");
  Put("data/deck_fence/deck_style/preview/preview_cedar.dds", SolidDds(0xFF0000FFu));
  SetAge(programNative() / "data/deck_fence/deck_style/pine.sty", -1000);
  SetAge(programNative() / "data/deck_fence/deck_style/cedar.sty", -1000);
  auto pine = previews->GetStylePreviewBitmap("data\\deck_fence\\deck_style\\pine.sty");
  ASSERT_NE(pine->GetBitmap(), nullptr);
  EXPECT_EQ(pine->GetWidth(), 200);
  EXPECT_FALSE(fs::exists(PreviewOf("data/deck_fence/deck_style", "pine")));
  auto cedar = previews->GetStylePreviewBitmap("data\\deck_fence\\deck_style\\cedar.sty");
  ASSERT_NE(cedar->GetBitmap(), nullptr);
  EXPECT_EQ(Middle(*cedar->GetBitmap()), (std::array<int, 3>{255, 0, 0}));
}

// Preview file names: beside a library item, and under "Preview" for the user's own items.
TEST_F(PreviewCacheTest, PreviewFilePaths) {
  EXPECT_EQ(GetPreviewFilePath("data\\plant\\Oak.cxm"),
            program() + "data\\plant\\preview\\preview_Oak.dds");
  EXPECT_EQ(GetPreviewFilePath(userData() + "Custom Data\\Models\\Bench.cxm"),
            userData() + "Custom Data\\Preview\\Models\\preview_Bench.dds");
  EXPECT_EQ(GetPreviewFilePath(""), "");
}

// Forced renders replace the picture even when the file exists; a forced render that gives
// nothing marks the entry failed.
TEST_F(PreviewCacheTest, ForcedRenderReplacesThePicture) {
  auto handle = previews->GetPreviewBitmap("data\\textures\\rose.dds");
  Put("data/textures/rose.dds", SolidDds(0xFFFF0000u));
  SetAge(programNative() / "data/textures/rose.dds", -1000);
  EXPECT_TRUE(previews->RenderPreview(PreviewKind::kPicture, "data\\textures\\rose.dds"));
  EXPECT_EQ(Middle(*handle->GetBitmap()), (std::array<int, 3>{0, 0, 254}));
  previews->SetRenderer(PreviewKind::kPicture, {});
  EXPECT_FALSE(previews->RenderPreview(PreviewKind::kPicture, "data\\textures\\rose.dds"));
  EXPECT_TRUE(handle->entry().failed);
}

}  // namespace
}  // namespace caldrix
