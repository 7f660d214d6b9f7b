// Point and triangle editing of a custom model: the sub-object operations the point tools
// call, the picks, insertion and deletion with their whole-mesh snapshots, the two selection
// commands, the reflection by the mirror tools and the area queries.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/lines.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/math/rays.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "outline/shapeeditsettings.h"
#include "outline/shapesubobjectinfo.h"
#include "platform/input.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/screensprite.h"
#include "render/textures/texture.h"
#include "solids/custommodel.h"

namespace caldrix {

namespace {

// Keeps the low 30 bits, the index. It strips the triangle bit of a sub-object id as well as the
// corner number that chain links and edge ids hold in the top two bits.
constexpr int32_t kEditIndexMask = 0x3FFFFFFF;
constexpr float kEditSame = 1e-5f;
// Start value of the nearest-hit searches; it is squared where squared distances are compared.
constexpr double kEditFar = 9999999.0;
// Translucent red over the picked or selected triangles.
constexpr uint32_t kEditTriangleColour = 0x200000ffu;
// The help text of the point selection tool, and the one shown while triangles are edited.
constexpr int32_t kPointSelectHelp = 1709;
constexpr int32_t kTriangleSelectHelp = 7129;
constexpr float kEditMaxHeight = 3600.0f;
// The size of one triangle in a snapshot.
constexpr size_t kSnapshotTriangleBytes = 128;

// The sign test matters because -1 has the triangle bit set too. Edge ids from PickSubObjectPoints
// must not be tested here: edge 1 of triangle 5 is 0x40000005, the same number as the id of
// triangle 5.
bool IsTriangleId(int32_t id) { return id >= 0 && (id & CustomModel::kTriangleBit) != 0; }

Point3 Transformed(const Matrix& m, Point3 p) {
  m.TransformPoints(&p, 1);
  return p;
}

// The differences are taken in double, so that a short distance between large coordinates is not
// lost to float rounding.
double LengthSquared(const Point3& a, const Point3& b) {
  const double x = static_cast<double>(a.x) - b.x;
  const double y = static_cast<double>(a.y) - b.y;
  const double z = static_cast<double>(a.z) - b.z;
  return x * x + y * y + z * z;
}

// The squared distance in whole pixels between the projections of two world points.
double PixelDistanceSquared(const Point3& a, const Point3& b, const ScreenView& view) {
  Point2 sa;
  Point2 sb;
  ProjectToScreen(a, sa, view.viewRect, view.viewProjection);
  ProjectToScreen(b, sb, view.viewRect, view.viewProjection);
  // Each projection is rounded to a pixel before subtracting, so 10.4 and 9.6 both become 10 and
  // count as no distance.
  const double dx = static_cast<double>(std::lround(sa.x) - std::lround(sb.x));
  const double dy = static_cast<double>(std::lround(sa.y) - std::lround(sb.y));
  return std::min(dx * dx + dy * dy, 2147483647.0);
}

// Little-endian snapshot writing and reading.
template <typename T>
void PutRaw(std::vector<uint8_t>& out, size_t& at, const T& value) {
  // There is no bounds check here: the caller must have sized `out` for everything it is going to
  // write.
  std::memcpy(out.data() + at, &value, sizeof(T));
  at += sizeof(T);
}

template <typename T>
bool GetRaw(const std::vector<uint8_t>& in, size_t& at, T& value) {
  // When too few bytes are left, both the value and the position stay as they were.
  if (at + sizeof(T) > in.size()) return false;
  std::memcpy(&value, in.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

// Two triangles share at least two corner points.
bool ShareAnEdge(const CustomModelTri& a, const CustomModelTri& b) {
  // Corner order and direction play no part: (1, 2, 3) and (2, 1, 4) match at points 1 and 2 and
  // so share an edge.
  int equal = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) equal += a.v[i] == b.v[j] ? 1 : 0;
  }
  return equal >= 2;
}

// Textures are compared by pointer, so two untextured triangles match. Mapping values and flags
// such as both-sided are left out of the comparison.
bool SameMaterial(const CustomModelTri& a, const CustomModelTri& b) {
  return a.texture.get() == b.texture.get() && a.renderGroup == b.renderGroup &&
         std::fabs(a.metallic - b.metallic) < kEditSame &&
         std::fabs(a.roughness - b.roughness) < kEditSame &&
         std::fabs(a.emission - b.emission) < kEditSame &&
         std::fabs(a.transparency - b.transparency) < kEditSame &&
         std::fabs(a.shaderParm - b.shaderParm) < kEditSame;
}

}  // namespace

// ---- Queries ----------------------------------------------------------------------------

Point3 CustomModel::WorldPoint(int32_t index) const {
  // The root part's local matrix takes model space to the world, and invTransform_ is used for the
  // way back. The index is not checked, so callers must do that.
  return Transformed(model_->Root()->local, points_[static_cast<size_t>(index)].position);
}

// The indices come out in ascending order, which the smoothing command relies on when it writes
// its normals back.
std::vector<int32_t> CustomModel::SelectedTriangles() const {
  std::vector<int32_t> list;
  for (size_t i = 0; i < tris_.size(); ++i) {
    if (tris_[i].flags & CustomModelTri::kSelected) list.push_back(static_cast<int32_t>(i));
  }
  return list;
}

std::vector<int32_t> CustomModel::SelectedPoints() const {
  std::vector<int32_t> list;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].selected) list.push_back(static_cast<int32_t>(i));
  }
  return list;
}

std::vector<int32_t> CustomModel::GetTargetTriangles() const {
  if (!editMesh_) return {};
  // In point-edit mode without selected triangles the list is empty, so a panel edit then changes
  // nothing rather than the whole model.
  if (GetSceneServices().GetSubObjectMode()) return SelectedTriangles();
  std::vector<int32_t> list(tris_.size());
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int32_t>(i);
  return list;
}

