/*
 * Checks sidewalks and curbs from the planning of joints along a length to the built band, its
 * property rows and its saved keys. PlanPieces is called directly with a length and ramps, while
 * the other tests let Update build the meshes and the joint list and then measure them. Curbs use
 * the property ids of Sidewalk, but with their own list of types and fewer rows. A property set
 * through SetProp shows in the meshes and joints only after Update.
 */
#include "roads/sidewalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "materials/material.h"
#include "models/modelpart.h"
#include "roads/roadstest.h"

namespace caldrix::test {
namespace {

// Curb and slab share one model, so the tests tell them apart by the type of their mesh material.
// A walk without such meshes gives an empty box, which the tests use as proof that a part was not
// built.
class SidewalkTest : public RoadsTest {
 protected:
  // The bounds of the meshes of one material type (22 curb, 23 slab).
  static Box3 BoundsOfType(Sidewalk& walk, int32_t type) {
    Box3 box;
    std::vector<Mesh*> meshes;
    if (walk.model().Root()) walk.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    for (const Mesh* mesh : meshes)
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == type)
        for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
    return box;
  }
  static int CountJoints(const Sidewalk& walk, bool falseJoints) {
    return static_cast<int>(std::count_if(walk.joints.begin(), walk.joints.end(),
                                          [&](const SidewalkJoint& j) {
                                            return j.isFalse == falseJoints;
                                          }));
  }
};

// The joint walk: expansion joints every slab length (positive), false joints halfway along
// every slab longer than 90 % of it (negative), openings of ramps with their own joints.
TEST_F(SidewalkTest, PlanPiecesLaysTheJointsOfTheWorkedExamples) {
  struct Case {
    const char* name;
    bool closed;
    int32_t jointType;
    float length;
    std::vector<std::pair<float, float>> ramps;
    std::vector<float> joints;
  };
  // With slabs of 120, the open line gets joints at 120 and 240 and false ones 60 after a slab
  // starts, at 60 and 180. The last slab, 240 to 300, is only 60 long, under the 108 (90 %) that a
  // false joint needs. On the closed line the joint at 240 drops out, as it lies 30 from the end
  // and the limit is 42. The ramp covers 100 to 136 and has false joints 0.3 x 36 = 10.8 inside
  // its ends. Slabs start afresh at 136, giving -196 and 256; the latter stays, being 44 from the
  // end.
  const std::vector<Case> cases = {
      {"open line", false, 2, 300.0f, {}, {-60.0f, 120.0f, -180.0f, 240.0f}},
      // A joint at 0, none within 0.35 x 120 of the end.
      {"closed line", true, 2, 270.0f, {}, {0.0f, -60.0f, 120.0f, -180.0f}},
      {"no joints", false, 0, 300.0f, {}, {}},
      {"a ramp", false, 2, 300.0f, {{100.0f, 36.0f}},
       {100.0f, -110.8f, -125.2f, 136.0f, -196.0f, 256.0f}},
  };
  for (const Case& c : cases) {
    Sidewalk* walk = NewLine<Sidewalk>(
        {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, c.closed);
    ASSERT_NE(walk, nullptr);
    walk->jointType = c.jointType;
    std::vector<SidewalkRun> runs;
    std::vector<float> joints;
    // The length and the ramps are arguments, so the plan follows them and not the 200 of the
    // drawn points.
    walk->PlanPieces(c.length, c.ramps, runs, joints);
    ASSERT_EQ(joints.size(), c.joints.size()) << c.name;
    for (size_t i = 0; i < joints.size(); ++i) EXPECT_NEAR(joints[i], c.joints[i], 1e-3f) << c.name;
    if (!c.ramps.empty()) {
      // One ramp in mid-line splits the length into the run before it, the ramp and the run after
      // it.
      ASSERT_EQ(runs.size(), 3u);
      EXPECT_EQ(runs[1].piece, kPieceWalkRamp);
      EXPECT_FLOAT_EQ(runs[1].from, 100.0f);
      EXPECT_FLOAT_EQ(runs[1].to, 136.0f);
    }
  }
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {100, 0, 0}});
  ASSERT_NE(walk, nullptr);
  std::vector<SidewalkRun> runs;
  std::vector<float> joints;
  // A length of 0.005 gives neither runs nor joints, not even a joint at its start.
  walk->PlanPieces(0.005f, {}, runs, joints);
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(joints.empty());
}

