/*
 * Implements a curtain of water falling from a pipe along a drawn line, with its light, rows,
 * saving and drawing. Update raises the outline to its height first, then works out the path, the
 * samples along it, the pipe's mesh, the boxes and the plan line. Water is rebuilt at once while a
 * change is going on, and otherwise in PostUpdate when waterStale is set. Draw shows the pipe
 * outside the walkthrough, the plan line in plan, and the lit water in the 3D passes.
 */
#include "water/watercurtain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/matrix.h"
#include "foundation/math/random.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "lights/lightsettings.h"
#include "lights/pathlight.h"
#include "lights/timedlight.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/shaperows.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "water/watercurtainpage.h"
#include "watersurfaces/watersheet.h"

namespace caldrix {

namespace {

constexpr uint32_t kCurtainAddTitle = 6438;
constexpr uint32_t kCurtainEditTitle = 6445;
constexpr int32_t kCurtainLengthUnit = 1;
constexpr float kCurtainNoValue = 9999999.0f;
constexpr float kCurtainTemplateHeight = 96.0f;
// Rises with each curtain constructed and does not fall when one is destroyed, so no two pipe
// models made in a run share a name.
int g_waterCurtainModels = 0;

// A curtain's light rows show the colour with red and blue exchanged and take any list number.
const TimedLightLook kCurtainLight{
    {WaterCurtain::kLightGroupRow, WaterCurtain::kOnTimeRow, WaterCurtain::kColorRow,
     WaterCurtain::kBrightnessRow, WaterCurtain::kTemperatureRow, WaterCurtain::kEffectRow,
     WaterCurtain::kEffectSpeedRow, WaterCurtain::kEffectOffsetRow},
    "WaterCurtain",
    "",
    6,
    18,
    5,
    true,
    false};

// The rows the page and the template share, from the options group on; `object` null for the
// template (its values are the kind's defaults, and the rows a new curtain cannot have yet are
// left out).
void PutCurtainRows(std::vector<Prop>& props, const WaterCurtain& c, const WaterCurtain* object) {
  using W = WaterCurtain;
  const float kMax = W::kMaxHeight;
  PutProp(props, Prop(W::kOptionsGroupRow, GetResString(6229), Prop::kGroup, "1", "WaterCurtain"));
  if (object) {
    PutProp(props, Prop(W::kLengthRow, FormatUnitValue(kCurtainLengthUnit, c.length, 0),
                        Prop::kStatic, GetResString(6310)));
    PutProp(props, Prop(W::kProductRow, c.product, Prop::kString, GetResString(9301)));
  }
  PutProp(props, Prop::MakeInt(W::kPatternRow, c.pattern, Prop::kListBox,
                               PathLightListCaption(10480, 10481)));
  if (object)
    PutProp(props, Prop::MakeFloat(W::kElevationRow, kCurtainLengthUnit, c.elevation, 0, -kMax,
                                   kMax, GetResString(6289), 0.0f, 360.0f));
  // The limits 1 and 48 are repeated in SetProp and Load, so a change here has to be made there as
  // well.
  PutProp(props, Prop::MakeFloat(W::kSpacingRow, kCurtainLengthUnit, c.spacing, 3, 1, 48,
                                 GetResString(7096)));
  PutProp(props, Prop::MakeFloat(W::kFlowRateRow, 0, c.flowRate, 1, 1, 100, GetResString(6293)));
  PutProp(props, Prop::MakeFloat(W::kDirRow, 3, c.dir, 2, -359, 359, GetResString(6280)));
  if (object)
    PutProp(props, Prop::MakeCheck(W::kClosedRow, c.IsClosed() ? 1 : 0, GetResString(6265)));
  PutProp(props, Prop(W::kLineStyleRow, LineStyleToText(c.lineStyle), Prop::kLineStyle, "0"));
  PutProp(props, Prop(W::kEditPointsRow, GetResString(6286), Prop::kToggle));
  PutProp(props, Prop(W::kShapeOptionsRow, "", Prop::kShapeOptions));
  // The template has no drawn points to ask, so it starts with type 1.
  PutProp(props, Prop::MakeInt(W::kPointTypeRow, object ? c.outline.GetCommonPointType() : 1,
                               Prop::kCurveType, GetResString(6121)));
  Prop height = Prop::MakeFloat(W::kHeightRow, kCurtainLengthUnit, kCurtainTemplateHeight, 0, -kMax,
                                kMax, GetResString(6303), 0.0f, 240.0f);
  if (object) {
    // Receives the extra data that comes with the text; the row built here uses the text alone.
    PropExtra list;
    c.outline.GetPointDataText(0, height.value, list);
  }
  PutProp(props, height);
  PutTimedLightRows(props, kCurtainLight, TimedLightOf(c, c.onTime));
}

// The pipe's cross-section: a heptagon 1 inch across standing across the path, made once.
const std::vector<Point3>& CurtainPipeProfile() {
  // A local static is initialised at the first call, and the same points then serve each curtain's
  // pipe.
  static const std::vector<Point3> profile = [] {
    std::vector<Point3> points;
    SweepPointAroundY({0, 0, 0}, points, 0.0f, 2.0f * kPiF, 0.5f, 8);
    // The sweep's eighth point closes the circle on the first one; dropping it leaves seven
    // different corners.
    if (!points.empty()) points.pop_back();
    Matrix turn = Matrix::Identity;
    // The circle was swept around the Y axis and so lies flat; a quarter turn about X stands it
    // upright.
    turn.RotateX(-kPiF / 2.0f);
    turn.TransformPoints(points.data(), static_cast<int>(points.size()));
    return points;
  }();
  return profile;
}

std::shared_ptr<Material> CurtainPipeMaterial() {
  // Made anew for each call, so rebuilt pipes do not share a material object. It starts from white
  // and gets its black colour afterwards.
  auto material =
      std::make_shared<Material>(Material::FromColor(Float4{1, 1, 1, 1}, nullptr, 0, -1, true));
  material->color = Float4{0, 0, 0, 1};
  material->key = 0;
  material->pbr[1] = 0.9f;
  return material;
}

}  // namespace

ControlCreator& GetCreatorWaterCurtain() {
  static KindCreator<WaterCurtain> creator("WaterCurtain");
  return creator;
}

WaterCurtain::WaterCurtain(const ObjectRef& handle) : Object(handle) {
  ++g_waterCurtainModels;
  pipeModel_ = std::make_unique<Model>("WaterCurtain" + std::to_string(g_waterCurtainModels));
  // An empty root part is set at once, so the model has one to draw, pick or collect from before
  // the first Update.
  pipeModel_->SetRootPart(std::make_unique<ModelPart>("preview", pipeModel_.get()));
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kCapPlanShadow);
  flags |= kCapAbsoluteHeight;
  viewMask = 523;
  LimitLightOutline(outline);
}