// Half the length of the cross product of two edges, measured in the world so that the object's
// scale counts. Edges (3,0,0) and (0,4,0) give (0,0,12) and an area of 6.
double CustomModel::GetTriangleArea(const CustomModelTri& tri) const {
  Point3 p[3];
  for (int k = 0; k < 3; ++k) p[k] = WorldPoint(tri.v[k]);
  const double ax = static_cast<double>(p[1].x) - p[0].x;
  const double ay = static_cast<double>(p[1].y) - p[0].y;
  const double az = static_cast<double>(p[1].z) - p[0].z;
  const double bx = static_cast<double>(p[2].x) - p[0].x;
  const double by = static_cast<double>(p[2].y) - p[0].y;
  const double bz = static_cast<double>(p[2].z) - p[0].z;
  const double cx = ay * bz - az * by;
  const double cy = az * bx - ax * bz;
  const double cz = ax * by - ay * bx;
  return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

std::string CustomModel::GetMainTextureName() const {
  std::vector<std::string> names;
  std::vector<double> totals;
  for (const CustomModelTri& tri : tris_) {
    const std::string name = tri.texture ? tri.texture->name() : std::string();
    auto it = std::find_if(names.begin(), names.end(), [&](const std::string& known) {
      return platform::EqualsNoCase(known, name);
    });
    // The index is taken before the push, which may invalidate the iterator. For a new name it
    // equals the slot that the push then fills.
    const size_t at = static_cast<size_t>(it - names.begin());
    if (it == names.end()) {
      names.push_back(name);
      totals.push_back(0.0);
    }
    totals[at] += GetTriangleArea(tri);
  }
  std::string best;
  double largest = 0.0;
  for (size_t i = 0; i < names.size(); ++i) {
    // On a tie the texture met first wins. Untextured triangles add up under the empty name and
    // can win as well, and a model whose areas are all zero also gives an empty name.
    if (totals[i] > largest) {
      largest = totals[i];
      best = names[i];
    }
  }
  return best;
}

// ---- Planes and chains ------------------------------------------------------------------

void CustomModel::UpdatePlanesAndChains() {
  // Rebuilds from scratch the data that the picks and SelectConnected walk: world planes, and for
  // each point a linked list of the triangle corners that use it. The lists live in `next` of the
  // triangles, so no list is allocated per point.
  const Matrix& world = model_->Root()->local;
  pointTriHeads_.assign(points_.size(), -1);
  for (size_t i = 0; i < tris_.size(); ++i) {
    CustomModelTri& tri = tris_[i];
    Point3 w[3];
    for (int k = 0; k < 3; ++k)
      w[k] = Transformed(world, points_[static_cast<size_t>(tri.v[k])].position);
    tri.plane = Plane::FromPoints(w[0], w[1], w[2]);
    for (int k = 0; k < 3; ++k) {
      // Each corner is put in front of its point's chain. If point 5 is corner 0 of triangle 0 and
      // corner 2 of triangle 1, the head is first 0, then 0x80000001, and next[2] of triangle 1 is
      // 0. Links with corner 2 are negative, so the end must be tested as -1 and not as below
      // zero.
      int32_t& head = pointTriHeads_[static_cast<size_t>(tri.v[k])];
      tri.next[k] = head;
      head = static_cast<int32_t>(i) | static_cast<int32_t>(static_cast<uint32_t>(k) << 30);
    }
  }
  chainsStale_ = false;
}

// ---- Points and triangles as sub-objects ------------------------------------------------

int32_t CustomModel::MapToolTextId(int32_t /*toolId*/, int32_t textId) {
  // Swaps the help text just for triangle editing in point-edit mode; other texts pass through
  // unchanged.
  if (GetSceneServices().GetSubObjectMode() && textId == kPointSelectHelp &&
      editMode == kEditTriangles)
    return kTriangleSelectHelp;
  return textId;
}

ShapeSubObjectInfo* CustomModel::NewSubObjectInfo(int32_t id) {
  // The caller receives a newly allocated object. For a triangle or an index out of range just the
  // id is filled in, and the position keeps its default.
  auto* info = new ShapeSubObjectInfo;
  info->id = id;
  if (!IsTriangleId(id) && id >= 0 && static_cast<size_t>(id) < points_.size())
    info->point.position = WorldPoint(id);
  return info;
}

int32_t CustomModel::SelectSubObject(int32_t id, bool select) {
  if (id < 0) return 0;
  if (IsTriangleId(id)) {
    const size_t index = static_cast<size_t>(id & kEditIndexMask);
    if (index >= tris_.size()) return 0;
    uint32_t& flags = tris_[index].flags;
    // The result counts the sub-objects found, so it is 1 even if the selection state was already
    // the wanted one.
    flags = select ? flags | CustomModelTri::kSelected : flags & ~CustomModelTri::kSelected;
    return 1;
  }
  if (static_cast<size_t>(id) >= points_.size()) return 0;
  points_[static_cast<size_t>(id)].selected = select ? 1 : 0;
  return 1;
}

bool CustomModel::RestoreSubObject(ShapeSubObjectInfo& info) {
  if (IsTriangleId(info.id) || info.id < 0 || static_cast<size_t>(info.id) >= points_.size())
    return false;
  Point3& position = points_[static_cast<size_t>(info.id)].position;
  // The stored position is a world position, so the point it yields depends on the object's
  // transform at the time of the restore.
  const Point3 next = Transformed(invTransform_, info.point.position);
  const bool same = std::fabs(next.x - position.x) < kEditSame &&
                    std::fabs(next.y - position.y) < kEditSame &&
                    std::fabs(next.z - position.z) < kEditSame;
  // The exact position is written even when it lies within the tolerance, which removes small
  // rounding remains; the rebuild is skipped in that case.
  position = next;
  if (same) return false;
  chainsStale_ = true;
  MarkDirty(kDirtyFull);
  return true;
}

Point3 CustomModel::GetSubObjectPosition(int32_t id, int32_t /*argument*/) {
  // A triangle id or an index out of range gives a default point, so the caller cannot tell a
  // failure from the position itself.
  if (IsTriangleId(id) || id < 0 || static_cast<size_t>(id) >= points_.size()) return {};
  return WorldPoint(id);
}

bool CustomModel::IsSubObjectSelected(int32_t id) {
  if (id < 0) return false;
  if (IsTriangleId(id)) {
    const size_t index = static_cast<size_t>(id & kEditIndexMask);
    return index < tris_.size() && (tris_[index].flags & CustomModelTri::kSelected) != 0;
  }
  return static_cast<size_t>(id) < points_.size() && points_[static_cast<size_t>(id)].selected;
}

void CustomModel::ClearSubSelection() {
  // Clears just the kind being edited. Outside triangle mode, including no edit mode at all, that
  // is the points, and selected triangles keep their flag.
  if (editMode == kEditTriangles) {
    for (CustomModelTri& tri : tris_) tri.flags &= ~CustomModelTri::kSelected;
  } else {
    for (CustomModelPoint& point : points_) point.selected = 0;
  }
}

// Counts what ListSubObjects lists in the same mode, so the two must change together.
int32_t CustomModel::GetPointCount() {
  return static_cast<int32_t>(editMode == kEditTriangles ? tris_.size() : points_.size());
}

void CustomModel::ListSubObjects(std::vector<int32_t>& ids) {
  if (editMode == kEditTriangles) {
    for (size_t i = 0; i < tris_.size(); ++i) ids.push_back(static_cast<int32_t>(i) | kTriangleBit);
  } else {
    for (size_t i = 0; i < points_.size(); ++i) ids.push_back(static_cast<int32_t>(i));
  }
}

bool CustomModel::CanDeletePoints(const std::vector<SubObjectEntry>& entries) {
  // Signed arithmetic keeps a list longer than the mesh from wrapping round to a huge count. One
  // triangle or three points must remain: of 6 points 3 may go, as 3 > 2, but not 4.
  const auto n = static_cast<int64_t>(entries.size());
  if (editMode == kEditTriangles) return static_cast<int64_t>(tris_.size()) - n > 0;
  return static_cast<int64_t>(points_.size()) - n > 2;
}

void CustomModel::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                                 ShapeSubObjectInfo& result, bool /*rotateHandles*/) {
  if (IsTriangleId(start.id) || start.id < 0 || static_cast<size_t>(start.id) >= points_.size())
    return;
  Point3 next;
  // Looks just at the translation row of the matrix: a shift in y with none in x and z counts as a
  // vertical move.
  const bool vertical = std::fabs(move.m[3][0]) < kEditSame &&
                        std::fabs(move.m[3][2]) < kEditSame && std::fabs(move.m[3][1]) >= kEditSame;
  if (vertical) {
    // The height is measured from the start of the drag while x and z stay where the point is now.
    // A start height of 20 moved by 5 gives 25, and 3590 moved by 20 stops at 3600.
    const Point3 now = WorldPoint(start.id);
    next = {now.x,
            std::clamp(start.point.position.y + move.m[3][1], -kEditMaxHeight, kEditMaxHeight),
            now.z};
  } else {
    // The move is applied to the start position, not to the present one, so repeated calls during
    // a drag do not add up.
    next = Transformed(move, start.point.position);
  }
  result.id = start.id;
  result.point.position = next;
  // The result above carries the world position, whereas the mesh keeps its points in model space.
  points_[static_cast<size_t>(start.id)].position = Transformed(invTransform_, next);
  chainsStale_ = true;
  MarkDirty(kDirtyFull);
}