TEST_F(SidewalkTest, JointTypesDecideWhichJointsAreBuilt) {
  // The line of 300 has room for expansion joints at 120 and 240 and false joints at 60 and 180.
  // Type 2 builds both sorts, type 1 only the expansion joints and type 0 none.
  for (const auto& [type, expansion, falseJoints] :
       std::vector<std::tuple<int, int, int>>{{2, 2, 2}, {1, 2, 0}, {0, 0, 0}}) {
    Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {300, 0, 0}});
    ASSERT_NE(walk, nullptr);
    walk->SetProp(Sidewalk::kJointTypeRow, std::to_string(type), nullptr);
    walk->Update();
    EXPECT_EQ(CountJoints(*walk, false), expansion) << type;
    EXPECT_EQ(CountJoints(*walk, true), falseJoints) << type;
  }
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(walk, nullptr);
  ASSERT_FALSE(walk->joints.empty());
  // Each joint crosses the whole band (curb 12 and slab 60) square to the line.
  EXPECT_NEAR(walk->joints[0].x0, walk->joints[0].x1, 1e-3f);
  EXPECT_NEAR(walk->joints[0].z1 - walk->joints[0].z0, 72.0f, 1e-3f);
}

TEST_F(SidewalkTest, TheBandLiesBesideTheDrawnLineWhichStaysTheCurbSide) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(walk, nullptr);
  EXPECT_FLOAT_EQ(walk->totalWidth, 72.0f);
  // For a line drawn towards +x the band lies on the +z side: the curb takes z 0 to 12 and the
  // slab goes on to 12 + 60 = 72. Switching sides turns these into 0 to -12 and on to -72, while
  // the drawn line stays at z 0.
  const Box3 curb = BoundsOfType(*walk, Sidewalk::kCurbSurfaceType);
  const Box3 slab = BoundsOfType(*walk, Sidewalk::kSlabSurfaceType);
  ASSERT_FALSE(curb.IsEmpty());
  ASSERT_FALSE(slab.IsEmpty());
  EXPECT_NEAR(curb.minZ, 0.0f, 1e-3f);
  EXPECT_NEAR(curb.maxZ, 12.0f, 1e-3f);
  EXPECT_NEAR(slab.maxZ, 72.0f, 1e-3f);
  EXPECT_NEAR(slab.minX, 0.0f, 1e-3f);
  EXPECT_NEAR(slab.maxX, 300.0f, 1e-3f);
  EXPECT_NEAR(walk->GetTopHeight(), 6.0f, 0.6f);
  walk->SetProp(Sidewalk::kSwitchSidesRow, "1", nullptr);
  walk->Update();
  const Box3 switchedCurb = BoundsOfType(*walk, Sidewalk::kCurbSurfaceType);
  const Box3 switchedSlab = BoundsOfType(*walk, Sidewalk::kSlabSurfaceType);
  EXPECT_NEAR(switchedCurb.maxZ, 0.0f, 1e-3f);
  EXPECT_NEAR(switchedCurb.minZ, -12.0f, 1e-3f);
  EXPECT_NEAR(switchedSlab.minZ, -72.0f, 1e-3f);
  // An open line is closed at its ends; the plan outline runs round the band.
  EXPECT_TRUE(walk->planOutline.closed);
  EXPECT_EQ(walk->planOutline.points.size(), 4u);
  // Mirroring flips the side so that the band stays where it was on the mirrored line.
  Matrix mirror;
  // The line now runs towards -x, where the unswitched side is -z. The band was at -z because its
  // sides were switched, so the flag has to clear for it to stay there.
  mirror.ScaleXYZ(-1, 1, 1);
  walk->TransformShape(mirror);
  EXPECT_FALSE(walk->switchSides);
}

