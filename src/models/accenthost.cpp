/*
 * Cuts ground accents to the surfaces they lie on and keeps the resulting pieces with the host. A
 * HostSurface is filled first: its upward triangles get vertical planes through their edges, so a
 * host triangle acts as an upright prism. ClipToHostSurface then cuts accent triangles against
 * these prisms and moves what remains onto the host's plane. AccentRefList holds finished pieces
 * in drawing order. It stores references to accents, not pointers, and resolves them anew at each
 * use, so an accent may disappear while its entry is still listed.
 */
#include "models/accenthost.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/triangles.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"

namespace caldrix {

namespace {

// Least upward part of a plane's normal. It sorts out steep triangles when a surface is built and
// keeps the division by plane.b in ClipToHostSurface away from zero.
constexpr float kMinUpward = 1e-5f;
constexpr float kEdgePlaneRise = 10.0f;
constexpr float kPickRaise = 2.0f;

// The vertical plane through edge a-b, facing the triangle's third corner `inside`.
Plane EdgePlane(const Point3& a, const Point3& b, const Point3& inside) {
  // The third point lies straight above `a`, so the plane is vertical however the edge slopes. The
  // winding need not matter: negating the four coefficients keeps the plane and only swaps its
  // positive side.
  Plane plane = Plane::FromPoints(b, a, a + Point3{0.0f, kEdgePlaneRise, 0.0f});
  if (plane.Distance(inside) < 0.0f) plane = {-plane.a, -plane.b, -plane.c, -plane.d};
  return plane;
}

MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
  MeshVertex out;
  out.position = a.position + (b.position - a.position) * t;
  out.normal = a.normal + (b.normal - a.normal) * t;
  out.u = a.u + (b.u - a.u) * t;
  out.v = a.v + (b.v - a.v) * t;
  return out;
}

// Keeps the part of the convex polygon on the plane's positive side (the plane itself
// included).
void ClipByPlane(const std::vector<MeshVertex>& in, const Plane& plane,
                 std::vector<MeshVertex>& out) {
  // `out` is emptied before `in` is read, so the two must be different vectors.
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const MeshVertex& a = in[i];
    const MeshVertex& b = in[(i + 1) % n];
    const float da = plane.Distance(a.position);
    const float db = plane.Distance(b.position);
    if (da >= 0.0f) out.push_back(a);
    // The edge crosses the plane. One distance is at least zero and the other below it, so da - db
    // cannot be zero. With da = 3 and db = -1 the new vertex lies at t = 3 / 4 of the way from a
    // to b.
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(Lerp(a, b, da / (da - db)));
  }
}

template <class Index>
void AddTrianglesImpl(HostSurface& surface, const MeshVertex* vertices, const Index* indices,
                      int count) {
  // `count` is the number of indices, not of triangles; one or two left over at the end are
  // ignored.
  for (int i = 0; i + 2 < count; i += 3) {
    HostTriangle t;
    for (int k = 0; k < 3; ++k) t.p[k] = vertices[indices[i + k]];
    t.plane = Plane::FromPoints(t.p[0].position, t.p[1].position, t.p[2].position);
    if (t.plane.b < kMinUpward) continue;
    // Edge k runs from corner k to the next one, and the remaining corner tells which side is
    // inside: for k = 2 that is edge 2-0 with corner 1.
    for (int k = 0; k < 3; ++k)
      t.edges[k] = EdgePlane(t.p[k].position, t.p[(k + 1) % 3].position, t.p[(k + 2) % 3].position);
    t.minX = std::min({t.p[0].position.x, t.p[1].position.x, t.p[2].position.x});
    t.maxX = std::max({t.p[0].position.x, t.p[1].position.x, t.p[2].position.x});
    t.minZ = std::min({t.p[0].position.z, t.p[1].position.z, t.p[2].position.z});
    t.maxZ = std::max({t.p[0].position.z, t.p[1].position.z, t.p[2].position.z});
    surface.triangles.push_back(t);
  }
}

uint32_t PriorityOf(const AccentRef& entry) {
  Object* accent = ResolveAccent(entry.accent);
  return accent ? accent->GetRenderPriority() : 0u;
}

}  // namespace

Object* ResolveAccent(const ObjectRef& ref) {
  const ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<Object*>(table->Resolve(ref, kAccentTypeId)) : nullptr;
}

// ---- HostSurface --------------------------------------------------------------------------

void HostSurface::BuildFromModel(Model& model, int32_t materialType) {
  triangles.clear();
  if (!model.Root()) return;
  // The reference is held while the mesh pointers are in use. The early return above comes before
  // it is taken, so AddRef and Release stay paired.
  model.AddRef();
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    if (!mesh) break;
    if (!mesh->GetMaterial() || mesh->GetMaterial()->type != materialType) continue;
    const MeshGeometry& g = mesh->Geometry();
    AddTriangles(g.vertices.data(), g.indices.data(), static_cast<int>(g.indices.size()));
  }
  model.Release();
}