// ---- Picks ------------------------------------------------------------------------------

void CustomModel::PickSubObjectHandles(PickRecord& pick, const ScreenView& view) {
  // After a mesh change the planes and chain heads may not match the triangles, and a walk could
  // then use wrong indices. Picks find nothing until the update has rebuilt them.
  if (chainsStale_ || !editMesh_) return;
  if (editMode == kEditTriangles) {
    PickTriangles(pick, platform::IsKeyDown(platform::Vk::kControl),
                  platform::IsKeyDown(platform::Vk::kShift));
  } else {
    PickPoints(pick, view);
  }
}

// Finds the one point nearest to the pick segment in world distance and tests just that one
// against the pixel tolerance. A point that is nearer on the screen but farther in the world is
// not considered.
void CustomModel::PickPoints(PickRecord& pick, const ScreenView& view) {
  const Point3 s = pick.start;
  const Point3 e = pick.end;
  const double dx = static_cast<double>(e.x) - s.x;
  const double dy = static_cast<double>(e.y) - s.y;
  const double dz = static_cast<double>(e.z) - s.z;
  const double length2 = dx * dx + dy * dy + dz * dz;
  double best = kEditFar * kEditFar;
  int32_t winner = -1;
  Point3 nearest;
  Point3 winnerWorld;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Point3 w = WorldPoint(static_cast<int32_t>(i));
    double t = 0.0;
    // A segment without length keeps t at 0, which avoids a division by zero and measures from its
    // start. Otherwise a ray from (0,0,0) to (0,0,10) and a point (1,0,4) give t = 40 / 100 = 0.4
    // and a squared distance of 1.
    if (length2 != 0.0) {
      t = ((w.x - s.x) * dx + (w.y - s.y) * dy + (w.z - s.z) * dz) / length2;
      t = std::clamp(t, 0.0, 1.0);
    }
    const Point3 c{static_cast<float>(s.x + t * dx), static_cast<float>(s.y + t * dy),
                   static_cast<float>(s.z + t * dz)};
    const double d2 = LengthSquared(w, c);
    if (d2 < best) {
      best = d2;
      winner = static_cast<int32_t>(i);
      nearest = c;
      winnerWorld = w;
    }
  }
  if (winner < 0) return;
  // Both sides are squared pixel distances, so no root is needed.
  if (PixelDistanceSquared(nearest, winnerWorld, view) >=
      GetShapeEditSettings().pointPickTolerance2)
    return;
  const auto distance = static_cast<float>(std::sqrt(LengthSquared(s, nearest)));
  // The hit is added just when it is nearer than the best one already on the pick, which other
  // objects may have set.
  if (distance < pick.bestDistance) pick.AddHit(this, nearest, {0, 1, 0}, distance, winner, 0);
}

void CustomModel::PickTriangles(PickRecord& pick, bool onlyClicked, bool keepState) {
  // The ray is brought into model space once, which saves transforming the corners of each
  // triangle.
  const Point3 s = Transformed(invTransform_, pick.start);
  const Point3 e = Transformed(invTransform_, pick.end);
  Point3 direction = e - s;
  float limit = std::sqrt(Dot(direction, direction));
  // Written as a negation so that NaN is refused along with a zero length, before the division
  // below.
  if (!(limit > 0.0f)) return;
  direction = direction * (1.0f / limit);
  const Matrix& world = model_->Root()->local;
  double best = kEditFar;
  int32_t candidate = -1;
  Point3 hitWorld;
  for (size_t i = 0; i < tris_.size(); ++i) {
    const CustomModelTri& tri = tris_[i];
    const bool cull = (tri.flags & CustomModelTri::kBothSides) == 0;
    Point3 h;
    if (!IntersectRayTriangle(s, direction, limit, cull,
                              points_[static_cast<size_t>(tri.v[0])].position,
                              points_[static_cast<size_t>(tri.v[1])].position,
                              points_[static_cast<size_t>(tri.v[2])].position, &h))
      continue;
    const Point3 w = Transformed(world, h);
    // Candidates are ranked by world distance, the measure the pick uses. A scale that differs per
    // axis makes model-space lengths unsuitable for that.
    const double m = std::sqrt(LengthSquared(pick.start, w));
    if (m < best) {
      best = m;
      candidate = static_cast<int32_t>(i);
      hitWorld = w;
      // Shortens the ray to this hit for the remaining triangles. The limit is a model-space
      // length, unlike `best`.
      limit = static_cast<float>(std::sqrt(LengthSquared(h, s)));
    }
  }
  if (candidate < 0) return;
  const auto distance = static_cast<float>(best);
  // A pick flagged for the first hit gets one triangle, as does a click with `onlyClicked`; other
  // picks get the whole flat face.
  const bool collecting = (pick.flags & PickRecord::kFirstHit) == 0;
  if (!collecting || onlyClicked) {
    pick.AddHit(this, hitWorld, {0, 1, 0}, distance, candidate | kTriangleBit, 0);
    return;
  }
  CollectFlatFace(pick, candidate, hitWorld, distance, keepState);
}

