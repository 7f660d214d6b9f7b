/*
 * Checks that a ramp limits its sizes, builds a closed wedge, shows its rows, scales, and survives
 * a save and load. The fixture takes a ramp from the object table, writes four sizes straight into
 * its fields and calls Update, which brings them into range and builds the mesh. The tests then
 * measure the solid, read rows as text, or load the saved bytes into a second ramp. Sizes set
 * through rows stay as typed until the next Update, while loading and scaling apply the limits at
 * once.
 */
#include "hardscape/ramp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "hardscape/hardscapefixture.h"
#include "hardscape/ramppage.h"
#include "objects/cmd.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "panels/propdlg.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class RampTest : public HardscapeTest {
 protected:
  // Stores the sizes without checking them, so a test can pass zero, negative or NaN values and
  // see what Update makes of them.
  Ramp* MakeRamp(float width, float height1, float length, float height2) {
    auto* ramp = dynamic_cast<Ramp*>(table.CreateObject(Ramp::TypeId));
    EXPECT_NE(ramp, nullptr);
    ramp->width = width;
    ramp->height1 = height1;
    ramp->length = length;
    ramp->height2 = height2;
    ramp->Update();
    return ramp;
  }
  // Returns the record's raw UTF-16 bytes, which suits byte-for-byte comparison but not a direct
  // text search.
  static std::string SavedRamp(Ramp& ramp) {
    return Written([&](PersistStream& s) { ramp.Save(s); });
  }
  // A missing row gives "(none)" instead of indexing at -1, so a comparison fails with readable
  // text.
  static std::string RowText(Ramp& ramp, int32_t id) {
    std::vector<Prop> props;
    ramp.GetProps(props);
    const int index = FindPropIndex(props, id);
    return index < 0 ? std::string("(none)") : props[index].value;
  }
};

// A box up to the lower height plus a triangular prism for the rest, the same whichever end is
// higher. For 36, 1, 480, 49: (1 * 480 + 48 * 480 / 2) * 36 = 432000.
double WedgeVolume(double width, double height1, double length, double height2) {
  return (std::min(height1, height2) * length + std::fabs(height1 - height2) * length * 0.5) *
         width;
}

