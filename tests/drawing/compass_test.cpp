#include "drawing/compass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawing/drawingfixture.h"
#include "drawing/lotboundary.h"
#include "foundation/math/pickrecord.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "scene/compassplacement.h"

namespace caldrix::test {
namespace {

class CompassTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    settings_.LoadProgramSettings();
    settings_.CompassPos = {100, 0, 200};
    settings_.CompassAngle = 30.0f;
    settings_.CompassSize = 120.0f;
    compass_ = Make<Compass>();
    ASSERT_NE(compass_, nullptr);
    compass_->Update();
    compass_->ClearDirtyBits(Object::kDirtyFull);
  }
  void TearDown() override {
    if (compass_) table.QueueDelete(compass_);
    table.FlushDeletes();
    DrawingTest::TearDown();
  }

  Settings settings_;
  Compass* compass_ = nullptr;
};

// The design's compass settings are saved, read and saved again byte for byte.
TEST_F(CompassTest, SettingsRoundTripByteForByte) {
  settings_.CompassAngle = -47.25f;
  settings_.CompassPos = {1400.5f, 6, -12};
  settings_.CompassSize = 400.0f;
  const auto save = [](const Settings& s) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      s.SaveDesignSettings(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  };
  const std::string first = save(settings_);
  Settings read;
  DynMemStream stream;
  stream.Write(first.data(), first.size());
  stream.Seek(0);
  {
    PersistStream persist(&stream, PersistStream::kRead);
    read.LoadDesignSettings(persist);
  }
  EXPECT_FLOAT_EQ(read.CompassAngle, -47.25f);
  EXPECT_FLOAT_EQ(read.CompassSize, 400.0f);
  EXPECT_FLOAT_EQ(read.CompassPos.x, 1400.5f);
  EXPECT_EQ(save(read), first);
}

// The lot of the page set-up places the compass beside its +x edge, a sixth of its depth in
// size; a lot beyond the limits counts as 32 or 36000 inches.
TEST_F(CompassTest, ResetPlacesTheCompassBesideTheLot) {
  const struct {
    const char* name;
    float drawingWidth, drawingHeight;  // paper inches at 120 world inches each
    float size;
    Point3 position;
  } cases[] = {
      {"1200 by 2400", 10, 20, 400, {1400, 0, 1200}},
      {"below the smallest lot", 0.1f, 0.1f, 32.0f / 6, {32 + 16.0f / 6, 0, 16}},
      {"beyond the largest lot", 1000, 1000, 6000, {36000 + 3000, 0, 18000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.PrintScaleWorld = 120.0f;
    settings_.PrintScalePaper = 1.0f;
    settings_.DrawingSize[0] = c.drawingWidth;
    settings_.DrawingSize[1] = c.drawingHeight;
    ResetCompassPosition(settings_, nullptr);
    EXPECT_NEAR(settings_.CompassSize, c.size, 1e-3);
    EXPECT_NEAR(settings_.CompassPos.x, c.position.x, 1e-2);
    EXPECT_FLOAT_EQ(settings_.CompassPos.y, 0.0f);
    EXPECT_NEAR(settings_.CompassPos.z, c.position.z, 1e-2);
  }
}

// An unchanged angle or position leaves the compass clean; a changed one stores it and asks
// for an update; the update lifts the picture 6 inches over the ground.
TEST_F(CompassTest, OnlyRealChangesMarkTheCompassDirty) {
  compass_->SetAngle(30.000001f);
  compass_->SetPosition({100, settings_.CompassPos.y, 200.000001f});
  EXPECT_EQ(compass_->GetDirtyBits(), 0u);
  compass_->SetAngle(75.0f);
  EXPECT_FLOAT_EQ(settings_.CompassAngle, 75.0f);
  EXPECT_NE(compass_->GetDirtyBits(), 0u);
  compass_->Update();
  EXPECT_FLOAT_EQ(settings_.CompassPos.y, Compass::kLift);
  compass_->SetProp(Compass::kAngleProp, "no number", nullptr);
  EXPECT_FLOAT_EQ(settings_.CompassAngle, 75.0f);
  std::string text;
  compass_->GetProp(Compass::kSizeProp, text, nullptr);
  EXPECT_EQ(text, "120.000000");
}

// Moves and turns go through the placement and come back exactly on undo; a turn about the
// centre subtracts from the angle; the picture's corners follow.
TEST_F(CompassTest, MovesAndTurnsWorkThroughThePlacement) {
  const Matrix start = compass_->GetXform();
  compass_->TranslateFrom(start, {}, {50, 0, -20}, false, false);
  EXPECT_NEAR(settings_.CompassPos.x, 150.0f, 1e-3);
  EXPECT_NEAR(settings_.CompassPos.z, 180.0f, 1e-3);
  EXPECT_NEAR(settings_.CompassAngle, 30.0f, 1e-3);
  EXPECT_NEAR(settings_.CompassSize, 120.0f, 1e-3);
  compass_->TranslateFrom(start, {}, {}, false, false);
  EXPECT_NEAR(settings_.CompassPos.x, 100.0f, 1e-3);

  const Point3 centre = settings_.CompassPos;
  compass_->RotateAbout(start, centre, centre, 0.0f, 10.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(settings_.CompassAngle, 20.0f, 1e-3);
  EXPECT_NEAR(settings_.CompassPos.x, 100.0f, 1e-3);
  compass_->Update();
  const Box3 box = compass_->GetBox3();
  EXPECT_NEAR((box.minX + box.maxX) / 2, 100.0f, 1e-2);
  // A square picture of 120 turned by 20 degrees spans 120 (cos 20 + sin 20).
  EXPECT_NEAR(box.maxX - box.minX, 120.0f * (std::cos(0.349066f) + std::sin(0.349066f)), 0.05);
}

// The scale tool's larger ground factor scales the size, held to 24..1200.
TEST_F(CompassTest, ScalingTakesTheLargerFactorWithinTheLimits) {
  const struct {
    const char* name;
    Point3 delta;
    float size;
  } cases[] = {
      {"factors 2 and 4", {1, 0, 3}, 480.0f},
      {"beyond 1200", {20, 0, 0}, 1200.0f},
      {"below 24", {-0.9f, 0, -0.9f}, 24.0f},
  };
  const Matrix start = compass_->GetXform();
  const Point3 centre = settings_.CompassPos;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    compass_->ScaleAbout(start, centre, centre, {1, 1, 1}, c.delta);
    EXPECT_NEAR(settings_.CompassSize, c.size, 1e-3);
    EXPECT_NEAR(settings_.CompassPos.x, centre.x, 1e-3);
    compass_->ScaleAbout(start, centre, centre, {1, 1, 1}, {});
    EXPECT_NEAR(settings_.CompassSize, 120.0f, 1e-3);
  }
}

// Only the selection's picks reach the compass and the lot boundary: the ground probes (mode 2)
// that lift the compass and place other objects pass through both.
TEST_F(CompassTest, OnlySelectionPicksReachTheSiteDrawing) {
  auto* lot = Make<LotBoundary>();
  ASSERT_NE(lot, nullptr);
  const struct {
    int32_t mode;
    bool accepted;
  } cases[] = {{1, true}, {2, false}, {6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    PickRecord pick({0, 100, 0}, {0, -100, 0}, 0, nullptr, nullptr, nullptr, c.mode);
    EXPECT_EQ(compass_->AcceptsPick(pick), c.accepted);
    EXPECT_EQ(lot->AcceptsPick(pick), c.accepted);
  }
  table.QueueDelete(lot);
}

}  // namespace
}  // namespace caldrix::test