// Flood fill from the clicked triangle over the corner chains, so the chains and planes must be
// current. It uses `mark` as its visited flag, the same scratch field that SelectConnected
// overwrites.
void CustomModel::CollectFlatFace(PickRecord& pick, int32_t picked, const Point3& hit,
                                  float distance, bool keepState) {
  for (CustomModelTri& tri : tris_) tri.mark = -1;
  const CustomModelTri& seed = tris_[static_cast<size_t>(picked)];
  std::vector<int32_t> stack{picked};
  std::vector<int32_t> face;
  while (!stack.empty()) {
    const int32_t t = stack.back();
    stack.pop_back();
    CustomModelTri& tri = tris_[static_cast<size_t>(t)];
    // A triangle can be put on the stack by several neighbours before its turn comes; the repeats
    // are dropped here.
    if (tri.mark != -1) continue;
    tri.mark = 1;
    face.push_back(t);
    for (int k = 0; k < 3; ++k) {
      for (int32_t corner = pointTriHeads_[static_cast<size_t>(tri.v[k])]; corner != -1;) {
        const int32_t u = corner & kEditIndexMask;
        // The shift is done unsigned because a link with corner 2 is negative, and a signed shift
        // would bring sign bits into the corner number.
        const int c = static_cast<int>(static_cast<uint32_t>(corner) >> 30);
        const CustomModelTri& other = tris_[static_cast<size_t>(u)];
        // The walk steps on before the tests below, since each `continue` would otherwise stay at
        // the same link for good.
        corner = other.next[c];
        if (other.mark != -1 || other.texture.get() != seed.texture.get()) continue;
        // Planes are compared with the clicked triangle and not with the neighbour, so small bends
        // cannot add up round a curved surface. For unit normals 0.9998 allows about 1.1 degrees,
        // and the plane offsets must differ by less than one unit.
        const float facing = other.plane.a * seed.plane.a + other.plane.b * seed.plane.b +
                             other.plane.c * seed.plane.c;
        if (facing < 0.9998f || std::fabs(other.plane.d - seed.plane.d) >= 1.0f) continue;
        // The chains also lead to triangles that touch at a single point, and these do not
        // continue the face.
        if (!ShareAnEdge(tri, other)) continue;
        // Comparing with the current triangle is enough: each triangle was admitted with the state
        // of the one before it, back to the clicked one.
        if (keepState &&
            (other.flags & CustomModelTri::kSelected) != (tri.flags & CustomModelTri::kSelected))
          continue;
        stack.push_back(u);
      }
    }
  }
  // The whole face belongs to one click, so its triangles all report the same hit point and
  // distance.
  for (int32_t t : face) pick.AddHit(this, hit, {0, 1, 0}, distance, t | kTriangleBit, 0);
}

void CustomModel::PickSubObjectPoints(PickRecord& pick, const ScreenView& view) {
  if (editMode != kEditPoints || chainsStale_ || !editMesh_) return;
  Matrix inverse = model_->Root()->local;
  inverse.Invert();
  const Matrix& world = model_->Root()->local;
  const Point3 s = Transformed(inverse, pick.start);
  const Point3 e = Transformed(inverse, pick.end);
  // Squared model-space distance from the ray's start, beyond which edges are ignored. A hit
  // already on the pick bounds it, so edges behind that hit cannot win.
  double limit =
      pick.hit ? LengthSquared(s, Transformed(inverse, pick.hitPoint)) : kEditFar * kEditFar;
  // Edges more than one unit behind the first surface of the model are hidden.
  PickRecord surface(pick.start, pick.end, 0x7FFF0000, nullptr, nullptr, nullptr, 1);
  model_->Pick(surface, this);
  if (surface.hit)
    limit = std::min(limit,
                     LengthSquared(s, Transformed(inverse, surface.hitPoint + surface.direction)));
  const double tolerance = GetShapeEditSettings().outlinePickTolerance2;
  int32_t candidate = -1;
  Point3 onEdge;
  for (size_t i = 0; i < tris_.size(); ++i) {
    const CustomModelTri& tri = tris_[i];
    for (int k = 0; k < 3; ++k) {
      const Point3& a = points_[static_cast<size_t>(tri.v[k])].position;
      const Point3& b = points_[static_cast<size_t>(tri.v[(k + 1) % 3])].position;
      Point3 r;
      Point3 q;
      float rs = 0.0f;
      float qs = 0.0f;
      if (!ClosestPointsOfLines(s, e, a, b, r, q, &rs, &qs, true)) continue;
      const double along = LengthSquared(r, s);
      // Among the edges within the pixel tolerance the one nearest along the ray wins, because
      // `limit` shrinks with each accepted edge; the edge closest to the cursor may lose to one in
      // front of it.
      if (!(along < limit)) continue;
      const Point3 rw = Transformed(world, r);
      const Point3 qw = Transformed(world, q);
      if (PixelDistanceSquared(rw, qw, view) >= tolerance) continue;
      // Packs the triangle with the corner where the edge starts, the form InsertShapePoint takes
      // apart. Edge 2 of triangle 7, from corner 2 to corner 0, becomes 0x80000007, which is
      // negative; the test for no candidate therefore compares with -1.
      candidate = static_cast<int32_t>(i) | static_cast<int32_t>(static_cast<uint32_t>(k) << 30);
      onEdge = qw;
      limit = along;
    }
  }
  if (candidate == -1) return;
  const auto distance = static_cast<float>(std::sqrt(LengthSquared(onEdge, pick.start)));
  pick.AddHit(this, onEdge, {0, 1, 0}, distance, candidate, 0);
}

Box2 CustomModel::GetSubObjectScreenRect(RenderPass& pass, int32_t id) {
  const ScreenView view = ScreenViewOf(pass);
  Box2 rect;
  auto add = [&](int32_t point) {
    Point2 screen;
    // A point in front of the near plane has no usable screen position and is left out. If that
    // applies to each corner, the rectangle keeps its initial state.
    if (ProjectToScreen(WorldPoint(point), screen, view.viewRect, view.viewProjection) & kClipNear)
      return;
    rect.AddPoint(static_cast<float>(std::lround(screen.x)),
                  static_cast<float>(std::lround(screen.y)));
  };
  if (IsTriangleId(id)) {
    const size_t index = static_cast<size_t>(id & kEditIndexMask);
    if (index < tris_.size()) {
      for (int32_t v : tris_[index].v) add(v);
    }
  } else if (id >= 0 && static_cast<size_t>(id) < points_.size()) {
    add(id);
  }
  return rect;
}

// ---- Insertion and deletion -------------------------------------------------------------