WaterCurtain::~WaterCurtain() = default;

// The first curve alone decides, and an outline without curves counts as open.
bool WaterCurtain::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

void WaterCurtain::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name.clear();
}

// ---- Creation ------------------------------------------------------------------------------

void WaterCurtain::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kCurtainAddTitle, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  // A throwaway curtain supplies the default values. Its constructor runs in full, so it also uses
  // up one model number.
  WaterCurtain defaults{ObjectRef{}};
  defaults.lineStyle.width = 2.0f;
  // The null object leaves out length, product, elevation and the closed switch, which need an
  // existing curtain.
  PutCurtainRows(props, defaults, nullptr);
  RegisterPropTemplate(TypeId, &props);
}

void WaterCurtain::TakeTemplate(const std::vector<Prop>& props) {
  auto number = [&](int32_t row, float fallback) {
    return PathLightTemplateFloat(props, row, fallback);
  };
  dir = number(kDirRow, 0.0f);
  spacing = number(kSpacingRow, 2.0f);
  flowRate = number(kFlowRateRow, 1.0f);
  pattern = static_cast<int32_t>(number(kPatternRow, 0.0f));
  TakeTimedLightTemplate(props, kCurtainLight, TimedLightFieldsOf(*this, onTime));
  const Prop* style = FindRowOf(props, kLineStyleRow);
  // The style is reset before the text is read into it, so nothing of the previous style stays
  // behind.
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, style ? style->value : std::string());
}

