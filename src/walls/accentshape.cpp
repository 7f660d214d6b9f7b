/*
 * Turns a closed outline with holes into accent geometry in two stages. Update splits the outline
 * into one polyline per curve and marks the accent invalid if one crosses itself; PostUpdate then
 * triangulates the area and passes it to BuildGeometry, which needs those polylines for the
 * border. InitFromPoints and TakeShape only store the outline and settings and mark the object
 * dirty, leaving the triangles to the next pass.
 */
#include "walls/accentshape.h"

#include <algorithm>
#include <numbers>

#include "foundation/math/triangles.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "mesh/meshbuilder.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "scene/scene.h"
#include "walls/accentpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kShapeEditTitleText = 6445;

}  // namespace

uint32_t NextAccentPriority() {
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  return scene ? scene->Objects().GetNextRenderPriority(Accent::kRenderClass) : 0x037FFFFFu;
}

AccentShape::AccentShape(const ObjectRef& handle) : Accent(handle) { outline.allowHoles = true; }

void AccentShape::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so repeated calls do not add the rows twice.
  if (!props.empty()) return;
  AppendTemplate(props, kKindText);
  RegisterPropTemplate(TypeId, &props);
}

void AccentShape::GetProps(std::vector<Prop>& props) {
  // The heading is added only to an empty list; rows already there keep their own.
  if (props.empty())
    props.push_back(Prop::MakeSimple(
        kKindTitleRow, Prop::kTitle,
        FillTextPlaceholder(GetResString(kShapeEditTitleText), GetResString(kKindText))));
  Accent::GetProps(props);
}

PropDlg* AccentShape::CreatePropDlg(const std::vector<Object*>& selection) {
  return new AccentShapePropDlg(selection);
}

void AccentShape::InitFromPoints(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types,
                                 const std::vector<Prop>& values) {
  outline.allowHoles = true;
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  ApplyValues(values, true);
  renderPriority = NextAccentPriority();
  MarkDirty(kDirtyFull);
}

void AccentShape::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                            const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  outline.allowHoles = true;
  if (!outline.curves.empty()) outline.curves[0]->SetClosed(true, false);
  // Without values the accent keeps its present material, border and render priority, and only its
  // outline changes.
  if (!values.empty()) {
    ApplyValues(values, true);
    renderPriority = NextAccentPriority();
  }
  MarkDirty(kDirtyFull);
}

void AccentShape::Update() {
  Accent::Update();
  outlinePolylines.clear();
  std::vector<std::vector<Point3>> lists;
  outline.outline.SplitByCurve(lists);
  for (std::vector<Point3>& points : lists) {
    FaceUpAccentPoints(points);
    if (points.empty()) continue;
    if (AccentOutlineCrossesItself(points, true)) invalid = true;
    Polyline& polyline = outlinePolylines.emplace_back();
    polyline.points = std::move(points);
    polyline.closed = true;
  }
  if (!IsInChange()) box = outline.outline.GetBounds();
}

void AccentShape::PostUpdate() {
  // Clearing the flag first gives one build per due update; during a live change it stays set for
  // later.
  if (!buildDue_ || IsInChange()) return;
  buildDue_ = false;
  const Point3 p0 = outlinePolylines.empty() || outlinePolylines[0].points.empty()
                        ? Point3{}
                        : outlinePolylines[0].points[0];
  std::vector<Point3> points = outline.outline.points;
  FaceUpAccentPoints(points);
  Matrix uv;
  // The shift comes first, so the first outline point stays at the texture origin through the turn
  // and the scaling. A point 72 units along x from it gets 2, two repeats on.
  uv.Translate({-p0.x, -p0.y, -p0.z});
  uv.RotateX(-std::numbers::pi_v<float> / 2.0f);
  uv.ScaleXYZ(1.0f / kTextureSize, 1.0f / kTextureSize, 1.0f);
  MeshBuilder builder(true);
  if (points.size() >= 3) builder.AddTessellatedPolygon(&points, 1, {0.0f, 1.0f, 0.0f}, uv);
  BuildGeometry(builder);
}

void AccentShape::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kKindText;
  name = GetFileNameOfPath(material.perspective.TextureName());
}

ControlCreator& GetCreatorAccentShape() {
  static KindCreator<AccentShape> creator("AccentShape");
  return creator;
}

}  // namespace caldrix