int32_t CustomModel::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  const auto t0 = static_cast<size_t>(id & kEditIndexMask);
  const auto k = static_cast<int>(static_cast<uint32_t>(id) >> 30);
  // An id of -1 unpacks to corner 3 and is refused here. Failing before the snapshot leaves the
  // undo record untouched.
  if (!editMesh_ || t0 >= tris_.size() || k > 2) return -1;
  // The snapshot must come before the first change, as undoing restores the whole mesh from it.
  SaveSnapshot(undo);
  const int32_t a = tris_[t0].v[k];
  const int32_t b = tris_[t0].v[(k + 1) % 3];
  const Point3 q = Transformed(invTransform_, position);
  const Point3& pa = points_[static_cast<size_t>(a)].position;
  const Point3& pb = points_[static_cast<size_t>(b)].position;
  const double d[3] = {static_cast<double>(pb.x) - pa.x, static_cast<double>(pb.y) - pa.y,
                       static_cast<double>(pb.z) - pa.z};
  const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double s = 0.0;
  if (length2 != 0.0) {
    // Projects the wanted position onto the edge, so that the new point lies on it and does not
    // bend the surface. For an edge from (0,0,0) to (10,0,0) and a position (4,1,0), s is 40 / 100
    // = 0.4 and the point is (4,0,0).
    s = ((q.x - pa.x) * d[0] + (q.y - pa.y) * d[1] + (q.z - pa.z) * d[2]) / length2;
    s = std::clamp(s, 0.0, 1.0);
  }
  const Point3 added{static_cast<float>(pa.x + d[0] * s), static_cast<float>(pa.y + d[1] * s),
                     static_cast<float>(pa.z + d[2] * s)};
  const auto n = static_cast<int32_t>(points_.size());
  // The position has to be complete by now: the push can move the array and leave `pa` and `pb`
  // dangling. The 1 makes the new point selected.
  points_.push_back({added, 1});

  // The triangles to split are collected first, because splitting appends to the list being
  // searched. Both directions of the edge are tested, since neighbours usually run along a shared
  // edge in opposite ways.
  std::vector<size_t> split;
  for (size_t i = 0; i < tris_.size(); ++i) {
    const CustomModelTri& tri = tris_[i];
    for (int c = 0; c < 3; ++c) {
      const int32_t from = tri.v[c];
      const int32_t to = tri.v[(c + 1) % 3];
      if ((from == a && to == b) || (from == b && to == a)) {
        split.push_back(i);
        break;
      }
    }
  }
  const auto f = static_cast<float>(s);
  for (size_t i : split) {
    // A full copy serves as the source of the old values and becomes the second half. Neighbours
    // may hold a and b in either order, so their corners are looked up per triangle.
    CustomModelTri copy = tris_[i];
    int ca = 0;
    int cb = 0;
    for (int c = 0; c < 3; ++c) {
      if (copy.v[c] == a) ca = c;
      if (copy.v[c] == b) cb = c;
    }
    // The fraction runs from a to b, and so must each blend. Normals that cancel out give a zero
    // vector, which is left as it is.
    Point3 normal = copy.normal[ca] + (copy.normal[cb] - copy.normal[ca]) * f;
    if (Dot(normal, normal) != 0.0f) normal.Normalize();
    const float u = copy.uv[ca][0] + (copy.uv[cb][0] - copy.uv[ca][0]) * f;
    const float v = copy.uv[ca][1] + (copy.uv[cb][1] - copy.uv[ca][1]) * f;
    CustomModelTri& tri = tris_[i];
    // Triangle (a, b, c) becomes (n, b, c) here and its copy (a, n, c), so both halves keep the
    // winding. The reference `tri` must not be used after the push below, which may move the
    // array.
    tri.v[ca] = n;
    tri.normal[ca] = normal;
    tri.uv[ca][0] = u;
    tri.uv[ca][1] = v;
    copy.v[cb] = n;
    copy.normal[cb] = normal;
    copy.uv[cb][0] = u;
    copy.uv[cb][1] = v;
    // New triangles go to the end, so the indices gathered in `split` and those of the other
    // triangles stay valid.
    tris_.push_back(std::move(copy));
  }
  chainsStale_ = true;
  MarkDirty(kDirtyFull);
  return n;
}

void CustomModel::UndoInsertShapePoint(const PropExtra& undo) { RestoreSnapshot(undo); }

void CustomModel::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                                    std::vector<PropExtra>& undo) {
  if (entries.empty()) return;
  if (undo.empty()) undo.resize(1);
  // One snapshot covers the whole deletion, however many entries there are, and is taken before
  // anything is removed.
  SaveSnapshot(undo.front());
  // The first entry decides for the whole list: all entries are treated as triangles or all as
  // points.
  if (IsTriangleId(entries.front().id)) {
    std::vector<uint8_t> doomed(tris_.size(), 0);
    for (const SubObjectEntry& entry : entries) {
      const auto index = static_cast<size_t>(entry.id & kEditIndexMask);
      // Marking by index makes a repeated entry harmless and drops indices out of range.
      if (index < doomed.size()) doomed[index] = 1;
    }
    std::vector<CustomModelTri> kept;
    kept.reserve(tris_.size());
    for (size_t i = 0; i < tris_.size(); ++i) {
      if (!doomed[i]) kept.push_back(std::move(tris_[i]));
    }
    tris_ = std::move(kept);
    // Removes the points that just the deleted triangles used, and renumbers the corners of the
    // rest.
    CompactPoints(nullptr);
  } else {
    std::vector<uint8_t> marks(points_.size(), 0);
    for (const SubObjectEntry& entry : entries) {
      if (entry.id >= 0 && static_cast<size_t>(entry.id) < marks.size())
        marks[static_cast<size_t>(entry.id)] = 1;
    }
    std::vector<CustomModelTri> kept;
    kept.reserve(tris_.size());
    for (CustomModelTri& tri : tris_) {
      // One deleted corner removes the whole triangle; the hole is not filled.
      const bool uses = marks[static_cast<size_t>(tri.v[0])] ||
                        marks[static_cast<size_t>(tri.v[1])] ||
                        marks[static_cast<size_t>(tri.v[2])];
      if (!uses) kept.push_back(std::move(tri));
    }
    tris_ = std::move(kept);
    // The triangles must be gone first: a corner still on a marked point would be renumbered to
    // -1. Neighbouring points left without a triangle are dropped here as well.
    CompactPoints(&marks);
  }
  MarkDirty(kDirtyFull);
}

void CustomModel::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  if (!undo.empty()) RestoreSnapshot(undo.back());
}

