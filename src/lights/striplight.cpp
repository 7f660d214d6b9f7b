#include "lights/striplight.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/figures.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "lights/lightsettings.h"
#include "lights/pathlight.h"
#include "lights/striplightpage.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kStripAddTitleText = 6438;
constexpr uint32_t kStripEditTitleText = 6445;
constexpr uint32_t kStripViewMask = 571;
constexpr int32_t kStripLengthUnit = 1;
constexpr int32_t kStripMeshLitShader = 9;
constexpr float kStripNoHeight = 9999999.0f;

int g_stripLightModels = 0;

// The cord's cross-section: seven points of a half-inch circle standing across the path.
const std::vector<Point3>& StripCordProfile() {
  static const std::vector<Point3> profile = LightCordProfile(0.5f, 8);
  return profile;
}

// The rows of the page (`forTemplate` leaves out what a new strip cannot have yet).
void StripAddRows(std::vector<Prop>& props, const StripLight& s, bool forTemplate) {
  const bool t = forTemplate;
  const std::string name = "StripLight";
  PutProp(props, Prop(StripLight::kOptionsGroupRow, GetResString(6229), Prop::kGroup, "1", name));
  if (!t) {
    PutProp(props, Prop(StripLight::kLengthRow, FormatUnitValue(kStripLengthUnit, s.length, 0),
                        Prop::kStatic, GetResString(6310)));
    PutProp(props, Prop(StripLight::kProductRow, s.product, Prop::kString, GetResString(9301)));
    PutProp(props, Prop::MakeFloat(StripLight::kElevationRow, kStripLengthUnit, s.elevation, 0,
                                   -StripLight::kMaxHeight, StripLight::kMaxHeight,
                                   GetResString(6289), 0.0f, 360.0f));
  }
  PutProp(props, Prop::MakeFloat(StripLight::kBrightnessRow, 0, s.brightness, 0, 0, 200000,
                                 GetResString(6548), 0.0f, 4000.0f));
  PutProp(props, Prop::MakeFloat(StripLight::kBeamAngleRow, 3, s.beamAngle, 2, 10, 360,
                                 GetResString(8430)));
  PutProp(props, Prop::MakeFloat(StripLight::kStartRangeRow, kStripLengthUnit, s.startRange, 0, 0,
                                 1200, GetResString(10217), 0.0f, 480.0f));
  PutProp(props, Prop::MakeFloat(StripLight::kEndRangeRow, kStripLengthUnit, s.endRange, 0, 4, 1200,
                                 GetResString(10218), 4.0f, 480.0f));
  PutProp(props, Prop::MakeInt(StripLight::kOnTimeRow, s.onTime, Prop::kListBox,
                               PathLightListCaption(10110, 10111)));
  if (!t) {
    PutProp(props,
            Prop::MakeCheck(StripLight::kClosedRow, s.IsClosed() ? 1 : 0, GetResString(6265)));
    PutProp(props, Prop::MakeCheck(StripLight::kShowCordRow, s.showShapeTervalo ? 1 : 0,
                                   GetResString(10199)));
  }
  PutProp(props,
          Prop(StripLight::kLineStyleRow, LineStyleToText(s.lineStyle), Prop::kLineStyle, "0"));
  PutProp(props, Prop(StripLight::kEditPointsRow, GetResString(6286), Prop::kToggle));
  PutProp(props, Prop(StripLight::kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(StripLight::kPointTypeRow, t ? 1 : s.outline.GetCommonPointType(),
                               Prop::kCurveType, GetResString(6121)));
  {
    Prop height =
        Prop::MakeFloat(StripLight::kHeightRow, kStripLengthUnit, 12.0f, 0, -StripLight::kMaxHeight,
                        StripLight::kMaxHeight, GetResString(6303), 0.0f, 240.0f);
    if (!t) {
      PropExtra list;
      s.outline.GetPointDataText(0, height.value, list);
    }
    PutProp(props, height);
  }
  if (!t) {
    Prop direction =
        Prop::MakeFloat(StripLight::kDirectionRow, 3, -90.0f, 2, -359, 359, GetResString(10198));
    PropExtra list;
    s.outline.GetPointDataText(3, direction.value, list);
    PutProp(props, direction);
  }
  PutProp(props, Prop(StripLight::kColourGroupRow, GetResString(10116), Prop::kGroup, "1", name));
  // The colour row speaks the panel's ARGB.
  PutProp(props,
          Prop::MakeColor(StripLight::kColorRow, SwapRedBlue(s.colourFilter), GetResString(6313)));
  PutProp(props, Prop::MakeFloat(StripLight::kTemperatureRow, 18, s.temperature, 0, 1000, 10000,
                                 GetResString(10108)));
  PutProp(props, Prop::MakeInt(StripLight::kEffectRow, s.effect, Prop::kListBox,
                               PathLightListCaption(10112, 10113)));
  PutProp(props,
          Prop::MakeFloat(StripLight::kFxSpeedRow, 6, s.fxSpeed, 0, 10, 1000, GetResString(10114)));
  PutProp(props,
          Prop::MakeFloat(StripLight::kFxOffsetRow, 5, s.fxOffset, 2, 0, 120, GetResString(10115)));
}

class CreatorStripLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new StripLight(handle); }
  int32_t GetTypeId() const override { return StripLight::TypeId; }
  const char* GetTypeName() const override { return "StripLight"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(StripLight::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(StripLight::kTitleRow,
                         FormatResString(kStripAddTitleText, StripLight::kNameText), Prop::kTitle));
    BuildObjectPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
    StripLight defaults{ObjectRef{}};
    defaults.lineStyle.width = 2.0f;
    StripAddRows(props, defaults, true);
    RegisterPropTemplate(StripLight::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorStripLight() {
  static CreatorStripLight creator;
  return creator;
}

StripLight::StripLight(const ObjectRef& handle) : Object(handle) {
  model_ = std::make_unique<Model>("StripLight" + std::to_string(++g_stripLightModels));
  model_->AddRef();
  model_->SetRootPart(std::make_unique<ModelPart>("cord", model_.get()));
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kCapPlanShadow);
  flags |= kCapAbsoluteHeight;
  viewMask = kStripViewMask;
  LimitLightOutline(outline);
  outline.SetPointData(3, -90.0f, true);
}

StripLight::~StripLight() { model_->Release(); }

bool StripLight::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

void StripLight::TakeTemplate(const std::vector<Prop>& props) {
  brightness = PathLightTemplateFloat(props, kBrightnessRow, 300.0f);
  startRange = PathLightTemplateFloat(props, kStartRangeRow, 0.0f);
  endRange = PathLightTemplateFloat(props, kEndRangeRow, 48.0f);
  beamAngle = PathLightTemplateFloat(props, kBeamAngleRow, 90.0f);
  onTime = static_cast<int32_t>(PathLightTemplateFloat(props, kOnTimeRow, 3.0f));
  const Prop* show = FindPathLightRow(props, kShowCordRow);
  showShapeTervalo = show ? PathLightInt(show->value) > 0 : true;
  const Prop* colour = FindPathLightRow(props, kColorRow);
  colourFilter =
      colour ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(colour->value))) : 0xFFFFFFFFu;
  temperature = PathLightTemplateFloat(props, kTemperatureRow, 6500.0f);
  effect = static_cast<int32_t>(PathLightTemplateFloat(props, kEffectRow, 0.0f));
  fxOffset = PathLightTemplateFloat(props, kFxOffsetRow, 0.0f);
  fxSpeed = PathLightTemplateFloat(props, kFxSpeedRow, 100.0f);
  const Prop* style = FindPathLightRow(props, kLineStyleRow);
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, style ? style->value : std::string());
}

