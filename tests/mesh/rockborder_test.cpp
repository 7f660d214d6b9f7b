#include "mesh/rockborder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "mesh/testmaterial.h"
#include "mesh/testmodel.h"
#include "outline/shape.h"

namespace caldrix {
namespace {

using test::TestModel;
using test::TestModels;
using test::TestPart;

// A row of two rocks along x: boxes 10 wide centred at 5 and 15 (24 vertices each).
struct RockBorder : testing::Test {
  RockBorder() {
    rough.AddPart("rock1").meshes.push_back(Rock(0, 10));
    rough.AddPart("base").meshes.push_back(Rock(0, 20));  // not a rock part
    rough.AddPart("Rock2").meshes.push_back(Rock(10, 20));
    models.models[std::string(kRockBorderRoughModel)] = &rough;
    makeMaterial = [this](const MaterialRef& modelMaterial) {
      given = modelMaterial;
      return rocks;
    };
  }

  std::unique_ptr<Mesh> Rock(float from, float to) {
    return test::BoxMesh({from, 0, -3, to, 5, 3}, test::MakeMaterial("model", 8));
  }

  // The centre in x of each rock in the target's last mesh, and each one's width.
  void RocksOf(std::vector<float>& centres, std::vector<float>& widths) const {
    centres.clear();
    widths.clear();
    if (target.meshes.empty()) return;
    const std::vector<MeshVertex>& v = target.meshes.back()->Geometry().vertices;
    for (size_t start = 0; start + 24 <= v.size(); start += 24) {
      float low = 1e9f;
      float high = -1e9f;
      for (size_t i = start; i < start + 24; ++i) {
        low = std::min(low, v[i].position.x);
        high = std::max(high, v[i].position.x);
      }
      centres.push_back((low + high) / 2);
      widths.push_back(high - low);
    }
  }

