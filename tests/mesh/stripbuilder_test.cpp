#include "mesh/stripbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/mesh.h"
#include "mesh/testmaterial.h"
#include "outline/bsp2d.h"

namespace caldrix {
namespace {

// A square of side 100 running counter-clockwise seen with x right and z up, so that side +1
// puts the strip inside it.
const std::vector<Point3> kStripSquare = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
const std::vector<Point3> kLine = {{0, 0, 0}, {100, 0, 0}};

float Distance(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return std::sqrt(Dot(d, d));
}

void ExpectNear(const Point3& actual, const Point3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Box3 MeshBox(const MeshList& meshes) {
  Box3 box;
  for (const auto& mesh : meshes) {
    for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
  }
  return box;
}

class StripBuilderTest : public ::testing::Test {
 protected:
  StripOptions Flat(bool closed) const {
    StripOptions o;
    o.width = 12;
    o.height = 2;
    o.overhang = 1;
    o.closed = closed;
    o.kind = StripKind::kFlat;
    return o;
  }

  std::shared_ptr<Material> TexturedMaterial(const std::string& path, float aspect) {
    auto material = test::MakeMaterial("paving", 8);
    material->colorTexture.present = true;
    material->colorTexture.path = path;
    material->colorTexture.aspect = aspect;
    material->colorTexture.pixelWidth = 512;
    return material;
  }

  test::ScopedTestMaterials services_;
  std::shared_ptr<Material> material_ = test::MakeMaterial("coping", 8);
};

// Four mitred segments: the sections widen to 12·√2 at the corners and u runs on from segment
// to segment by the mean of the outline's and the offset edge's lengths.
TEST_F(StripBuilderTest, ClosedSquareIsMitredWithContinuousU) {
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kStripSquare, {1, 1, 1, 1}, {0, 0, 0, 0}, Flat(true));
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0]->GetMaterial(), material_);
  ASSERT_EQ(strip.offsetEdge.size(), 4u);
  ExpectNear(strip.offsetEdge[0], {12, 0, 12});
  ExpectNear(strip.offsetEdge[2], {88, 0, 88});
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Distance(strip.offsetEdge[i], strip.outline[i]), 12 * std::sqrt(2.0f), 1e-3f);
  }
  const float step = (100.0f + 76.0f) / 2 / 36;
  std::set<int> steps;
  for (const MeshVertex& v : meshes[0]->Geometry().vertices) {
    const float k = v.u / step;
    EXPECT_NEAR(k, std::round(k), 1e-4f) << v.u;
    steps.insert(static_cast<int>(std::round(k)));
  }
  EXPECT_EQ(steps, (std::set<int>{0, 1, 2, 3, 4}));
  // Two-sided flat profile: 1 of overhang past the outline, top 0, 2 deep.
  const Box3 box = MeshBox(meshes);
  EXPECT_NEAR(box.minX, -1, 1e-3f);
  EXPECT_NEAR(box.maxZ, 101, 1e-3f);
  EXPECT_NEAR(box.maxY, 0, 1e-5f);
  EXPECT_NEAR(box.minY, -2, 1e-5f);
}