void StripLight::InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                              bool closed, float height) {
  TakeTemplate(GetPropTemplate(TypeId));
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  outline.SetPointData(0, height, true);
  outline.SetPointData(3, -90.0f, true);
  MarkDirty(kDirtyFull);
}

void StripLight::TakeShape(const Shape& shape, int32_t sourceTypeId,
                           const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.RemoveHoles();
  LimitLightOutline(outline);
  if (sourceTypeId != TypeId || !values.empty()) {
    outline.SetPointData(0, 12.0f, true);
    outline.SetPointData(3, -90.0f, true);
  }
  if (!values.empty()) TakeTemplate(values);
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void StripLight::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteString("Product", product);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Brightness", brightness);
  stream.WriteFloat("StartRange", startRange);
  stream.WriteFloat("EndRange", endRange);
  stream.WriteFloat("BeamAngle", beamAngle);
  stream.WriteInt("OnTime", onTime);
  stream.WriteInt("ShowShapeTervalo", showShapeTervalo ? 1 : 0);
  stream.WriteUInt("Color", SwapRedBlue(colourFilter));
  stream.WriteFloat("Temperature", temperature);
  stream.WriteInt("Effect", effect);
  stream.WriteFloat("FxSpeed", fxSpeed);
  stream.WriteFloat("FxOffset", fxOffset);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  outline.SaveCurves(stream);
}

