#include "photo/photoedging.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/wideoutline.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "photo/photoedgingpage.h"
#include "photo/photolinematerial.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kEdgingEditTitleText = 6445;
constexpr uint32_t kEdgingWidthText = 6373;
constexpr int32_t kEdgingLengthUnit = 1;
// Edgings lie over the areas they border, under pictures and masks.
constexpr float kEdgingPlanSortDepth = 1.5e5f;
constexpr float kEdgingGroundLift = 0.085f;
// The pick filter bit of ground areas.
constexpr int32_t kEdgingGroundPick = 0x10000;
// In front of an embedded design's ground pick (0.03): an edging is a thin band laid on top.
constexpr float kEdgingAboveGround = 0.04f;
// Flags: saved with the design, drawn in plan and 3D views.
constexpr uint32_t kEdgingViewMask = 0x23F;

class CreatorPhotoEdging : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PhotoEdging(handle); }
  int32_t GetTypeId() const override { return PhotoEdging::TypeId; }
  const char* GetTypeName() const override { return "PhotoEdging"; }
  void BuildPropTemplate() override { PhotoEdging::BuildPropTemplate(); }
};

constexpr PhotoLineKind kEdgingKind{PhotoEdging::TypeId, PhotoEdging::kMaterialProp,
                                    PhotoEdging::kEditPointsProp, PhotoEdging::kShapeOptionsProp,
                                    PhotoEdging::kDefaultTexture};

Prop WidthRow(float width) {
  return Prop::MakeFloat(PhotoEdging::kWidthProp, kEdgingLengthUnit, width, 2,
                         PhotoEdging::kMinWidth, PhotoEdging::kMaxWidth,
                         GetResString(kEdgingWidthText));
}

// Ground (x, z) in inches as texture coordinates in yards, the unit of a material's repeat
// matrix.
constexpr float kEdgingYardsPerInch = 1.0f / 36.0f;

}  // namespace

PhotoEdging::PhotoEdging(const ObjectRef& handle) : PhotoObject(handle) {
  viewMask = kEdgingViewMask;
  SetUpPhotoLineSurface(surface, kEdgingKind);
  // Over the areas, under pictures and masks.
  renderPriority = kDefaultRenderPriority - 0xC00000;
}

PhotoEdging::~PhotoEdging() = default;

void PhotoEdging::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoObject::TypeId));
  PutProp(props, WidthRow(kDefaultWidth));
  AppendPhotoLineTemplateRows(props, kEdgingKind);
  RegisterPropTemplate(TypeId, &props);
}

void PhotoEdging::InitFromLine(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               bool closed, const std::vector<Prop>& values) {
  shape.SetFromPoints(Matrix::Identity, points, types, closed && points.size() >= 3);
  SetWidth(GetPropValueFloat(values, kWidthProp, kDefaultWidth));
  surface.ApplyPropValues(values);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

bool PhotoEdging::HasValidLine() const { return shape.outline.points.size() >= 2; }

void PhotoEdging::SetWidth(float inches) {
  if (!std::isfinite(inches)) return;
  width_ = std::clamp(inches, kMinWidth, kMaxWidth);
  MarkDirty(kDirtyFull);
}

void PhotoEdging::Save(PersistStream& stream) {
  PhotoObject::Save(stream);
  stream.WriteInt("PhotoEdgingVersion", kVersion);
  stream.WriteFloat("Width", width_);
  shape.SaveCurves(stream);
  surface.Save(stream);
}

void PhotoEdging::Load(PersistStream& stream) {
  PhotoObject::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoEdgingVersion", version);
  float width = kDefaultWidth;
  stream.ReadFloat("Width", width);
  SetWidth(width);
  shape.LoadCurves(stream);
  surface.Load(stream);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoEdging::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kEdgingEditTitleText, kNameText)));
  PhotoObject::GetProps(props);
  PutProp(props, WidthRow(width_));
  PutPhotoLineRows(props, kEdgingKind, surface);
}

void PhotoEdging::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kWidthProp) {
    value = FormatFixed(width_, 6);
    return;
  }
  if (!surface.GetProp(id, value, extra)) PhotoObject::GetProp(id, value, extra);
}

void PhotoEdging::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kWidthProp) {
    size_t consumed = 0;
    const double width = ParseCDouble(value, &consumed);
    if (consumed > 0) SetWidth(static_cast<float>(width));
    return;
  }
  if (!surface.SetProp(id, value, extra)) {
    PhotoObject::SetProp(id, value, extra);
    return;
  }
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

PropDlg* PhotoEdging::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PhotoEdgingPropDlg(selection);
}

void PhotoEdging::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoEdging::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

void PhotoEdging::Update() {
  shape.UpdatePolyline(1, 0.0f);
  planFill_ = {};
  fill_.Reset();
  bounds_ = Box3();
  if (!HasValidLine()) return;
  std::vector<std::vector<Point3>> outlines;
  std::vector<Point3> along, against;
  const std::vector<uint8_t> mitred(shape.outline.points.size(), 1);
  BuildWideOutline(shape.outline.points, width_, mitred, outlines, along, against,
                   shape.outline.closed);
  // The band between its two edges, which run point for point side by side.
  const size_t n = std::min(along.size(), against.size());
  if (n < 2) return;
  auto vertex = [&](const Point3& p) {
    bounds_.AddPoint({p.x, 0.0f, p.z});
    return PlanShapeVertex{p.x, 0.0f, p.z, p.x * kEdgingYardsPerInch, p.z * kEdgingYardsPerInch};
  };
  for (size_t i = 0; i < n; ++i) {
    planFill_.vertices.push_back(vertex(along[i]));
    planFill_.vertices.push_back(vertex(against[i]));
  }
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    planFill_.indices.insert(planFill_.indices.end(), {a, b, c, b, d, c});
  }
  bounds_.AddPoint({bounds_.minX, bounds_.minY - 1.0f, bounds_.minZ});
  bounds_.AddPoint({bounds_.maxX, bounds_.maxY + 1.0f, bounds_.maxZ});
}

bool PhotoEdging::NearLine(float x, float z) const {
  Point3 nearest;
  float distance = 0.0f;
  FindClosestPointOnPolyline(nearest, {x, 0.0f, z}, shape.outline.points, shape.outline.closed,
                             &distance, nullptr, nullptr, true);
  return distance <= 0.5f * width_;
}

bool PhotoEdging::AcceptsPick(PickRecord& pick) { return (pick.flags & kEdgingGroundPick) != 0; }

void PhotoEdging::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !HasValidLine()) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kEdgingGroundPick, bounds_);
  if (!ground.hit || !NearLine(ground.hitPoint.x, ground.hitPoint.z)) return;
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - kEdgingAboveGround,
              -1);
}

void PhotoEdging::Draw() {
  fill_.Draw(*this, planFill_, surface, kEdgingPlanSortDepth, kEdgingGroundLift);
  if (ShowsEditMarkers()) DrawOutline(*this, shape, true, 0);
}

ControlCreator& GetCreatorPhotoEdging() {
  static CreatorPhotoEdging creator;
  return creator;
}

}  // namespace caldrix
