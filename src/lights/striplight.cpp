/*
 * Turns a drawn outline and its settings into a cord mesh and lit segments, then draws, picks and
 * path traces them. Tool input, loading and edits of the colour rows mark the object dirty; Update
 * then rebuilds the raised outline, the path, the cord model and the lights. Draw computes the
 * colour for the current moment and repaints the cord only when it has changed enough, so
 * animation needs no rebuild. Row handling is split: the cord base class takes the rows it shares,
 * and the rest is handled here.
 */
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
#include "objects/rowvalues.h"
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

// Counts up for each strip constructed, the template's temporary one included, so no model name
// repeats within a run.
int g_stripLightModels = 0;

// Maps the rows the shared cord code works with to this kind's ids. The values are matched by
// position, so their order must follow the fields of CordLightRows.
constexpr CordLightRows kStripRows{StripLight::kProductRow,
                                   StripLight::kBrightnessRow,
                                   StripLight::kBeamAngleRow,
                                   StripLight::kOnTimeRow,
                                   StripLight::kElevationRow,
                                   StripLight::kClosedRow,
                                   StripLight::kShowCordRow,
                                   StripLight::kStartRangeRow,
                                   StripLight::kEndRangeRow,
                                   StripLight::kLineStyleRow,
                                   StripLight::kPointTypeRow,
                                   StripLight::kHeightRow,
                                   StripLight::kDirectionRow,
                                   StripLight::kFxSpeedRow,
                                   StripLight::kFxOffsetRow,
                                   false,
                                   0.0f,
                                   StripLight::kOptionsGroupRow,
                                   StripLight::kLengthRow,
                                   StripLight::kEditPointsRow,
                                   StripLight::kShapeOptionsRow,
                                   0.0f,
                                   10199,
                                   "StripLight",
                                   10255};

// The cord's cross-section: seven points of a half-inch circle standing across the path.
const std::vector<Point3>& StripCordProfile() {
  static const std::vector<Point3> profile = LightCordProfile(0.5f, 8);
  return profile;
}

// The rows of the page (`forTemplate` leaves out what a new strip cannot have yet).
void StripAddRows(std::vector<Prop>& props, const StripLight& s, bool forTemplate) {
  const bool t = forTemplate;
  const std::string name = "StripLight";
  s.PutCordLightRows(props, t);
  s.PutCordOutlineRows(props, t);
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
    // A filled template is left alone; running on would append every row a second time.
    if (!props.empty()) return;
    props.push_back(Prop(StripLight::kTitleRow,
                         FormatResString(kStripAddTitleText, StripLight::kNameText), Prop::kTitle));
    AppendObjectTemplate(props);
    // A temporary strip lends its member defaults to the template rows, so a new default in the
    // class reaches the template as well. The line width of 2 is set on this strip alone.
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

StripLight::StripLight(const ObjectRef& handle)
    : CordLight(handle, kStripRows, kNameText, kStripViewMask,
                "StripLight" + std::to_string(++g_stripLightModels)) {}

// Reads the settings from template rows, with a fallback for a row that is absent, so an
// incomplete template still sets every colour and effect value.
void StripLight::TakeKindTemplate(const std::vector<Prop>& props) {
  TakeCordTemplate(props);
  const Prop* show = FindRowOf(props, kShowCordRow);
  showCord = show ? RowValueWhole(show->value) > 0 : true;
  const Prop* colour = FindRowOf(props, kColorRow);
  // The row holds ARGB and the member has red in the lowest byte. The white fallback is the same
  // in both orders and needs no swap.
  colourFilter =
      colour ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(colour->value))) : 0xFFFFFFFFu;
  temperature = PathLightTemplateFloat(props, kTemperatureRow, 6500.0f);
  effect = static_cast<int32_t>(PathLightTemplateFloat(props, kEffectRow, 0.0f));
  fxOffset = PathLightTemplateFloat(props, kFxOffsetRow, 0.0f);
  fxSpeed = PathLightTemplateFloat(props, kFxSpeedRow, 100.0f);
  const Prop* style = FindRowOf(props, kLineStyleRow);
  lineStyle = LineStyle{};
  LineStyleFromText(lineStyle, style ? style->value : std::string());
}

void StripLight::InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                              bool closed, float height) {
  TakeKindTemplate(GetPropTemplate(TypeId));
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // Slot 0 of the point data is the height and slot 3 the direction in degrees. Both calls follow
  // SetFromPoints, which supplies the points they fill.
  outline.SetPointData(0, height, true);
  outline.SetPointData(3, -90.0f, true);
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
  stream.WriteInt("ShowShapeTervalo", showCord ? 1 : 0);
  // Written in the panel's ARGB order, and Load swaps it back: pure red is held as 0xFF0000FF and
  // stored as the number 0xFFFF0000. Change both sides together.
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
    // An absent key gives 0, not the member's default: without a Temperature key the strip loads
    // with 0 rather than 6500.
    return stream.ReadValue(key) ? RowValueRaw(stream.value()) : 0.0f;
  };
  auto integer = [&](const char* key) {
    return stream.ReadValue(key) ? RowValueWhole(stream.value()) : 0;
  };
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  elevation = number("Elevation");
  brightness = number("Brightness");
  startRange = number("StartRange");
  endRange = number("EndRange");
  beamAngle = number("BeamAngle");
  number("Falloff");
  onTime = integer("OnTime");
  showCord = integer("ShowShapeTervalo") > 0;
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
  // The cord base class answers for its own rows first; the switch only sees those it declines.
  if (GetCordProp(id, value, extra)) return;
  switch (id) {
    case kTemperatureRow:
      value = FormatFixed(temperature, 6);
      break;
    case kEffectRow:
      value = std::to_string(effect);
      break;
    case kColorRow:
      value = std::to_string(SwapRedBlue(colourFilter));
      break;
    default:
      break;
  }
}