void StripLight::Load(PersistStream& stream) {
  Object::Load(stream);
  auto number = [&](const char* key) {
    return stream.ReadValue(key) ? PathLightNumber(stream.value()) : 0.0f;
  };
  auto integer = [&](const char* key) {
    return stream.ReadValue(key) ? PathLightInt(stream.value()) : 0;
  };
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  elevation = number("Elevation");
  brightness = number("Brightness");
  startRange = number("StartRange");
  endRange = number("EndRange");
  beamAngle = number("BeamAngle");
  number("Falloff");
  onTime = integer("OnTime");
  showShapeTervalo = integer("ShowShapeTervalo") > 0;
  colourFilter = stream.ReadValue("Color")
                     ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(stream.value())))
                     : 0u;
  temperature = number("Temperature");
  effect = integer("Effect");
  fxSpeed = number("FxSpeed");
  fxOffset = number("FxOffset");
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, stream.ReadValue("LineStyle") ? stream.value() : std::string());
  outline.LoadCurves(stream);
  LimitLightOutline(outline);
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void StripLight::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kStripEditTitleText, kNameText), Prop::kTitle);
  StripAddRows(props, *this, false);
}

void StripLight::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  PropExtra list;
  switch (id) {
    case kProductRow:
      value = product;
      break;
    case kBrightnessRow:
      value = FormatFixed(brightness, 6);
      break;
    case kBeamAngleRow:
      value = FormatFixed(beamAngle, 6);
      break;
    case kElevationRow:
      value = FormatFixed(elevation, 6);
      break;
    case kStartRangeRow:
      value = FormatFixed(startRange, 6);
      break;
    case kEndRangeRow:
      value = FormatFixed(endRange, 6);
      break;
    case kTemperatureRow:
      value = FormatFixed(temperature, 6);
      break;
    case kFxSpeedRow:
      value = FormatFixed(fxSpeed, 6);
      break;
    case kFxOffsetRow:
      value = FormatFixed(fxOffset, 6);
      break;
    case kOnTimeRow:
      value = std::to_string(onTime);
      break;
    case kEffectRow:
      value = std::to_string(effect);
      break;
    case kClosedRow:
      value = IsClosed() ? "1" : "0";
      break;
    case kShowCordRow:
      value = showShapeTervalo ? "1" : "0";
      break;
    case kColorRow:
      value = std::to_string(SwapRedBlue(colourFilter));
      break;
    case kLineStyleRow:
      value = LineStyleToText(lineStyle);
      break;
    case kPointTypeRow:
      outline.GetPointTypeText(value, extra ? *extra : list);
      break;
    case kHeightRow:
      outline.GetPointDataText(0, value, extra ? *extra : list);
      break;
    case kDirectionRow:
      outline.GetPointDataText(3, value, extra ? *extra : list);
      break;
    default:
      break;
  }
}

void StripLight::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = PathLightNumber(value);
  const bool finite = std::isfinite(number);
  switch (id) {
    case kProductRow:
      product = PathLightTrimmed(value);
      return;
    case kBrightnessRow:
      if (finite) brightness = number;
      break;
    case kBeamAngleRow:
      if (finite) beamAngle = number;
      break;
    case kElevationRow:
      if (finite) elevation = std::clamp(number, -kMaxHeight, kMaxHeight);
      break;
    case kStartRangeRow:
      if (finite) startRange = number;
      break;
    case kEndRangeRow:
      if (finite) endRange = number;
      break;
    case kTemperatureRow:
      if (finite) temperature = number;
      break;
    case kFxSpeedRow:
      if (finite) fxSpeed = number;
      break;
    case kFxOffsetRow:
      if (finite) fxOffset = number;
      break;
    case kOnTimeRow:
      onTime = PathLightInt(value);
      break;
    case kEffectRow:
      effect = PathLightInt(value);
      break;
    case kClosedRow: {
      if (!outline.SetFirstCurveClosed(PathLightInt(value) > 0)) return;
      break;
    }
    case kShowCordRow:
      showShapeTervalo = PathLightInt(value) > 0;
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
    case kDirectionRow:
      if (!outline.SetPointDataFromText(3, value, extra)) return;
      break;
    case kColorRow:
      colourFilter = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* StripLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StripLightPropDlg(selection);
}

void StripLight::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Rebuild -------------------------------------------------------------------------------