TEST_F(RampTest, BuildsAClosedWedgeOfTheFormulaVolume) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float size[4];   // width, height1, length, height2 as set
    float built[4];  // as built
  } cases[] = {
      {"sloped up", {36, 1, 480, 49}, {36, 1, 480, 49}},
      {"sloped down", {60, 30, 120, 6}, {60, 30, 120, 6}},
      {"flat box", {48, 12, 24, 12}, {48, 12, 24, 12}},
      {"zero and negative", {0, -5, 0, 0}, {1, 1, 1, 1}},
      {"not a number and too big", {kNaN, 5000, 50000, kNaN}, {1, 3600, 36000, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ramp* ramp = MakeRamp(c.size[0], c.size[1], c.size[2], c.size[3]);
    EXPECT_EQ(ramp->width, c.built[0]);
    EXPECT_EQ(ramp->height1, c.built[1]);
    EXPECT_EQ(ramp->length, c.built[2]);
    EXPECT_EQ(ramp->height2, c.built[3]);
    const SolidMeshStats stats = MeasureSolid(ramp->model());
    // Six faces of two triangles each; with no open edges the mesh is closed, so the volume
    // measured from it can be compared with the formula.
    EXPECT_EQ(stats.triangles, 12);
    EXPECT_EQ(stats.openEdges, 0);
    const double volume = WedgeVolume(c.built[0], c.built[1], c.built[2], c.built[3]);
    // The tolerance is a share of the volume because the cases run from 1 to about 64.8 million
    // cubic units.
    EXPECT_NEAR(stats.volume, volume, 1e-4 * volume);
    EXPECT_NEAR(ramp->Volume(), volume, 1e-4 * volume);
    // Centred on its origin in x and z, standing on the ground.
    const Box3 bounds = ramp->GetBox3();
    EXPECT_NEAR(bounds.minY, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.maxY, std::max(c.built[1], c.built[3]), 1e-3f);
    EXPECT_NEAR(bounds.maxZ + bounds.minZ, 0.0f, 1e-2f);
  }
}

// The wedge volume is the same with its ends swapped, so this test pins down which height belongs
// to which end.
TEST_F(RampTest, HeightOneIsAtTheNearEndAndHeightTwoAtTheFarEnd) {
  Ramp* ramp = MakeRamp(20, 4, 100, 40);
  std::vector<Mesh*> meshes;
  ramp->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  float nearTop = 0, farTop = 0;
  for (Mesh* mesh : meshes)
    for (const MeshVertex& v : mesh->Geometry().vertices) {
      // The sign of z tells the ends apart because the ramp is centred on its origin: here they
      // lie at z = -50 and z = 50.
      if (v.position.z < 0) nearTop = std::max(nearTop, v.position.y);
      if (v.position.z > 0) farTop = std::max(farTop, v.position.y);
    }
  EXPECT_FLOAT_EQ(nearTop, 4.0f);
  EXPECT_FLOAT_EQ(farTop, 40.0f);
}

// The grade is the height difference over the length and the angle its arctangent, both shown
// rounded: 48 / 480 gives 10% and 5.7 degrees, shown as 6. The bytes C2 B0 are the degree sign in
// UTF-8.
TEST_F(RampTest, InformationRowsShowTheSlope) {
  struct Case {
    float height1, length, height2;
    const char* angle;
    const char* grade;
  } cases[] = {
      {1, 480, 49, "6\xC2\xB0", "10%"},
      {49, 480, 1, "6\xC2\xB0", "10%"},  // sloped the other way: still positive
      {12, 100, 12, "0\xC2\xB0", "0%"},
      {1, 100, 101, "45\xC2\xB0", "100%"},
  };
  for (const Case& c : cases) {
    Ramp* ramp = MakeRamp(36, c.height1, c.length, c.height2);
    EXPECT_EQ(RowText(*ramp, Ramp::kAngleRow), c.angle);
    EXPECT_EQ(RowText(*ramp, Ramp::kGradeRow), c.grade);
  }
  std::vector<Prop> props;
  MakeRamp(36, 1, 480, 49)->GetProps(props);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props.front().id, GeomObj::kKindTitleRow);
  // The angle and grade come before the area and volume.
  EXPECT_LT(FindPropIndex(props, Ramp::kGradeRow), FindPropIndex(props, Ramp::kAreaRow));
  // FindPropIndex gives a negative index for a missing row; the id is printed to tell which one
  // failed.
  for (int32_t id : {13, 24, 29, 30, 31, 32, 33, 34, 35, 36, 37})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
}

TEST_F(RampTest, SavesLoadsAndSavesAgainTheSameBytes) {
  // 36.5 and 49.25 have exact binary forms, so the loaded sizes can be compared with EXPECT_EQ.
  Ramp* ramp = MakeRamp(36.5f, 2, 480, 49.25f);
  ramp->Pos = {5, 0, -7};
  ramp->Elevation = 3;
  ramp->Angles = {0, 30, 0};
  ramp->Mirror = true;
  const std::string first = SavedRamp(*ramp);
  // The ramp's own keys lead its record (the file is UTF-16: drop the high bytes to read it).
  std::string keys = first;
  std::erase(keys, '\0');
  EXPECT_EQ(keys.find("Size=36.5,2,480\r\nHeight2=49.25\r\n"), 0u) << keys;
  auto* copy = dynamic_cast<Ramp*>(table.CreateObject(Ramp::TypeId));
  ReadFrom(first, [&](PersistStream& s) { copy->Load(s); });
  copy->Update();
  EXPECT_EQ(copy->width, 36.5f);
  EXPECT_EQ(copy->height1, 2.0f);
  EXPECT_EQ(copy->length, 480.0f);
  EXPECT_EQ(copy->height2, 49.25f);
  EXPECT_EQ(copy->Pos, (Point3{5, 0, -7}));
  EXPECT_TRUE(copy->Mirror);
  // Comparing the whole record also covers the elevation and angles, which have no checks of their
  // own above.
  EXPECT_EQ(SavedRamp(*copy), first);
}

