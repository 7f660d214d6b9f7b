#include "buildings/wallopenings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"

namespace caldrix::test {
namespace {

float CellArea(const std::vector<WallCell>& cells) {
  float area = 0.0f;
  for (const WallCell& c : cells) area += (c.u1 - c.u0) * (c.y1 - c.y0);
  return area;
}

// A 240-inch wall 96 high: the face less the holes that lie on it, in rectangles.
TEST(WallOpeningsTest, TheFaceIsSplitRoundItsHoles) {
  struct Case {
    const char* what;
    std::vector<WallCell> holes;
    size_t cells;
    float area;
  };
  const Case cases[] = {
      {"no hole", {}, 1, 240.0f * 96.0f},
      {"a window", {{100, 140, 36, 84}}, 8, 240.0f * 96.0f - 40.0f * 48.0f},
      {"a door down to the base", {{20, 56, 0, 80}}, 5, 240.0f * 96.0f - 36.0f * 80.0f},
      {"a hole past the top is cut to it", {{100, 140, 60, 120}}, 5, 240.0f * 96.0f - 40.0f * 36.0f},
      {"a hole beside the face", {{300, 340, 10, 50}}, 1, 240.0f * 96.0f},
      {"two windows", {{20, 60, 36, 84}, {180, 220, 36, 84}}, 13, 240.0f * 96.0f - 2 * 40.0f * 48.0f},
  };
  for (const Case& c : cases) {
    const std::vector<WallCell> cells = SplitAroundOpenings(240.0f, 0.0f, 96.0f, c.holes);
    EXPECT_EQ(cells.size(), c.cells) << c.what;
    EXPECT_NEAR(CellArea(cells), c.area, 0.01f) << c.what;
  }
}

TEST(WallOpeningsTest, OnlyOpeningsOnTheWallLineCount) {
  const std::vector<WallOpening> openings = {
      {{100, 0, 0}, {140, 0, 0}, 36, 84},     // on the wall
      {{140, 0, 3}, {100, 0, 3}, 10, 20},     // 3 inches out: only with a wider reach
      {{-20, 0, 0}, {20, 0, 0}, 0, 80},       // past the wall's start: cut to it
      {{240, 0, 10}, {240, 0, 50}, 36, 84}};  // on the next wall
  const std::vector<WallCell> near = OpeningsOnWall(openings, {0, 0, 0}, {240, 0, 0});
  ASSERT_EQ(near.size(), 2u);
  EXPECT_FLOAT_EQ(near[0].u0, 100.0f);
  EXPECT_FLOAT_EQ(near[0].u1, 140.0f);
  EXPECT_FLOAT_EQ(near[1].u0, 0.0f);
  EXPECT_FLOAT_EQ(near[1].u1, 20.0f);
  EXPECT_EQ(OpeningsOnWall(openings, {0, 0, 0}, {240, 0, 0}, 3.5f).size(), 3u);
  EXPECT_TRUE(OpeningsOnWall(openings, {0, 0, 0}, {0, 0, 0}).empty());
}

// A clip solid as a door or window model gives it: a prism through the wall (z from -6 to 3)
// over a regular polygon of `sides` corners round (x, y), or a box when `sides` is 0.
WallOpening ClipPrism(float x, float y, float radius, int sides) {
  MeshBuilder builder(true);
  if (sides == 0) {
    builder.AddBox({x - radius, y - radius, -6.0f, x + radius, y + radius, 3.0f}, Matrix::Identity,
                   1.0f, true, 0.0f, false);
  } else {
    Matrix m = Matrix::Identity;
    m.TranslateXYZ(0.0f, -3.0f, 0.0f);
    m.RotateX(std::numbers::pi_v<float> * 0.5f);
    m.TranslateXYZ(x, y, 0.0f);
    builder.AddCylinder(9.0f, radius, radius, true, 1.0f, sides, false, &m);
  }
  MeshList meshes;
  builder.EmitMesh(meshes, nullptr, true);
  WallOpening opening;
  meshes.front()->ExtendBounds(Matrix::Identity, opening.clipBox, nullptr);
  opening.clip.push_back(std::move(meshes.front()));
  return opening;
}

double FaceArea(const std::vector<WallFace>& faces) {
  double area = 0.0;
  for (const WallFace& f : faces)
    for (size_t i = 0; i < f.size(); ++i) {
      const DPoint3& a = f[i].position;
      const DPoint3& b = f[(i + 1) % f.size()].position;
      area += 0.5 * (a.x * b.y - b.x * a.y);
    }
  return area;
}

// A 240 x 96 wall face (normal +z) cut by the solids of its openings: the hole is the solid's
// section, whatever its shape; a box cuts what the opening's rectangle cut.
TEST(WallOpeningsTest, ClipSolidsCutTheirSectionOutOfTheFace) {
  const double face = 240.0 * 96.0;
  const double r = 20.0;
  struct Case {
    const char* what;
    std::vector<WallOpening> openings;
    double area;
  };
  const Case cases[] = {
      {"a box as the rectangle", {ClipPrism(120, 60, 20, 0)}, face - 40.0 * 40.0},
      {"a round window of twelve sides", {ClipPrism(120, 60, 20, 12)}, face - 3.0 * r * r},
      {"a triangle", {ClipPrism(60, 48, 20, 3)}, face - 3.0 * std::sqrt(3.0) / 4.0 * r * r},
      {"a box through the top", {ClipPrism(120, 90, 20, 0)}, face - 40.0 * 26.0},
      {"two windows", {ClipPrism(60, 60, 20, 0), ClipPrism(180, 60, 20, 12)},
       face - 40.0 * 40.0 - 3.0 * r * r},
      {"a box beside the wall", {ClipPrism(300, 60, 20, 0)}, face},
      {"an opening without solids", {WallOpening{{100, 0, 0}, {140, 0, 0}, 36, 84}}, face},
  };
  for (const Case& c : cases) {
    const DPoint3 n{0, 0, 1};
    std::vector<WallFace> faces = {
        {{{0, 0, 0}, n, 0, 0}, {{240, 0, 0}, n, 1, 0}, {{240, 96, 0}, n, 1, 1}, {{0, 96, 0}, n, 0, 1}}};
    CutFacesByOpeningSolids(faces, c.openings);
    EXPECT_NEAR(FaceArea(faces), c.area, 0.05) << c.what;
    for (const WallFace& f : faces)
      for (const DMeshVertex& v : f) {
        EXPECT_NEAR(v.u, v.position.x / 240.0, 1e-6) << c.what << ": texture follows the cut";
        EXPECT_NEAR(v.position.z, 0.0, 1e-9) << c.what;
      }
  }
  EXPECT_TRUE(OpeningSolidsMeet({ClipPrism(120, 60, 20, 0)}, Box3{0, 0, 0, 240, 96, 0}));
  EXPECT_FALSE(OpeningSolidsMeet({ClipPrism(300, 60, 20, 0)}, Box3{0, 0, 0, 240, 96, 0}));
}

}  // namespace
}  // namespace caldrix::test