void StripLight::Update() {
  baseHeight = RaiseLightOutline(outline, elevation, IsAbsoluteHeight());
  LightPath path = MakeLightPath(outline);
  length = path.length;

  MeshBuilder builder(true);
  builder.AddSweep(StripCordProfile(), path.points, path.closed);
  auto part = std::make_unique<ModelPart>(showShapeTervalo ? "cord" : "preview", model_.get());
  if (builder.indices.size() >= 3) {
    auto material =
        std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, 0, -1, false));
    material->shader = kStripMeshLitShader;
    material->key = 0;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    part->AppendMeshes(std::move(meshes));
  }
  model_->SetRootPart(std::move(part));
  model_->MarkDirty();
  shownGlow_ = -1.0f;
  Box3 modelBox = model_->GetBounds();
  if (!(modelBox.maxX - modelBox.minX >= 0.00001f) &&
      !(modelBox.maxZ - modelBox.minZ >= 0.00001f)) {
    const Point3 at =
        outline.outline.points.empty() ? Point3{0, 0, 0} : outline.outline.points.front();
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices())) {
      AddPlaceholderBox(*model_, *scene, at);
      model_->MarkDirty();
      modelBox = model_->GetBounds();
    }
  }
  boundsBox = Box3{};
  for (const Point3& p : outline.outline.points) boundsBox.AddPoint(p);
  if (!modelBox.IsEmpty()) {
    boundsBox.AddPoint(modelBox.Min());
    boundsBox.AddPoint(modelBox.Max());
  }
  CloseLightPath(path);
  lightBox =
      BuildPathLightEmitters(groups, outline, path, startRange, endRange, beamAngle, boundsBox);
  planLine_ = std::make_unique<WideLine>(lineStyle, outline.outline, IsClosed(), kStripNoHeight,
                                         0.0f, false);
  planLine_->BuildGeometry();
}

// ---- Drawing -------------------------------------------------------------------------------

void StripLight::GetColours(float clock, Point3& light, Point3& display) const {
  const LightColour c =
      ComputeLightColourAt(colourFilter, brightness, temperature, effect, fxSpeed, fxOffset, clock);
  light = c.light;
  display = c.display;
}

void StripLight::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const bool view3d = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  const bool lit = IsLightLitInCurrentPass(onTime);
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  const float clock = IsInChange() ? 0.0f : GetRenderInputs().animationClock;
  Point3 light, display;
  GetColours(clock, light, display);
  if (lit && brightness > 0.00001f) QueuePathLightGroups(groups, lightBox, light);
  if (view3d && (showShapeTervalo || (pass->mask == kRenderInteractive && !walkthrough))) {
    // The cord glows in the light's colour while lit, else shows its filtered colour.
    Point3 colour = display;
    if (!lit) colour = TintedColour(colourFilter, temperature);
    const float glow = lit ? 1.0f : 0.0f;
    if (glow != shownGlow_ || !Point3::IsNear(colour, shownColour_, 0.002f)) {
      shownGlow_ = glow;
      shownColour_ = colour;
      for (const auto& mesh : model_->Root()->Meshes()) {
        auto material = std::make_shared<Material>(*mesh->GetMaterial());
        material->color = {colour.x, colour.y, colour.z, 1.0f};
        material->pbr[2] = glow;
        material->key = 0;
        mesh->SetMaterial(std::move(material));
      }
    }
    model_->Draw(this);
  }
  if (planLine_ && pass->kind == kPassPlan) {
    const bool ordinary = (pass->mask & kRenderSubPassMask) == 0;
    if (ordinary || (!walkthrough && pass->mask == kRenderInteractive))
      planLine_->Draw(lineStyle, -(boundsBox.IsEmpty() ? 0.0f : boundsBox.maxY));
  }
  if (ShowsEditMarkers()) {
    if (IsSelected()) QueuePathLightBeams(groups, startRange, endRange, beamAngle, IsClosed());
    DrawOutline(*this, outline);
  }
}

void StripLight::DrawSorted() {
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->kind != kPassPerspective && pass->kind != kPassDepthOnly)) return;
  model_->DrawSorted(this);
}

void StripLight::DrawSelectionGlow() { model_->QueueSelectionGlow(this); }

Box2 StripLight::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void StripLight::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void StripLight::AddPathTracerLights(PtScene& scene, int32_t /*a*/, int32_t /*b*/) {
  const RenderPass* pass = CurrentPass();
  if (!pass || !IsLightOn(pass->timeOfDay, onTime) || !(brightness > 0.00001f)) return;
  Point3 light, display;
  GetColours(GetRenderInputs().animationClock, light, display);
  AddPathLightsToScene(scene, groups, lightBox, light);
}

// ---- Placement and picking -----------------------------------------------------------------

void StripLight::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void StripLight::TranslateFrom(const Matrix& start, const Point3& startPosition,
                               const Point3& delta, bool vertical, bool snap) {
  MoveLightOutline(*this, elevation, start, startPosition, delta, vertical, snap);
}

void StripLight::Pick(PickRecord& pick) {
  // Selection picks (modes 1 and 2 here) see the light; placement and surface probes do not.
  if (pick.mode != 1 && pick.mode != 2) return;
  PickLightOutline(*this, outline, pick);
  model_->Pick(pick, this);
}

void StripLight::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6068;
  constexpr int32_t kItemText = 10255;
  list.AddMaterialListItem(*this, kGroupText, kItemText, product, outline.outline.GetLength(),
                           kStripLengthUnit, 0.0f);
}

}  // namespace caldrix