void CustomModel::CompactPoints(const std::vector<uint8_t>* marks) {
  std::vector<uint8_t> used(points_.size(), 0);
  for (const CustomModelTri& tri : tris_) {
    for (int32_t v : tri.v) used[static_cast<size_t>(v)] = 1;
  }
  // Maps old indices to new ones. With points 1 and 3 of five unused it holds 0, -1, 1, -1, 2, and
  // triangle (0, 2, 4) becomes (0, 1, 2).
  std::vector<int32_t> renumbered(points_.size(), -1);
  std::vector<CustomModelPoint> kept;
  kept.reserve(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    const bool marked = marks && i < marks->size() && (*marks)[i];
    if (marked || !used[i]) continue;
    renumbered[i] = static_cast<int32_t>(kept.size());
    kept.push_back({points_[i].position, 0});
  }
  points_ = std::move(kept);
  for (CustomModelTri& tri : tris_) {
    // Relies on the caller having removed the triangles at marked points; the remaining corners
    // then map to a kept point.
    for (int32_t& v : tri.v) v = renumbered[static_cast<size_t>(v)];
  }
  chainsStale_ = true;
}

// ---- Snapshots --------------------------------------------------------------------------

void CustomModel::SaveSnapshot(PropExtra& record) const {
  // Distinct textures are gathered by pointer, and each triangle stores an index into them.
  // Untextured triangles share one entry with an empty name.
  std::vector<const Texture*> textures;
  std::vector<int32_t> textureOf(tris_.size());
  std::u16string names;
  for (size_t i = 0; i < tris_.size(); ++i) {
    const Texture* texture = tris_[i].texture.get();
    auto it = std::find(textures.begin(), textures.end(), texture);
    textureOf[i] = static_cast<int32_t>(it - textures.begin());
    if (it != textures.end()) continue;
    // Tests the texture list and not the name text, so that an empty first name still gets its
    // separator and the later names keep their positions.
    if (!textures.empty()) names.push_back(u'\n');
    names += platform::Utf8ToUtf16(texture ? texture->name() : std::string());
    textures.push_back(texture);
  }
  if (record.buffers.empty()) record.buffers.resize(1);
  std::vector<uint8_t>& out = record.buffers.front();
  // In bytes: 12 for the three counts, 12 per point, 128 per triangle, 2 per name character and 2
  // zero bytes as the end. Four points, two triangles and the name "oak" take 12 + 48 + 256 + 6 +
  // 2 = 324. PutRaw does not check, so a new field must be added to this size, to
  // kSnapshotTriangleBytes and to the reader.
  out.assign(2 * (names.size() + 64 * tris_.size() + 6 * points_.size() + 7), 0);
  size_t at = 0;
  PutRaw(out, at, static_cast<int32_t>(points_.size()));
  PutRaw(out, at, static_cast<int32_t>(tris_.size()));
  PutRaw(out, at, static_cast<int32_t>(textures.size()));
  // Just positions are stored, so restored points come back unselected; the selection of triangles
  // travels in their flags.
  for (const CustomModelPoint& point : points_) {
    PutRaw(out, at, point.position.x);
    PutRaw(out, at, point.position.y);
    PutRaw(out, at, point.position.z);
  }
  for (size_t i = 0; i < tris_.size(); ++i) {
    const CustomModelTri& tri = tris_[i];
    for (int32_t v : tri.v) PutRaw(out, at, v);
    for (const auto& corner : tri.uv) {
      PutRaw(out, at, corner[0]);
      PutRaw(out, at, corner[1]);
    }
    for (const Point3& n : tri.normal) {
      PutRaw(out, at, n.x);
      PutRaw(out, at, n.y);
      PutRaw(out, at, n.z);
    }
    for (float value : {tri.mapAngle, tri.mapWidth, tri.mapHeight, tri.mapOffsetX, tri.mapOffsetY,
                        tri.mapFlipH, tri.mapFlipV})
      PutRaw(out, at, value);
    PutRaw(out, at, textureOf[i]);
    for (float value :
         {tri.metallic, tri.roughness, tri.emission, tri.transparency, tri.shaderParm})
      PutRaw(out, at, value);
    // Keeps the low 16 bits, which hold the flags defined so far (up to 0x40); a flag above 0x8000
    // would be lost.
    PutRaw(out, at, static_cast<uint16_t>(tri.flags & 0xFFFFu));
    PutRaw(out, at, static_cast<uint16_t>(static_cast<uint32_t>(tri.renderGroup) & 0xFFFFu));
  }
  for (char16_t c : names) PutRaw(out, at, static_cast<uint16_t>(c));
}

void CustomModel::RestoreSnapshot(const PropExtra& record) {
  if (record.buffers.empty() || record.buffers.front().empty()) return;
  const std::vector<uint8_t>& in = record.buffers.front();
  size_t at = 0;
  int32_t pointCount = 0;
  int32_t triCount = 0;
  int32_t textureCount = 0;
  // The early returns here and below leave the present mesh untouched, as it is replaced just at
  // the very end.
  if (!GetRaw(in, at, pointCount) || !GetRaw(in, at, triCount) || !GetRaw(in, at, textureCount) ||
      pointCount < 0 || triCount < 0 || textureCount < 0)
    return;
  const size_t body =
      12 * static_cast<size_t>(pointCount) + kSnapshotTriangleBytes * static_cast<size_t>(triCount);
  // Checks points, triangles and the end mark in one go, which is why the results of the later
  // reads are ignored.
  if (at + body + 2 > in.size()) return;
  std::u16string names;
  for (size_t i = at + body; i + 1 < in.size(); i += 2) {
    uint16_t c = 0;
    std::memcpy(&c, in.data() + i, 2);
    if (c == 0) break;
    names.push_back(static_cast<char16_t>(c));
  }
  std::vector<ResRef<Texture>> textures;
  size_t start = 0;
  for (int32_t i = 0; i < textureCount; ++i) {
    // The last name has no separator after it, so a failed search is cut back to the end of the
    // text. In "oak\nbrick" the names span 0 to 3 and 4 to 9.
    const size_t end = std::min(names.find(u'\n', start), names.size());
    textures.emplace_back(GetTexture(platform::Utf16ToUtf8(names.substr(start, end - start)), 0));
    start = end + 1;
  }

  std::vector<CustomModelPoint> points(static_cast<size_t>(pointCount));
  for (CustomModelPoint& point : points) {
    GetRaw(in, at, point.position.x);
    GetRaw(in, at, point.position.y);
    GetRaw(in, at, point.position.z);
  }
  std::vector<CustomModelTri> tris(static_cast<size_t>(triCount));
  for (CustomModelTri& tri : tris) {
    for (int32_t& v : tri.v) {
      GetRaw(in, at, v);
      // A corner outside the point list falls back to point 0, because corners are used as indices
      // elsewhere without a check.
      if (v < 0 || v >= pointCount) v = 0;
    }
    for (auto& corner : tri.uv) {
      GetRaw(in, at, corner[0]);
      GetRaw(in, at, corner[1]);
    }
    for (Point3& n : tri.normal) {
      GetRaw(in, at, n.x);
      GetRaw(in, at, n.y);
      GetRaw(in, at, n.z);
    }
    for (float* value : {&tri.mapAngle, &tri.mapWidth, &tri.mapHeight, &tri.mapOffsetX,
                         &tri.mapOffsetY, &tri.mapFlipH, &tri.mapFlipV})
      GetRaw(in, at, *value);
    int32_t texture = 0;
    GetRaw(in, at, texture);
    // An index outside the list leaves the triangle without a texture.
    if (texture >= 0 && texture < textureCount)
      tri.texture = textures[static_cast<size_t>(texture)];
    for (float* value :
         {&tri.metallic, &tri.roughness, &tri.emission, &tri.transparency, &tri.shaderParm})
      GetRaw(in, at, *value);
    uint16_t flags = 0;
    int16_t group = 0;
    GetRaw(in, at, flags);
    GetRaw(in, at, group);
    tri.flags = flags;
    // Read signed, so that a group of -1 (no group of its own) comes back as it was.
    tri.renderGroup = group;
  }
  // Planes, chain links and marks are not part of the record; marking the chains stale holds picks
  // back until they are rebuilt for the restored mesh.
  points_ = std::move(points);
  tris_ = std::move(tris);
  editMesh_ = true;
  chainsStale_ = true;
  MarkDirty(kDirtyFull);
}