void WaterCurtain::InitFromTemplate(const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types, bool closed, float height) {
  // Makes sure the template has been filled before it is read; when it has, the call returns at
  // once.
  BuildPropTemplate();
  TakeTemplate(GetPropTemplate(TypeId));
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // Heights are kept as point data number 0, so they can be set only after the points exist.
  outline.SetPointData(0, height, true);
  MarkDirty(kDirtyFull);
}

void WaterCurtain::TakeShape(const Shape& shape, int32_t sourceTypeId,
                             const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.allowHoles = false;
  outline.RemoveHoles();
  LimitLightOutline(outline);
  // Point data number 0 of another kind of object need not be a height, so it is replaced by 96. A
  // curtain's own heights are kept, unless row values come along and the branch below resets them.
  if (sourceTypeId != TypeId) outline.SetPointData(0, kCurtainTemplateHeight, true);
  if (!values.empty()) {
    TakeTemplate(values);
    outline.SetPointData(0, kCurtainTemplateHeight, true);
  }
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void WaterCurtain::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteString("Product", product);
  stream.WriteFloat("Elevation", elevation);
  // Stored with red and blue exchanged. Load exchanges them again, so the two must change
  // together.
  stream.WriteUInt("Color", SwapRedBlue(color));
  stream.WriteFloat("Dir", dir);
  stream.WriteFloat("Spacing", spacing);
  stream.WriteFloat("FlowRate", flowRate);
  stream.WriteInt("Pattern", pattern);
  SaveTimedLight(stream, "OnTime", TimedLightOf(*this, onTime));
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  outline.SaveCurves(stream);
}

void WaterCurtain::Load(PersistStream& stream) {
  Object::Load(stream);
  // A key missing from the stream gives the `absent` value, which for spacing and flow rate is 0
  // and not the template's fallback.
  auto number = [&](const char* key, float absent) {
    return stream.ReadValue(key) ? RowValueRaw(stream.value()) : absent;
  };
  auto integer = [&](const char* key, int32_t absent) {
    return stream.ReadValue(key) ? RowValueWhole(stream.value()) : absent;
  };
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  elevation = std::clamp(number("Elevation", 0.0f), -kMaxHeight, kMaxHeight);
  color = stream.ReadValue("Color")
              ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(stream.value())))
              : 0u;
  dir = number("Dir", 0.0f);
  spacing = number("Spacing", 0.0f);
  // A file's spacing above 0 is kept within the row's range, so that a long pipe never asks
  // for millions of streams; 0 or below (a file without the key) means no rain.
  if (spacing > 0.0f) spacing = std::clamp(spacing, 1.0f, 48.0f);
  flowRate = std::min(number("FlowRate", 0.0f), 100.0f);
  pattern = integer("Pattern", 0);
  LoadTimedLight(stream, "OnTime", TimedLightFieldsOf(*this, onTime));
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, stream.ReadValue("LineStyle") ? stream.value() : std::string());
  outline.LoadCurves(stream);
  // Applied again after the curves are read, as the constructor's call came before them.
  LimitLightOutline(outline);
  // Asks PostUpdate to build the water, since Update does that itself only during a change.
  waterStale = true;
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void WaterCurtain::GetProps(std::vector<Prop>& props) {
  // A list that already has rows keeps its own title.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kCurtainEditTitle, kNameText), Prop::kTitle);
  PutCurtainRows(props, *this, this);
}

