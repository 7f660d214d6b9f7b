#include "library/uimodelpicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/uimodel.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/uitexture.h"

namespace caldrix {
namespace {

constexpr int32_t kPlantRow = 13;
constexpr const char* kModel = "data\\plant\\rose.cxm";
constexpr const char* kRosePicture = "data\\plant\\rose.png";

// A plant-like object whose model row may name a model or a picture.
class PlantLikeObject : public test::PanelTestObject {
 public:
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Rostlina"));
    props.push_back(Prop(2, "Rostlina", Prop::kGroup, "1", "Test"));
    // No folders: the browsers have nothing to list and open nothing.
    props.push_back(Prop(kPlantRow, values[kPlantRow], UIModelPicture::kType, "Rostlina", "",
                         "Rostliny", 4, 0));
  }
};

class UIModelPictureTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    AttachModelChoosers();
  }
  void TearDown() override {
    DetachModelChoosers();
    PanelTest::TearDown();
  }
  static UIModelPicture& Row(PropDlg& panel) {
    return dynamic_cast<UIModelPicture&>(*panel.FindControl(kPlantRow));
  }
  // The chooser shown is current, visible and enabled; the other hidden and disabled.
  static void ExpectShown(UIModelPicture& row, bool model) {
    UIControl& shown = model ? static_cast<UIControl&>(row.model()) : row.picture();
    UIControl& other = model ? static_cast<UIControl&>(row.picture()) : row.model();
    EXPECT_EQ(row.current(), &shown);
    EXPECT_TRUE(shown.GetWnd()->IsVisible());
    EXPECT_TRUE(shown.IsEnabled());
    EXPECT_FALSE(shown.hidden);
    EXPECT_FALSE(other.GetWnd()->IsVisible());
    EXPECT_FALSE(other.IsEnabled());
    EXPECT_TRUE(other.hidden);
  }
};

// The value decides the chooser: a picture shows the picture chooser, anything else (no value
// too) the model chooser; each is given the value.
TEST_F(UIModelPictureTest, TheValueChoosesTheChooserShown) {
  const struct {
    const char* value;
    bool model;
  } cases[] = {{"", true}, {kModel, true}, {kRosePicture, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    PlantLikeObject object;
    object.values[kPlantRow] = c.value;
    auto panel = MakePanel({&object});
    ExpectShown(Row(*panel), c.model);
    EXPECT_EQ(Row(*panel).GetText(), c.value);
    EXPECT_EQ(Row(*panel).CalcSize(300).size.height, Row(*panel).model().CalcSize(300).size.height);
  }
}

// A new value of the other kind switches the chooser; a value reported by either half
// switches it too before it reaches the object, each as one undo step.
TEST_F(UIModelPictureTest, AValueOfTheOtherKindSwitchesTheChooser) {
  PlantLikeObject object;
  object.values[kPlantRow] = kModel;
  auto panel = MakePanel({&object});
  ExpectShown(Row(*panel), true);

  object.values[kPlantRow] = kRosePicture;
  panel->OnSceneChanged();
  ExpectShown(Row(*panel), false);
  EXPECT_EQ(Row(*panel).picture().GetText(), kRosePicture);

  Row(*panel).SetText(kModel, true, true);
  ExpectShown(Row(*panel), true);
  EXPECT_EQ(object.values[kPlantRow], kModel);
  EXPECT_EQ(host_->undo.Count(), 1);

  Row(*panel).model().SetText(kRosePicture, true, true);
  ExpectShown(Row(*panel), false);
  EXPECT_EQ(object.values[kPlantRow], kRosePicture);
  EXPECT_EQ(host_->undo.Count(), 2);
}

// A disabled row disables both halves; enabling it again enables the one shown.
TEST_F(UIModelPictureTest, EnablingReachesBothHalves) {
  PlantLikeObject object;
  object.values[kPlantRow] = kRosePicture;
  auto panel = MakePanel({&object});
  Row(*panel).Enable(false);
  EXPECT_FALSE(Row(*panel).IsEnabled());
  EXPECT_FALSE(Row(*panel).picture().IsEnabled());
  EXPECT_FALSE(Row(*panel).model().IsEnabled());
  // A switch while disabled leaves the new half disabled.
  Row(*panel).SetText(kModel, true, false);
  EXPECT_FALSE(Row(*panel).model().IsEnabled());
  Row(*panel).Enable(true);
  EXPECT_TRUE(Row(*panel).model().IsEnabled());
}

}  // namespace
}  // namespace caldrix
