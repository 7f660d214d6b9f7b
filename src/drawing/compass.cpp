/*
 * Shows a compass rose as a textured quad lying kLift above the ground, with its size, angle and
 * position held in the global Settings, not in the object. The setters write there and mark the
 * object dirty; Update then derives the height, the placement matrix, the outline and the placed
 * quad, and PostUpdate tells the scene about a changed angle. Drawing, bounds and picking use what
 * the last Update left, so a changed setting shows only after the next one.
 */
#include "drawing/compass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/compasspage.h"
#include "drawing/outlinelook.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/plangeometry.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "scene/groundheight.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kCompassEditTitleText = 6445;
constexpr uint32_t kCompassGroupText = 6229;
constexpr uint32_t kCompassSizeCaption = 6372;
constexpr uint32_t kCompassAngleCaption = 6244;
constexpr int32_t kCompassLengthUnit = 1;
constexpr int32_t kCompassAngleUnit = 3;
constexpr float kCompassTemplateSize = 600.0f;
constexpr float kCompassSameValue = 1e-5f;
// Start value for the search for the highest ground in Update; a probed height above it replaces
// it.
constexpr float kNoGround = -9999999.0f;
constexpr int32_t kCompassRenderGroup = 128;
constexpr float kCompassRadiansPerDegree = 3.14159265358979323846f / 180.0f;
// The plan's shape shader, which draws fills and pictures flat on top of the plan.
constexpr int kCompassPlanShapeShader = 95;
// Let the material decide how the picture sorts.
constexpr float kMaterialSort = 9999998.0f;

// Leaves `value` untouched and returns false when no number can be read or the number is not
// finite, so callers can keep the old setting.
bool ReadCompassNumber(const std::string& text, float& value) {
  size_t consumed = 0;
  const double number = ParseCDouble(text, &consumed);
  if (consumed == 0 || !std::isfinite(number)) return false;
  value = static_cast<float>(number);
  return true;
}

// The turn (radians) that brings +z onto `direction` in the sense Matrix::RotateY turns.
float TurnOfDirection(const Point3& direction) {
  // The turning sense is measured once, not assumed: +z is turned by one radian and the change of
  // its heading gives the sign. One radian is well below half a turn, so the wrapped difference
  // cannot flip.
  static const float sense = [] {
    Point3 probe{0.0f, 0.0f, 1.0f};
    Matrix turn;
    turn.RotateY(1.0f);
    turn.TransformNormal(probe, false);
    return WrapAnglePi(GetHeadingXZ(probe) - GetHeadingXZ({0.0f, 0.0f, 1.0f})) > 0.0f ? 1.0f
                                                                                      : -1.0f;
  }();
  return sense * WrapAnglePi(GetHeadingXZ(direction) - GetHeadingXZ({0.0f, 0.0f, 1.0f}));
}

// Where a placement puts the picture's centre, which way its top looks and how deep it is.
struct CompassPose {
  Point3 position;
  float angle = 0.0f;  // degrees
  float size = 1.0f;
};

// Reverses Placement. The transformed origin is the position, and the transformed +z axis gives
// the size by its length and the angle by its heading on the ground. Width is not read, since it
// follows from the depth and the picture's aspect.
CompassPose PoseOf(const Matrix& placement) {
  CompassPose pose;
  placement.TransformPoints(&pose.position, 1);
  Point3 depth{0.0f, 0.0f, 1.0f};
  placement.TransformNormal(depth, false);
  pose.size = std::sqrt(depth.x * depth.x + depth.z * depth.z);
  // The minus undoes the one in Placement: a compass at 30 degrees is turned by -30 there and
  // reads back as 30. Without a length there is no heading, so the angle stays 0.
  if (pose.size > 0.0f) pose.angle = -TurnOfDirection(depth) / kCompassRadiansPerDegree;
  return pose;
}

}  // namespace

Compass::Compass(const ObjectRef& handle) : Object(handle) {
  flags |= kSingleInstance | kSystemObject;
  // The compass is not saved with the design, as its state lives in Settings; it also stays out of
  // shadows and the materials list.
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kSavedWithDesign | kCapMaterialsList |
             kCapPlanShadow);
  // The picture has to be set before BuildQuad, which takes the texture area and the material from
  // it.
  picture_.Set(caldrix::GetTexture(kPicture, kPictureLoadFlags));
  BuildQuad();
}

