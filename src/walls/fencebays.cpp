/*
 * Lays a fence along a line of points and turns it into meshes. BuildFenceMesh runs the steps in
 * order: InsertGateOpenings adds the edges of the gates as points, SplitFenceBays cuts the line
 * into bays that, openings apart, are no longer than the post spacing, and AddFenceBays sets
 * posts, rails and boards bay by bay. A flag on a point marks the stretch after it as an opening,
 * and that mark travels with the bay to decide where nothing but a post is built. The context
 * carries the height rule and a board count that runs on from bay to bay.
 */
#include "walls/fencebays.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/groundheight.h"

namespace caldrix {

namespace {

float PlanDistance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

Point3 Lerp(const Point3& a, const Point3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

// An absolute fence keeps the height it is given; any other asks the context's ground function, or
// the scene when there is none. Neither goes below baseHeight: ground at -5 with a base of 0 gives
// 0.
float FenceBuildContext::HeightAt(float x, float y, float z) const {
  float height = y;
  if (!absolute) height = ground ? ground(x, z) : ProbeGroundHeight({x, 0.0f, z});
  return std::max(height, baseHeight);
}

void SortGateOpenings(std::vector<GateOpeningEdge>& edges) {
  std::sort(edges.begin(), edges.end(), [](const GateOpeningEdge& a, const GateOpeningEdge& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.fraction < b.fraction;
  });
}

// Gives each gate two new points, half its width plus half a post to either side of its middle. On
// a segment of 100, a gate 36 wide at dist 0.5 with a post width of 4 has w = 0.2, so edges land
// at 30 and 70 and the flags read 0, 1, 0, 0. Openings on one segment must not overlap, because
// edges are paired by their sorted order.
void InsertGateOpenings(const std::vector<FenceGateSpan>& gates, std::vector<Point3>& points,
                        std::vector<uint8_t>& flags, float postWidth) {
  const int32_t n = static_cast<int32_t>(points.size());
  std::vector<GateOpeningEdge> edges;
  for (const FenceGateSpan& gate : gates) {
    if (gate.segment < 0 || gate.segment >= n || n < 2) continue;
    const Point3& a = points[static_cast<size_t>(gate.segment)];
    const Point3& b = points[static_cast<size_t>((gate.segment + 1) % n)];
    const float h = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                              (b.z - a.z) * (b.z - a.z));
    if (!(h >= kFenceSmallestGateSegment)) continue;
    const float w = (gate.width + postWidth) / h * 0.5f;
    // A gate close to a corner is cut off there: dist 0.1 with w = 0.2 opens from 0 to 0.3.
    edges.push_back({gate.segment, std::clamp(gate.dist - w, 0.0f, 1.0f)});
    edges.push_back({gate.segment, std::clamp(gate.dist + w, 0.0f, 1.0f)});
  }
  flags.assign(points.size(), 0);
  if (edges.empty()) return;
  SortGateOpenings(edges);
  std::vector<Point3> out;
  std::vector<uint8_t> outFlags;
  size_t next = 0;
  for (int32_t j = 0; j < n; ++j) {
    out.push_back(points[static_cast<size_t>(j)]);
    outFlags.push_back(0);
    uint8_t flag = 1;
    bool any = false;
    for (; next < edges.size() && edges[next].segment == j; ++next) {
      const Point3& a = points[static_cast<size_t>(j)];
      const Point3& b = points[static_cast<size_t>((j + 1) % n)];
      out.push_back(Lerp(a, b, edges[next].fraction));
      outFlags.push_back(flag);
      flag = flag ? 0 : 1;
      any = true;
    }
    if (any) outFlags.back() = 0;
  }
  points = std::move(out);
  flags = std::move(outFlags);
}

float GetBayStepHeight(const FenceBuildContext& context, const Point3& start, const Point3& end) {
  const float d = PlanDistance(start, end);
  if (!(d > 0.0f)) return end.y;
  // Ground is sampled at every inch from the start, and end.y covers the end, so the step also
  // takes in a hump in the middle of the bay.
  float highest = end.y;
  for (float s = 0.0f; s < d; s += 1.0f) {
    const Point3 p = Lerp(start, end, s / d);
    highest = std::max(highest, context.HeightAt(p.x, start.y, p.z));
  }
  return highest;
}

// Walks from point to point, cutting a bay of at most the spacing off the way ahead. A run of 200
// with spacing 96 gives bays of 96, 96 and 8, if 8 is above smallestPiece. A closed line takes one
// more turn, with the first point as its target.
void SplitBays(const FenceBuildContext& context, const std::vector<Point3>& points,
               std::vector<FenceBay>& bays, const BayRules& rules, bool closed,
               const std::vector<uint8_t>& flags) {
  bays.clear();
  const size_t n = points.size();
  if (n < 2) return;
  auto flagOf = [&flags](size_t i) { return i < flags.size() && flags[i] != 0; };
  auto stepOf = [&](const Point3& a, const Point3& b) {
    if (rules.stepped) return GetBayStepHeight(context, a, b);
    return rules.levelAtEnd ? b.y : 0.0f;
  };
  Point3 start = points[0];
  start.y = context.HeightAt(start.x, start.y, start.z);
  size_t e = 1;
  size_t k = 1;
  while (closed ? e <= n : e < n) {
    const size_t targetIndex = e == n ? 0 : k;
    const Point3& target = points[targetIndex];
    const bool gate = flagOf(k - 1);
    const float d = PlanDistance(start, target);
    if (d > rules.smallestPiece) {
      const float piece = gate ? d : std::min(d, rules.spacing);
      Point3 end = Lerp(start, target, piece / d);
      end.y = context.HeightAt(end.x, end.y, end.z);
      bays.push_back({start, end, stepOf(start, end), gate});
      start = end;
      // A gate wider than the post spacing reaches its target without advancing; the next
      // step then stands on it.
      if (rules.spacing >= d) {
        ++e;
        ++k;
      }
      continue;
    }
    // A short piece before an opening still gets its bay, so that posts stand on the
    // opening's edges; one already there (d = 0) needs none.
    if (d > rules.smallestEdgePiece && flagOf(targetIndex)) {
      Point3 end = target;
      end.y = context.HeightAt(end.x, end.y, end.z);
      bays.push_back({start, end, stepOf(start, end), gate});
      start = end;
    }
    // Where no bay was made, start stays put and the next bay runs straight from there to the
    // following point, taking up the sliver.
    ++e;
    ++k;
  }
}

void SplitFenceBays(const FenceBuildContext& context, const std::vector<Point3>& points,
                    std::vector<FenceBay>& bays, float postSpacing, bool stepped, bool closed,
                    const std::vector<uint8_t>& flags) {
  BayRules rules;
  // The floor also keeps SplitBays moving: with a spacing of 0 its start would never advance.
  rules.spacing = std::max(postSpacing, kFenceSmallestPostSpacing);
  rules.stepped = stepped;
  SplitBays(context, points, bays, rules, closed, flags);
}

int32_t CountFencePosts(const std::vector<FenceBay>& bays, bool closed) {
  if (bays.empty()) return 0;
  const int32_t starts = static_cast<int32_t>(bays.size());
  // Each bay brings the post at its start. A ring of 5 bays has 5 posts, an open run 6; a ring
  // that ends in an opening also gets the end post, as in AddFenceBays.
  return closed && !bays.back().gateOpening ? starts : starts + 1;
}

float MeasureFenceLength(const std::vector<FenceBay>& bays) {
  double length = 0.0;
  for (const FenceBay& bay : bays)
    if (!bay.gateOpening) length += PlanDistance(bay.start, bay.end);
  return static_cast<float>(length);
}

FenceBoardLayout LayFenceBoards(float bayLength, float boardWidth, float boardSpacing) {
  FenceBoardLayout layout;
  const float usable = bayLength - kFencePostWidth;
  if (!(usable > 0.0f) || !(boardWidth + boardSpacing > 0.0f)) return layout;
  // Counts the boards that fit with at least the wanted spacing, then spreads the rest evenly.
  // With 92 usable, boards 5.5 wide and spacing 0.5, floor(91.5 / 6) = 15 boards, and the gap
  // grows to (92 - 82.5) / 16 = 0.594.
  const float count =
      std::floor((bayLength - boardSpacing - kFencePostWidth) / (boardWidth + boardSpacing));
  if (!(count >= 1.0f)) return layout;
  layout.count = static_cast<int32_t>(std::min(count, 1.0e6f));
  layout.gap = (usable - static_cast<float>(layout.count) * boardWidth) /
               static_cast<float>(layout.count + 1);
  layout.first = layout.gap / usable + kFencePostHalfWidth / bayLength;
  // A fraction of the bay, not a length: AddFenceBoards adds it to its t between start and end.
  layout.step = (layout.gap + boardWidth) / bayLength;
  return layout;
}

}  // namespace caldrix

namespace caldrix {

namespace {

// The length the library parts are scaled from: a post of 36 gets a factor of 0.5.
constexpr float kPartSize = 72.0f;
constexpr float kPartBoardWidth = 6.0f;
constexpr float kBoardSetOff = 1.25f;

}  // namespace

void AddPartMeshes(MeshBuilder& builder, const std::vector<const Mesh*>& meshes, const Matrix& m) {
  for (const Mesh* mesh : meshes) {
    if (!mesh) continue;
    const MeshGeometry& g = mesh->Geometry();
    builder.AddMesh(g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                    static_cast<int>(g.indices.size()), &m, nullptr);
  }
}

void AddFencePost(MeshBuilder& builder, const FenceParts& parts, const Point3& base, float height,
                  float heading) {
  Matrix m;
  m.RotateY(heading);
  if (height / kPartSize != 1.0f) m.ScaleXYZ(1.0f, height / kPartSize, 1.0f);
  m.Translate(base);
  AddPartMeshes(builder, parts.post, m);
  if (parts.cap.empty() || !parts.capRoot) return;
  // Caps keep their size: a part of their own on the post top.
  Matrix local;
  local.RotateY(heading);
  local.TranslateXYZ(base.x, base.y + height, base.z);
  auto part = std::make_unique<ModelPart>("", parts.capRoot->Owner());
  part->SetLocalTransform(local);
  for (const Mesh* mesh : parts.cap) {
    if (!mesh) continue;
    const MaterialRef& own = mesh->GetMaterial();
    const bool wood = own && platform::EqualsNoCase(own->name, "wood");
    part->AddMesh(Mesh::ShareGeometry(*mesh, wood && parts.material ? parts.material : own));
  }
  parts.capRoot->AddChild(std::move(part));
}

void AddFenceRails(MeshBuilder& builder, const std::vector<const Mesh*>& rail, const Point3& start,
                   float postHeight, int32_t count, const Point3& direction, float length,
                   float inset) {
  if (count <= 0) return;
  Matrix frame;
  frame.SetFrame({0, 0, 0}, direction, {0, 1, 0});
  std::vector<float> heights;
  if (count == 1) {
    heights.push_back(start.y + postHeight * 0.5f);
  } else {
    const float low = start.y + inset;
    const float high = start.y + postHeight - inset;
    // Rails stand evenly from low to high: posts of 72, inset 8 and 3 rails give 8, 36 and 64
    // above the start. An inset past half the post would put high below low, and the max then
    // stacks the rails at low.
    const float spacing = (std::max(low, high) - low) / static_cast<float>(count - 1);
    for (int32_t i = 0; i < count; ++i) heights.push_back(low + static_cast<float>(i) * spacing);
  }
  for (const float y : heights) {
    Matrix f = frame;
    f.m[3][0] = start.x;
    f.m[3][1] = y;
    f.m[3][2] = start.z;
    Matrix m;
    // The stretch comes before the turn, while the rail still lies along its own x axis.
    if (length / kPartSize != 1.0f) m.ScaleXYZ(length / kPartSize, 1.0f, 1.0f);
    m.RotateY(static_cast<float>(-kPi / 2.0));
    m.Multiply(f);
    AddPartMeshes(builder, rail, m);
  }
}

void AddFenceBoards(FenceBuildContext& context, MeshBuilder& builder,
                    const std::vector<const Mesh*>& board, const Point3& start, const Point3& end,
                    float heading, const FenceLayout& layout) {
  const float length = PlanDistance(start, end);
  const FenceBoardLayout spread = LayFenceBoards(length, layout.boardWidth, layout.boardSpacing);
  const float sx = layout.boardWidth / kPartBoardWidth;
  // The board is shortened by its offset and later raised by it, so its top stays at boardHeight:
  // 70 with offset 2 gives 68 / 72, standing from 2 to 70.
  const float sy = (layout.boardHeight - layout.boardOffset) / kPartSize;
  float t = spread.first;
  for (int32_t i = 0; i < spread.count; ++i) {
    // The count lives in the context, so odd and even boards go on alternating across posts.
    const bool odd = (context.boardCounter++ & 1) != 0;
    const bool back = layout.shadowBox ? odd : layout.switchSides;
    Matrix m;
    if (odd) m.RotateY(static_cast<float>(kPi));
    // Set off before scaling: half a part's width shrinks with the board, 3 becoming 2 for a board
    // 4 wide, while the depth factor of 1 leaves the set-off whole.
    m.TranslateXYZ(kPartBoardWidth * 0.5f, 0.0f, back ? -kBoardSetOff : kBoardSetOff);
    if (sx != 1.0f || sy != 1.0f) m.ScaleXYZ(sx, sy, 1.0f);
    m.RotateY(heading);
    const Point3 at{start.x + (end.x - start.x) * t,
                    start.y + (end.y - start.y) * t + layout.boardOffset,
                    start.z + (end.z - start.z) * t};
    m.Translate(at);
    AddPartMeshes(builder, board, m);
    t += spread.step;
  }
}

float AddFenceBays(FenceBuildContext& context, MeshBuilder& builder, const FenceParts& parts,
                   const std::vector<FenceBay>& bays, const FenceLayout& layout, bool closed,
                   std::vector<std::array<Point3, 4>>& quads) {
  const float k = layout.postHeight;
  double length = 0.0;
  for (size_t i = 0; i < bays.size(); ++i) {
    const FenceBay& bay = bays[i];
    Point3 start = bay.start;
    Point3 end = bay.end;
    float postHeight = k;
    if (layout.stepped) {
      const float e = bay.stepHeight;
      const float previous =
          i > 0 ? bays[i - 1].stepHeight : (closed ? bays.back().stepHeight : bay.stepHeight);
      start.y = e;
      end.y = e;
      // A post between two stepped bays must reach the higher top. With k = 72, steps of 10 and 16
      // and the ground at 8, it is 88 - 8 = 80 tall.
      postHeight = std::max(k + e, k + previous) - bay.start.y;
    }
    Point3 direction = end - start;
    const float length3 = direction.Normalize();
    if (!(length3 > 0.0f)) direction = {0, 0, 0};
    const float heading = GetHeadingXZ(direction);
    AddFencePost(builder, parts, bay.start, postHeight, heading);
    // The post at an opening's near edge is already set; its width adds no length and no selection
    // face.
    if (bay.gateOpening) continue;
    const float top = layout.emptyBays ? k : std::max(k, layout.boardHeight);
    quads.push_back(
        {start, Point3{start.x, start.y + top, start.z}, Point3{end.x, end.y + top, end.z}, end});
    if (layout.numRails > 0)
      AddFenceRails(builder, parts.rail, start, k, layout.numRails, direction, length3,
                    layout.railOffset + kFencePostHalfWidth);
    if (!layout.emptyBays)
      AddFenceBoards(context, builder, parts.board, start, end, heading, layout);
    length += PlanDistance(bay.start, bay.end);
  }
  // An open run still lacks its last post. In a ring the first bay's post stands there.
  if (!bays.empty() && !(closed && !bays.back().gateOpening)) {
    const FenceBay& last = bays.back();
    Point3 base = last.end;
    if (layout.stepped) base.y = last.stepHeight;
    Point3 direction = last.end - last.start;
    AddFencePost(builder, parts, base, k, GetHeadingXZ(direction));
  }
  return static_cast<float>(length);
}

std::unique_ptr<Model> NewFenceModel(std::string_view prefix) {
  static int made = 0;
  auto model = std::make_unique<Model>(std::string(prefix) + std::to_string(++made));
  model->AddRef();
  model->ResetRoot();
  return model;
}

void BuildFenceSelectionModel(Model& model, const std::vector<std::array<Point3, 4>>& quads) {
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder up(false);
  MeshBuilder faces(false);
  const Point3 normal{0, 1, 0};
  for (const std::array<Point3, 4>& q : quads) {
    up.AddQuad({q[0], normal, 0, 1}, {q[1], normal, 0, 0}, {q[2], normal, 1, 0},
               {q[3], normal, 1, 1});
    faces.AddQuadUV(q[0], q[1], q[2], q[3], 1.0f, 0.0f, nullptr);
  }
  const Float4 white{1, 1, 1, 1};
  Material twoSided = Material::FromColor(white, nullptr, 0, -1, false);
  twoSided.cull = false;
  Material hidden = Material::FromColor(white, nullptr, 0, -1, false);
  hidden.shader = -1;
  MeshList meshes;
  up.EmitMesh(meshes, std::make_shared<Material>(twoSided), true);
  faces.EmitMesh(meshes, std::make_shared<Material>(hidden), true);
  root->AppendMeshes(std::move(meshes));
  model.SetRootPart(std::move(root));
  model.MarkDirty();
}

float BuildFenceMesh(FenceBuildContext& context, Model& fence, const FenceParts& library,
                     std::vector<Point3> outline, const FenceLayout& layout, float postSpacing,
                     const std::vector<FenceGateSpan>& gates, Model& selection) {
  auto root = std::make_unique<ModelPart>("", &fence);
  // The copy lets capRoot point at this build's root without changing the caller's parts.
  FenceParts parts = library;
  parts.capRoot = root.get();
  std::vector<uint8_t> flags;
  // Openings go in first: SplitFenceBays needs their flags to match the points one for one.
  InsertGateOpenings(gates, outline, flags);
  const bool closed = outline.size() > 2 && Point3::IsNear(outline.front(), outline.back(), 1e-5f);
  std::vector<FenceBay> bays;
  SplitFenceBays(context, outline, bays, postSpacing, layout.stepped, closed, flags);
  MeshBuilder builder(true);
  std::vector<std::array<Point3, 4>> quads;
  const float length = AddFenceBays(context, builder, parts, bays, layout, closed, quads);
  MeshList meshes;
  builder.EmitMesh(meshes, parts.material, true);
  root->AppendMeshes(std::move(meshes));
  fence.SetRootPart(std::move(root));
  fence.MarkDirty();
  BuildFenceSelectionModel(selection, quads);
  return length;
}

}  // namespace caldrix