TEST_F(SidewalkTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {200, 0, 0}, {200, 0, 150}}, true);
  ASSERT_NE(walk, nullptr);
  walk->SetProp(Sidewalk::kWidthRow, "48.5", nullptr);
  walk->SetProp(Sidewalk::kSlabLengthRow, "96", nullptr);
  walk->SetProp(Sidewalk::kSwitchSidesRow, "1", nullptr);
  walk->SetProp(Sidewalk::kJointStyleRow, "2,0.5000,1,C4278190335,0", nullptr);
  const std::string first = SavedKeys(*walk);
  // The copy starts open, short and with its own values, so a key that failed to load would show
  // in the second save.
  Sidewalk* copy = NewLine<Sidewalk>({{0, 0, 0}, {10, 0, 0}});
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  EXPECT_FLOAT_EQ(copy->width, 48.5f);
  EXPECT_FLOAT_EQ(copy->slabLength, 96.0f);
  EXPECT_TRUE(copy->switchSides);
  EXPECT_TRUE(copy->IsClosed());
  EXPECT_EQ(copy->jointLineStyle.style, 2);
  EXPECT_EQ(SavedKeys(*copy), first);

  Curb* curb = NewLine<Curb>({{0, 0, 0}, {200, 0, 0}});
  ASSERT_NE(curb, nullptr);
  curb->SetProp(Sidewalk::kCurbTypeRow, "2", nullptr);
  const std::string curbKeys = SavedKeys(*curb);
  // The list item is stored one higher than it is picked: item 2 becomes type 3, in the field as
  // well as in the file.
  EXPECT_TRUE(HasKey(curbKeys, "CurbType=3"));
  Curb* curbCopy = NewLine<Curb>({{0, 0, 0}, {10, 0, 0}});
  ASSERT_NE(curbCopy, nullptr);
  LoadKeys(*curbCopy, curbKeys);
  EXPECT_EQ(curbCopy->curbType, 3);
  EXPECT_EQ(SavedKeys(*curbCopy), curbKeys);
}

// A design without "SlabLength" would have the joint walk step by nothing; it opens with the
// shortest slab. Without "Width" a sidewalk has none, a curb 24.
TEST_F(SidewalkTest, MissingKeysTakeSafeValues) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {600, 0, 0}});
  ASSERT_NE(walk, nullptr);
  const std::string keys = SavedKeys(*walk);
  LoadWithoutKey(*walk, keys, "SlabLength");
  EXPECT_FLOAT_EQ(walk->slabLength, Sidewalk::kMinSlabLength);
  EXPECT_FLOAT_EQ(walk->width, 60.0f);
  walk->Update();
  // The 24 joints fit a slab length of about 24: the last lies at 24 x 24 = 576, and the next
  // would fall on the end at 600.
  EXPECT_EQ(CountJoints(*walk, false), 24);
  // This load starts again from the full keys, which brings the saved slab length back. The
  // shortest slab found after the "-5" below therefore comes from SetProp and is not left over
  // from the first load.
  LoadWithoutKey(*walk, keys, "Width");
  EXPECT_FLOAT_EQ(walk->width, 0.0f);
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {600, 0, 0}});
  ASSERT_NE(curb, nullptr);
  LoadWithoutKey(*curb, SavedKeys(*curb), "Width");
  EXPECT_FLOAT_EQ(curb->width, 24.0f);
  walk->SetProp(Sidewalk::kSlabLengthRow, "-5", nullptr);
  EXPECT_FLOAT_EQ(walk->slabLength, Sidewalk::kMinSlabLength);
}

TEST_F(SidewalkTest, ALineTooShortBuildsNothing) {
  Sidewalk* walk = NewLine<Sidewalk>({{0, 0, 0}, {0.001f, 0, 0}});
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(BoundsOfType(*walk, Sidewalk::kSlabSurfaceType).IsEmpty());
  EXPECT_TRUE(walk->joints.empty());
  EXPECT_FLOAT_EQ(walk->GetTopHeight(), 0.0f);
}

