/*
 * Checks the road guardrail: a line of posts with a rail swept along it from a profile outline.
 * The profile is shared by all guardrails and loaded from a file; creating a guardrail tries to
 * load it when none is there, and building without a usable one gives posts only. Most tests set a
 * line, call Update and read the post distances, the meshes by material type or the bounds. The
 * rest cover saved keys and their limits, properties, mirroring, and shapes taken over from a
 * drawing.
 */
#include "walls/guardrail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/random.h"
#include "foundation/surfaceheight.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"
#include "walls/guardrailtool.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// Ground that rises 1 inch per 10 along x.
class GuardrailSlope : public SurfaceHeightSource {
 public:
  // Writes a tenth of x and reports a hit wherever it is asked, so the ground at x 300 lies at 30.
  // Depth and mask make no difference.
  bool PickSurfaceHeight(float x, float /*z*/, uint32_t /*mask*/, float* height) const override {
    *height = x / 10.0f;
    return true;
  }
};

// Guardrails depend on state outside the object: the file manager, the ground source and the
// shared profile. The fixture sets or clears these around each test so that one test's profile or
// ground does not reach the next.
class GuardrailTest : public FamilyTest<RegisterWalls> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The program's own profile file, read from the data library.
    SetSuperFileMgr(&files_);
    // Forgets a profile left by an earlier test, so the next guardrail loads it through the file
    // manager set above.
    Guardrail::ResetProfile();
  }
  void TearDown() override {
    // A test's ground source is a local variable that is already gone by now, so the global
    // pointer to it has to be cleared. The file manager is a member and must be let go before the
    // fixture is destroyed.
    SetSurfaceHeightSource(nullptr);
    Guardrail::ResetProfile();
    SetSuperFileMgr(nullptr);
    FamilyTest::TearDown();
  }
  // Gives all points the same type: 0 makes corners, 1 makes a smooth line. The guardrail is not
  // built until the caller calls Update.
  Guardrail* NewGuardrail(const std::vector<Point3>& points, int32_t pointType = 0) {
    auto* guardrail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
    // ASSERT macros return without a value and so cannot be used in a function that returns a
    // pointer; hence the check and the plain return.
    EXPECT_NE(guardrail, nullptr);
    if (!guardrail) return nullptr;
    guardrail->InitFromPoints(points, std::vector<int32_t>(points.size(), pointType));
    return guardrail;
  }
  static std::string Saved(Guardrail& guardrail) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      guardrail.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadText(Guardrail& guardrail, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    guardrail.Load(persist);
  }
  // Feeds in chosen keys line by line, so a test can leave some out or give values a save would
  // not write.
  static void LoadLines(Guardrail& guardrail, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    guardrail.Load(persist);
  }
  // Counts the meshes of the built model whose material has the given type. Meshes without a
  // material are passed over, and a count of 0 shows that the part was not built.
  static size_t MeshesOfType(Guardrail& guardrail, int32_t type) {
    std::vector<Mesh*> meshes;
    guardrail.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    return static_cast<size_t>(std::count_if(meshes.begin(), meshes.end(), [type](Mesh* mesh) {
      return mesh->GetMaterial() && mesh->GetMaterial()->type == type;
    }));
  }

  SuperFileMgr files_;
};

TEST_F(GuardrailTest, NewGuardrailTakesTheCreationDefaults) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  EXPECT_FLOAT_EQ(guardrail->height, 29.0f);
  EXPECT_FLOAT_EQ(guardrail->postSpacing, 75.0f);
  EXPECT_FALSE(guardrail->switchSides);
  EXPECT_FALSE(guardrail->outline.curves[0]->closed);
  // The base row is what a material's own rows are added to, so rail and post settings can share
  // one property list.
  EXPECT_EQ(guardrail->railMaterial.basePropId, Guardrail::kRailMaterialRow);
  EXPECT_EQ(guardrail->postMaterial.basePropId, Guardrail::kPostMaterialRow);
}