// The sizes are checked before Update, so it is Load that must limit them. Absent keys count as
// the least size, as the "Layer=0" case shows.
TEST_F(RampTest, BadSizesInAFileLoadWithinTheRowsLimits) {
  struct Case {
    std::vector<std::string> lines;
    float width, height1, length, height2;
  } cases[] = {
      {{"Layer=0"}, 1, 1, 1, 1},
      {{"Size=0,0,0", "Height2=0"}, 1, 1, 1, 1},
      {{"Size=-5,nan,1e30", "Height2=-1"}, 1, 1, 36000, 1},
      {{"Size=100,9000,0", "Height2=5"}, 100, 3600, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    auto* ramp = dynamic_cast<Ramp*>(table.CreateObject(Ramp::TypeId));
    ReadLines(c.lines, [&](PersistStream& s) { ramp->Load(s); });
    EXPECT_EQ(ramp->width, c.width);
    EXPECT_EQ(ramp->height1, c.height1);
    EXPECT_EQ(ramp->length, c.length);
    EXPECT_EQ(ramp->height2, c.height2);
    ramp->Update();
    EXPECT_EQ(MeasureSolid(ramp->model()).openEdges, 0);
    EXPECT_FALSE(RowText(*ramp, Ramp::kGradeRow).empty());
  }
}

TEST_F(RampTest, RowsSetSizesAndTheBuildKeepsThemInRange) {
  Ramp* ramp = MakeRamp(10, 10, 10, 10);
  // The row accepts 0.25 as it is; the width rises to 1 only in the Update below.
  ramp->SetProp(Ramp::kWidthRow, "0.25", nullptr);
  ramp->SetProp(Ramp::kLengthRow, "240", nullptr);
  ramp->SetProp(Ramp::kHeight1Row, "6", nullptr);
  ramp->SetProp(Ramp::kHeight2Row, "30", nullptr);
  EXPECT_FLOAT_EQ(ramp->width, 0.25f);
  std::string value;
  ramp->GetProp(Ramp::kHeight2Row, value, nullptr);
  EXPECT_EQ(value, "30.000000");
  ramp->Update();
  EXPECT_EQ(ramp->width, 1.0f);
  EXPECT_EQ(ramp->length, 240.0f);
  EXPECT_EQ(ramp->height1, 6.0f);
  EXPECT_EQ(ramp->height2, 30.0f);
}

TEST_F(RampTest, ScalingScalesHeightTwoAndRevertingRestoresIt) {
  Ramp* ramp = MakeRamp(40, 2, 100, 20);
  std::unique_ptr<ScaleObj> record(ramp->NewScaleObj());
  // The delta is added to 1 to give the factor: 0.5 scales by 1.5, so 40 becomes 60. Applying it
  // twice must not give 90.
  record->deltaScale = {0.5f, 0.5f, 0.5f};
  record->Apply();
  record->Apply();  // a drag applies repeatedly from the same start
  EXPECT_FLOAT_EQ(ramp->width, 60.0f);
  EXPECT_FLOAT_EQ(ramp->height1, 3.0f);
  EXPECT_FLOAT_EQ(ramp->length, 150.0f);
  EXPECT_FLOAT_EQ(ramp->height2, 30.0f);
  // A factor of 0.1 from the starting sizes: height 1 would be 0.2 and stops at 1, while height 2
  // goes from 20 to 2.
  record->deltaScale = {-0.9f, -0.9f, -0.9f};
  record->Apply();
  EXPECT_FLOAT_EQ(ramp->height1, 1.0f);  // stops at the least height
  EXPECT_FLOAT_EQ(ramp->height2, 2.0f);
  // Revert must use the remembered sizes, since dividing the limited height 1 by the factor would
  // give 10 instead of 2.
  record->Revert();
  EXPECT_FLOAT_EQ(ramp->width, 40.0f);
  EXPECT_FLOAT_EQ(ramp->height1, 2.0f);
  EXPECT_FLOAT_EQ(ramp->length, 100.0f);
  EXPECT_FLOAT_EQ(ramp->height2, 20.0f);
}

TEST_F(RampTest, TemplateHoldsBothHeightsAndThePageAnswersItsTopic) {
  std::vector<Prop>& settings = GetPropTemplate(Ramp::TypeId);
  EXPECT_FLOAT_EQ(TemplateNumber(settings, Ramp::kHeight1Row), 1.0f);
  EXPECT_FLOAT_EQ(TemplateNumber(settings, Ramp::kHeight2Row), 48.0f);
  // The template has no width row; the tool takes the width from the two clicked corners.
  EXPECT_LT(FindPropIndex(settings, Ramp::kWidthRow), 0);
  Ramp* ramp = MakeRamp(10, 1, 10, 5);
  std::unique_ptr<PropDlg> page(ramp->CreatePropDlg({ramp}));
  ASSERT_NE(dynamic_cast<RampPropDlg*>(page.get()), nullptr);
  EXPECT_EQ(page->GetHelpTopic(), RampPropDlg::kObjectHelpTopic);
}

}  // namespace
}  // namespace caldrix::test