void WaterCurtain::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The closed and point-type rows are answered from the outline; the switch sees the remaining
  // ones.
  if (GetLineShapeRow({kClosedRow, kPointTypeRow}, outline, id, value, extra)) return;
  PropExtra list;
  switch (id) {
    case kProductRow:
      value = product;
      break;
    case kPatternRow:
      value = std::to_string(pattern);
      break;
    case kDirRow:
      value = FormatFixed(dir, 6);
      break;
    case kSpacingRow:
      value = FormatFixed(spacing, 6);
      break;
    case kFlowRateRow:
      value = FormatFixed(flowRate, 6);
      break;
    case kElevationRow:
      value = FormatFixed(elevation, 6);
      break;
    case kLineStyleRow:
      value = LineStyleToText(lineStyle);
      break;
    case kHeightRow:
      // The local list takes the extra data when the caller passed no place for it.
      outline.GetPointDataText(0, value, extra ? *extra : list);
      break;
    default:
      GetTimedLightProp(kCurtainLight, TimedLightOf(*this, onTime), id, value);
      break;
  }
}

void WaterCurtain::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueRaw(value);
  // Text that gives an infinite value or no number leaves a field unchanged, since clamping cannot
  // bring a NaN into range.
  const bool finite = std::isfinite(number);
  // Typed numbers are held to their rows' limits.
  auto take = [&](float& field, float low, float high) {
    if (finite) field = std::clamp(number, low, high);
  };
  switch (id) {
    case kProductRow:
      product = PathLightTrimmed(value);
      // Returns without marking the curtain dirty: the name appears in rows and lists but has no
      // part in the geometry.
      return;
    case kPatternRow:
      pattern = RowValueWhole(value);
      break;
    case kDirRow:
      take(dir, -359.0f, 359.0f);
      break;
    case kSpacingRow:
      // Typing 60 stores 48, and typing 0 stores 1.
      take(spacing, 1.0f, 48.0f);
      break;
    case kFlowRateRow:
      take(flowRate, 1.0f, 100.0f);
      break;
    case kElevationRow:
      take(elevation, -kMaxHeight, kMaxHeight);
      break;
    case kClosedRow:
      if (RowValueWhole(value) <= 0) outline.RemoveHoles();
      // A false result ends the call without a rebuild.
      if (!outline.SetFirstCurveClosed(RowValueWhole(value) > 0)) return;
      break;
    case kLineStyleRow:
      LineStyleFromText(lineStyle, value);
      break;
    case kPointTypeRow:
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    case kHeightRow:
      if (!outline.SetPointDataFromText(0, value, extra)) return;
      break;
    default:
      if (!SetTimedLightProp(kCurtainLight, TimedLightFieldsOf(*this, onTime), id, value)) return;
      break;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* WaterCurtain::CreatePropDlg(const std::vector<Object*>& selection) {
  return new WaterCurtainPropDlg(selection);
}

// ---- Scene notices -------------------------------------------------------------------------

void WaterCurtain::OnNotify(uint32_t code) {
  if (code != 7) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  const Box3& area = scene->Extents();
  // An empty box has no meaningful limits, so it is ruled out before the comparison.
  if (area.IsEmpty() || box.IsEmpty()) return;
  // Overlap is tested in x and z alone; height plays no part. Boxes that just touch, such as 10 to
  // 20 and 20 to 30, count as overlapping.
  if (box.minX > area.maxX || area.minX > box.maxX || box.minZ > area.maxZ || area.minZ > box.maxZ)
    return;
  // Marks the water and nothing else, so the path and the pipe are kept as they are.
  waterStale = true;
}

void WaterCurtain::OnRemovedFromScene() {
  Object::OnRemovedFromScene();
  splashes.clear();
}

void WaterCurtain::PostUpdate() {
  if (waterStale) BuildWater();
}

// ---- Rebuild -------------------------------------------------------------------------------

void WaterCurtain::BuildPath() {
  LightPath path = MakeLightPath(outline);
  pathPoints = std::move(path.points);
  // A near-zero path would give the length nothing to measure. This case is taken before the
  // closed one, so such a path does not get its first point added again.
  if (pathPoints.size() == 2 && Point3::IsNear(pathPoints[0], pathPoints[1], 0.01f)) {
    // Two points at one place still make a pipe of one inch along x.
    pathPoints[1] = pathPoints[0] + Point3{1, 0, 0};
  } else if (IsClosed() && !pathPoints.empty()) {
    // Repeating the first point puts the closing stretch into the list itself, which is why the
    // length below and the samples treat the path as open.
    pathPoints.push_back(pathPoints.front());
  }
  length = GetPolylineLength(pathPoints, false);
}

void WaterCurtain::BuildSamples() {
  samples.clear();
  if (pathPoints.empty()) return;
  int64_t count = 0;
  float step = 0.0f;
  if (pattern == 0) {
    if (!(spacing > 0.0f)) return;
    step = spacing;
    // Pattern 0 keeps the spacing exact and leaves the remainder at the end: length 100 at spacing
    // 3 gives 33 + 1 = 34 samples, the last at 99.
    count = static_cast<int64_t>(length / step) + 1;
  } else {
    // Other patterns fit the step to the path so that both ends get a sample: length 100 gives 34
    // samples with a step of 100 / 33, about 3.03.
    const int64_t t = static_cast<int64_t>(std::round(length / 3.0f)) + 1;
    // At least two samples, because the step divides by count - 1; a length of 1 would otherwise
    // give a count of 1.
    count = std::max<int64_t>(t, 2);
    step = length / static_cast<float>(count - 1);
  }
  // The cursor carries the position from one sample to the next, so the walk need not start over.
  // It relies on the distances rising, as they do in this loop.
  int cursor = 0;
  float cursorDistance = 0.0f;
  samples.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    Point3 at;
    GetPolylinePointAtDistance(pathPoints, static_cast<float>(i) * step, at, cursor, cursorDistance,
                               false);
    samples.push_back(at);
  }
}