// A disabled segment leaves its neighbours free ends: trimmed onto the disabled segment's
// outline on the inside of the turn, squared off on the outside, and capped.
TEST_F(StripBuilderTest, FreeEndsAtADisabledSegmentAreTrimmed) {
  struct Case {
    const char* name;
    std::vector<Point3> outline;
    int8_t mark;
    Point3 trimmedEnd, trimmedStart;  // at the disabled segment's two points
  } cases[] = {
      {"strip inside the turn", kStripSquare, 1, {100, 0, 12}, {100, 0, 88}},
      {"strip outside the turn",
       {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}},
       -1,
       {-12, 0, 100},
       {112, 0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripOptions options = Flat(true);
    options.trimJoints = true;
    StripBuilder strip;
    MeshList meshes;
    strip.Build(meshes, material_, c.outline, {1, 0, 1, 1}, {0, 0, 0, 0}, options);
    ASSERT_EQ(strip.trimMarks.size(), 4u);
    EXPECT_EQ(strip.trimMarks, (std::vector<int8_t>{0, c.mark, c.mark, 0}));
    ExpectNear(strip.trimmedOffsetEdge[1], c.trimmedEnd);
    ExpectNear(strip.trimmedOffsetEdge[2], c.trimmedStart);
    // The offset edge itself keeps its mitres.
    EXPECT_NEAR(Distance(strip.offsetEdge[1], strip.outline[1]), 12 * std::sqrt(2.0f), 1e-3f);
    ASSERT_EQ(meshes.size(), 1u);
  }
}

// The inner boundary runs along the strips and out to the bare segment; the face line carries
// the joint points, flagged 0 only where no strip covers the outline.
TEST_F(StripBuilderTest, SurfaceOutlineFollowsTheTrims) {
  StripOptions options = Flat(true);
  options.trimJoints = true;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kStripSquare, {1, 0, 1, 1}, {0, 0, 0, 0}, options);
  std::vector<Point3> inner, edge;
  std::vector<uint8_t> flags;
  strip.GetSurfaceOutline(inner, edge, flags);
  const std::vector<Point3> expectedInner = {{12, 0, 88},  {12, 0, 12},  {88, 0, 12},
                                             {100, 0, 12}, {100, 0, 88}, {88, 0, 88}};
  const std::vector<Point3> expectedEdge = {{0, 0, 0},    {100, 0, 0},   {100, 0, 12},
                                            {100, 0, 88}, {100, 0, 100}, {0, 0, 100}};
  ASSERT_EQ(inner.size(), expectedInner.size());
  for (size_t i = 0; i < inner.size(); ++i) ExpectNear(inner[i], expectedInner[i]);
  ASSERT_EQ(edge.size(), expectedEdge.size());
  for (size_t i = 0; i < edge.size(); ++i) ExpectNear(edge[i], expectedEdge[i]);
  EXPECT_EQ(flags, (std::vector<uint8_t>{1, 1, 0, 1, 1, 1}));
}