// ---- Selection commands -----------------------------------------------------------------

void CustomModel::SelectConnected() {
  // Rebuilds the chains at once when they are out of date, instead of waiting for the next update
  // as the picks do.
  if (chainsStale_) UpdatePlanesAndChains();
  for (CustomModelTri& tri : tris_) tri.mark = -1;
  // The list is taken before the walks add to the selection, so each triangle selected at the
  // start is walked from once.
  const std::vector<int32_t> seeds = SelectedTriangles();
  for (size_t i = 0; i < seeds.size(); ++i) {
    const auto group = static_cast<int32_t>(i);
    std::vector<int32_t> stack{seeds[i]};
    while (!stack.empty()) {
      const int32_t t = stack.back();
      stack.pop_back();
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      if (tri.mark == group) continue;
      tri.mark = group;
      for (int k = 0; k < 3; ++k) {
        for (int32_t corner = pointTriHeads_[static_cast<size_t>(tri.v[k])]; corner != -1;) {
          const int32_t u = corner & kEditIndexMask;
          CustomModelTri& other = tris_[static_cast<size_t>(u)];
          // `other` has to be fetched before this step, since the link to follow is stored in that
          // triangle.
          corner = other.next[static_cast<uint32_t>(corner) >> 30];
          // Selecting a triangle as it is pushed keeps it from being pushed twice. One shared
          // point is enough to go on, unlike in CollectFlatFace, which asks for a common edge.
          if (other.mark != -1 || (other.flags & CustomModelTri::kSelected) ||
              other.texture.get() != tri.texture.get())
            continue;
          other.flags |= CustomModelTri::kSelected;
          stack.push_back(u);
        }
      }
    }
  }
}

void CustomModel::SelectSameMaterial() {
  // One representative per distinct material among the selected triangles, so that the pass over
  // the mesh compares with few keys.
  std::vector<const CustomModelTri*> keys;
  for (const CustomModelTri& tri : tris_) {
    if (!(tri.flags & CustomModelTri::kSelected)) continue;
    const bool known = std::any_of(keys.begin(), keys.end(), [&](const CustomModelTri* key) {
      return SameMaterial(*key, tri);
    });
    if (!known) keys.push_back(&tri);
  }
  // The keys point into the triangles, whose material values do not change here.
  std::vector<uint8_t> selected(tris_.size(), 0);
  // The outcome is worked out for the whole mesh before a flag changes. With one oak and one brick
  // triangle selected, the triangles matching either of them end up selected; with no selection
  // there are no keys and nothing is selected.
  for (size_t i = 0; i < tris_.size(); ++i) {
    selected[i] = std::any_of(keys.begin(), keys.end(), [&](const CustomModelTri* key) {
      return SameMaterial(*key, tris_[i]);
    });
  }
  for (size_t i = 0; i < tris_.size(); ++i) {
    tris_[i].flags = selected[i] ? tris_[i].flags | CustomModelTri::kSelected
                                 : tris_[i].flags & ~CustomModelTri::kSelected;
  }
}

// ---- Reflection -------------------------------------------------------------------------

void CustomModel::TransformShape(const Matrix& matrix) {
  // The mirroring below works on the editable points, so they have to exist first.
  BuildEditMesh();
  const float toRadians = static_cast<float>(kPi / 180.0);
  // Builds the object's placement from its rotations and position, without the scale, and appends
  // the given matrix. The new position and angles are then read back from the product.
  Matrix r;
  r.RotateZ(Angles.z * toRadians);
  r.RotateX(-Angles.x * toRadians);
  r.RotateY(-Angles.y * toRadians);
  r.Translate(Pos);
  r.Multiply(matrix);
  Pos = {r.m[3][0], r.m[3][1], r.m[3][2]};
  Point3 axis{r.m[2][0], r.m[2][1], r.m[2][2]};
  // Three rotations cannot express a reflection. The turned axis gives angles for a pure rotation,
  // and the points take over the mirror that is left.
  if (r.IsMirrored()) axis = axis * -1.0f;
  const float pitch = GetPitch(axis);
  const float heading = GetHeadingXZ(axis);
  // Undoes heading and pitch on a copy, so that what remains is the turn about z, read from the x
  // axis as `bank`. The two steps use the new Angles.y and Angles.x with the signs opposite to
  // those in the matrix built above.
  Matrix rest = r;
  rest.RotateY(-(heading + static_cast<float>(kPi / 2)));
  rest.RotateX(-pitch);
  const float bank = GetAngle2D(rest.m[0][0], rest.m[0][1]);
  const float toDegrees = static_cast<float>(180.0 / kPi);
  Angles.x = WrapDegrees(-pitch * toDegrees);
  Angles.y = WrapDegrees(-(heading + static_cast<float>(kPi / 2)) * toDegrees);
  Angles.z = WrapDegrees(bank * toDegrees);
  // The points take one mirror along the model's z axis.
  MirrorMesh(Mirror & 1, Mirror & 2, Mirror & 4);
  // The first MirrorMesh call takes off the present mirrors and the second puts on the new set, so
  // the net change is z alone. With Mirror 1 the first call mirrors x, the value becomes 5, and
  // the second mirrors x and z.
  Mirror ^= 4u;
  MirrorMesh(Mirror & 1, Mirror & 2, Mirror & 4);
  // Comes last because it computes the object matrix from the position and angles set above.
  UpdateTransform();
}