void WaterCurtain::BuildPipe() {
  MeshBuilder builder(true);
  // Swept along the outline's points with the closed flag, and not along pathPoints, where a
  // closed path repeats its first point.
  builder.AddSweep(CurtainPipeProfile(), outline.outline.points, IsClosed());
  auto part = std::make_unique<ModelPart>("preview", pipeModel_.get());
  // With nothing swept, the empty part still replaces the old root, so an outdated pipe does not
  // remain.
  if (!builder.indices.empty()) {
    MeshList meshes;
    builder.EmitMesh(meshes, CurtainPipeMaterial(), true);
    part->AppendMeshes(std::move(meshes));
  }
  pipeModel_->SetRootPart(std::move(part));
  pipeModel_->MarkDirty();
}

void WaterCurtain::Update() {
  // Has to come first, because the path, the pipe and the box are read from the outline it raises.
  baseHeight = RaiseLightOutline(outline, elevation, IsAbsoluteHeight());
  BuildPath();
  BuildSamples();
  // Every rebuild of this curtain draws the same random numbers.
  const uint32_t savedRandom = RandomState;
  // The seed is this object's address: the same at each rebuild while the curtain lives, and
  // different from that of other living curtains in nearly all cases.
  RandomState = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
  BuildPipe();
  box = Box3{};
  for (const Point3& p : outline.outline.points) box.AddPoint(p);
  const Box3 pipeBox = pipeModel_->GetBounds();
  // Corners of empty bounds would spoil the box, so they are left out when the pipe has no mesh.
  if (!pipeBox.IsEmpty()) {
    box.AddPoint(pipeBox.Min());
    box.AddPoint(pipeBox.Max());
  }
  renderBox = box;
  if (IsInChange()) BuildWater();
  planLine_ = std::make_unique<WideLine>(lineStyle, outline.outline, IsClosed(), kCurtainNoValue,
                                         1.0f, false);
  planLine_->BuildGeometry();
  // Puts the shared generator back, so that rebuilding a curtain does not shift the numbers other
  // code draws. A return added above must restore it too.
  RandomState = savedRandom;
}

// ---- Drawing, moves and picks --------------------------------------------------------------