// Free ends of an open bullnose (corner size 1) grow by the overhang beyond the corner size,
// or are pulled back by the corner size when the segment can lose it; the return cap then
// reaches out by the face's depth.
TEST_F(StripBuilderTest, OpenEndsGrowOrPullBack) {
  const float faceDepth = std::sin(900.0f / 11.0f * 3.14159265f / 180.0f);  // R = 1
  struct Case {
    const char* name;
    std::vector<Point3> line;
    bool extend;
    float startX;
  } cases[] = {
      {"extended by overhang 3 minus R", kLine, true, -2},
      {"pulled back by R", kLine, false, 1},
      {"too short to pull back", {{0, 0, 0}, {1.005f, 0, 0}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripOptions options;
    options.width = 12;
    options.height = 2;
    options.overhang = 3;
    options.kind = StripKind::kBullnose;
    options.twoSided = false;
    options.extendStart = c.extend;
    StripBuilder strip;
    MeshList meshes;
    strip.Build(meshes, material_, c.line, {1, 1}, {0, 0}, options);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_NEAR(MeshBox(meshes).minX, c.startX - faceDepth, 1e-3f);
    // The outline itself is left as prepared.
    ExpectNear(strip.outline[0], c.line[0]);
  }
}

// At a butt joint one strip runs through the corner and the other stops against it; the two
// corner types choose opposite strips. Seen along the offset edges (z = 12 for the first strip,
// x = 88 for the second): where the first ends and where the second begins.
TEST_F(StripBuilderTest, ButtJointsLetOneStripRunThrough) {
  const std::vector<Point3> corner = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
  struct Case {
    const char* name;
    uint8_t type;
    float firstEnd, secondStart;
  } cases[] = {
      {"type 2: the second runs through", 2, 88, 0},
      {"type 3: the first runs through", 3, 100, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripOptions options = Flat(false);
    options.overhang = 0;
    options.twoSided = false;
    StripBuilder strip;
    MeshList meshes;
    strip.Build(meshes, material_, corner, {1, 1, 0}, {0, c.type, 0}, options);
    ASSERT_EQ(meshes.size(), 1u);
    float firstEnd = -1, secondStart = 1000;
    for (const MeshVertex& v : meshes[0]->Geometry().vertices) {
      if (std::fabs(v.position.z - 12) < 1e-3f) firstEnd = std::max(firstEnd, v.position.x);
      if (std::fabs(v.position.x - 88) < 1e-3f) secondStart = std::min(secondStart, v.position.z);
    }
    EXPECT_NEAR(firstEnd, c.firstEnd, 1e-3f);
    EXPECT_NEAR(secondStart, c.secondStart, 1e-3f);
    // The joint's own points are left as prepared.
    ExpectNear(strip.outline[1], corner[1]);
    ExpectNear(strip.offsetEdge[1], {88, 0, 12});
  }
}

TEST_F(StripBuilderTest, KindNoneOnlyPreparesTheOutline) {
  StripOptions options = Flat(true);
  options.kind = StripKind::kNone;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kStripSquare, {1, 1, 1, 1}, {0, 0, 0, 0}, options);
  EXPECT_TRUE(meshes.empty());
  EXPECT_EQ(strip.outline.size(), 4u);
  EXPECT_EQ(strip.offsetEdge.size(), 4u);
  EXPECT_EQ(strip.trimmedOffsetEdge.size(), 4u);
  std::vector<Point3> inner, edge;
  std::vector<uint8_t> flags = {7};
  strip.GetSurfaceOutline(inner, edge, flags);
  EXPECT_EQ(inner, strip.outline);
  EXPECT_EQ(edge, strip.outline);
  EXPECT_EQ(flags, (std::vector<uint8_t>{7, 0, 0, 0}));
}

// Below a height of 0.01 every kind sweeps the level band; without noLift it stands 0.1 up.
TEST_F(StripBuilderTest, LowStripsAreLevelBands) {
  for (StripKind kind : {StripKind::kFlat, StripKind::kBullnose, StripKind::kRoughCut}) {
    for (bool noLift : {true, false}) {
      StripOptions options = Flat(true);
      options.kind = kind;
      options.height = 0.005f;
      options.noLift = noLift;
      StripBuilder strip;
      MeshList meshes;
      strip.Build(meshes, material_, kStripSquare, {1, 1, 1, 1}, {0, 0, 0, 0}, options);
      EXPECT_EQ(strip.profile.points.size(), 2u);
      const Box3 box = MeshBox(meshes);
      const float y = noLift ? 0.0f : 0.1f;
      EXPECT_NEAR(box.minY, y, 1e-6f);
      EXPECT_NEAR(box.maxY, y, 1e-6f);
    }
  }
}

// A long paver texture turns v across the profile (0 to 1 for the default library size) and
// splits a short sliver off at every seam so that u can restart there.
TEST_F(StripBuilderTest, PaverTexturesRunVAcrossAndSplitSeams) {
  struct Case {
    const char* name;
    std::string path;
    float aspect;
    bool across;
  } cases[] = {
      {"named paver, any case", "data\\textures\\paver223.jpg", 1, true},
      {"eight times as wide as high", "data\\textures\\long.jpg", 8, true},
      {"ordinary texture", "data\\textures\\brick.jpg", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](const std::vector<uint8_t>& corners, StripBuilder& strip) {
      MeshList meshes;
      StripOptions options = Flat(true);
      options.twoSided = false;
      strip.Build(meshes, TexturedMaterial(c.path, c.aspect), kStripSquare, {1, 1, 1, 1}, corners,
                  options);
      return meshes;
    };
    StripBuilder mitred, seamed;
    const MeshList plain = run({0, 0, 0, 0}, mitred);
    const MeshList split = run({1, 1, 1, 1}, seamed);
    EXPECT_EQ(seamed.alongProfileV, c.across);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(split.size(), 1u);
    float maxV = 0;
    for (const MeshVertex& v : split[0]->Geometry().vertices) maxV = std::max(maxV, v.v);
    const float profileV = seamed.profile.totalLength / 36;
    EXPECT_NEAR(maxV, c.across ? 1.0f : profileV, 1e-4f);
    EXPECT_EQ(split[0]->IndexCount(), plain[0]->IndexCount() * (c.across ? 2 : 1));
  }
}

TEST_F(StripBuilderTest, RoughCutFacesAndCapsTakeTheRoughMaterial) {
  StripOptions options;
  options.width = 12;
  options.height = 4;
  options.kind = StripKind::kRoughCut;
  options.twoSided = false;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kLine, {1, 1}, {0, 0}, options);
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0]->GetMaterial(), material_);
  const Material& rough = *meshes[1]->GetMaterial();
  EXPECT_EQ(rough.materialType, kRoughCutMaterialType);
  EXPECT_EQ(rough.bumpTexture, kRoughCutBumpTexture);
  EXPECT_TRUE(rough.keyCleared);
  EXPECT_EQ(material_->materialType, 0) << "the caller's material is left alone";
  // The caps reach past the line's ends; they are all rough.
  const Box3 plain = meshes[0]->Bounds();
  const Box3 faces = meshes[1]->Bounds();
  EXPECT_GE(plain.minX, -1e-4f);
  EXPECT_LE(plain.maxX, 100 + 1e-4f);
  EXPECT_LT(faces.minX, -0.4f);
  EXPECT_GT(faces.maxX, 100.4f);
}

