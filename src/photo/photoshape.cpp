/*
 * Keeps a closed outline as a shape with its own matrix, and derives bounds and ground picks from
 * it. Changes to the shape only mark the object dirty; Update then rebuilds the polyline and the
 * box around it, which picking hands to the terrain to narrow its search. Saving and loading wrap
 * the base object's data, and the property template is the base template under a title of its own.
 */
#include "photo/photoshape.h"

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/typetable.h"
#include "persist/persiststream.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// The pick filter bit of ground areas.
constexpr int32_t kGroundAreaPick = 0x10000;
// Flags: saved with the design, drawn in plan and 3D views.
constexpr uint32_t kPhotoShapeViewMask = 0x23F;

class CreatorPhotoShape : public ControlCreator {
 public:
  // The kind has a type id and a property template, but this creator makes no instance of it.
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return PhotoShape::TypeId; }
  const char* GetTypeName() const override { return "PhotoShape"; }
  void BuildPropTemplate() override { BuildPhotoShapePropTemplate(); }
};

}  // namespace

PhotoShape::PhotoShape(const ObjectRef& handle) : PhotoObject(handle) {
  viewMask = kPhotoShapeViewMask;
}

void PhotoShape::InitFromOutline(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types) {
  // The final argument closes the outline whatever the points do, and the identity matrix leaves
  // them where they were clicked.
  shape.SetFromPoints(Matrix::Identity, points, types, true);
  MarkDirty(kDirtyFull);
}

bool PhotoShape::HasValidOutline() const {
  return shape.outline.closed && shape.outline.points.size() >= 3;
}

void PhotoShape::Save(PersistStream& stream) {
  // Load reads in this same order: base data, version, then curves.
  PhotoObject::Save(stream);
  stream.WriteInt("PhotoShapeVersion", kVersion);
  shape.SaveCurves(stream);
}

void PhotoShape::Load(PersistStream& stream) {
  PhotoObject::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoShapeVersion", version);
  shape.LoadCurves(stream);
  MarkDirty(kDirtyFull);
}

void PhotoShape::Update() {
  // The box is taken from the polyline's points, so the polyline has to be brought up to date
  // first.
  shape.UpdatePolyline(1, 0.0f);
  bounds = Box3();
  for (const Point3& p : shape.outline.points) bounds.AddPoint(p);
  if (!bounds.IsEmpty()) {
    // A flat outline would give a box without height. One unit is added below and one above, so an
    // outline at height 0 gets a box from -1 to 1. An outline without points keeps its empty box.
    bounds.AddPoint({bounds.minX, bounds.minY - 1.0f, bounds.minZ});
    bounds.AddPoint({bounds.maxX, bounds.maxY + 1.0f, bounds.maxZ});
  }
}

void PhotoShape::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

bool PhotoShape::AcceptsPick(PickRecord& pick) { return (pick.flags & kGroundAreaPick) != 0; }

void PhotoShape::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !HasValidOutline()) return;
  // The ray is tested against the terrain, not the outline, so the hit point and normal are those
  // of the ground.
  const PickRecord ground = terrain->PickOwnGround(pick, kGroundAreaPick, bounds);
  if (!ground.hit) return;
  // The bounds are only a rectangle, so a point in a corner outside the outline still has to be
  // rejected here.
  if (!IsPointInPolygonXZ(shape.outline, {ground.hitPoint.x, ground.hitPoint.z})) return;
  // The distance is shortened by the lift so that this object wins over the ground it lies on:
  // ground hit at 100 is offered at 99.98 with the default lift of 0.02.
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - pickLift_, -1);
}

void PhotoShape::DrawEditOverlay() {
  if (!ShowsEditMarkers()) return;
  DrawOutline(*this, shape, true, 0);
}

void BuildPhotoShapePropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(PhotoShape::TypeId);
  // A filled template means an earlier call did the work; running on would append every row twice.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(KindDisplayName("PhotoShape")));
  // The base template has to be filled before it is copied into this one.
  BuildPhotoObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoObject::TypeId));
  RegisterPropTemplate(PhotoShape::TypeId, &props);
}

ControlCreator& GetCreatorPhotoShape() {
  static CreatorPhotoShape creator;
  return creator;
}

}  // namespace caldrix