TEST_F(GuardrailTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {120, 0, 0}, {200, 0, 90}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->height = 33.5f;
  guardrail->postSpacing = 80.0f;
  guardrail->switchSides = true;
  const std::string first = Saved(*guardrail);
  // Starts with another line and the default settings, so the matching text at the end proves that
  // the outline was loaded too.
  Guardrail* copy = NewGuardrail({{0, 0, 0}, {1, 0, 0}});
  ASSERT_NE(copy, nullptr);
  LoadText(*copy, first);
  EXPECT_FLOAT_EQ(copy->height, 33.5f);
  EXPECT_FLOAT_EQ(copy->postSpacing, 80.0f);
  EXPECT_TRUE(copy->switchSides);
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(GuardrailTest, MissingAndOutOfRangeKeysAreMended) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {1, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  // No height or switch key; a spacing that would ask for endless posts.
  LoadLines(*guardrail, {"PostSpacing=1e-06", "NumCurves=0"});
  EXPECT_FLOAT_EQ(guardrail->height, 29.0f);
  // A spacing of a millionth is raised to the smallest one allowed. Without that limit a line of
  // 300 would ask for 300 million intervals.
  EXPECT_FLOAT_EQ(guardrail->postSpacing, Guardrail::kMinPostSpacing);
  EXPECT_FALSE(guardrail->switchSides);
  LoadLines(*guardrail, {"Height=9999", "PostSpacing=0"});
  EXPECT_FLOAT_EQ(guardrail->height, Guardrail::kMaxHeight);
  EXPECT_FLOAT_EQ(guardrail->postSpacing, Guardrail::kMinPostSpacing);
}

// One straight run, the spacing asked for, and the post distances expected from its start.
struct PostCase {
  float length;
  float spacing;
  std::vector<float> posts;
};

TEST_F(GuardrailTest, PostsSplitEachRunIntoTheNearestWholeNumberOfIntervals) {
  const PostCase cases[] = {
      {300.0f, 75.0f, {0, 75, 150, 225, 300}},
      {300.0f, 80.0f, {0, 75, 150, 225, 300}},  // 3.75 intervals: 4
      {300.0f, 100.0f, {0, 100, 200, 300}},
      {100.0f, 75.0f, {0, 100}},             // 1.33: 1
      {112.5f, 75.0f, {0, 56.25f, 112.5f}},  // 1.5: 2
  };
  for (const PostCase& c : cases) {
    // The first list is empty, so the length is divided as a single run. The interval count is
    // rounded and the run shared out evenly: 300 / 80 is 3.75, so 4 intervals of 75.
    const std::vector<float> posts = Guardrail::PostDistances({}, c.length, c.spacing);
    ASSERT_EQ(posts.size(), c.posts.size()) << c.length << " by " << c.spacing;
    for (size_t i = 0; i < posts.size(); ++i)
      EXPECT_NEAR(posts[i], c.posts[i], 1e-3f) << c.length << " by " << c.spacing;
  }
  // A spacing of nothing still gives a finite row.
  EXPECT_EQ(Guardrail::PostDistances({}, 300.0f, 0.0f).size(), 14u);
}

TEST_F(GuardrailTest, BuiltGuardrailStandsPostsAlongTheLine) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->Update();
  // 300 at the default spacing of 75 is four intervals, with a post at both ends.
  ASSERT_EQ(guardrail->posts.size(), 5u);
  EXPECT_NEAR(guardrail->posts[1], 75.0f, 1e-3f);
  // The five posts share one mesh, as the count is of meshes and not of posts.
  EXPECT_EQ(MeshesOfType(*guardrail, Guardrail::kPostMaterialType), 1u);
  EXPECT_EQ(MeshesOfType(*guardrail, Guardrail::kRailMaterialType), 1u);
  const Box3 box = guardrail->model().GetBounds();
  // The rail overhangs the end posts by 4; the posts stand behind the line (+z), buried 8.
  EXPECT_NEAR(box.minX, -Guardrail::kRailOverhang, 1e-3f);
  EXPECT_NEAR(box.maxX, 300.0f + Guardrail::kRailOverhang, 1e-3f);
  EXPECT_NEAR(box.minY, -8.0f, 1e-3f);
  EXPECT_NEAR(box.maxY, 29.0f, 1e-3f);
  EXPECT_NEAR(box.maxZ, 16.0f, 1e-3f);
  EXPECT_LT(box.minZ, -2.0f);
}