  test::ScopedTestMaterials materials;
  TestModel rough;
  TestModels models;
  TestPart target;
  MaterialRef rocks = test::MakeMaterial("rocks", 8);
  MaterialRef given;
  RockMaterialMaker makeMaterial;
};

TEST_F(RockBorder, PlacesRocksAtTheirOwnSpacingScaledByTheRockSize) {
  const float s = 0.01f / 12;
  struct Case {
    const char* name;
    float size;
    float length;
    std::vector<float> centres;  // the last one past the end stays at the path's end
    float width;
  };
  const Case cases[] = {
      {"model size", 12, 100, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 100}, 10},
      {"twice the size, twice as far apart", 24, 100, {10, 30, 50, 70, 90, 100}, 20},
      {"below the smallest size",
       0.001f,
       0.05f,
       {5 * s, 15 * s, 25 * s, 35 * s, 45 * s, 55 * s, 0.05f},
       10 * s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target = TestPart();
    float volume = -1;
    BuildRockBorderMesh(target, models, makeMaterial, {{0, 0, 0}, {c.length, 0, 0}}, c.size, false,
                        &volume);
    ASSERT_EQ(target.meshes.size(), 1u);
    std::vector<float> centres;
    std::vector<float> widths;
    RocksOf(centres, widths);
    ASSERT_EQ(centres.size(), c.centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
      EXPECT_NEAR(centres[i], c.centres[i], 1e-4f * c.length) << i;
      EXPECT_NEAR(widths[i], c.width, 1e-4f * c.width) << i;
    }
    const float size = std::max(c.size, 0.01f);
    EXPECT_NEAR(volume, c.centres.size() * size * size * size, 1e-3f * volume);
  }
  // The model's material (of the last rock part) went to the caller, whose answer the mesh took.
  EXPECT_EQ(GetMaterialName(given.get()), "model");
  EXPECT_EQ(target.meshes[0]->GetMaterial(), rocks);
}

TEST_F(RockBorder, RocksTurnWithThePath) {
  BuildRockBorderMesh(target, models, makeMaterial, {{0, 0, 0}, {0, 0, 40}}, 12, false, nullptr);
  ASSERT_EQ(target.meshes.size(), 1u);
  // Along z the rocks' length lies along z: they stay 6 deep in x.
  const Box3 bounds = target.meshes[0]->Bounds();
  EXPECT_NEAR(bounds.maxX - bounds.minX, 6.0f, 1e-4f);
  EXPECT_NEAR(bounds.maxZ, 45.0f, 1e-4f);  // the last rock centred on the end, 10 long
}

TEST_F(RockBorder, FallsBackToTheOtherModel) {
  BuildRockBorderMesh(target, models, makeMaterial, {{0, 0, 0}, {100, 0, 0}}, 12, true, nullptr);
  EXPECT_EQ(models.requests, 2);
  EXPECT_EQ(target.meshes.size(), 1u);

  TestModels none;
  target = TestPart();
  float volume = -1;
  BuildRockBorderMesh(target, none, makeMaterial, {{0, 0, 0}, {100, 0, 0}}, 12, false, &volume);
  EXPECT_TRUE(target.meshes.empty());
  EXPECT_EQ(volume, 0.0f);
}

TEST_F(RockBorder, NothingOnAPathTooShort) {
  for (const std::vector<Point3>& path :
       {std::vector<Point3>{{0, 0, 0}, {0.005f, 0, 0}}, std::vector<Point3>{{1, 2, 3}}}) {
    float volume = -1;
    BuildRockBorderMesh(target, models, makeMaterial, path, 12, false, &volume);
    EXPECT_TRUE(target.meshes.empty());
    EXPECT_EQ(volume, 0.0f);
  }
}

// A model whose rocks take no room along x would place every rock on the same spot for ever.
TEST_F(RockBorder, StopsWhenTheModelDoesNotAdvance) {
  TestModel flat;
  flat.AddPart("rock").meshes.push_back(Rock(0, 0));
  models.models[std::string(kRockBorderRoughModel)] = &flat;
  LogCapture log;
  float volume = 0;
  BuildRockBorderMesh(target, models, makeMaterial, {{0, 0, 0}, {10, 0, 0}}, 12, false, &volume);
  EXPECT_EQ(volume, 1728.0f);
  EXPECT_TRUE(log.Contains("does not advance"));
}

// A border of more rocks than one border takes is cut short.
TEST_F(RockBorder, CapsTheRockCount) {
  TestModel thin;
  for (const auto& [from, to] : {std::pair{0.0f, 10.0f}, std::pair{10.0f, 20.0f}}) {
    MeshBuilder builder(false);
    builder.AddTriangle({{from, 0, 0}, {0, 1, 0}, 0, 0}, {{from, 0, 1200}, {0, 1, 0}, 0, 0},
                        {{to, 0, 0}, {0, 1, 0}, 0, 0});
    MeshList out;
    builder.EmitMesh(out, test::MakeMaterial("model", 8), true);
    thin.AddPart("rock").meshes.push_back(std::move(out.front()));
  }
  models.models[std::string(kRockBorderRoughModel)] = &thin;
  LogCapture log;
  float volume = 0;
  BuildRockBorderMesh(target, models, makeMaterial, {{0, 0, 0}, {1000, 0, 0}}, 0.01f, false,
                      &volume);
  ASSERT_EQ(target.meshes.size(), 1u);
  EXPECT_EQ(target.meshes[0]->IndexCount(), 3 * kMaxBorderRocks);
  EXPECT_TRUE(log.Contains("cut short"));
}

// A square outline 100 on a side whose edges carry the rock-border toggle in their start
// point's first data value.
TEST_F(RockBorder, BordersTheToggledRunsOfAnOutline) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}},
                                  {0, 0, 0, 0}, true));
  const CurvePointList& points = shape.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i) {
    shape.outline.points.push_back(points[i].position);
    shape.outline.vertexInfo.push_back({SubObjectId::Make(static_cast<int>(i), 0), 0, 0});
  }
  shape.outline.closed = true;
  struct Case {
    const char* name;
    std::vector<float> toggles;
    size_t runs;
    float length;
  };
  const Case cases[] = {
      {"none", {0, 0, 0, 0}, 0, 0},
      {"only the last edge: from the last vertex back to the first", {0, 0, 0, 1}, 1, 100},
      {"two stretches", {1, 0, 1, 1}, 2, 300},
      {"all", {1, 1, 1, 1}, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < points.size(); ++i) shape.curves[0]->points[i].data[0] = c.toggles[i];
    target = TestPart();
    target.AddMesh(Rock(0, 1));  // cleared first
    float length = -1;
    float volume = -1;
    BuildRockBorder(target, models, makeMaterial, shape, 12, false, &length, &volume);
    EXPECT_EQ(target.meshes.size(), c.runs);
    EXPECT_NEAR(length, c.length, 1e-3f);
    // One rock every 10 along each run, and one more at its end.
    EXPECT_NEAR(volume, (c.length / 10 + c.runs) * 1728.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace caldrix