void StripLight::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (SetCordProp(id, value, extra)) return;
  const float number = RowValueRaw(value);
  switch (id) {
    case kTemperatureRow:
      // NaN or infinity from the text leaves the old temperature in place.
      if (std::isfinite(number)) temperature = number;
      break;
    case kEffectRow:
      effect = RowValueWhole(value);
      break;
    case kColorRow:
      colourFilter = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
      break;
    default:
      // A row not listed here changes nothing, so it returns before a rebuild is requested.
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* StripLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StripLightPropDlg(selection);
}

// ---- Rebuild -------------------------------------------------------------------------------

void StripLight::Update() {
  // The outline is raised before the path is made, because path, mesh and lights all take their
  // heights from it.
  groundBase = RaiseLightOutline(outline, elevation, IsAbsoluteHeight());
  LightPath path = MakeLightPath(outline);
  cordLength = path.length;

  MeshBuilder builder(true);
  builder.AddSweep(StripCordProfile(), path.points, path.closed);
  // The mesh is built even when the cord is switched off, since Draw still shows it in some views;
  // only the part's name differs.
  auto part = std::make_unique<ModelPart>(showCord ? "cord" : "preview", cordModel_.get());
  // Fewer than three indices make no triangle. The part then stays empty but still replaces the
  // old one, so no outdated cord remains.
  if (builder.indices.size() >= 3) {
    auto material =
        std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, 0, -1, false));
    material->shader = kStripMeshLitShader;
    material->key = 0;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    part->AppendMeshes(std::move(meshes));
  }
  cordModel_->SetRootPart(std::move(part));
  cordModel_->MarkDirty();
  // -1 equals neither glow value Draw uses (0 or 1), so the next drawing of the cord must colour
  // the new white material.
  shownGlow_ = -1.0f;
  BuildCordBounds(*cordModel_);
  // The segments come from the path, not the mesh, so a strip with a hidden cord still gives
  // light.
  BuildCordLights(path);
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
  // While IsInChange() holds, the clock stands at 0 and the effect does not advance.
  const float clock = IsInChange() ? 0.0f : GetRenderInputs().animationClock;
  Point3 light, display;
  GetColours(clock, light, display);
  // Queued whatever the view and whether or not the cord is shown; a brightness of 0.00001 or less
  // adds no light.
  if (lit && brightness > 0.00001f) QueuePathLightGroups(groups, renderBox, light);
  // A cord switched off is still drawn in the interactive pass, except in a walkthrough, and so
  // remains visible for editing.
  if (view3d && (showCord || (pass->mask == kRenderInteractive && !walkthrough))) {
    // The cord glows in the light's colour while lit, else shows its filtered colour.
    Point3 colour = display;
    if (!lit) colour = TintedColour(colourFilter, temperature);
    const float glow = lit ? 1.0f : 0.0f;
    // Compares with what was last painted, not with the previous frame, so slow drift adds up: a
    // channel painted at 0.500 is left alone at 0.501 and repainted at 0.503.
    if (glow != shownGlow_ || !Point3::IsNear(colour, shownColour_, 0.002f)) {
      shownGlow_ = glow;
      shownColour_ = colour;
      for (const auto& mesh : cordModel_->Root()->Meshes()) {
        // Materials are held by shared pointer, so a changed copy replaces the old one and other
        // holders of it see no change.
        auto material = std::make_shared<Material>(*mesh->GetMaterial());
        material->color = {colour.x, colour.y, colour.z, 1.0f};
        material->pbr[2] = glow;
        material->key = 0;
        mesh->SetMaterial(std::move(material));
      }
    }
    cordModel_->Draw(this);
  }
  DrawCordPlan(*pass, walkthrough);
}

void StripLight::AddPathTracerLights(PtScene& scene, int32_t /*a*/, int32_t /*b*/) {
  const RenderPass* pass = CurrentPass();
  // Without a current pass there is no time of day to test the switching against, so no lights are
  // added. The negated comparison also rejects a NaN brightness.
  if (!pass || !IsLightOn(pass->timeOfDay, onTime) || !(brightness > 0.00001f)) return;
  Point3 light, display;
  GetColours(GetRenderInputs().animationClock, light, display);
  AddPathLightsToScene(scene, groups, renderBox, light);
}

// ---- Picking -------------------------------------------------------------------------------

void StripLight::Pick(PickRecord& pick) {
  // PickCord decides first; when it returns false the cord mesh is not tested.
  if (!PickCord(pick)) return;
  cordModel_->Pick(pick, this);
}

}  // namespace caldrix