TEST_F(GuardrailTest, EveryCornerGetsAPostOnEitherSide) {
  for (const bool switched : {false, true}) {
    // The corner lies 100 along the line and splits it into two runs. Each is 100 / 75 = 1.33
    // intervals, rounded to 1, so the posts stand at 0, 100 and 200.
    Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
    ASSERT_NE(guardrail, nullptr);
    guardrail->switchSides = switched;
    guardrail->Update();
    const std::vector<float>& posts = guardrail->posts;
    EXPECT_NE(std::find_if(posts.begin(), posts.end(),
                           [](float d) { return std::fabs(d - 100.0f) < 1e-3f; }),
              posts.end())
        << switched;
    EXPECT_EQ(posts.size(), 3u) << switched;
  }
  // A smooth point makes no corner.
  Guardrail* smooth = NewGuardrail({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, 1);
  ASSERT_NE(smooth, nullptr);
  smooth->Update();
  // With no corner the line is divided as one run, so the gaps match the first. A forced post at
  // the bend could break that evenness.
  for (size_t i = 1; i + 1 < smooth->posts.size(); ++i) {
    const float gap = smooth->posts[i] - smooth->posts[i - 1];
    EXPECT_NEAR(gap, smooth->posts[1] - smooth->posts[0], 1e-2f);
  }
}

TEST_F(GuardrailTest, RebuildsRepeatTheTextureOffsetsAndLeaveTheSharedGeneratorAlone) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  // Set to a known value so that a single draw from the shared generator during the build would
  // show.
  RandomState = 12345u;
  guardrail->Update();
  EXPECT_EQ(RandomState, 12345u);
  // Held as a copy, since the second Update fills the member again.
  const auto first = guardrail->postOffsets;
  guardrail->Update();
  EXPECT_EQ(guardrail->postOffsets, first);
  ASSERT_EQ(first.size(), 5u);
  // The generator of the program's kind from seed 0: 2531011 >> 16 is 38.
  EXPECT_FLOAT_EQ(first[0].first, 38.0f / 32767.0f);
}

TEST_F(GuardrailTest, PostsReachDownToTheGroundBelowThem) {
  GuardrailSlope slope;
  // Only a pointer is handed over, so the slope has to stay alive through Update.
  SetSurfaceHeightSource(&slope);
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->Update();
  // The line follows the ground: its end lies at 30, its posts tops 29 above that.
  EXPECT_NEAR(guardrail->model().GetBounds().maxY, 30.0f + 29.0f, 0.5f);
}

TEST_F(GuardrailTest, WithoutAProfileOnlyThePostsAreBuilt) {
  EXPECT_EQ(Guardrail::LoadProfile("data\\road\\data\\no such profile.shp"),
            GuardrailProfileStatus::kMissing);
  // Creating the object is what triggers the new attempt to load, after the failed one above.
  auto* guardrail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
  ASSERT_NE(guardrail, nullptr);
  // The next guardrail tried again and found the program's own profile.
  EXPECT_GE(Guardrail::Profile().points.size(), 2u);
  // The profile is emptied again with the guardrail already created. Neither InitFromPoints nor
  // Update loads it anew, so the build below really runs without a rail.
  Guardrail::ResetProfile();
  EXPECT_EQ(Guardrail::LoadProfile("data\\road\\data\\no such profile.shp"),
            GuardrailProfileStatus::kMissing);
  guardrail->InitFromPoints({{0, 0, 0}, {300, 0, 0}}, {0, 0});
  guardrail->Update();
  EXPECT_EQ(guardrail->posts.size(), 5u);
  EXPECT_EQ(MeshesOfType(*guardrail, Guardrail::kPostMaterialType), 1u);
  EXPECT_EQ(MeshesOfType(*guardrail, Guardrail::kRailMaterialType), 0u);
}