TEST_F(SidewalkTest, ACurbShowsItsTypeShiftedAndTakesTheTypesWidth) {
  Curb* curb = dynamic_cast<Curb*>(table.CreateObject(Curb::TypeId));
  ASSERT_NE(curb, nullptr);
  EXPECT_EQ(curb->curbType, 1);
  EXPECT_TRUE(curb->IsCurb());
  curb = NewLine<Curb>({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(curb, nullptr);
  EXPECT_EQ(curb->curbType, 1);
  EXPECT_FLOAT_EQ(curb->totalWidth, curb->curbWidth);
  EXPECT_TRUE(BoundsOfType(*curb, Sidewalk::kSlabSurfaceType).IsEmpty());
  std::string shown;
  PropExtra before;
  // Besides the shown text, GetProp fills the extra data that the undo below hands back to
  // SetProp.
  curb->GetProp(Sidewalk::kCurbTypeRow, shown, &before);
  EXPECT_EQ(shown, "0");
  // "Rounded" is the third item of the curb's list.
  curb->SetProp(Sidewalk::kCurbTypeRow, "2", nullptr);
  EXPECT_EQ(curb->curbType, 3);
  EXPECT_FLOAT_EQ(curb->curbWidth, 12.0f);
  // Undone, the type and the width it had come back.
  curb->SetProp(Sidewalk::kCurbTypeRow, shown, &before);
  EXPECT_EQ(curb->curbType, 1);
  // The piece table gives type 1 a width of 6, so the 12 here comes from the extra data and not
  // from the type.
  EXPECT_FLOAT_EQ(curb->curbWidth, 12.0f);
  // Without extra data the type decides the width: item 1 is type 2, whose pieces are 18 wide.
  curb->SetProp(Sidewalk::kCurbTypeRow, "1", nullptr);
  EXPECT_FLOAT_EQ(curb->curbWidth, 18.0f);
}

TEST_F(SidewalkTest, TheCurbsRowsHaveNoSlabAndOneWidth) {
  Curb::BuildPropTemplate();
  const std::vector<Prop>& rows = GetPropTemplate(Curb::TypeId);
  // The loop relies on the slab and joint rows having consecutive ids; a row given an id between
  // them counts as one of them.
  for (int32_t id = Sidewalk::kSlabGroupRow; id <= Sidewalk::kJointStyleRow; ++id)
    EXPECT_LT(FindPropIndex(rows, id), 0) << id;
  EXPECT_LT(FindPropIndex(rows, Sidewalk::kWidthRow), 0);
  const int width = FindPropIndex(rows, Sidewalk::kCurbWidthRow);
  ASSERT_GE(width, 0);
  EXPECT_NE(rows[static_cast<size_t>(width)].limits.find("2.000000,36.000000"), std::string::npos)
      << rows[static_cast<size_t>(width)].limits;
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const Prop& p) { return p.id == Sidewalk::kCurbWidthRow; }),
            1);
  const int type = FindPropIndex(rows, Sidewalk::kCurbTypeRow);
  ASSERT_GE(type, 0);
  EXPECT_EQ(rows[static_cast<size_t>(type)].value, "0");
  Curb* curb = NewLine<Curb>({{0, 0, 0}, {120, 0, 0}});
  ASSERT_NE(curb, nullptr);
  // The template above is shared by the kind, whereas this list comes from one curb, and it too
  // must leave out the slab's rows while keeping those of the curb.
  std::vector<Prop> list;
  curb->GetProps(list);
  EXPECT_LT(FindPropIndex(list, Sidewalk::kSlabMaterialRow + 2), 0);
  EXPECT_GE(FindPropIndex(list, Sidewalk::kCurbMaterialRow + 2), 0);
}

}  // namespace
}  // namespace caldrix::test
