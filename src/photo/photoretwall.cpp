#include "photo/photoretwall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "panels/shapepropdlg.h"
#include "persist/persiststream.h"
#include "photo/photolinematerial.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kRetWallEditTitleText = 6445;
constexpr uint32_t kRetWallHeightText = 6374;
constexpr int32_t kRetWallLengthUnit = 1;
constexpr float kInchesPerYard = 36.0f;
// Walls lie over the areas, under pictures and masks.
constexpr float kRetWallPlanSortDepth = 1.6e5f;
constexpr float kRetWallGroundLift = 0.087f;
// The pick filter bit of ground areas; offered in front of an embedded design's pick (0.03).
constexpr int32_t kRetWallGroundPick = 0x10000;
constexpr float kRetWallAboveGround = 0.04f;
// Flags: saved with the design, drawn in plan and 3D views.
constexpr uint32_t kRetWallViewMask = 0x23F;

class CreatorPhotoRetWall : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PhotoRetWall(handle); }
  int32_t GetTypeId() const override { return PhotoRetWall::TypeId; }
  const char* GetTypeName() const override { return "PhotoRetWall"; }
  void BuildPropTemplate() override { PhotoRetWall::BuildPropTemplate(); }
};

constexpr PhotoLineKind kRetWallKind{PhotoRetWall::TypeId, PhotoRetWall::kMaterialProp,
                                     PhotoRetWall::kEditPointsProp, PhotoRetWall::kShapeOptionsProp,
                                     PhotoRetWall::kDefaultTexture};

Prop HeightRow(float height) {
  return Prop::MakeFloat(PhotoRetWall::kHeightProp, kRetWallLengthUnit, height, 2,
                         PhotoRetWall::kMinHeight, PhotoRetWall::kMaxHeight,
                         GetResString(kRetWallHeightText));
}

}  // namespace

PhotoRetWall::PhotoRetWall(const ObjectRef& handle) : PhotoObject(handle) {
  viewMask = kRetWallViewMask;
  SetUpPhotoLineSurface(surface, kRetWallKind);
  // Over the areas, under pictures and masks.
  renderPriority = kDefaultRenderPriority - 0xB00000;
}

PhotoRetWall::~PhotoRetWall() = default;

void PhotoRetWall::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoObject::TypeId));
  PutProp(props, HeightRow(kDefaultHeight));
  AppendPhotoLineTemplateRows(props, kRetWallKind);
  RegisterPropTemplate(TypeId, &props);
}

void PhotoRetWall::InitFromLine(const std::vector<Point3>& points,
                                const std::vector<int32_t>& types, bool closed,
                                const std::vector<Prop>& values) {
  shape.SetFromPoints(Matrix::Identity, points, types, closed && points.size() >= 3);
  SetHeight(GetPropValueFloat(values, kHeightProp, kDefaultHeight));
  surface.ApplyPropValues(values);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRetWall::SetHeight(float inches) {
  if (!std::isfinite(inches)) return;
  height_ = std::clamp(inches, kMinHeight, kMaxHeight);
  MarkDirty(kDirtyFull);
}

void PhotoRetWall::Save(PersistStream& stream) {
  PhotoObject::Save(stream);
  stream.WriteInt("PhotoRetWallVersion", kVersion);
  stream.WriteFloat("Height", height_);
  shape.SaveCurves(stream);
  surface.Save(stream);
}

void PhotoRetWall::Load(PersistStream& stream) {
  PhotoObject::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoRetWallVersion", version);
  float height = kDefaultHeight;
  stream.ReadFloat("Height", height);
  SetHeight(height);
  shape.LoadCurves(stream);
  surface.Load(stream);
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

void PhotoRetWall::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kRetWallEditTitleText, kNameText)));
  PhotoObject::GetProps(props);
  PutProp(props, HeightRow(height_));
  PutPhotoLineRows(props, kRetWallKind, surface);
}

void PhotoRetWall::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kHeightProp) {
    value = FormatFixed(height_, 6);
    return;
  }
  if (!surface.GetProp(id, value, extra)) PhotoObject::GetProp(id, value, extra);
}

void PhotoRetWall::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kHeightProp) {
    size_t consumed = 0;
    const double height = ParseCDouble(value, &consumed);
    if (consumed > 0) SetHeight(static_cast<float>(height));
    return;
  }
  if (!surface.SetProp(id, value, extra)) {
    PhotoObject::SetProp(id, value, extra);
    return;
  }
  surface.UpdateUVTransform();
  MarkDirty(kDirtyFull);
}

PropDlg* PhotoRetWall::CreatePropDlg(const std::vector<Object*>& selection) {
  return new ShapePropDlg(selection, -1, -1, kEditPointsProp, kShapeOptionsProp, -1);
}

void PhotoRetWall::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

void PhotoRetWall::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

void PhotoRetWall::Update() {
  shape.UpdatePolyline(1, 0.0f);
  planFill_ = {};
  fill_.Reset();
  bounds_ = Box3();
  if (!HasValidLine()) return;
  std::vector<Point3> foot = shape.outline.points;
  if (shape.outline.closed) foot.push_back(foot.front());
  // The face: each foot point and the point the wall's height up the picture from it.
  float along = 0.0f;
  for (size_t i = 0; i < foot.size(); ++i) {
    if (i > 0) along += std::hypot(foot[i].x - foot[i - 1].x, foot[i].z - foot[i - 1].z);
    const float u = along / kInchesPerYard;
    planFill_.vertices.push_back({foot[i].x, 0.0f, foot[i].z, u, height_ / kInchesPerYard});
    planFill_.vertices.push_back({foot[i].x, 0.0f, foot[i].z + height_, u, 0.0f});
    bounds_.AddPoint({foot[i].x, -1.0f, foot[i].z});
    bounds_.AddPoint({foot[i].x, 1.0f, foot[i].z + height_});
  }
  for (uint32_t i = 0; i + 1 < foot.size(); ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    planFill_.indices.insert(planFill_.indices.end(), {a, b, c, b, d, c});
  }
}

bool PhotoRetWall::FaceContains(float x, float z) const {
  const std::vector<Point3>& points = shape.outline.points;
  if (points.size() < 2) return false;
  const size_t segments = shape.outline.closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % points.size()];
    const float dx = b.x - a.x;
    if (std::fabs(dx) < 1e-6f) continue;  // a foot running up the picture has no face
    const float s = (x - a.x) / dx;
    if (s < 0.0f || s > 1.0f) continue;
    const float footZ = a.z + s * (b.z - a.z);
    if (z >= footZ && z <= footZ + height_) return true;
  }
  return false;
}

bool PhotoRetWall::AcceptsPick(PickRecord& pick) { return (pick.flags & kRetWallGroundPick) != 0; }

void PhotoRetWall::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !HasValidLine()) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kRetWallGroundPick, bounds_);
  if (!ground.hit || !FaceContains(ground.hitPoint.x, ground.hitPoint.z)) return;
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - kRetWallAboveGround,
              -1);
}

void PhotoRetWall::Draw() {
  fill_.Draw(*this, planFill_, surface, kRetWallPlanSortDepth, kRetWallGroundLift);
  if (ShowsEditMarkers()) DrawOutline(*this, shape, true, 0);
}

ControlCreator& GetCreatorPhotoRetWall() {
  static CreatorPhotoRetWall creator;
  return creator;
}

}  // namespace caldrix