TEST_F(GuardrailTest, UnreadableOrOnePointProfilesBuildPostsOnly) {
  TempDir folder;
  const std::string garbage =
      PortableFromNative(folder.Write("garbage.shp", "this is no outline file"));
  // A file that exists but cannot be read as an outline gives the same status as one that is not
  // there, and leaves the profile empty.
  EXPECT_EQ(Guardrail::LoadProfile(garbage), GuardrailProfileStatus::kMissing);
  EXPECT_TRUE(Guardrail::Profile().points.empty());
  Shape dot;
  ASSERT_TRUE(dot.SetFromPoints(Matrix::Identity, {{0, 0, 0}}, {0}, false));
  const std::string onePoint = PortableFromNative(folder.path() / "dot.shp");
  ASSERT_TRUE(dot.SaveFile(onePoint, 0, false));
  // Created before the one-point profile is loaded, because creating a guardrail with no usable
  // profile loads the program's own in its place.
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {150, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  EXPECT_EQ(Guardrail::LoadProfile(onePoint), GuardrailProfileStatus::kTooFewPoints);
  guardrail->Update();
  // 150 / 75 is two intervals.
  EXPECT_EQ(guardrail->posts.size(), 3u);
  EXPECT_EQ(MeshesOfType(*guardrail, Guardrail::kRailMaterialType), 0u);
}

TEST_F(GuardrailTest, TheProfileIsTwelveInchesTallWithItsBackAtTheFrame) {
  ASSERT_EQ(Guardrail::LoadProfile(), GuardrailProfileStatus::kLoaded);
  const GuardrailProfile& profile = Guardrail::Profile();
  // The two lists run side by side, one normal to a point.
  ASSERT_EQ(profile.normals.size(), profile.points.size());
  Box3 box;
  for (const Point3& p : profile.points) box.AddPoint(p);
  EXPECT_NEAR(box.minY, -6.0f, 1e-4f);
  EXPECT_NEAR(box.maxY, 6.0f, 1e-4f);
  // The back of the rail lies at z 0 and its face towards -z, away from the posts, which stand on
  // the +z side. The outline is flat in x.
  EXPECT_NEAR(box.maxZ, 0.0f, 1e-4f);
  EXPECT_LT(box.minZ, -1.0f);
  EXPECT_NEAR(box.minX, 0.0f, 1e-4f);
  EXPECT_NEAR(box.maxX, 0.0f, 1e-4f);
}

TEST_F(GuardrailTest, ShortLinesBuildNothingButThePlaceholder) {
  // Half a hundredth of an inch long, which is too short to place even the end posts.
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {0.005f, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->Update();
  EXPECT_TRUE(guardrail->posts.empty());
  EXPECT_EQ(guardrail->triangleCount, 0u);
}

TEST_F(GuardrailTest, MaterialChangesShowWithoutARebuildAndMirrorsSwitchSides) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->Update();
  // Looks through the model afresh and gives the material of the first mesh of that type, or null.
  // The pointer is not owned, so it must be fetched again after a change.
  auto materialOf = [&](int32_t type) -> const Material* {
    std::vector<Mesh*> meshes;
    guardrail->model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    for (Mesh* mesh : meshes)
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == type)
        return mesh->GetMaterial().get();
    return nullptr;
  };
  const Material* post = materialOf(Guardrail::kPostMaterialType);
  const Material* rail = materialOf(Guardrail::kRailMaterialType);
  ASSERT_TRUE(post && rail);
  // Copied by value because the change below puts another material in its place. After that the
  // old pointer is only compared and not read through.
  const Material before = *post;
  guardrail->SetProp(Guardrail::kPostMaterialRow + ObjectMaterial::kSizeRow, "48", nullptr);
  EXPECT_FLOAT_EQ(guardrail->postMaterial.size, 48.0f);
  const Material* refilled = materialOf(Guardrail::kPostMaterialType);
  ASSERT_NE(refilled, nullptr);
  EXPECT_NE(refilled, post);
  // A new texture size alters the texture scale. Update is not called in between, so the change
  // reached the built model by itself.
  EXPECT_NE(refilled->uvMat0.x, before.uvMat0.x);
  Matrix mirror;
  mirror.ScaleXYZ(-1, 1, 1);
  // A scale of -1 along x swaps left and right, so the side has to switch from its default of
  // false for the rail to stay on the same side of the mirrored road.
  guardrail->TransformShape(mirror);
  EXPECT_TRUE(guardrail->switchSides);
}

