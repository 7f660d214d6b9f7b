#include "terrain/terraindlg.h"

#include <gtest/gtest.h>

#include "persist/settings.h"

namespace caldrix {
namespace {

TEST(TerrainDlgTest, TypedSizesAndAnglesAreClamped) {
  struct Case {
    const char* text;
    int value;
  };
  const Case sizes[] = {{"5\"", 6}, {"400\"", 360}, {"72\"", 72}, {"abc", 6}};
  for (const Case& c : sizes) EXPECT_EQ(ParseTerrainMaterialSize(c.text), c.value) << c.text;
  const Case angles[] = {{"360", 359}, {"-10", 0}, {"45", 45}, {"44.5", 45}, {"abc", 0}};
  for (const Case& c : angles) EXPECT_EQ(ParseTerrainMaterialAngle(c.text), c.value) << c.text;
}

TEST(TerrainDlgTest, DetailsAreOfferedForPicturesOnly) {
  EXPECT_EQ(TerrainTextureKind("data\\terrain\\grass_lawn.dds"), 2);
  EXPECT_EQ(TerrainTextureKind("colour*0*FF8040"), 0);
  EXPECT_EQ(TerrainTextureKind("gradient*1*00*FF"), 1);
  EXPECT_EQ(TerrainTextureKind("odd*7"), 2);
  EXPECT_EQ(TerrainTextureKind("odd*"), 2);
}

// OK writes every value; only a new resolution asks for the ground to be rebuilt.
TEST(TerrainDlgTest, ApplyingWritesTheSettingsAndReportsANewResolution) {
  Settings settings;
  settings.TerrainResIndex = 0;
  TerrainDlgValues values = TerrainDlgValues::From(settings, nullptr);
  values.materialSize = 120;
  values.materialAngle = 30;
  values.nearDetail = false;
  EXPECT_FALSE(ApplyTerrainDlgValues(values, settings, nullptr));
  EXPECT_EQ(settings.TerrainMaterialSize, 120.0f);
  EXPECT_EQ(settings.TerrainMaterialAngle, 30.0f);
  EXPECT_FALSE(settings.AddTerrainNearDetail);
  values.resolutionIndex = 3;
  EXPECT_TRUE(ApplyTerrainDlgValues(values, settings, nullptr));
  EXPECT_EQ(settings.TerrainResIndex, 3);
}

}  // namespace
}  // namespace caldrix