TEST_F(StripBuilderTest, SeamlessTexturesLieFlatInTheWorld) {
  StripOptions options;
  options.width = 12;
  options.height = 2;
  options.kind = StripKind::kSeamless;
  options.twoSided = false;
  for (const auto& outline : {kLine, kStripSquare}) {
    StripBuilder strip;
    MeshList meshes;
    options.closed = outline.size() > 2;
    strip.Build(meshes, material_, outline, std::vector<uint8_t>(outline.size(), 1),
                std::vector<uint8_t>(outline.size(), 0), options);
    ASSERT_EQ(meshes.size(), 1u);
    for (const MeshVertex& v : meshes[0]->Geometry().vertices) {
      EXPECT_NEAR(v.u, v.position.x / 36, 1e-5f);
      EXPECT_NEAR(v.v, v.position.z / 36, 1e-5f);
    }
  }
}

TEST_F(StripBuilderTest, PreparationDropsNearPointsUnlessAStripStartsThere) {
  struct Case {
    const char* name;
    std::vector<uint8_t> enabled;
    size_t points;
  } cases[] = {
      {"same flags: dropped", {1, 1, 1, 1, 1}, 4},
      {"a strip stops there: kept", {1, 0, 1, 1, 1}, 5},
  };
  const std::vector<Point3> outline = {
      {0, 0, 0}, {100, 0, 0}, {100.003f, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  for (const Case& c : cases) {
    StripOptions options = Flat(true);
    options.kind = StripKind::kNone;
    StripBuilder strip;
    MeshList meshes;
    strip.Build(meshes, material_, outline, c.enabled, {0, 0, 0, 0, 0}, options);
    EXPECT_EQ(strip.outline.size(), c.points) << c.name;
    EXPECT_EQ(strip.segmentEnabled.size(), c.points) << c.name;
    EXPECT_EQ(strip.cornerTypes.size(), c.points) << c.name;
  }
}

// A strip on the right of its outline is built on the reversed outline, the flags following
// their segments, and the open ends stand square to the end segments.
TEST_F(StripBuilderTest, RightSideStripsReverseTheOutline) {
  const std::vector<Point3> outline = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
  StripOptions options = Flat(false);
  options.kind = StripKind::kNone;
  options.side = -1;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, outline, {1, 0, 0}, {2, 0, 3}, options);
  ExpectNear(strip.outline[0], outline[2]);
  EXPECT_EQ(strip.segmentEnabled, (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(strip.cornerTypes, (std::vector<uint8_t>{3, 0, 2}));
  ExpectNear(strip.offsetEdge[2], {0, 0, -12});    // square to the first given segment
  ExpectNear(strip.offsetEdge[0], {112, 0, 100});  // and to the last
  ExpectNear(strip.offsetEdge[1], {112, 0, -12});  // the mitre
}

TEST_F(StripBuilderTest, UnusableInputBuildsNothing) {
  const std::vector<Point3> shortOffset = {{0, 0, 12}};
  struct Case {
    const char* name;
    std::vector<Point3> outline;
    float width;
    int kind;
    const std::vector<Point3>* offset;
  } cases[] = {
      {"one point", {{0, 0, 0}}, 12, 1, nullptr},
      {"width below 0.01", kLine, 0.005f, 1, nullptr},
      {"width not a number", kLine, NAN, 1, nullptr},
      {"kind above the list", kLine, 12, 5, nullptr},
      {"negative kind", kLine, 12, -1, nullptr},
      {"offset of another length", kLine, 12, 1, &shortOffset},
  };
  for (const Case& c : cases) {
    StripOptions options = Flat(false);
    options.width = c.width;
    options.kind = static_cast<StripKind>(c.kind);
    options.offsetOutline = c.offset;
    StripBuilder strip;
    MeshList meshes;
    strip.Build(meshes, material_, c.outline, {1, 1}, {0, 0}, options);
    EXPECT_TRUE(meshes.empty()) << c.name;
    EXPECT_TRUE(strip.outline.empty() && strip.offsetEdge.empty()) << c.name;
    std::vector<Point3> inner, edge;
    std::vector<uint8_t> flags;
    strip.GetSurfaceOutline(inner, edge, flags);
    EXPECT_TRUE(inner.empty() && edge.empty() && flags.empty()) << c.name;
  }
}

// Missing flags count as 0: the segments without one get no strip.
TEST_F(StripBuilderTest, ShortFlagListsCountAsDisabled) {
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kStripSquare, {1}, {}, Flat(true));
  EXPECT_EQ(strip.segmentEnabled, (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(strip.cornerTypes, (std::vector<uint8_t>{0, 0, 0, 0}));
  ASSERT_EQ(meshes.size(), 1u);
  const Box3 box = meshes[0]->Bounds();
  // Only the first side: the offset edge at z = 12 and the inner overhang of 1 beyond it.
  EXPECT_NEAR(box.maxZ, 13, 1e-4f);
}

// A given offset outline is taken as it is.
TEST_F(StripBuilderTest, AGivenOffsetIsUsedUnchanged) {
  const std::vector<Point3> offset = {{0, 0, 20}, {100, 0, 20}};
  StripOptions options = Flat(false);
  options.offsetOutline = &offset;
  options.overhang = 0;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kLine, {1, 1}, {0, 0}, options);
  EXPECT_EQ(strip.offsetEdge, offset);
  EXPECT_EQ(strip.trimmedOffsetEdge, offset);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_NEAR(meshes[0]->Bounds().maxZ, 20, 1e-3f);
}

// A thin notch into the square: the offset goes round its tip on an arc instead of shooting a
// long mitre, the inserted points take the flag of the segment they sit on, and every list
// stays aligned with the outline.
TEST_F(StripBuilderTest, HairpinsAreRoundedAndTheListsStayAligned) {
  const std::vector<Point3> notched = {{0, 0, 0},   {48, 0, 0},    {50, 0, 40}, {52, 0, 0},
                                       {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, notched, {1, 1, 1, 1, 1, 1, 1}, {}, Flat(true));
  const size_t n = strip.outline.size();
  EXPECT_GT(n, notched.size());
  EXPECT_EQ(strip.offsetEdge.size(), n);
  EXPECT_EQ(strip.trimmedOffsetEdge.size(), n);
  EXPECT_EQ(strip.segmentEnabled, std::vector<uint8_t>(n, 1));
  EXPECT_EQ(strip.cornerTypes.size(), n);
  EXPECT_EQ(strip.trimMarks.size(), n);
  int onArc = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!Point3::IsNear(strip.outline[i], notched[2], 1e-4f)) continue;
    ++onArc;
    EXPECT_NEAR(Distance(strip.offsetEdge[i], notched[2]), 12, 1e-3f);
  }
  EXPECT_GT(onArc, 2);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_LT(meshes[0]->Bounds().maxZ, 101.01f);
}

TEST_F(StripBuilderTest, ClipOutlinesCutTheStrip) {
  Bsp2D keepLeft;
  keepLeft.BuildFromPoints({{-50, 0, -50}, {50, 0, -50}, {50, 0, 150}, {-50, 0, 150}}, -100, 100,
                           false, 0.0f);
  const std::vector<const Bsp2D*> clips = {&keepLeft};
  StripOptions options = Flat(true);
  options.clipOutlines = &clips;
  StripBuilder strip;
  MeshList meshes;
  strip.Build(meshes, material_, kStripSquare, {1, 1, 1, 1}, {0, 0, 0, 0}, options);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_NEAR(meshes[0]->Bounds().maxX, 50, 1e-3f);
  EXPECT_NEAR(meshes[0]->Bounds().minX, -1, 1e-3f);
}

}  // namespace
}  // namespace caldrix
