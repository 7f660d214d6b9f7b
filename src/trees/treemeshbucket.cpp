/*
 * Collects the stems and leaves of one material of a tree into vertex and index arrays for three
 * levels of detail, and turns a finished level into a mesh. Stems and leaves have separate
 * counters, and an item's count picks its entry in a fixed pattern that says how far it survives,
 * so the order in which things are added changes which ones the coarser levels lose. Vertices go
 * in through one helper that keeps the position, wind and root height arrays in step. Renumbering
 * works on whole levels and mesh building reads them, so both belong after the last addition.
 */
#include "trees/treemeshbucket.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "render/textures/texture.h"
#include "trees/hdtreefoliage.h"
#include "trees/hdtreestyle.h"
#include "trees/leafformlibrary.h"
#include "trees/treetextures.h"

namespace caldrix {

namespace {

// Which coarser level of detail loses a stem, by the stem's count in its bucket (9: none).
constexpr std::array<int, 10> kTubeDropPattern = {0, 9, 1, 9, 0, 9, 0, 9, 1, 9};
// Stems thinner than this (largest diameter, inches) stop at that level of detail.
constexpr std::array<float, kTreeLodCount> kTubeThinThreshold = {0.2f, 0.5f, 0.5f};
// What stays of the stems above the trunk is drawn thicker at the coarser levels.
constexpr std::array<float, kTreeLodCount> kTubeThickening = {1.0f, 1.25f, 1.5f};
// The coarsest level of detail that keeps a leaf, by the leaf's count in its bucket.
constexpr std::array<int, 20> kLeafKeepPattern = {9, 1, 1, 0, 9, 1, 0, 1, 1, 0,
                                                  9, 1, 9, 0, 1, 1, 0, 9, 1, 0};
constexpr std::array<float, kTreeLodCount> kLeafEnlargement = {1.0f, 1.2f, 1.7f};
// Leaves larger than this (inches) are not enlarged at level of detail 1.
constexpr float kBigLeaf = 5.0f;
// One repeat of the bark picture, inches.
constexpr float kBarkRepeat = 36.0f;
// Wind: vertices within this distance of their root do not flex; over the next span they
// flex up to the most.
constexpr float kStiffDistance = 24.0f;
constexpr float kFlexSpan = 48.0f;
// Must stay below 1: flex is the fraction of a number whose whole part is the root index, and a
// full 1 would read as the next root.
constexpr float kMaxFlex = 0.99f;
constexpr float kNoRootHeight = 9999999.0f;
// The PBR values of high-detail plants.
constexpr float kTreePbr[3] = {0.0f, 0.2f, 0.0f};
constexpr float kWideLeafAspect = 1.5f;

Point3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

float Distance(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return std::sqrt(Dot(d, d));
}

}  // namespace

// Appends to three parallel arrays, which must keep equal lengths. Root 35 with a vertex 48 inches
// away stores 35 % 32 + 0.5 = 3.5. Wind index 0 means rigid: flex stays 0 and the root height
// becomes the huge constant.
void TreeMeshBucket::AddVertex(TreeLodMesh& mesh, const MeshVertex& vertex, int32_t windIndex,
                               const Point3& rootPosition) {
  float flex = 0.0f;
  if (windIndex != 0) {
    flex = std::clamp((Distance(vertex.position, rootPosition) - kStiffDistance) / kFlexSpan, 0.0f,
                      kMaxFlex);
  }
  mesh.vertices.push_back(vertex);
  mesh.wind.push_back(
      {rootPosition.x, rootPosition.y, rootPosition.z, static_cast<float>(windIndex % 32) + flex});
  mesh.rootHeights.push_back(windIndex == 0 ? kNoRootHeight : rootPosition.y);
}

int TreeMeshBucket::AddTube(const TreeTube& tube, const LeafFormLibrary& forms) {
  // Counted before use, so the first stem reads pattern entry 1. Trunks count too, although the
  // pattern does not apply to them.
  ++tubeCounter_;
  int lodLimit = tube.lodLimit;
  // Circumference in bark repeats: a 12 inch stem gives 37.7 / 36, about 1.05. Both u and v are
  // scaled by the same repeat length, so the bark is not stretched.
  const float uScale = tube.maxDiam * std::numbers::pi_v<float> / kBarkRepeat;
  const int32_t windIndex = tube.level == 0 ? 0 : tube.rootIndex;
  int sides = tube.sides;
  for (int i = 0; i < kTreeLodCount; ++i) {
    if (tube.level > 0) {
      if (i > lodLimit) break;
      if (kTubeDropPattern[static_cast<size_t>(tubeCounter_ % 10)] == i ||
          tube.maxDiam < kTubeThinThreshold[static_cast<size_t>(i)]) {
        lodLimit = i;
      }
    }
    TreeLodMesh& mesh = lods_[static_cast<size_t>(i)];
    const TubeRing& ring = forms.GetTubeRing(sides);
    const uint32_t n = static_cast<uint32_t>(ring.vertices.size());
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const float thickening = tube.level > 0 ? kTubeThickening[static_cast<size_t>(i)] : 1.0f;
    float run = 0.0f;
    for (size_t j = 0; j < tube.frames.size(); ++j) {
      const Matrix& frame = tube.frames[j];
      const Point3 centre = Translation(frame);
      if (j > 0) run += Distance(centre, Translation(tube.frames[j - 1]));
      for (const MeshVertex& entry : ring.vertices) {
        MeshVertex vertex;
        frame.TransformCoord(vertex.position, entry.position);
        // Scales about the centre point, so the stem gets thicker without leaving its course.
        if (thickening != 1.0f) vertex.position = centre + (vertex.position - centre) * thickening;
        if (tube.highlight) {
          vertex.normal = {};
        } else {
          vertex.normal = entry.normal;
          frame.TransformNormal(vertex.normal, true);
          vertex.u = entry.u * uScale;
          vertex.v = run / kBarkRepeat;
        }
        AddVertex(mesh, vertex, windIndex, tube.rootPosition);
      }
    }
    for (uint32_t j = 0; j + 1 < tube.frames.size(); ++j) {
      // The strip does not wrap from the last ring vertex to the first; closing the seam is up to
      // the ring's own vertices.
      for (uint32_t k = 0; k + 1 < n; ++k) {
        const uint32_t a = base + j * n + k;
        const uint32_t b = base + (j + 1) * n + k;
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
      }
    }
    // Eight sides become 4, then 3; anything below eight drops to 3 at once.
    sides = sides >= 8 ? sides / 2 : 3;
  }
  return lodLimit;
}

void TreeMeshBucket::AddLeafInstance(const Matrix& world, float curl, int32_t rootIndex,
                                     const Point3& rootPosition, LeafFormLibrary& forms) {
  // Leaves without geometry count as well, so they still use up a place in the keep pattern.
  ++leafCounter_;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  if (key_) {
    forms.GetLeafGeometry(key_->formIndex, key_->curl, curl, &leafTexture_, vertices, indices);
  }
  Box3 box;
  for (MeshVertex& vertex : vertices) {
    world.TransformCoord(vertex.position, vertex.position);
    world.TransformNormal(vertex.normal, true);
    box.AddPoint(vertex.position);
  }
  // The middle of the placed leaf, not its attachment point, is what enlarging keeps in place.
  // Without vertices the value goes unused, as the loop below skips every level.
  const Point3 centre = (box.Min() + box.Max()) * 0.5f;
  const float big = key_ ? key_->size.Evaluate(1.0f, false, true) : 0.0f;
  const int keep = kLeafKeepPattern[static_cast<size_t>(leafCounter_ % 20)];
  for (int k = 0; k < kTreeLodCount; ++k) {
    if (k > keep || vertices.empty()) continue;
    float enlarge = kLeafEnlargement[static_cast<size_t>(k)];
    if (k == 1 && big > kBigLeaf) enlarge = 1.0f;
    TreeLodMesh& mesh = lods_[static_cast<size_t>(k)];
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    // Copies each vertex, so every level enlarges the original leaf and not the result of the
    // level before.
    for (MeshVertex vertex : vertices) {
      vertex.position = centre + (vertex.position - centre) * enlarge;
      AddVertex(mesh, vertex, rootIndex, rootPosition);
    }
    for (uint32_t index : indices) mesh.indices.push_back(base + index);
  }
}

// Indices 5 2 7, 5 7 3 become 0 1 2, 0 2 3, with old vertices 5, 2, 7 and 3 moved to the front.
// Wind and root heights move along with their vertex.
void TreeMeshBucket::ReorderVertices() {
  for (TreeLodMesh& mesh : lods_) {
    // Stopping here skips nothing: whatever a coarse level holds, the finer levels hold too, so
    // the levels after an empty one are empty as well.
    if (mesh.vertices.empty() || mesh.indices.empty()) break;
    constexpr uint32_t kUnset = 0xFFFFFFFFu;
    std::vector<uint32_t> order(mesh.vertices.size(), kUnset);
    TreeLodMesh sorted;
    sorted.vertices.reserve(mesh.vertices.size());
    sorted.wind.reserve(mesh.wind.size());
    sorted.rootHeights.reserve(mesh.rootHeights.size());
    sorted.indices.reserve(mesh.indices.size());
    for (uint32_t index : mesh.indices) {
      if (order[index] == kUnset) {
        order[index] = static_cast<uint32_t>(sorted.vertices.size());
        sorted.vertices.push_back(mesh.vertices[index]);
        sorted.wind.push_back(mesh.wind[index]);
        sorted.rootHeights.push_back(mesh.rootHeights[index]);
      }
      sorted.indices.push_back(order[index]);
    }
    // Vertices no triangle uses keep their places after the used ones.
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] != kUnset) continue;
      sorted.vertices.push_back(mesh.vertices[i]);
      sorted.wind.push_back(mesh.wind[i]);
      sorted.rootHeights.push_back(mesh.rootHeights[i]);
    }
    mesh = std::move(sorted);
  }
}