Compass::~Compass() = default;

// May be null, so the methods that use it check first and then either do nothing or fall back to
// neutral values.
Settings* Compass::settings() const { return Settings::Global(); }

// This quad stays one unit in size at the origin; Draw hands it to DrawMesh together with
// placement_.
void Compass::BuildQuad() {
  quad_.clear();
  BuildQuadInto(quad_, Matrix::Identity);
}

void Compass::BuildQuadInto(MeshList& out, const Matrix& placement) const {
  // Only the picture's own pixels: a picture padded onto a larger canvas shows its centre.
  const PictureArea area = GetPictureArea(picture_.get());
  const Point3 up{0.0f, 1.0f, 0.0f};
  // The corners span one unit around the centre, and `placement` brings in size and aspect. The
  // normals can stay straight up because a placement only scales, turns about the vertical axis
  // and moves.
  MeshVertex a{{0.5f, 0.0f, -0.5f}, up, area.u1, area.v1};
  MeshVertex b{{0.5f, 0.0f, 0.5f}, up, area.u1, area.v0};
  MeshVertex c{{-0.5f, 0.0f, 0.5f}, up, area.u0, area.v0};
  MeshVertex d{{-0.5f, 0.0f, -0.5f}, up, area.u0, area.v1};
  for (MeshVertex* corner : {&a, &b, &c, &d}) placement.TransformPoints(&corner->position, 1);
  MeshBuilder builder(true);
  builder.AddQuad(d, c, b, a);
  // Our compass rose has no companion maps to look for.
  auto look = std::make_shared<Material>(
      Material::FromColor({1.0f, 1.0f, 1.0f, 1.0f}, picture_.get(), 0, kCompassRenderGroup, false));
  builder.EmitMesh(out, std::move(look), true);
}

// Width over depth of the visible picture area; without a picture the compass counts as square.
float Compass::Aspect() const { return picture_ ? GetPictureArea(picture_.get()).aspect : 1.0f; }

// ---- Template and properties --------------------------------------------------------------

void Compass::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls keep the values it already holds.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  PutProp(props, Prop(kGroupProp, GetResString(kCompassGroupText), Prop::kGroup, "1", "Compass"));
  PutProp(props, Prop::MakeFloat(kSizeProp, kCompassLengthUnit, kCompassTemplateSize, 2, kMinSize,
                                 kMaxSize, GetResString(kCompassSizeCaption)));
  PutProp(props, Prop::MakeFloat(kAngleProp, kCompassAngleUnit, 0.0f, 2, -360.0f, 360.0f,
                                 GetResString(kCompassAngleCaption)));
}

void Compass::GetProps(std::vector<Prop>& props) {
  const Settings* s = settings();
  // The title goes in only when the list is still empty, so a list that already has entries keeps
  // its own heading.
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kCompassEditTitleText, kNameText)));
  PutProp(props, Prop(kGroupProp, GetResString(kCompassGroupText), Prop::kGroup, "1", "Compass"));
  PutProp(props, Prop::MakeFloat(kSizeProp, kCompassLengthUnit, s ? s->CompassSize : 1.0f, 2,
                                 kMinSize, kMaxSize, GetResString(kCompassSizeCaption)));
  PutProp(props, Prop::MakeFloat(kAngleProp, kCompassAngleUnit, s ? s->CompassAngle : 0.0f, 2,
                                 -360.0f, 360.0f, GetResString(kCompassAngleCaption)));
}

void Compass::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  const Settings* s = settings();
  if (!s) return;
  if (id == kSizeProp) value = FormatFixed(s->CompassSize, 6);
  if (id == kAngleProp) value = FormatFixed(s->CompassAngle, 6);
}

void Compass::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  Settings* s = settings();
  float number = 0.0f;
  if (!s || !ReadCompassNumber(value, number)) return;
  if (id == kSizeProp) {
    // The panel keeps the size within its limits; a typed value is taken as it is.
    s->CompassSize = number;
  } else if (id == kAngleProp) {
    // SetAngle also records the change that PostUpdate reports to the scene, which a direct write
    // to Settings would miss.
    SetAngle(number);
  } else {
    // An unknown id changes nothing, so it must not mark the compass dirty.
    return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Compass::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CompassPropDlg(selection);
}