// ---- Height of the selected points ------------------------------------------------------

std::string CustomModel::PointHeightText() const {
  if (!GetSceneServices().GetSubObjectMode()) return Prop::kNoSelText;
  const std::vector<int32_t> selected = SelectedPoints();
  if (selected.empty()) return Prop::kNoSelText;
  // Heights are compared with that of the first selected point, in the world and not in model
  // space, as the object may be turned or scaled.
  const float first = WorldPoint(selected.front()).y;
  for (int32_t p : selected) {
    if (std::fabs(WorldPoint(p).y - first) >= kEditSame) return {};
  }
  return FormatFixed(first, 6);
}

void CustomModel::GetPointHeight(std::string& value, PropExtra* extra) const {
  value = PointHeightText();
  if (!extra) return;
  if (extra->buffers.empty()) extra->buffers.resize(1);
  std::vector<uint8_t>& out = extra->buffers.front();
  const std::vector<int32_t> selected =
      GetSceneServices().GetSubObjectMode() ? SelectedPoints() : std::vector<int32_t>{};
  // Four bytes for the count, then 17 per point: index 4, position 12, selection 1. Two points
  // take 38 bytes. With nothing selected a count of 0 is still written, so the buffer is not
  // empty.
  out.assign(4 + selected.size() * 17, 0);
  size_t at = 0;
  PutRaw(out, at, static_cast<int32_t>(selected.size()));
  for (int32_t p : selected) {
    const CustomModelPoint& point = points_[static_cast<size_t>(p)];
    PutRaw(out, at, p);
    // Stored in model space, so that undoing puts back the exact values without passing through
    // the object matrix.
    PutRaw(out, at, point.position.x);
    PutRaw(out, at, point.position.y);
    PutRaw(out, at, point.position.z);
    PutRaw(out, at, point.selected);
  }
}

void CustomModel::SetPointHeight(const std::string& value, PropExtra* extra) {
  // A filled buffer means undo: the points come from the record and the text value is ignored. A
  // record with count 0 moves no point.
  if (extra && !extra->buffers.empty() && !extra->buffers.front().empty()) {
    const std::vector<uint8_t>& in = extra->buffers.front();
    size_t at = 0;
    int32_t count = 0;
    if (!GetRaw(in, at, count)) return;
    for (int32_t i = 0; i < count; ++i) {
      int32_t p = 0;
      CustomModelPoint point;
      // A record that ends early stops the loop; the points read up to then stay restored.
      if (!GetRaw(in, at, p) || !GetRaw(in, at, point.position.x) ||
          !GetRaw(in, at, point.position.y) || !GetRaw(in, at, point.position.z) ||
          !GetRaw(in, at, point.selected))
        break;
      if (p >= 0 && static_cast<size_t>(p) < points_.size())
        points_[static_cast<size_t>(p)] = point;
    }
    chainsStale_ = true;
    MarkDirty(kDirtyFull);
    return;
  }
  if (!GetSceneServices().GetSubObjectMode()) return;
  const double parsed = ParseCDouble(value);
  // Text that parses to infinity or NaN is refused, as it would ruin the positions of the selected
  // points.
  if (!std::isfinite(parsed)) return;
  const auto height = static_cast<float>(parsed);
  bool moved = false;
  for (int32_t p : SelectedPoints()) {
    const Point3 world = WorldPoint(p);
    // Points already at the height are skipped, so an edit that moves nothing causes no rebuild.
    if (std::fabs(world.y - height) < kEditSame) continue;
    // The height is set in the world, keeping x and z there; in a turned object this can change
    // all three model coordinates.
    points_[static_cast<size_t>(p)].position =
        Transformed(invTransform_, {world.x, height, world.z});
    moved = true;
  }
  if (moved) {
    chainsStale_ = true;
    MarkDirty(kDirtyFull);
  }
}

// ---- Edit overlays ----------------------------------------------------------------------

bool CustomModel::ShowsEditMarkers() {
  SceneServices& scene = GetSceneServices();
  if (scene.GetRenderMode() != 1 || scene.IsWalkthrough() || group.Index != -1) return false;
  // While a change is under way the markers depend on the edit mode alone; otherwise the object
  // must be highlighted or selected.
  if (IsInChange()) return editMode == kEditPoints;
  return (flags & kHighlighted) || IsSelected();
}

void CustomModel::DrawEditOverlay() {
  if (!editMesh_ || !IsSelected() || !GetSceneServices().GetSubObjectMode()) return;
  if (editMode == kEditTriangles) {
    std::vector<Point3> corners;
    for (const CustomModelTri& tri : tris_) {
      if (!(tri.flags & CustomModelTri::kSelected)) continue;
      // Three corners in a row make one triangle for the single draw call below.
      for (int32_t v : tri.v) corners.push_back(WorldPoint(v));
    }
    if (!corners.empty())
      DrawUITriangles(corners.data(), static_cast<uint32_t>(corners.size()), kEditTriangleColour);
    return;
  }
  // Two passes put the selected markers after the unselected ones, so that they come later in the
  // drawing order.
  for (size_t i = 0; i < points_.size(); ++i) {
    if (!points_[i].selected)
      DrawControlPointMarker(WorldPoint(static_cast<int32_t>(i)), kSpriteInOrder);
  }
  for (size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].selected)
      DrawSelectedControlPointMarker(WorldPoint(static_cast<int32_t>(i)), kSpriteInOrder);
  }
}

void CustomModel::DrawSubObjectMarkers(const std::vector<SubObjectEntry>& entries) {
  if (entries.empty()) return;
  if (IsTriangleId(entries.front().id)) {
    std::vector<Point3> corners;
    for (const SubObjectEntry& entry : entries) {
      const auto index = static_cast<size_t>(entry.id & kEditIndexMask);
      // Selected triangles are skipped because DrawEditOverlay paints them already, and a second
      // coat would deepen the translucent colour.
      if (index >= tris_.size() || (tris_[index].flags & CustomModelTri::kSelected)) continue;
      for (int32_t v : tris_[index].v) corners.push_back(WorldPoint(v));
    }
    if (!corners.empty())
      DrawUITriangles(corners.data(), static_cast<uint32_t>(corners.size()), kEditTriangleColour);
    return;
  }
  for (const SubObjectEntry& entry : entries) {
    // Indices out of range are passed over, and so are selected points, which have the same kind
    // of marker from DrawEditOverlay.
    if (entry.id < 0 || static_cast<size_t>(entry.id) >= points_.size() ||
        points_[static_cast<size_t>(entry.id)].selected)
      continue;
    DrawSelectedControlPointMarker(WorldPoint(entry.id), -9999999.0f);
  }
}

}  // namespace caldrix
