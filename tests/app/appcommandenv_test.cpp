#include "app/appcommandenv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "persist/appservices.h"
#include "persist/plantsearchfilter.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "photo/photoplant.h"
#include "scene/scenehost.h"
#include "view/snap/snapenvironment.h"
#include "view/tools/tool.h"

namespace caldrix {
namespace {

class CountingSceneHost : public SceneHost {
 public:
  void ResetProbePosition() override { ++probeResets; }
  void InvalidateViewCaches() override { ++cacheResets; }
  int probeResets = 0;
  int cacheResets = 0;
};

// The grid settings, the lot's corner and the current tool, as the view would answer.
class GridEnvironment : public SnapEnvironment {
 public:
  Settings* GetSettings() override { return settings; }
  bool GetScreenView(ScreenView&) override { return false; }
  SceneObjectList* GetObjects() override { return nullptr; }
  Tool* GetCurrentTool() override { return tool; }
  double GridOriginDepth() override { return depth; }
  float InterfaceScale() override { return 1.0f; }

  Settings* settings = nullptr;
  Tool* tool = nullptr;
  double depth = 0.0;
};

class OutlineTool : public Tool {
 public:
  explicit OutlineTool(bool accepts) : Tool(20), accepts_(accepts) {}
  bool AcceptsOutline() override { return accepts_; }
  int GetCommandId() override { return 0; }

 private:
  bool accepts_;
};

class AppCommandEnvTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSnapEnvironment(&snap); }
  // Both setters change state that outlives the fixture, so it is cleared here, before the members
  // and a test's captured locals could be reached by a later test.
  void TearDown() override {
    SetSnapEnvironment(nullptr);
    SetMessagePresenter({});
  }

  CountingSceneHost sceneHost;
  GridEnvironment snap;
  // Must stay declared after sceneHost: members are built in declaration order and this one is
  // given a reference to it.
  AppCommandEnv env{sceneHost};
};

TEST_F(AppCommandEnvTest, PointsSnapToTheTurnedGridAboutTheLotsCorner) {
  Settings settings;
  snap.settings = &settings;
  settings.GridAngle = 45.0f;
  // (7, 7) lies on the turned grid's first line through the origin, one step out.
  Point3 p = env.SnapPointToGrid({7.0f, 3.0f, 7.0f}, 10.0f);
  // Along the turned line the point is 7 * sqrt(2) = 9.90 out, which rounds to one step of 10, and
  // 10 * cos(45) = 7.0711 on each axis. The height is not snapped.
  EXPECT_NEAR(p.x, 7.0711f, 1e-3f);
  EXPECT_NEAR(p.z, 7.0711f, 1e-3f);
  EXPECT_EQ(p.y, 3.0f);

  settings.GridAngle = 0.0f;
  snap.depth = 5.0;  // the grid runs through the lot's corner (0, 5)
  p = env.SnapPointToGrid({12.0f, 0.0f, 12.0f}, 10.0f);
  // Only z is shifted by the depth: 12 - 5 = 7 rounds to 10, and adding 5 back gives 15, while x
  // goes from 12 to 10.
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  EXPECT_FLOAT_EQ(p.z, 15.0f);

  // A step that is not positive leaves the point.
  p = env.SnapPointToGrid({12.0f, 0.0f, 12.0f}, 0.0f);
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.z, 12.0f);
}

TEST_F(AppCommandEnvTest, WithoutDesignSettingsTheWorldGridServes) {
  const Point3 p = env.SnapPointToGrid({14.0f, 1.0f, -16.0f}, 10.0f);
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  // Negative values go to the nearest line too: -16 gives -20, where cutting off the fraction
  // would give -10.
  EXPECT_FLOAT_EQ(p.z, -20.0f);
}

TEST_F(AppCommandEnvTest, OnlyACurrentToolThatTakesOutlinesAcceptsThem) {
  // No tool is set yet, so the null tool must count as a refusal.
  EXPECT_FALSE(env.CurrentToolAcceptsOutline());
  OutlineTool refusing(false);
  snap.tool = &refusing;
  EXPECT_FALSE(env.CurrentToolAcceptsOutline());
  OutlineTool accepting(true);
  snap.tool = &accepting;
  EXPECT_TRUE(env.CurrentToolAcceptsOutline());
}

TEST_F(AppCommandEnvTest, InformationIsShownAsSuch) {
  std::vector<std::pair<MessageKind, std::string>> shown;
  SetMessagePresenter([&](MessageKind kind, const std::string& text) {
    shown.emplace_back(kind, text);
    return int{kAnswerOk};
  });
  env.ShowInformation(6286);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, MessageKind::kInformation);
  EXPECT_EQ(shown[0].second, FormatMessageById(6286, {}));
}

TEST_F(AppCommandEnvTest, WaitCursorsNestAndAnUnmatchedEndIsHarmless) {
  // The depth is compared with its starting value, not with zero.
  const int before = GetWaitCursorDepth();
  env.BeginWaitCursor();
  env.BeginWaitCursor();
  EXPECT_EQ(GetWaitCursorDepth(), before + 2);
  env.EndWaitCursor();
  env.EndWaitCursor();
  // This third end has no begin left: the depth must stay at the starting value, not drop one
  // below.
  env.EndWaitCursor();
  EXPECT_EQ(GetWaitCursorDepth(), before);
}

TEST_F(AppCommandEnvTest, AnEnvironmentChangeRestartsTheCachedLighting) {
  env.RefreshRenderEnvironment();
  EXPECT_EQ(sceneHost.probeResets, 1);
  EXPECT_EQ(sceneHost.cacheResets, 1);
}

// Selecting plants by name and zone takes photo plants by their own names where they have
// them, else by their picture's description.
TEST_F(AppCommandEnvTest, PhotoPlantsMatchByTheirOwnNamesOrTheirPictures) {
  PhotoPlant plant{ObjectRef{}};
  plant.SetPicture("data\\plant_picture\\lavender.png");
  PlantSearchFilter filter;
  filter.name = "LAV";
  EXPECT_TRUE(env.PlantMatchesFilter(plant, filter)) << "the picture's name";
  plant.custCommon = "Moje levandule";
  // "Moje levandule" does not contain "lav", so a match here would mean the picture's name was
  // still searched.
  EXPECT_FALSE(env.PlantMatchesFilter(plant, filter)) << "the plant's own name comes first";
  filter.name = "moje";
  EXPECT_TRUE(env.PlantMatchesFilter(plant, filter));
  // The name still matches "moje", so only the zone test can refuse the plant.
  filter.zones.fill(false);
  filter.zones[4] = true;
  filter.allZones = false;
  EXPECT_FALSE(env.PlantMatchesFilter(plant, filter)) << "an undescribed picture names no zone";
}

}  // namespace
}  // namespace caldrix