void Compass::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

// ---- Placement ----------------------------------------------------------------------------

void Compass::SetPosition(const Point3& position) {
  Settings* s = settings();
  if (!s) return;
  const Point3 was = s->CompassPos;
  // A move below the tolerance on all three axes is dropped, which avoids a needless rebuild.
  if (std::fabs(was.x - position.x) < kCompassSameValue && std::fabs(was.y - position.y) < kCompassSameValue &&
      std::fabs(was.z - position.z) < kCompassSameValue)
    return;
  s->CompassPos = position;
  MarkDirty(kDirtyFull);
}

void Compass::SetAngle(float degrees) {
  Settings* s = settings();
  // Angles are stored as given, without wrapping, so 370 stays 370. Values that are not finite are
  // refused, as they would spoil the placement matrix.
  if (!s || !std::isfinite(degrees) || std::fabs(s->CompassAngle - degrees) < kCompassSameValue) return;
  s->CompassAngle = degrees;
  angleChanged_ = true;
  MarkDirty(kDirtyFull);
}

// The order matters: scale along the picture's own axes, then turn, then move, so that the turn
// does not skew the picture and the position is neither scaled nor turned. With size 600 and
// aspect 1.5 the quad becomes 900 wide and 600 deep. Without settings the result is the untouched
// matrix.
Matrix Compass::Placement() const {
  const Settings* s = settings();
  Matrix m;
  if (!s) return m;
  const float depth = s->CompassSize;
  const float width = depth * Aspect();
  if (width != 1.0f || depth != 1.0f) m.ScaleXYZ(width, 1.0f, depth);
  m.RotateY(-s->CompassAngle * kCompassRadiansPerDegree);
  if (s->CompassPos.x != 0.0f || s->CompassPos.y != 0.0f || s->CompassPos.z != 0.0f)
    m.Translate(s->CompassPos);
  return m;
}

void Compass::SetXform(const Matrix& xform) {
  const CompassPose pose = PoseOf(xform);
  // A placement with no depth on the ground leaves the stored size alone.
  if (Settings* s = settings(); s && pose.size > 0.0f) s->CompassSize = pose.size;
  SetAngle(pose.angle);
  SetPosition(pose.position);
  // Needed even after the two setters, which return early on equal values: the size alone may have
  // changed.
  MarkDirty(kDirtyFull);
}

Point3 Compass::GetPivot() {
  const Settings* s = settings();
  return s ? s->CompassPos : Point3{};
}

// Reports the depth on both axes; the picture's aspect enters only in Placement and Update.
Point3 Compass::GetScale() {
  const Settings* s = settings();
  const float size = s ? s->CompassSize : 1.0f;
  return {size, 1.0f, size};
}

float Compass::GetAngle() {
  const Settings* s = settings();
  return s ? s->CompassAngle * kCompassRadiansPerDegree : 0.0f;
}

void Compass::ScaleAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                         const Point3& baseScale, const Point3& deltaScale) {
  Settings* s = settings();
  if (!s) return;
  // Works from the placement at the start of the drag, not from the current settings, so repeated
  // calls do not build up on each other.
  const CompassPose pose = PoseOf(start);
  const float fx = baseScale.x + deltaScale.x;
  const float fz = baseScale.z + deltaScale.z;
  // The larger factor scales the whole picture, which keeps its aspect: a start size of 400 with
  // factors 1.5 and 1.2 gives 600, before the limits apply.
  s->CompassSize = std::clamp(std::max(fx, fz) * pose.size, kMinSize, kMaxSize);
  Point3 position = pose.position;
  if (fx != 1.0f || fz != 1.0f) {
    // Each axis moves the centre by its own factor: with the scaling centre at x 100, the compass
    // at x 300 and a factor of 1.5, it lands at x 400.
    position.x = center.x + (position.x - center.x) * fx;
    position.z = center.z + (position.z - center.z) * fz;
  }
  SetPosition(position);
  MarkDirty(kDirtyFull);
}

// ---- Update and drawing -------------------------------------------------------------------

