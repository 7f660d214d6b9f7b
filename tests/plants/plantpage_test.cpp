#include "plants/plantpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/choosertestdialogs.h"
#include "library/uimodel.h"
#include "library/uimodelpicture.h"
#include "panels/panelsfixture.h"
#include "panels/texturedialogs.h"
#include "panels/textureoptionsbutton.h"
#include "panels/uicontrol.h"
#include "panels/uitexture.h"
#include "persist/filekinds.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantvariants.h"

namespace caldrix::test {
namespace {

constexpr const char* kPicture = "data\\plant_picture\\maple.png";
constexpr const char* kModel = "data\\plant\\lavender.cxm";
constexpr const char* kSeed = "data\\hdplant\\form\\maple.hdt";

class PlantPageTest : public PanelTest {
 protected:
  void TearDown() override {
    plants.clear();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    PanelTest::TearDown();
  }
  Plant& Make(const char* path) {
    plants.push_back(
        std::make_unique<Plant>(ObjectRef{static_cast<int32_t>(plants.size() + 1), 1}));
    plants.back()->Setup(path, {0, 0, 0}, 0, 0);
    return *plants.back();
  }
  static bool Shown(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }

  std::vector<std::unique_ptr<Plant>> plants;
};

// One picture plant or one plain model offers the custom plant wizard's button; a seed, or a
// selection of two, does not. The wizard takes only plants placed in the photograph, so on
// this page the button stays grayed, as the wizard's menu item is for such a selection. The
// picture rows (tilt, facing, flips) show for pictures only, terrain alignment for the others.
TEST_F(PlantPageTest, TheCustomPlantButtonAndPictureRowsFollowTheSelection) {
  const struct {
    const char* name;
    std::vector<const char*> paths;
    bool button;
    bool pictureRows;
  } cases[] = {
      {"one picture", {kPicture}, true, true},
      {"one model", {kModel}, true, false},
      {"one seed", {kSeed}, false, false},
      {"two pictures", {kPicture, kPicture}, false, true},
      {"a picture and a model", {kPicture, kModel}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plants.clear();
    std::vector<Object*> selection;
    for (const char* path : c.paths) selection.push_back(&Make(path));
    std::unique_ptr<PropDlg> page(MakePlantPropDlg(selection));
    page->Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_EQ(Shown(*page, Plant::kCustomPlantPropId), c.button);
    if (c.button) {
      EXPECT_FALSE(page->FindControl(Plant::kCustomPlantPropId)->IsEnabled());
    }
    for (int32_t id : {Plant::kTiltPropId, Plant::kFacingPropId, Plant::kFlipHorizPropId,
                       Plant::kFlipVertPropId}) {
      EXPECT_EQ(Shown(*page, id), c.pictureRows) << "row " << id;
    }
    const bool anyPicture = c.paths.front() == kPicture || c.paths.back() == kPicture;
    EXPECT_EQ(Shown(*page, Plant::kAlignPropId), !anyPicture);
  }
}

// The button asks the main window for the custom plant wizard.
TEST_F(PlantPageTest, TheCustomPlantButtonPostsTheWizardCommand) {
  std::vector<Object*> selection = {&Make(kPicture)};
  std::unique_ptr<PropDlg> page(MakePlantPropDlg(selection));
  page->Create(frame_.get(), {0, 0, 300, 600});
  page->OnButton(Plant::kCustomPlantPropId);
  EXPECT_EQ(host_->posted, std::vector<int>{1066});
}

// The plant row's chooser offers the plant pictures beside the 3D plants and seeds: choosing
// one turns the plant into a picture plant, its page switching to the picture chooser and the
// picture rows; undo gives the model back.
TEST_F(PlantPageTest, ThePlantRowTurnsAPlantIntoAPicturePlant) {
  ChooserDialogs dialogs;
  SetTextureDialogs(&dialogs);
  AttachModelChoosers();
  Plant& plant = Make(kModel);
  std::vector<Object*> selection = {&plant};
  std::unique_ptr<PropDlg> page(MakePlantPropDlg(selection));
  page->Create(frame_.get(), {0, 0, 300, 600});
  auto& row = dynamic_cast<UIModelPicture&>(*page->FindControl(Plant::kModelPropId));
  ASSERT_EQ(row.current(), static_cast<UIControl*>(&row.model()));

  dialogs.chosen = kPicture;
  EXPECT_TRUE(row.model().OnBrowse());
  EXPECT_EQ(dialogs.askedKinds,
            (std::vector<int32_t>{kFileKindModel, kFileKindTree, kFileKindPicture}));
  for (const char* folder : {"data\\plant\\", "data\\hdplant\\form\\",
                             "data\\plant_picture\\", "data\\plant_picture2\\",
                             "data\\plant_picture3\\"}) {
    EXPECT_NE(dialogs.askedFolders.find(folder), std::string::npos) << folder;
  }
  EXPECT_EQ(plant.GetModelPath(), kPicture);
  EXPECT_EQ(host_->undo.Count(), 1);
  page->OnSceneChanged();
  EXPECT_EQ(row.current(), static_cast<UIControl*>(&row.picture()));
  EXPECT_TRUE(Shown(*page, Plant::kFacingPropId));
  EXPECT_FALSE(Shown(*page, Plant::kAlignPropId));

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(plant.GetModelPath(), kModel);
  page->OnSceneChanged();
  EXPECT_EQ(row.current(), static_cast<UIControl*>(&row.model()));
  EXPECT_FALSE(Shown(*page, Plant::kFacingPropId));
  EXPECT_TRUE(Shown(*page, Plant::kAlignPropId));

  page.reset();
  DetachModelChoosers();
  SetTextureDialogs(nullptr);
}

// From a picture plant's page the way back to a 3D plant: the picture chooser offers the 3D
// plants and seeds beside the pictures; choosing a seed makes the plant a seed plant in one
// undo step and the row shows it in its model chooser at once. Neither chooser's thumbnail is
// given the other kind's file (the preview cache would be asked a model's preview of a
// picture, or a picture's of a model).
TEST_F(PlantPageTest, APicturePlantsRowLeadsBackToA3DPlant) {
  ChooserDialogs dialogs;
  SetTextureDialogs(&dialogs);
  AttachModelChoosers();
  Plant& plant = Make(kPicture);
  std::vector<Object*> selection = {&plant};
  std::unique_ptr<PropDlg> page(MakePlantPropDlg(selection));
  page->Create(frame_.get(), {0, 0, 300, 600});
  auto& row = dynamic_cast<UIModelPicture&>(*page->FindControl(Plant::kModelPropId));
  ASSERT_EQ(row.current(), static_cast<UIControl*>(&row.picture()));

  dialogs.chosen = kSeed;
  row.picture().options().RunCommand(TextureOptionsButton::kPicture);
  EXPECT_EQ(dialogs.askedKinds,
            (std::vector<int32_t>{kFileKindModel, kFileKindTree, kFileKindPicture}));
  EXPECT_EQ(dialogs.askedCurrent, kPicture);
  EXPECT_EQ(plant.GetModelPath(), kSeed);
  EXPECT_EQ(host_->undo.Count(), 1);
  EXPECT_EQ(row.current(), static_cast<UIControl*>(&row.model()));
  EXPECT_EQ(row.model().GetText(), kSeed);
  EXPECT_EQ(row.picture().GetText(), kPicture);
  page->OnSceneChanged();
  EXPECT_FALSE(Shown(*page, Plant::kFacingPropId));
  EXPECT_TRUE(Shown(*page, Plant::kAlignPropId));

  // And on to a picture again from the model chooser.
  dialogs.chosen = kPicture;
  EXPECT_TRUE(row.model().OnBrowse());
  EXPECT_EQ(plant.GetModelPath(), kPicture);
  EXPECT_EQ(row.current(), static_cast<UIControl*>(&row.picture()));
  EXPECT_EQ(row.picture().GetText(), kPicture);
  EXPECT_EQ(row.model().GetText(), kSeed);

  ASSERT_TRUE(host_->undo.Undo());
  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(plant.GetModelPath(), kPicture);

  page.reset();
  DetachModelChoosers();
  SetTextureDialogs(nullptr);
}

}  // namespace
}  // namespace caldrix::test