void WaterCurtain::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  const bool view3d = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  if (view3d && !walkthrough) pipeModel_->Draw(this);
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
  if (!view3d) {
    if (planLine_ && pass->kind == kPassPlan) {
      // Plan passes with sub-pass bits set skip the line, except the purely interactive one
      // outside the walkthrough.
      const bool ordinary = (pass->mask & kRenderSubPassMask) == 0;
      if (ordinary || (!walkthrough && pass->mask == kRenderInteractive))
        planLine_->Draw(lineStyle, -(box.IsEmpty() ? 0.0f : box.maxY));
    }
    // Only the 3D passes go further, so light, splashes, rain and sheet are not handled in plan.
    return;
  }
  // Stays black when the light is off. It is handed on even then, so the splashes and the sheet do
  // not keep the light of an earlier frame.
  Point3 light{0, 0, 0};
  if (IsLightLitInCurrentPass(onTime)) {
    Point3 display;
    // A brightness of 100 stands for 4 pi, about 12.57, before the colour is worked out.
    ComputeLightColor(light, display, color, brightness / 100.0f * kPiF * 4.0f, temperature, effect,
                      effectSpeed, effectOffset, IsInChange());
  }
  for (auto& splash : splashes) splash->SetLightColor(light.x, light.y, light.z);
  // The geometry holds a pointer to a vertex pointer, so both levels are tested before use.
  if (rainGeometry && rainGeometry->vertices && *rainGeometry->vertices) {
    if (WaterCurtainShader* shader = GetWaterCurtainShader()) {
      // The light's colour tints the water; its strength brightens it.
      const float strength = std::max({light.x, light.y, light.z});
      // Starts as white water without extra light. The third value grows with the flow: a rate of
      // 25 gives 0.5 + 0.5 = 1, and 100 gives 2.5.
      WaterCurtainParms parms{{1.0f, 1.0f, 1.0f, 0.75f},
                              GetRenderInputs().animationClock,
                              0.5f + 0.02f * flowRate,
                              0.0f,
                              0.0f};
      // Guards the division. A light of (2, 1, 0) has strength 2, which gives the tint (1, 0.5, 0)
      // and a light value of 0.2.
      if (strength > 0.0f) {
        parms.colour[0] = light.x / strength;
        parms.colour[1] = light.y / strength;
        parms.colour[2] = light.z / strength;
        parms.light = strength * 0.1f;
      }
      // The item is passed with the distance of the box's centre from the eye, measured along the
      // view direction.
      const Point3 centre = (renderBox.Min() + renderBox.Max()) * 0.5f;
      shader->AddItem(rainGeometry->vertices, nullptr, rainGeometry->vertexCount, parms,
                      Dot(centre - pass->eye, pass->forward));
    }
  }
  if (sheet) {
    sheet->SetLightColor(light.x, light.y, light.z);
    sheet->Draw();
  }
}

void WaterCurtain::DrawSorted() {
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->kind != kPassPerspective && pass->kind != kPassDepthOnly)) return;
  // Uses the same conditions as the pipe in Draw, so its two drawing steps appear and disappear
  // together.
  if (!GetSceneServices().IsWalkthrough()) pipeModel_->DrawSorted(this);
}

void WaterCurtain::SetXform(const Matrix& xform) {
  // Only the matrix is stored; the points, the pipe and the boxes follow in the next Update.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void WaterCurtain::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                 const Point3& delta, bool vertical, bool snap) {
  MoveLightOutline(*this, elevation, start, startPosition, delta, vertical, snap);
}

void WaterCurtain::Pick(PickRecord& pick) {
  // Selection picks see the pipe and its line; the water's own path searches do not.
  if (pick.mode != 1 && pick.mode != 2) return;
  PickLightOutline(*this, outline, pick);
  pipeModel_->Pick(pick, this);
}

void WaterCurtain::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  // Gathers the pipe's visible meshes alone; the rain, the sheet and the splashes are not
  // included.
  pipeModel_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void WaterCurtain::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6069;
  constexpr int32_t kItemText = 5509;
  // Counts the outline's own length and not the `length` field, which BuildPath sets to one inch
  // when two points coincide.
  list.AddMaterialListItem(*this, kGroupText, kItemText, product, outline.outline.GetLength(), 1,
                           0.0f);
}

}  // namespace caldrix