void Compass::Update() {
  Settings* s = settings();
  if (!s) return;
  const float depth = s->CompassSize;
  const float width = depth * Aspect();
  const Point3 at = s->CompassPos;
  // The highest of four ground probes around the centre decides the height. A square compass of
  // size 600 probes 300 to each side on x and z.
  float height = kNoGround;
  for (const float dx : {-0.5f, 0.5f})
    for (const float dz : {-0.5f, 0.5f})
      height = std::max(height, ProbeGroundHeight({at.x + dx * width, 0.0f, at.z + dz * depth}));
  // The height is derived, so it replaces the y stored by a setter. It has to be written before
  // Placement, which reads the position from Settings.
  s->CompassPos.y = height + kLift;
  placement_ = Placement();
  // Clear drops the cached bounds and screen rectangle of the last placement.
  outline_.Clear();
  outline_.points = {
      {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}};
  // The outline starts as the same unit square as the quad, and placing both with one matrix keeps
  // picking and bounds on the drawn picture.
  placement_.TransformPoints(outline_.points.data(), static_cast<int>(outline_.points.size()));
  outline_.closed = true;
  placedQuad_.clear();
  BuildQuadInto(placedQuad_, placement_);
  // The plan geometry was built from the previous placed quad; dropping it makes DrawInPlan build
  // a new one.
  planGeom_.reset();
  bounds_ = outline_.GetBounds();
}

void Compass::PostUpdate() {
  if (!angleChanged_) return;
  // Cleared before the scene is told, so an update set off by the notification does not report the
  // same change again. Several angle changes before one update give a single notification.
  angleChanged_ = false;
  if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices())) scene->OnNotify(kNorthChanged);
}

void Compass::Draw() {
  RenderPass* pass = CurrentPass();

  if (!pass || quad_.empty()) return;
  SceneServices& scene = GetSceneServices();
  // Final output leaves the compass out of perspective views, interactive drawing leaves it out
  // during a walkthrough, and passes with another mask do not draw it.
  if (pass->mask == kRenderFinal) {
    if (pass->kind == kPassPerspective) return;
  } else if (pass->mask == kRenderInteractive) {
    if (scene.IsWalkthrough()) return;
  } else {
    return;
  }
  if (pass->kind == kPassPlan) {
    DrawInPlan();
  } else {
    // Other views draw the unit quad and let placement_ bring it to its place; the plan uses
    // vertices that are already placed.
    DrawMesh(*quad_.front(), this, nullptr, nullptr, placement_, kMaterialSort);
  }
  if (pass->kind == kPassPlan && pass->mask == kRenderInteractive && ShowsEditMarkers())
    DrawSelectionRect(GetPlanBounds(*pass), (flags & kHighlighted) != 0);
}

void Compass::DrawInPlan() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kCompassPlanShapeShader));
  if (!shapes || placedQuad_.empty()) return;
  // Built on the first plan draw after an Update and reused until the next one. Empty geometry is
  // not kept, so the following draw tries again.
  if (!planGeom_) {
    const PlanShapeGeometry geometry = BuildPlanShapeGeomFromMesh(placedQuad_, kKeepHeight);
    if (geometry.IsEmpty()) return;
    planGeom_ = std::make_shared<PlanShapeRenderGeom>(
        geometry.vertices.data(), static_cast<int>(geometry.vertices.size()),
        geometry.indices.data(), static_cast<int>(geometry.indices.size()));
  }
  // The vertices already hold their final positions, so the matrix must be the identity; passing
  // placement_ would apply the placement twice.
  shapes->AddItem(planGeom_, ReadyTextureView(picture_.get()), {1.0f, 1.0f, 1.0f, 1.0f},
                  Matrix::Identity, kPlanDepthOff, OutlineLook::kOnTopDepth);
}

Box2 Compass::GetPlanBounds(RenderPass& pass) { return OutlineLook::ScreenRect(outline_, pass); }

bool Compass::AcceptsPick(PickRecord& pick) { return pick.mode == 1; }

// Tests against the outline and bounds of the last Update, the same ones the selection rectangle
// is taken from.
void Compass::Pick(PickRecord& pick) { OutlineLook::Pick(pick, *this, outline_, bounds_, true); }

ControlCreator& GetCreatorCompass() {
  // Created on the first call; later calls return the same creator.
  static KindCreator<Compass> creator("Compass");
  return creator;
}

}  // namespace caldrix
