/*
 * Builds the model of a guardrail from its outline: a profile swept along the line for the rail,
 * and a post, a block and a bolt at each post distance. Update refreshes the outline, empties the
 * model and hands a copy of the line to BuildPosts and then BuildRail, which append their meshes
 * to the model's root and add to triangleCount. The direction of the line decides which side the
 * posts stand on, so switching sides is just a reversal of that copy. Distances along the line are
 * measured in plan, ignoring height.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/surfaceheight.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "walls/guardrail.h"
#include "walls/lineplaceholder.h"

namespace caldrix {

namespace {

// Ninety degrees in radians, added to a heading to bring the frame's z axis onto the normal.
constexpr float kGuardrailHalfTurn = std::numbers::pi_v<float> / 2.0f;
constexpr float kGuardrailMinRun = 0.01f;
constexpr uint32_t kGuardrailTerrainMask = 0x10000u;
// Post and block sizes: 8 by 8 inches, the post 12 inches behind the line and buried 8.
constexpr float kGuardrailPostHalfWidth = 4.0f;
constexpr float kGuardrailPostNear = 8.0f;
constexpr float kGuardrailPostFar = 16.0f;
constexpr float kGuardrailPostBurial = 8.0f;
constexpr float kGuardrailBlockNear = 0.5f;
constexpr float kGuardrailBlockTopDrop = 2.0f;
constexpr float kGuardrailBlockBottomDrop = 16.0f;
constexpr float kGuardrailWoodTextureScale = 0.08f;
constexpr float kGuardrailBoltSize = 0.5f;
constexpr int kGuardrailBoltSides = 6;
// The rail's texture repeats every 36 inches both ways; its back sheet lies half an inch behind.
constexpr float kGuardrailRailTextureSize = 36.0f;
constexpr float kGuardrailRailThickness = 0.5f;

// The program-wide generator's sequence, seeded 0 at every build but kept apart from it, so
// that the posts' texture offsets repeat from build to build without changing anything other
// code draws.
class GuardrailRandom {
 public:
  // Gives a value from 0 to 1, both included. The unsigned state wraps at 32 bits, which the
  // sequence relies on. From state 0 the first step gives 2531011, whose upper bits are 38, so the
  // first value is 38 / 32767, about 0.0012.
  float Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<float>((state_ >> 16) & 0x7FFFu) / 32767.0f;
  }

 private:
  uint32_t state_ = 0;
};

// The rail frame at `origin`: x along the line, z across it along `normal`, y up.
Matrix GuardrailFrame(const Point3& normal, const Point3& origin) {
  Matrix m;
  // The turn comes before the move; the other way round, it would swing the origin about the
  // world's y axis.
  m.RotateY(GetHeadingXZ(normal) + kGuardrailHalfTurn);
  m.Translate(origin);
  return m;
}

// Drops the height and scales the rest to length 1. A zero vector stays zero instead of dividing
// by zero, so BuildPosts can add the directions on both sides of a post even when one of them is
// missing.
Point3 GuardrailUnitXZ(const Point3& v) {
  const float length = std::sqrt(v.x * v.x + v.z * v.z);
  return length > 0.0f ? Point3{v.x / length, 0.0f, v.z / length} : Point3{0, 0, 0};
}

// Without a height source, or where the pick finds nothing, the ground counts as height 0.
float GuardrailGroundUnder(const Point3& p) {
  float height = 0.0f;
  const SurfaceHeightSource* source = GetSurfaceHeightSource();
  if (!source || !source->PickSurfaceHeight(p.x, p.z, kGuardrailTerrainMask, &height)) return 0.0f;
  return height;
}

// The type given here is what Guardrail::ApplyMaterials later matches to find the slot for a mesh,
// so rail and posts must keep different types.
MaterialRef GuardrailSlotMaterial(const ObjectMaterial& slot, int32_t type) {
  auto material = std::make_shared<Material>();
  material->SetFromObjectMaterial(slot, type);
  return material;
}

size_t GuardrailTriangles(const MeshList& meshes) {
  size_t count = 0;
  for (const auto& mesh : meshes) count += mesh->IndexCount() / 3;
  return count;
}

}  // namespace

// Puts a post at 0, at each anchor and at the length, then divides each stretch between them
// evenly. With an anchor at 100, length 250 and spacing 75, the first stretch rounds to one gap
// and the second to two, giving 0, 100, 175 and 250. Gaps can thus reach almost one and a half
// times the spacing. The anchors must be in ascending order.
std::vector<float> Guardrail::PostDistances(const std::vector<float>& anchors, float length,
                                            float spacing) {
  std::vector<float> ends{0.0f};
  ends.insert(ends.end(), anchors.begin(), anchors.end());
  ends.push_back(length);
  std::vector<float> posts;
  const float step = std::max(spacing, kMinPostSpacing);
  for (size_t i = 0; i + 1 < ends.size(); ++i) {
    const float a = ends[i];
    const float b = ends[i + 1];
    posts.push_back(a);
    const int k = static_cast<int>(std::round((b - a) / step));
    // A stretch shorter than half a step rounds to k = 0; the loop then does not run, so the
    // division by k is never reached.
    for (int j = 1; j < k; ++j) posts.push_back(a + static_cast<float>(j) * (b - a) / k);
  }
  posts.push_back(ends.back());
  return posts;
}

// Finds how far along the line the outline's corner points lie, so that each gets a post. The two
// end points are left out because PostDistances adds them itself. The line and info must run in
// the same direction, since they are read by the same index.
std::vector<float> Guardrail::CornerDistances(const std::vector<Point3>& line,
                                              const std::vector<PolylineVertexInfo>& info) const {
  std::vector<float> anchors;
  float run = 0.0f;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    run += std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
    // Only a vertex at the very start of a segment, with a known source, stands for a point of the
    // curve; the ones in between are passed over, but their distance still counts in run.
    if (i >= info.size() || info[i].t != 0.0f || info[i].sourceId < 0) continue;
    const int32_t id = info[i].sourceId;
    if (outline.curves.empty() || SubObjectId::CurveIndex(id) != 0) continue;
    const auto index = static_cast<size_t>(SubObjectId::PointIndex(id));
    const Curve& curve = *outline.curves[0];
    if (index < curve.points.size() && curve.points[index].IsCorner()) anchors.push_back(run);
  }
  return anchors;
}

void Guardrail::Update() {
  outline.UpdatePolyline(2, 0.0f);
  // During a change the outline is kept current but the old model stays, so the rebuild is left
  // until the change is over.
  if (IsInChange()) return;
  model_->ResetRoot();
  posts.clear();
  postOffsets.clear();
  triangleCount = 0;
  std::vector<Point3> line = outline.outline.points;
  std::vector<PolylineVertexInfo> info = outline.outline.vertexInfo;
  const float length = GetPolylineLengthXZ(line.data(), static_cast<int>(line.size()), false);
  if (length > kGuardrailMinRun) {
    // Both lists are turned together so that each vertex keeps its info. They are copies, so the
    // outline keeps the order in which it was drawn.
    if (switchSides) {
      std::reverse(line.begin(), line.end());
      std::reverse(info.begin(), info.end());
    }
    BuildPosts(line, info, length);
    BuildRail(line);
  }
  AddLinePlaceholderWhenEmpty(*model_, outline.outline.points);
}

void Guardrail::BuildPosts(const std::vector<Point3>& line,
                           const std::vector<PolylineVertexInfo>& info, float length) {
  posts = PostDistances(CornerDistances(line, info), length, postSpacing);
  MeshBuilder wood(true);
  MeshBuilder bolts(true);
  GuardrailRandom random;
  int cursor = 0;
  float cursorDistance = 0.0f;
  for (const float d : posts) {
    Point3 p0, p1, p2;
    // Each post searches again from the start of the line; its three samples then go in ascending
    // distance and share the cursor.
    cursor = 0;
    cursorDistance = 0.0f;
    GetPolylinePointAtDistanceXZ(line, std::max(d - 0.1f, 0.0f), p0, cursor, cursorDistance, false);
    GetPolylinePointAtDistanceXZ(line, d, p1, cursor, cursorDistance, false);
    GetPolylinePointAtDistanceXZ(line, d + 0.1f, p2, cursor, cursorDistance, false);
    // The directions just before and just after the post are made unit length first, so both weigh
    // the same and a post at a bend faces along the bisector. At distance 0 the first two samples
    // coincide and the direction ahead decides alone.
    const Point3 t = GuardrailUnitXZ(GuardrailUnitXZ(p1 - p0) + GuardrailUnitXZ(p2 - p1));
    const Point3 n{-t.z, 0.0f, t.x};
    const Matrix frame = GuardrailFrame(n, p1);
    Point3 centre;
    frame.TransformCoord(centre,
                         Point3{0.0f, 0.0f, (kGuardrailPostNear + kGuardrailPostFar) / 2.0f});
    // The ground is taken under the post's centre, not under the line. If the line is 5 above it,
    // the post's foot goes to -(5 + 8) = -13 in the frame; where the ground is higher than the
    // line, clearance is 0 and the foot stays at -8.
    const float clearance = std::max(p1.y - GuardrailGroundUnder(centre), 0.0f);
    // Two draws for each post, one for the post and one for its block, so the offsets depend on
    // the post's place in the list alone.
    const float u1 = random.Next();
    const float u2 = random.Next();
    postOffsets.emplace_back(u1, u2);
    Box3 post;
    post.AddPoint(
        {-kGuardrailPostHalfWidth, -(clearance + kGuardrailPostBurial), kGuardrailPostNear});
    post.AddPoint({kGuardrailPostHalfWidth, height, kGuardrailPostFar});
    wood.AddBox(post, frame, kGuardrailWoodTextureScale, false, u1, false);
    Box3 block;
    // The block fills the space between the line and the post. At height 29 it reaches from 13 to
    // 27.
    block.AddPoint(
        {-kGuardrailPostHalfWidth, height - kGuardrailBlockBottomDrop, kGuardrailBlockNear});
    block.AddPoint({kGuardrailPostHalfWidth, height - kGuardrailBlockTopDrop, kGuardrailPostNear});
    wood.AddBox(block, frame, kGuardrailWoodTextureScale, false, u2, false);
    Matrix bolt;
    // Tips the cylinder over, then turns it to the post's heading and last moves it to the line,
    // at the same kRailDrop below the top as the rail's frame.
    bolt.RotateX(-kGuardrailHalfTurn);
    bolt.RotateY(GetHeadingXZ(n) + kGuardrailHalfTurn);
    bolt.TranslateXYZ(p1.x, p1.y + height - kRailDrop, p1.z);
    bolts.AddCylinder(kGuardrailBoltSize, kGuardrailBoltSize, kGuardrailBoltSize, false,
                      kGuardrailWoodTextureScale, kGuardrailBoltSides, false, &bolt);
  }
  MeshList meshes;
  wood.EmitMesh(meshes, GuardrailSlotMaterial(postMaterial, kPostMaterialType), true);
  const float grey = 200.0f / 255.0f;
  bolts.EmitMesh(meshes,
                 std::make_shared<Material>(
                     Material::FromColor(Float4{grey, grey, grey, 1.0f}, nullptr, 0, -1, false)),
                 true);
  triangleCount += GuardrailTriangles(meshes);
  model_->Root()->AppendMeshes(std::move(meshes));
  model_->MarkDirty();
}

// Sweeps the profile along the line: each kept point gets a ring of vertices, and quads join it to
// the ring before. Needs a line with at least one point, which Update's length test ensures. A
// profile with fewer than two points, or without a normal for each point, yields no rail.
void Guardrail::BuildRail(const std::vector<Point3>& line) {
  const GuardrailProfile& profile = Profile();
  const size_t count = profile.points.size();
  if (count < 2 || profile.normals.size() != count) return;
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(line, nullptr, normals, nullptr, false);
  MeshBuilder rail(true);
  std::vector<MeshVertex> ring(count);
  std::vector<MeshVertex> previous(count);
  Point3 previousNormal;
  Point3 last;
  float dist = 0.0f;
  bool started = false;
  const size_t end = line.size() - 1;
  for (size_t i = 0; i < line.size(); ++i) {
    if (started) {
      const float m = std::hypot(line[i].x - last.x, line[i].z - last.z);
      // Points closer than this to the last kept one are passed over, which avoids sliver quads.
      // The distance is taken from the kept point, so a run of close points still adds up.
      if (m < kGuardrailMinRun) continue;
      dist += m;
    }
    const Point3& n = normals[i];
    const Matrix frame =
        GuardrailFrame(n, Point3{line[i].x, line[i].y + height - kRailDrop, line[i].z});
    Point3 shift{0, 0, 0};
    // Moves the first ring backward and the last forward, so the rail runs past both ends. With n
    // = (0, 0, 1) the first goes along -x and the last along +x.
    if (i == 0) shift = Point3{-n.z, n.y, n.x} * kRailOverhang;
    if (i == end) shift = Point3{n.z, -n.y, -n.x} * kRailOverhang;
    for (size_t k = 0; k < count; ++k) {
      MeshVertex& v = ring[k];
      frame.TransformCoord(v.position, profile.points[k]);
      v.position = v.position + shift;
      v.normal = -profile.normals[k];
      frame.TransformNormal(v.normal, true);
      v.u = profile.points[k].y / kGuardrailRailTextureSize;
      v.v = dist / kGuardrailRailTextureSize;
    }
    if (started) {
      for (size_t k = 0; k + 1 < count; ++k) {
        rail.AddQuad(ring[k], ring[k + 1], previous[k + 1], previous[k]);
        // The back sheet uses copies, because the ring itself must stay in place for the next
        // stretch. Their normals are flipped and the corners are passed in reverse order, so the
        // sheet faces the other way.
        MeshVertex a = ring[k], b = ring[k + 1], c = previous[k + 1], d = previous[k];
        for (MeshVertex* v : {&a, &b, &c, &d}) v->normal = -v->normal;
        for (MeshVertex* v : {&c, &d})
          v->position = v->position + previousNormal * kGuardrailRailThickness;
        for (MeshVertex* v : {&a, &b}) v->position = v->position + n * kGuardrailRailThickness;
        rail.AddQuad(d, c, b, a);
      }
    }
    // The finished ring becomes the previous one, and the old buffer is overwritten at the next
    // kept point.
    std::swap(ring, previous);
    previousNormal = n;
    last = line[i];
    started = true;
  }
  MeshList meshes;
  rail.EmitMesh(meshes, GuardrailSlotMaterial(railMaterial, kRailMaterialType), true);
  triangleCount += GuardrailTriangles(meshes);
  model_->Root()->AppendMeshes(std::move(meshes));
  model_->MarkDirty();
}

}  // namespace caldrix