void HostSurface::AddTriangles(const MeshVertex* vertices, const int32_t* indices, int count) {
  AddTrianglesImpl(*this, vertices, indices, count);
}

void HostSurface::AddTriangles(const MeshVertex* vertices, const uint32_t* indices, int count) {
  AddTrianglesImpl(*this, vertices, indices, count);
}

// Tries each accent triangle against each host triangle. An accent triangle that spans several
// host triangles gives one polygon per host triangle, and hosts lying above one another each get
// their own piece.
void ClipToHostSurface(MeshBuilder& target, const std::vector<MeshVertex>& vertices,
                       const std::vector<int32_t>& indices, const HostSurface& surface) {
  std::vector<MeshVertex> polygon;
  std::vector<MeshVertex> scratch;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex* corner[3] = {&vertices[static_cast<size_t>(indices[i])],
                                   &vertices[static_cast<size_t>(indices[i + 1])],
                                   &vertices[static_cast<size_t>(indices[i + 2])]};
    float minX = corner[0]->position.x, maxX = minX;
    float minZ = corner[0]->position.z, maxZ = minZ;
    for (const MeshVertex* c : corner) {
      minX = std::min(minX, c->position.x);
      maxX = std::max(maxX, c->position.x);
      minZ = std::min(minZ, c->position.z);
      maxZ = std::max(maxZ, c->position.z);
    }
    for (const HostTriangle& host : surface.triangles) {
      // Cheap rejection on ground-plane bounds before any clipping. Bounds that merely touch go on
      // to the clipper.
      if (host.maxX < minX || host.minX > maxX || host.maxZ < minZ || host.minZ > maxZ) continue;
      polygon = {*corner[0], *corner[1], *corner[2]};
      for (const Plane& edge : host.edges) {
        ClipByPlane(polygon, edge, scratch);
        polygon.swap(scratch);
        if (polygon.size() < 3) break;
      }
      if (polygon.size() < 3 || std::fabs(host.plane.b) < kMinUpward) continue;
      for (MeshVertex& v : polygon) {
        Point3& p = v.position;
        // Moving straight down by distance / b lands on the plane: at distance 4 with b = 0.8 the
        // point drops by 5. x and z stay, so the cut outline still fits the host triangle.
        p.y -= host.plane.Distance(p) / host.plane.b;
        // Needs the moved point, since the normal is taken at p's place on the host triangle.
        InterpolateOnTriangle(v.normal, host.p[0], host.p[1], host.p[2], p);
      }
      target.AddConvexPolygon(polygon);
    }
  }
}

// ---- AccentRefList ------------------------------------------------------------------------

void AccentRefList::Insert(std::unique_ptr<AccentRef> entry) {
  if (!entry) return;
  const Object* accent = ResolveAccent(entry->accent);
  if (!accent) return;
  // Remove(nullptr) would empty the list, so the null check must come first. Removing also has to
  // precede the search below, because it invalidates iterators.
  Remove(accent);
  const uint32_t priority = const_cast<Object*>(accent)->GetRenderPriority();
  // With priorities 1, 3, 3, 7 a new 3 goes in at position 1. Entries that no longer resolve are
  // passed over. Priorities are read at insertion, and a later change does not reorder the list.
  auto at = std::find_if(entries_.begin(), entries_.end(), [priority](const auto& other) {
    return ResolveAccent(other->accent) && PriorityOf(*other) >= priority;
  });
  entries_.insert(at, std::move(entry));
}

void AccentRefList::Remove(const Object* accent) {
  if (!accent) {
    entries_.clear();
    return;
  }
  std::erase_if(entries_,
                [accent](const auto& entry) { return ResolveAccent(entry->accent) == accent; });
}

// The pointers stay good while other entries are inserted, because the vector holds the entries
// through unique_ptr; removing an entry ends its pointer.
void AccentRefList::FindAll(const Object* accent, std::vector<AccentRef*>& out) const {
  for (const auto& entry : entries_)
    if (ResolveAccent(entry->accent) == accent) out.push_back(entry.get());
}

void AccentRefList::Draw(const ViewMaterial* hostMaterial, float heightOffset) const {
  for (const auto& entry : entries_) {
    // The cast gives null both for an accent that no longer resolves and for one that is no
    // AccentPieceDrawer; both are skipped.
    if (auto* drawer = dynamic_cast<AccentPieceDrawer*>(ResolveAccent(entry->accent)))
      drawer->DrawAccentMeshes(entry->pieces, hostMaterial, heightOffset);
  }
}

void AccentRefList::HitTest(PickRecord& pick) const {
  Matrix world = Matrix::Identity;
  // Row 3 of the matrix holds the translation, so this lifts the pieces along y.
  if (pick.mode == 1) world.m[3][1] = kPickRaise;
  for (const auto& entry : entries_) {
    Object* accent = ResolveAccent(entry->accent);
    for (const auto& piece : entry->pieces) piece->Pick(world, pick, nullptr, accent);
  }
}

}  // namespace caldrix
