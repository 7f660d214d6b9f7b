#include "buildings/housewizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/housewizardfixture.h"
#include "decks/deck.h"
#include "foundation/math/box3.h"
#include "library/choosertestdialogs.h"
#include "persist/filekinds.h"
#include "walls/fence.h"

namespace caldrix::test {
namespace {

Box3 OutlineBox(const Building& house) {
  Box3 box;
  for (const Point3& p : house.outline.outline.points) box.AddPoint(p);
  return box;
}

// A house from x 0 to 600 and z 0 to 400 lands with its middle on the middle of a 3000
// inch site: moved by (1200, 0, 1300); one undo takes it away again.
TEST_F(HouseWizardTest, TheHouseIsCentredOnTheSiteAsOneStep) {
  const std::string path = WriteHouseStyle(HouseRect(0, 0, 600, 400));
  std::unique_ptr<Cmd> command = MakeHouseWizardCmd(*scene, path, 3000, 3000);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  const std::vector<Building*> houses = Houses();
  ASSERT_EQ(houses.size(), 1u);
  houses[0]->Update();
  const Box3 box = OutlineBox(*houses[0]);
  EXPECT_NEAR(box.minX, 1200.0f, 0.2f);
  EXPECT_NEAR(box.maxX, 1800.0f, 0.2f);
  EXPECT_NEAR(box.minZ, 1300.0f, 0.2f);
  EXPECT_NEAR(box.maxZ, 1700.0f, 0.2f);
  EXPECT_TRUE(messages.empty());
  undo.Undo();
  EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
}

// The first starter style, as Finish takes it when the picker is left alone: a house with
// its children and a deck.
TEST_F(HouseWizardTest, TheDefaultStyleBringsAHouseAndADeck) {
  EXPECT_EQ(HouseWizPage2().path(), "data\\building\\style\\house style1.sty");
  std::unique_ptr<Cmd> command =
      MakeHouseWizardCmd(*scene, std::string(HouseStyle::kDefaultStyle), 3000, 3000);
  ASSERT_NE(command, nullptr);
  undo.Execute(std::move(command));
  int decks = 0;
  int others = 0;
  for (Object* object : scene->Objects().UpdateOrder()) {
    if (dynamic_cast<Deck*>(object))
      ++decks;
    else if (!dynamic_cast<Building*>(object))
      ++others;
  }
  EXPECT_EQ(Houses().size(), 1u);
  EXPECT_EQ(decks, 1);
  EXPECT_GT(others, 4);  // doors, windows, lights, downspouts
  EXPECT_TRUE(messages.empty());
  undo.Undo();
  EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
}

// A style that cannot be read says so and gives no step at all.
TEST_F(HouseWizardTest, AnUnreadableStyleAddsNoStep) {
  EXPECT_EQ(MakeHouseWizardCmd(*scene, "data\\building\\style\\missing.sty", 3000, 3000), nullptr);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(undo.Count(), 0);
}

TEST_F(HouseWizardTest, WithoutOutlinesTheCentreIsTheOrigin) {
  EXPECT_EQ(FootprintCentre({}), Point3{});
  EXPECT_EQ(FootprintCentre({HouseRect(0, 0, 600, 400)}), (Point3{300, 0, 200}));
}

// The pickers browse their own folder for style files of their kind; Cancel keeps the style
// shown, OK takes the chosen one.
TEST(StylePickerTest, TheBrowserOffersTheFolderAndCancelKeepsTheStyle) {
  ChooserDialogs browser;
  SetTextureDialogs(&browser);
  HouseStyle house;
  house.SetItem(HouseStyle::kDefaultStyle);
  house.Choose(nullptr);
  EXPECT_EQ(browser.asked, 1);
  EXPECT_EQ(browser.askedFolders, HouseStyle::kFolder);
  EXPECT_EQ(browser.askedCurrent, HouseStyle::kDefaultStyle);
  EXPECT_EQ(browser.askedKinds, std::vector<int32_t>{kFileKindStyle});
  EXPECT_EQ(browser.askedContext, Building::TypeId);
  EXPECT_EQ(house.item(), HouseStyle::kDefaultStyle);
  browser.chosen = "data\\building\\style\\house style3.sty";
  house.Choose(nullptr);
  EXPECT_EQ(house.item(), "data\\building\\style\\house style3.sty");
  FenceStyle fence;
  fence.Choose(nullptr);
  EXPECT_EQ(browser.askedFolders, FenceStyle::kFolder);
  EXPECT_EQ(browser.askedContext, Fence::TypeId);
  SetTextureDialogs(nullptr);
}

}  // namespace
}  // namespace caldrix::test
