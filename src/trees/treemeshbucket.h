#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "trees/leafformlibrary.h"

namespace caldrix {

class Mesh;
struct HDTreeFoliage;
struct HDTreeStyle;

inline constexpr int kTreeLodCount = 3;

// The geometry of one material at one level of detail, in tree space, with the wind data of
// every vertex: its root's position and (root index mod 32) + flex, and the root's height.
struct TreeLodMesh {
  std::vector<MeshVertex> vertices;
  std::vector<Float4> wind;
  std::vector<float> rootHeights;
  std::vector<uint32_t> indices;
};

// What one stem hands the mesh stage.
struct TreeTube {
  // One frame per centre point: diameter scale, stem frame and stem-to-tree transform.
  std::vector<Matrix> frames;
  int sides = 3;
  float maxDiam = 0.0f;
  int32_t rootIndex = 0;
  Point3 rootPosition;
  int level = 0;
  // The coarsest level of detail that still draws the stem (0..2; trunks 3 or more).
  int lodLimit = 3;
  bool highlight = false;
};

// The meshes of one material of a tree at its three levels of detail: the bark tubes (no key)
// or the leaves of one foliage slot. Coarser levels leave out stems and leaves by fixed
// patterns and draw what stays thicker or larger.
class TreeMeshBucket {
 public:
  // `leafTexture` describes the slot's leaf picture (what the leaf forms read of it), taken
  // once when the bucket is made so that growing reads no texture.
  explicit TreeMeshBucket(const HDTreeFoliage* key, LeafTexture leafTexture = {})
      : key_(key), leafTexture_(std::move(leafTexture)) {}

  const HDTreeFoliage* key() const { return key_; }
  const TreeLodMesh& lod(int level) const { return lods_[static_cast<size_t>(level)]; }

  // Adds a stem's tube to the levels of detail that keep it; returns the new lodLimit, which
  // the stem's children start with (a stem left out takes its subtree with it).
  int AddTube(const TreeTube& tube, const LeafFormLibrary& forms);
  // Adds one leaf placed by `world` (tree space). Draws one number of the program-wide random
  // generator.
  void AddLeafInstance(const Matrix& world, float curl, int32_t rootIndex,
                       const Point3& rootPosition, LeafFormLibrary& forms);
  // Numbers the vertices in the order the triangles first use them.
  void ReorderVertices();
  // The mesh of one level of detail, or null when it holds no geometry.
  std::unique_ptr<Mesh> BuildMesh(const HDTreeStyle& style, int level) const;

 private:
  void AddVertex(TreeLodMesh& mesh, const MeshVertex& vertex, int32_t windIndex,
                 const Point3& rootPosition);

  const HDTreeFoliage* key_ = nullptr;
  LeafTexture leafTexture_;
  int32_t tubeCounter_ = 0;
  int32_t leafCounter_ = 0;
  std::array<TreeLodMesh, kTreeLodCount> lods_;
};

}  // namespace caldrix