TEST_F(GuardrailTest, PropertiesReadAndWriteTheSettings) {
  Guardrail* guardrail = NewGuardrail({{0, 0, 0}, {300, 0, 0}});
  ASSERT_NE(guardrail, nullptr);
  guardrail->SetProp(Guardrail::kHeightRow, "40", nullptr);
  guardrail->SetProp(Guardrail::kPostSpacingRow, "500", nullptr);
  guardrail->SetProp(Guardrail::kSwitchSidesRow, "1", nullptr);
  std::string value;
  guardrail->GetProp(Guardrail::kHeightRow, value, nullptr);
  EXPECT_EQ(value, "40.000000");
  guardrail->GetProp(Guardrail::kPostSpacingRow, value, nullptr);
  // The 500 asked for is cut to the largest spacing, 144, and is read back as the stored value
  // with six decimals.
  EXPECT_EQ(value, "144.000000");
  guardrail->GetProp(Guardrail::kSwitchSidesRow, value, nullptr);
  EXPECT_EQ(value, "1");
  std::vector<Prop> props;
  guardrail->GetProps(props);
  for (const int32_t id :
       {Guardrail::kTitleRow, Guardrail::kRailMaterialRow, Guardrail::kPostMaterialRow,
        Guardrail::kHeightRow, Guardrail::kPointTypeRow, Guardrail::kLengthRow})
    EXPECT_GE(FindPropIndex(props, id), 0) << id;
}

TEST_F(GuardrailTest, ATakenLoopRunsRoundToItsStart) {
  Shape loop;
  loop.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}},
                     {0, 0, 0, 0}, true);
  auto* guardrail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
  ASSERT_NE(guardrail, nullptr);
  // No settings are given. The closed source of four points becomes an open line of five, with the
  // start repeated at the end.
  guardrail->TakeShape(loop, kRegionTypeId, {});
  const Curve& curve = *guardrail->outline.curves[0];
  EXPECT_FALSE(curve.closed);
  ASSERT_EQ(curve.points.size(), 5u);
  EXPECT_EQ(curve.points.back().position, curve.points.front().position);
  // The repeated point sits on the first but has its own id, so a lookup by id still tells the two
  // ends apart.
  EXPECT_NE(curve.points.back().id, curve.points.front().id);
  guardrail->Update();
  // Both ends and the three corners between, each side one interval: the whole loop is railed.
  EXPECT_EQ(guardrail->posts.size(), 5u);
  EXPECT_NEAR(guardrail->posts.back(), 400.0f, 1e-2f);
}

TEST_F(GuardrailTest, TheToolMakesAnOpenGuardrailFromTheTemplate) {
  // Taken by reference, so the height written next goes into the template itself.
  std::vector<Prop>& settings = GetPropTemplate(Guardrail::TypeId);
  SetPropValueFloat(settings, Guardrail::kHeightRow, 36.0f);
  AddGuardrailTool tool;
  EXPECT_EQ(tool.GetObjectTypeId(), Guardrail::TypeId);
  auto* guardrail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
  ASSERT_NE(guardrail, nullptr);
  // Unlike InitFromPoints in the first test, which leaves the height at 29, this call applies the
  // template's settings, and the height becomes 36.
  guardrail->SetupFromPoints({{0, 0, 0}, {100, 0, 0}}, {0, 0});
  EXPECT_FLOAT_EQ(guardrail->height, 36.0f);
  EXPECT_FALSE(guardrail->outline.curves[0]->closed);
}

}  // namespace
}  // namespace caldrix::test