std::unique_ptr<Mesh> TreeMeshBucket::BuildMesh(const HDTreeStyle& style, int level) const {
  const TreeLodMesh& mesh = lods_[static_cast<size_t>(level)];
  if (mesh.vertices.empty() || mesh.indices.empty()) return nullptr;
  Texture* texture = key_ ? key_->GetTextureOrDefault() : GetTreeTexture(style.barkPath);
  auto material = std::make_shared<Material>(
      Material::FromColor({1.0f, 1.0f, 1.0f, 1.0f}, texture, 0, kHDPlantShader, true));
  std::copy(std::begin(kTreePbr), std::end(kTreePbr), material->pbr);
  if (key_) {
    const LeafTexture described = DescribeLeafTexture(texture);
    material->cull =
        key_->formIndex == 0 && !described.path.empty() && described.aspect > kWideLeafAspect;
    material->clamp = true;
  } else {
    material->cull = true;
    // Bark coordinates run past 1, with v growing by 1 every 36 inches, so the picture has to
    // repeat along the stem.
    material->clamp = false;
  }
  // Carries the heights bit for bit in an integer array. Converting the values instead would cut
  // 62.5 down to 62.
  std::vector<uint32_t> heights(mesh.rootHeights.size());
  std::transform(mesh.rootHeights.begin(), mesh.rootHeights.end(), heights.begin(),
                 [](float h) { return std::bit_cast<uint32_t>(h); });
  MeshArrays arrays;
  arrays.vertices = mesh.vertices.data();
  arrays.vertexCount = static_cast<int>(mesh.vertices.size());
  arrays.indices = mesh.indices.data();
  arrays.indexCount = static_cast<int>(mesh.indices.size());
  // The coarsest level does not sway: it carries no wind data and gets tangents instead.
  if (level < kTreeLodCount - 1) arrays.pointData = mesh.wind.data();
  arrays.vertexData = heights.data();
  return Mesh::CreateFromArrays(arrays, std::move(material), false);
}

}  // namespace caldrix
