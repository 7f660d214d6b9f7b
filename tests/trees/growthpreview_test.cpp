#include "trees/growthpreview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "materials/objectpictures.h"
#include "persist/settings.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "trees/hdtreepreview.h"
#include "trees/hdtreeseed.h"
#include "trees/planteditor.h"
#include "trees/registertypes.h"
#include "ui/slider.h"

namespace caldrix {
namespace {

// Records the progress and cancels once it reaches `cancelAt` (-1: never).
class GrowthProgressLog final : public RenderProgress {
 public:
  explicit GrowthProgressLog(int cancelAt = -1) : cancelAt_(cancelAt) {}
  bool IsCancelled() override {
    return cancelAt_ >= 0 && !positions.empty() && positions.back() >= cancelAt_;
  }
  void SetPos(int position) override { positions.push_back(position); }
  std::vector<int> positions;

 private:
  int cancelAt_;
};

// Pixels of a picture that differ from the ground seen in its top left corner: the plant and
// its shadow.
int PlantPixels(const platform::Image& image) {
  const platform::Color ground = image.Pixel(4, 4);
  int count = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const platform::Color c = image.Pixel(x, y);
      if (std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 30)
        ++count;
    }
  }
  return count;
}

// A plant designer on the starter fir, its eight styles built, on the software renderer.
class GrowthPreviewTest : public test::ObjectPictureTest<&RegisterTrees> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    RenderPass::Apply(&device().DefaultPass());
    editor = dynamic_cast<PlantEditor*>(table.CreateObject(PlantEditor::TypeId));
    ASSERT_NE(editor, nullptr);
    editor->SetSeed("data\\hdplant\\form\\fir.hdt");
    editor->Age1 = 5;
    editor->Age2 = 6;
    editor->Update();
    ASSERT_EQ(editor->seed().styles.size(), 8u);
  }
  PlantEditor* editor = nullptr;
};

TEST(GrowthYearCountTest, OnePicturePerWholeYearEitherWay) {
  struct Case {
    float age1, age2;
    int32_t count;
  } cases[] = {{5, 30, 26}, {30, 5, 26}, {7, 7, 1}, {6.5f, 7.4f, 1}, {0, 1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(GrowthYearCount(c.age1, c.age2), c.count) << c.age1 << " to " << c.age2;
}

TEST_F(GrowthPreviewTest, EveryYearIsOwnPictureAndThePlantGrows) {
  // Given in the wrong order, the ages still start at the younger one.
  editor->Age1 = 6;
  editor->Age2 = 5;
  GrowthProgressLog progress;
  GrowthPictures pictures;
  ASSERT_TRUE(MakeGrowthPictures(editor->seed(), editor->CurAgeSeason, editor->Age1, editor->Age2,
                                 progress, pictures));
  EXPECT_EQ(pictures.firstYear, 5);
  ASSERT_EQ(pictures.years.size(), 2u);
  EXPECT_EQ(progress.positions, (std::vector<int>{0, 1, 2, 3, 4}));
  // The mature summer style is named with the young one of the same season.
  const std::vector<std::string> names = editor->seed().GetStyleListTexts();
  EXPECT_EQ(pictures.caption, names[2] + " - " + names[6]);

  std::vector<int> plant;
  for (const platform::Image& year : pictures.years) {
    ASSERT_EQ(year.width(), kGrowthPictureSize);
    ASSERT_EQ(year.height(), kGrowthPictureSize);
    plant.push_back(PlantPixels(year));
  }
  // One camera for every year: the older plant fills more of it.
  EXPECT_GT(plant[0], 100);
  EXPECT_GT(plant[1], plant[0] + plant[0] / 4);
}

TEST_F(GrowthPreviewTest, CancellingLeavesNoPicturesAndTheDesignAsItWas) {
  const std::vector<std::string> before = editor->seed().GetStyleListTexts();
  const int32_t wind = Settings::Global() ? Settings::Global()->WindAmt : 0;
  // While growing (step 1 of 4) and while rendering (step 3).
  for (int cancelAt : {1, 3}) {
    SCOPED_TRACE(cancelAt);
    GrowthProgressLog progress(cancelAt);
    GrowthPictures pictures;
    pictures.firstYear = 99;
    EXPECT_FALSE(MakeGrowthPictures(editor->seed(), editor->CurAgeSeason, editor->Age1,
                                    editor->Age2, progress, pictures));
    EXPECT_TRUE(pictures.years.empty());
    EXPECT_EQ(pictures.firstYear, 0);
    EXPECT_EQ(progress.positions.back(), cancelAt);
    EXPECT_EQ(editor->seed().GetStyleListTexts(), before);
    if (Settings::Global()) {
      EXPECT_EQ(Settings::Global()->WindAmt, wind);
    }
  }
}

TEST_F(GrowthPreviewTest, OnlyOneSeasonOfAnEightStyleSeedIsGrown) {
  GrowthProgressLog progress;
  GrowthPictures pictures;
  EXPECT_FALSE(MakeGrowthPictures(editor->seed(), PlantEditor::kAllAgesAndSeasons, 5, 6, progress,
                                  pictures));
  HDTreeSeed two("");
  two.styles.push_back(std::make_unique<HDTreeStyle>());
  two.styles.push_back(std::make_unique<HDTreeStyle>());
  EXPECT_FALSE(MakeGrowthPictures(two, 6, 5, 6, progress, pictures));
  EXPECT_TRUE(progress.positions.empty());
}

TEST_F(GrowthPreviewTest, TheDialogShowsTheYearOfTheSlider) {
  bool driven = false;
  platform::testkit::OnNextModal([&](platform::Dialog& dialog) {
    auto* preview = dynamic_cast<HDTreePreview*>(&dialog);
    ASSERT_NE(preview, nullptr);
    driven = true;
    ASSERT_NE(preview->slider(), nullptr);
    EXPECT_FLOAT_EQ(preview->slider()->maximum, 1.0f);
    platform::Wnd* label = preview->ItemWnd(HDTreePreview::kYearLabelId);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "5 let");
    ASSERT_NE(preview->picture(), nullptr);
    const platform::Image first = platform::testkit::Grab(*preview->picture());
    preview->slider()->SetPos(1.0f);
    preview->UpdateData(true);
    EXPECT_EQ(preview->position, 1);
    EXPECT_EQ(label->Text(), "6 let");
    const platform::Image last = platform::testkit::Grab(*preview->picture());
    EXPECT_GT(PlantPixels(last), PlantPixels(first));
    dialog.EndDialog(platform::kIdOk);
  });
  editor->PreviewGrowth();
  EXPECT_TRUE(driven);

  // With every age and season shown nothing opens (a modal dialog would fail the test).
  editor->CurAgeSeason = PlantEditor::kAllAgesAndSeasons;
  editor->PreviewGrowth();
}

}  // namespace
}  // namespace caldrix
