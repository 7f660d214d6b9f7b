#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/plane.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "persist/objectref.h"

namespace caldrix {

class Bsp2D;
class MeshBuilder;
class Model;
class PickRecord;
class ViewMaterial;

// The host side of ground accents. An accent (a flat covering drawn by the user) lies on the
// terrain, or on decks, patios, pools and pool decking: then it does not hold its meshes
// itself, but hands each host the pieces that fall on it, and the host keeps, draws and picks
// them with its own geometry. The hosts belong to families below the accents, so what they
// share lives here, beside the models they are built from.

// One accent on one host: its pieces clipped to that host (accent material, type 35, and
// border, type 44).
struct AccentRef {
  ObjectRef accent;
  MeshList pieces;
};

// What a host needs of the accents it carries: their pieces drawn as the accent draws its own
// meshes, in the host's plan material at the host's height.
class AccentPieceDrawer {
 public:
  virtual ~AccentPieceDrawer() = default;
  virtual void DrawAccentMeshes(const MeshList& meshes, const ViewMaterial* hostMaterial,
                                float heightOffset) = 0;
};

// An upward triangle of a host's surface, with the vertical planes through its edges (each
// facing the triangle's inside) and its ground-plane bounds.
struct HostTriangle {
  MeshVertex p[3];
  Plane edges[3];
  float minX = 0.0f;
  float minZ = 0.0f;
  float maxX = 0.0f;
  float maxZ = 0.0f;
  Plane plane;
};

// The upward triangles of a host's model meshes of one material type, onto which accents are
// draped (ClipToHostSurface).
class HostSurface {
 public:
  // Replaces the triangles by those of every mesh of `model`'s part tree whose material type
  // is `materialType`.
  void BuildFromModel(Model& model, int32_t materialType);
  // Appends one triangle per three indices; vertical and downward ones are left out.
  void AddTriangles(const MeshVertex* vertices, const int32_t* indices, int count);
  void AddTriangles(const MeshVertex* vertices, const uint32_t* indices, int count);
  void Clear() { triangles.clear(); }
  bool IsEmpty() const { return triangles.empty(); }

  std::vector<HostTriangle> triangles;
};

// Adds to `target` the accent triangles (indexed) cut to each host triangle under them and
// moved vertically onto its plane, with the host's interpolated normals and the accent's
// texture coordinates. What lies over no host triangle is dropped.
void ClipToHostSurface(MeshBuilder& target, const std::vector<MeshVertex>& vertices,
                       const std::vector<int32_t>& indices, const HostSurface& surface);

// How a host describes its top to an accent: a surface of triangles, or an outline clipper
// with one flat height (none of either: the host carries nothing now).
struct AccentSurfaceInfo {
  const HostSurface* surface = nullptr;
  const Bsp2D* clipper = nullptr;
  float height = 0.0f;
};

// A host's accents, ordered by the accents' render priority (lowest first), one entry per
// accent. Not saved: the accents rebuild it after loading.
class AccentRefList {
 public:
  // Takes `entry` when its accent resolves to a live accent: earlier entries of that accent
  // are deleted and the entry goes before the first one whose accent's render priority is not
  // below its own. Otherwise the entry is dropped. Among equal priorities the newest is first.
  void Insert(std::unique_ptr<AccentRef> entry);
  // Null: every entry is deleted; an accent: its entries (entries that no longer resolve stay).
  void Remove(const Object* accent);
  // Appends the entries of `accent` (not owned), or with null those that no longer resolve.
  void FindAll(const Object* accent, std::vector<AccentRef*>& out) const;
  // Draws each entry whose accent resolves, through the accent.
  void Draw(const ViewMaterial* hostMaterial, float heightOffset) const;
  // Offers every piece to `pick`; hits name the accent (none when it no longer resolves). In
  // pick mode 1 the pieces are raised by 2.
  void HitTest(PickRecord& pick) const;

  bool Empty() const { return entries_.empty(); }
  size_t Size() const { return entries_.size(); }
  const AccentRef& At(size_t i) const { return *entries_[i]; }

 private:
  std::vector<std::unique_ptr<AccentRef>> entries_;
};

// The accent an entry names, when it is live and an accent; null otherwise.
Object* ResolveAccent(const ObjectRef& ref);

// A host whose accents lie on the triangles of one material type of its model (pools, pool
// decking, patios): it keeps the accents it carries and the surface they lie on. The kind's
// GetAccentSurface answers with DescribeAccentSurface; a rebuild of its model clears the
// surface, and the next accent that asks builds it again.
template <class Base>
class SurfaceAccentHost : public Base {
 public:
  using Base::Base;

  void AttachAccent(std::unique_ptr<AccentRef>& entry) override {
    accents_.Insert(std::move(entry));
  }
  void FindAccentRefs(const Object* accent, std::vector<AccentRef*>& out) override {
    accents_.FindAll(accent, out);
  }
  void DetachAccent(Object* accent) override { accents_.Remove(accent); }
  bool HasAccents() override { return !accents_.Empty(); }

 protected:
  // `info` names the triangles of `model`'s meshes of `materialType`, lying at `height`.
  bool DescribeAccentSurface(AccentSurfaceInfo& info, Model& model, int32_t materialType,
                             float height) {
    if (accentSurface_.IsEmpty()) accentSurface_.BuildFromModel(model, materialType);
    info.surface = &accentSurface_;
    info.height = height;
    return true;
  }

  HostSurface accentSurface_;
  AccentRefList accents_;
};

}  // namespace caldrix
