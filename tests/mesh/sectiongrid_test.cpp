#include "mesh/sectiongrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

// A curb piece: five columns at x = 0, 10, ..., 40 of a twelve-vertex cross-section (z, y) from
// the near bottom over the top to the far bottom, whose last two vertices share z = 12. Each
// position comes twice, as the corners of neighbouring triangles do: the first time with
// normal (1, 0, 0), the second time (0, 1, 0) and nudged by less than the weld tolerance. The
// last column stands 0.3 higher than the others.
struct CurbPiece : testing::Test {
  static constexpr float kSection[12][2] = {{0, 0},    {0, 6},    {1, 6.5f}, {2, 6.5f},
                                            {3, 6.5f}, {4, 6.5f}, {5, 6.5f}, {6, 6.5f},
                                            {7, 6.5f}, {8, 6.5f}, {12, 6},   {12, 0}};

  std::vector<MeshVertex> Vertices(int skip = -1) const {
    std::vector<MeshVertex> out;
    for (int c = 0; c < 5; ++c) {
      for (int k = 0; k < 12; ++k) {
        if (c * 12 + k == skip) continue;
        const float lift = c == 4 ? 0.3f : 0.0f;
        const Point3 p{10.0f * c, kSection[k][1] + lift, kSection[k][0]};
        out.push_back({p, {1, 0, 0}, 0, 0});
        out.push_back({p + Point3{0.004f, 0, -0.003f}, {0, 1, 0}, 0.5f, 0.25f});
      }
    }
    return out;
  }
};

TEST_F(CurbPiece, MakesColumnsOfOneCrossSection) {
  SectionGrid grid;
  grid.FromVertices(Vertices());
  ASSERT_EQ(grid.columns.size(), 5u);
  EXPECT_NEAR(grid.size.x, 40.004f, 1e-4f);
  EXPECT_NEAR(grid.size.y, 6.8f, 1e-5f);
  EXPECT_NEAR(grid.size.z, 12.003f, 1e-5f);
  const std::vector<MeshVertex>& first = grid.columns[0].vertices;
  ASSERT_EQ(first.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(first[k].position.z, kSection[k][0]);
    // Heights below 0.5 are raised to it.
    EXPECT_EQ(first[k].position.y, std::max(kSection[k][1], 0.5f));
    // Welded corners keep the last corner's normal and uv.
    EXPECT_EQ(first[k].normal, (Point3{0, 1, 0}));
    EXPECT_EQ(first[k].u, 0.5f);
  }
  // The bottom vertex on the far edge follows the top vertex with the same z.
  EXPECT_EQ(first[10].position.y, 6.0f);
  EXPECT_EQ(first[11].position.y, 0.5f);
  // The last column takes the first one's cross-section, keeping its own x.
  const std::vector<MeshVertex>& last = grid.columns[4].vertices;
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(last[k].position.y, first[k].position.y);
    EXPECT_EQ(last[k].position.z, first[k].position.z);
    EXPECT_EQ(last[k].normal, first[k].normal);
    EXPECT_EQ(last[k].position.x, 40.0f);
  }
  EXPECT_EQ(grid.segmentAlongZ, (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(grid.rowSegment, (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
}

TEST_F(CurbPiece, AnUnevenVertexCountGivesNoColumns) {
  SectionGrid grid;
  grid.FromVertices(Vertices(30));
  EXPECT_TRUE(grid.columns.empty());
  EXPECT_NEAR(grid.size.x, 40.004f, 1e-4f);
  // An empty list leaves the grid as it was.
  grid.FromVertices({});
  EXPECT_NEAR(grid.size.z, 12.003f, 1e-5f);
}

TEST_F(CurbPiece, InstantiateStretchesAndMapsTextures) {
  SectionGrid grid;
  grid.FromVertices(Vertices());
  struct Case {
    const char* name;
    Point3 scale;
    Point3 offset;
  };
  const Case cases[] = {
      {"own size", {1, 1, 1}, {0, 0, 0}},
      {"stretched and moved", {2, 0.5f, 3}, {100, -1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point3 target{grid.size.x * c.scale.x, grid.size.y * c.scale.y, grid.size.z * c.scale.z};
    std::vector<VertexColumn> out;
    out.emplace_back();  // appended after what is there
    grid.Instantiate(out, target, c.offset, 7);
    ASSERT_EQ(out.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(out[i + 1].kind, 7);
      for (size_t k = 0; k < 12; ++k) {
        const MeshVertex& from = grid.columns[i].vertices[k];
        const MeshVertex& to = out[i + 1].vertices[k];
        EXPECT_NEAR(to.position.x, from.position.x * c.scale.x + c.offset.x, 1e-4f);
        EXPECT_NEAR(to.position.y, from.position.y * c.scale.y + c.offset.y, 1e-4f);
        EXPECT_NEAR(to.position.z, from.position.z * c.scale.z + c.offset.z, 1e-4f);
        EXPECT_EQ(to.u, to.position.x / 36.0f);
        EXPECT_EQ(to.v, from.position.z / 60.0f);
        EXPECT_EQ(to.normal, from.normal);
      }
    }
  }
}

// A flat piece has no height to stretch: it keeps its scale instead of dividing by nothing.
TEST(SectionGrid, AFlatPieceStaysFinite) {
  std::vector<MeshVertex> flat;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 4; ++k) flat.push_back({{10.0f * c, 0, 2.0f * k}, {0, 1, 0}, 0, 0});
  }
  SectionGrid grid;
  grid.FromVertices(flat);
  ASSERT_EQ(grid.columns.size(), 3u);
  EXPECT_EQ(grid.size.y, 0.0f);
  std::vector<VertexColumn> out;
  grid.Instantiate(out, {40, 8, 6}, {0, 2, 0}, 0);
  for (const VertexColumn& column : out) {
    for (const MeshVertex& v : column.vertices) {
      EXPECT_TRUE(std::isfinite(v.position.y));
      EXPECT_EQ(v.position.y, 2.5f);  // raised to 0.5, then moved
    }
  }
}

}  // namespace
}  // namespace caldrix
