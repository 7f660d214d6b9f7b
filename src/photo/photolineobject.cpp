/*
 * Holds what photo line kinds share: a shape, a material and one size, with their rows, saving,
 * picking and drawing. Changes to the size, material or placement mark the object dirty; the
 * kind's rebuild then starts with BeginLineUpdate and fills planFill_ and bounds_, which Draw and
 * Pick use. The kind's traits supply ids, keys and limits, so this code names no particular kind.
 */
#include "photo/photolineobject.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kLineEditTitleText = 6445;
constexpr int32_t kLineLengthUnit = 1;
// The pick filter bit of ground areas.
constexpr int32_t kLineGroundPick = 0x10000;
// In front of an embedded design's ground pick (0.03): the line's fill lies on top.
constexpr float kLineAboveGround = 0.04f;
// Flags: saved with the design, drawn in plan and 3D views.
constexpr uint32_t kLineViewMask = 0x23F;

Prop LineSizeRow(const PhotoLineTraits& traits, float size) {
  return Prop::MakeFloat(traits.sizeProp, kLineLengthUnit, size, 2, traits.minSize, traits.maxSize,
                         GetResString(traits.sizeCaption));
}

}  // namespace

PhotoLineObject::PhotoLineObject(const ObjectRef& handle, const PhotoLineKind& kind,
                                 const PhotoLineTraits& traits)
    : PhotoObject(handle), kind_(kind), traits_(traits), size_(traits.defaultSize) {
  viewMask = kLineViewMask;
  SetUpPhotoLineSurface(surface, kind_);
}

PhotoLineObject::~PhotoLineObject() = default;

void PhotoLineObject::BuildLineTemplate(const PhotoLineKind& kind, const PhotoLineTraits& traits) {
  std::vector<Prop>& props = GetPropTemplate(kind.typeId);
  // The title row added next makes the list non-empty, so a kind's template is built once.
  if (!props.empty()) return;
  props.push_back(
      MakeTemplateTitle(GetResString(static_cast<uint32_t>(traits.nameText)), traits.titleProp));
  BuildPhotoObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoObject::TypeId));
  PutProp(props, LineSizeRow(traits, traits.defaultSize));
  AppendPhotoLineTemplateRows(props, kind);
  RegisterPropTemplate(kind.typeId, &props);
}

void PhotoLineObject::InitFromLine(const std::vector<Point3>& points,
                                   const std::vector<int32_t>& types, bool closed,
                                   const std::vector<Prop>& values) {
  // Closing needs three points: two points asked to close stay an open line.
  shape.SetFromPoints(Matrix::Identity, points, types, closed && points.size() >= 3);
  SetLineSize(GetPropValueFloat(values, traits_.sizeProp, traits_.defaultSize));
  surface.ApplyPropValues(values);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoLineObject::SetLineSize(float inches) {
  // Tested before the clamp, because std::clamp hands NaN back unchanged. With limits 2 and 48, a
  // size of 60 becomes 48, but infinity is refused and the old size stays.
  if (!std::isfinite(inches)) return;
  size_ = std::clamp(inches, traits_.minSize, traits_.maxSize);
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void PhotoLineObject::Save(PersistStream& stream) {
  PhotoObject::Save(stream);
  stream.WriteInt(traits_.versionKey, traits_.version);
  stream.WriteFloat(traits_.sizeKey, size_);
  shape.SaveCurves(stream);
  surface.Save(stream);
}

void PhotoLineObject::Load(PersistStream& stream) {
  PhotoObject::Load(stream);
  int32_t version = 0;
  stream.ReadInt(traits_.versionKey, version);
  // Starts from the kind's default, and what is read passes through SetLineSize, so a stored size
  // outside the limits is brought within them.
  float size = traits_.defaultSize;
  stream.ReadFloat(traits_.sizeKey, size);
  SetLineSize(size);
  shape.LoadCurves(stream);
  surface.Load(stream);
  // Must follow the surface's loading, as the transform depends on the material just read.
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void PhotoLineObject::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already begun the list keeps
  // its own heading.
  if (props.empty())
    props.push_back(Prop::MakeSimple(traits_.titleProp, Prop::kTitle,
                                     FormatResString(kLineEditTitleText, traits_.nameText)));
  PhotoObject::GetProps(props);
  PutProp(props, LineSizeRow(traits_, size_));
  PutPhotoLineRows(props, kind_, surface);
}

void PhotoLineObject::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == traits_.sizeProp) {
    value = FormatFixed(size_, 6);
    return;
  }
  // The material gets the first chance at an id; those it does not know go on to the photo object.
  if (!surface.GetProp(id, value, extra)) PhotoObject::GetProp(id, value, extra);
}

void PhotoLineObject::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == traits_.sizeProp) {
    size_t consumed = 0;
    const double size = ParseCDouble(value, &consumed);
    // Text that yields no number leaves the size alone. Characters after a number are not checked.
    if (consumed > 0) SetLineSize(static_cast<float>(size));
    return;
  }
  // An id the material refuses is the photo object's business, so no texture update or rebuild is
  // asked for here.
  if (!surface.SetProp(id, value, extra)) {
    PhotoObject::SetProp(id, value, extra);
    return;
  }
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoLineObject::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = traits_.nameText;
}

// ---- Placement, rebuild, picking and drawing -----------------------------------------------

void PhotoLineObject::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

bool PhotoLineObject::BeginLineUpdate() {
  shape.UpdatePolyline(1, 0.0f);
  // Emptied before the validity test, so a line cut down to fewer than two points leaves no old
  // fill, drawn mesh or bounds behind.
  planFill_ = {};
  fill_.Reset();
  bounds_ = Box3();
  return HasValidLine();
}

bool PhotoLineObject::AcceptsPick(PickRecord& pick) { return (pick.flags & kLineGroundPick) != 0; }

void PhotoLineObject::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !HasValidLine()) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kLineGroundPick, bounds_);
  // The bounds only narrow the search; LineCovers decides on the real outline, so a hit inside the
  // box but beside the line is dropped.
  if (!ground.hit || !LineCovers(ground.hitPoint.x, ground.hitPoint.z)) return;
  // Recorded slightly nearer than the ground: a hit at distance 100 counts as 99.96, ahead of an
  // embedded design's 99.97.
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - kLineAboveGround, -1);
}

void PhotoLineObject::Draw() {
  fill_.Draw(*this, planFill_, surface, traits_.planSortDepth, traits_.groundLift);
  // The outline follows the fill, and shows only while the object has its edit markers on.
  if (ShowsEditMarkers()) DrawOutline(*this, shape, true, 0);
}

}  // namespace caldrix
