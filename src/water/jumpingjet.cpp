/*
 * Keeps a jumping jet's settings, pulses its stream and draws it. The settings come from the
 * kind's template, a file or the property page, and the jet is marked dirty when they are taken.
 * Update then restarts the pulse, stands the base upright and has BuildJet trace the arc. On each
 * frame PostUpdate moves the water with AdvanceWater and lets StepPulse switch the jet, and
 * LateUpdate traces the arc again if OnNotify asked for it. These steps share the arc's samples
 * and tube, so no water moves before BuildJet has made them.
 */
#include "water/jumpingjet.h"

#include <algorithm>
#include <cmath>

#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/random.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "lights/lightsettings.h"
#include "lights/pathlight.h"
#include "lights/timedlight.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshattributes.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/effect.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/meshdraw.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "water/jumpingjetpage.h"
#include "watersurfaces/waterjet.h"

namespace caldrix {

namespace {

constexpr uint32_t kJetAddTitle = 6438;
constexpr uint32_t kJetEditTitle = 6445;

// A jet's light rows show the colour with red and blue exchanged and take any list number;
// its hours row is apart from the pulse's on time.
const TimedLightLook kJetLight{
    {JumpingJet::kLightGroupRow, JumpingJet::kLightOnTimeRow, JumpingJet::kColorRow,
     JumpingJet::kBrightnessRow, JumpingJet::kTemperatureRow, JumpingJet::kEffectRow,
     JumpingJet::kEffectSpeedRow, JumpingJet::kEffectOffsetRow},
    "JumpingJet",
    "",
    6,
    18,
    5,
    true,
    false};

// The jet's own rows, from the angle on; `object` null for the template.
void PutJetRows(std::vector<Prop>& props, const JumpingJet& j, const JumpingJet* object) {
  using J = JumpingJet;
  PutProp(props, Prop::MakeFloat(J::kPitchRow, 3, j.angles.x, 2, -89, 90, GetResString(6244)));
  // The heading is a row of placed jets only; the template has none, and InitFromTemplate starts
  // each jet at heading 0.
  if (object)
    PutProp(props,
            Prop::MakeFloat(J::kHeadingRow, 3, j.angles.y, 2, -359, 359, GetResString(6280)));
  // This row takes the accessory's own id, so DropAccessoryRows has to run before this function;
  // run afterwards, it would erase this row too.
  PutProp(props, Prop::MakeFloat(Accessory::kElevationPropId, 1, j.elevation, 2, -3600, 3600,
                                 GetResString(6289), 0.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(J::kFlowRateRow, 0, j.flowRate, 2, J::kMinFlowRate,
                                 J::kMaxFlowRate, GetResString(6293)));
  PutProp(props, Prop::MakeFloat(J::kStartDelayRow, 5, j.startDelay, 2, 0, 60, GetResString(6391)));
  PutProp(props, Prop::MakeFloat(J::kOnTimeRow, 5, j.onTime, 2, 0, 60, GetResString(6336)));
  PutProp(props, Prop::MakeFloat(J::kOffTimeRow, 5, j.offTime, 2, 0, 60, GetResString(6334)));
  // The travel time is a result of the traced arc, so it is fixed text and shown only for a placed
  // jet.
  if (object)
    PutProp(props, Prop(J::kTravelTimeRow, FormatUnitValue(5, j.travelTime, 2), Prop::kStatic,
                        GetResString(6410)));
  PutProp(props, Prop::MakeCheck(J::kShowFixtureRow, j.showFixture ? 1 : 0, GetResString(6546)));
  PutTimedLightRows(props, kJetLight, TimedLightOf(j, j.lightOnTime));
}

// The accessory rows a jet does not offer: the model, surface snapping, terrain alignment and
// the accessory's own elevation row (the jet lists its own), and on the object page the sizes
// and angles.
void DropAccessoryRows(std::vector<Prop>& props, bool objectPage) {
  std::erase_if(props, [objectPage](const Prop& row) {
    if (row.id >= Accessory::kModelPropId && row.id <= Accessory::kElevationPropId) return true;
    return objectPage && row.id >= 20 && row.id <= 27;
  });
}

}  // namespace

ControlCreator& GetCreatorJumpingJet() {
  static KindCreator<JumpingJet> creator("JumpingJet");
  return creator;
}

JumpingJet::JumpingJet(const ObjectRef& handle) : Accessory(handle) {}

JumpingJet::~JumpingJet() = default;

float JumpingJet::Now() const { return clock ? clock() : GetRenderInputs().animationClock; }

void JumpingJet::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Creation ------------------------------------------------------------------------------

void JumpingJet::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left as it is, so settings changed on the tool's page outlast the next
  // call; InitFromTemplate calls this for each jet.
  if (!props.empty()) return;
  props.emplace_back(kTitleRow, FormatResString(kJetAddTitle, kNameText), Prop::kTitle);
  GetCreatorAccessory().BuildPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
  DropAccessoryRows(props, false);
  // A passing jet without a handle lends its field values to the rows. Its own pulse times are 0,
  // so one second on and one off are set here, the same values TakeTemplate falls back to.
  JumpingJet defaults{ObjectRef{}};
  defaults.angles.x = 60.0f;
  defaults.onTime = 1.0f;
  defaults.offTime = 1.0f;
  PutJetRows(props, defaults, nullptr);
  RegisterPropTemplate(TypeId, &props);
}

void JumpingJet::TakeTemplate(const std::vector<Prop>& props) {
  auto number = [&](int32_t row, float fallback) {
    return PathLightTemplateFloat(props, row, fallback);
  };
  onTime = std::clamp(number(kOnTimeRow, 1.0f), 0.0f, 60.0f);
  offTime = std::clamp(number(kOffTimeRow, 1.0f), 0.0f, 60.0f);
  startDelay = std::clamp(number(kStartDelayRow, 0.0f), 0.0f, 60.0f);
  flowRate = std::clamp(number(kFlowRateRow, 50.0f), kMinFlowRate, kMaxFlowRate);
  TakeTimedLightTemplate(props, kJetLight, TimedLightFieldsOf(*this, lightOnTime));
  showFixture = number(kShowFixtureRow, 1.0f) > 0.0f;
}

void JumpingJet::InitFromTemplate(const Point3& point) {
  BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const float pitch = PathLightTemplateFloat(props, kPitchRow, 60.0f);
  const float height = PathLightTemplateFloat(props, kElevationPropId, 0.0f);
  Setup(kModelPath, point, {0, 0, 0}, {pitch, 0, 0}, std::isfinite(height) ? height : 0.0f, false,
        false, true);
  TakeTemplate(props);
  MarkDirty(kDirtyFull);
}

void JumpingJet::SetModel(std::string_view path) {
  Accessory::SetModel(path);
  // The old base pointer is dropped before the search, since it belonged to the model just
  // replaced; a model without a base part leaves it null and PlaceBase then skips the base.
  basePart = nullptr;
  baseRest = Matrix::Identity;
  if (!model() || !model()->Root()) return;
  std::vector<FoundPart> found;
  model()->Root()->FindByPrefix("nocol_base", found, Matrix::Identity, true);
  if (found.empty()) return;
  basePart = found.front().part;
  // PlaceBase starts from this rest transform each time, so repeated updates don't add up their
  // turns.
  baseRest = basePart->local;
  pivot = {baseRest.m[3][0], baseRest.m[3][1], baseRest.m[3][2]};
}

// BuildJet finds the nozzle by the same prefix, so the two have to change together.
bool JumpingJet::ClassifyPart(const EffectSetEntry& entry) {
  // The nozzle makes the arc, not an effect of its own.
  return NameHasPrefix(entry.name, "jet") || Accessory::ClassifyPart(entry);
}

// ---- Persistence ---------------------------------------------------------------------------

void JumpingJet::Save(PersistStream& stream) {
  Accessory::Save(stream);
  stream.WriteFloat("OnTime", onTime);
  stream.WriteFloat("OffTime", offTime);
  stream.WriteFloat("StartDelay", startDelay);
  stream.WriteFloat("FlowRate", flowRate);
  // Red and blue are exchanged in the file; Load exchanges them back, so both have to keep the
  // swap.
  stream.WriteUInt("Color", SwapRedBlue(color));
  SaveTimedLight(stream, "LightOnTime", TimedLightOf(*this, lightOnTime));
  stream.WriteInt("ShowFixture", showFixture ? 1 : 0);
}

void JumpingJet::Load(PersistStream& stream) {
  Accessory::Load(stream);
  // An absent key gives the stated fallback. With neither OnTime nor OffTime in the file both
  // become 0, and since StepPulse stops the jet only for an off time above 0, the stream then runs
  // without a break.
  auto number = [&](const char* key, float absent) {
    return stream.ReadValue(key) ? RowValueRaw(stream.value()) : absent;
  };
  auto integer = [&](const char* key, int32_t absent) {
    return stream.ReadValue(key) ? RowValueWhole(stream.value()) : absent;
  };
  // Times and the flow rate are held to their rows' ranges, so that no file stalls the
  // pulse or throws the arc out of the design.
  onTime = std::clamp(number("OnTime", 0.0f), 0.0f, 60.0f);
  offTime = std::clamp(number("OffTime", 0.0f), 0.0f, 60.0f);
  startDelay = std::clamp(number("StartDelay", 0.0f), 0.0f, 60.0f);
  flowRate = std::clamp(number("FlowRate", 0.0f), 0.0f, kMaxFlowRate);
  if (stream.ReadValue("Color"))
    color = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(stream.value())));
  LoadTimedLight(stream, "LightOnTime", TimedLightFieldsOf(*this, lightOnTime));
  showFixture = integer("ShowFixture", 1) > 0;
  // The fixture is always at the model's own size.
  size = nativeSize;
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void JumpingJet::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kJetEditTitle, kNameText), Prop::kTitle);
  Accessory::GetProps(props);
  DropAccessoryRows(props, true);
  PutJetRows(props, *this, this);
}

void JumpingJet::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueRaw(value);
  const bool finite = std::isfinite(number);
  // Text that gives no finite number leaves the field as it was; other values are held to the
  // row's range, so a pitch of 120 becomes 90.
  auto take = [&](float& field, float low, float high) {
    if (finite) field = std::clamp(number, low, high);
  };
  switch (id) {
    case kPitchRow:
      take(angles.x, -89.0f, 90.0f);
      break;
    case kHeadingRow:
      take(angles.y, -359.0f, 359.0f);
      break;
    case kElevationRow:
      take(elevation, -3600.0f, 3600.0f);
      break;
    case kStartDelayRow:
      take(startDelay, 0.0f, 60.0f);
      break;
    case kOnTimeRow:
      take(onTime, 0.0f, 60.0f);
      break;
    case kOffTimeRow:
      take(offTime, 0.0f, 60.0f);
      break;
    case kFlowRateRow:
      take(flowRate, kMinFlowRate, kMaxFlowRate);
      break;
    case kShowFixtureRow:
      showFixture = RowValueWhole(value) > 0;
      break;
    default:
      // The light rows get the first try, then the accessory. A row passed on to the accessory
      // returns at once and skips the full update marked below.
      if (SetTimedLightProp(kJetLight, TimedLightFieldsOf(*this, lightOnTime), id, value)) break;
      Accessory::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void JumpingJet::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kPitchRow:
      value = FormatFixed(angles.x, 6);
      break;
    case kHeadingRow:
      value = FormatFixed(angles.y, 6);
      break;
    case kElevationRow:
      value = FormatFixed(elevation, 6);
      break;
    case kStartDelayRow:
      value = FormatFixed(startDelay, 6);
      break;
    case kOnTimeRow:
      value = FormatFixed(onTime, 6);
      break;
    case kOffTimeRow:
      value = FormatFixed(offTime, 6);
      break;
    case kFlowRateRow:
      value = FormatFixed(flowRate, 6);
      break;
    case kTravelTimeRow:
      value = FormatFixed(travelTime, 6);
      break;
    case kShowFixtureRow:
      value = showFixture ? "1" : "0";
      break;
    default:
      if (!GetTimedLightProp(kJetLight, TimedLightOf(*this, lightOnTime), id, value))
        Accessory::GetProp(id, value, extra);
      break;
  }
}

PropDlg* JumpingJet::CreatePropDlg(const std::vector<Object*>& selection) {
  return new JumpingJetPropDlg(selection);
}

void JumpingJet::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6069;
  constexpr int32_t kItemText = 6085;
  list.AddMaterialListItem(*this, kGroupText, kItemText, "", 1.0f, 0, 0.0f);
}

void JumpingJet::ScaleAbout(const Matrix& /*startXform*/, const Point3& /*center*/,
                            const Point3& /*start*/, const Point3& baseScale,
                            const Point3& deltaScale) {
  // The largest of the three axis factors scales the flow rate, which GetScale hands out as the
  // jet's scale. From 50, deltas of 0.2, 0 and -0.1 give a factor of 1.2 and so 60; a factor of 3
  // gives 150, held to 100. The rate drops only when all three deltas are negative.
  const float factor = std::max({1.0f + deltaScale.x, 1.0f + deltaScale.y, 1.0f + deltaScale.z});
  const float scaled = factor * baseScale.x;
  if (std::isfinite(scaled)) flowRate = std::clamp(scaled, kMinFlowRate, kMaxFlowRate);
  MarkDirty(kDirtyFull);
}

// ---- Scene notices and frames --------------------------------------------------------------

void JumpingJet::OnNotify(uint32_t code) {
  Accessory::OnNotify(code);
  // A jet that is already dirty needs no request, because Update traces the arc anyway.
  if (code != 7 || GetDirtyBits() != 0) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  const Box3& area = scene->Extents();
  if (area.IsEmpty() || modelBox.IsEmpty()) return;
  // Only the x and z ranges are compared, with height left out, because the water lands on things
  // that lie below the fixture. Boxes that just touch count as overlapping.
  if (modelBox.minX > area.maxX || area.minX > modelBox.maxX || modelBox.minZ > area.maxZ ||
      area.minZ > modelBox.maxZ)
    return;
  rebuildRequested = true;
}

void JumpingJet::OnRemovedFromScene() {
  Accessory::OnRemovedFromScene();
  RemoveOwnEffects();
  water.SetOwner(handle);
  water.Clear();
  splashEmitter = {-1, 0};
}

void JumpingJet::Update() {
  // Set before the accessory's update, so that it works with the model's own size whatever size
  // was there.
  size = nativeSize;
  Accessory::Update();
  const float now = Now();
  jetOn = true;
  // All three times point to the end of the start delay. Until then now minus lastAdvanceTime is
  // negative, so AdvanceWater shifts no samples and the new arc stays dry.
  startTime = switchTime = lastAdvanceTime = now + startDelay;
  splashEmitter = {-1, 0};
  PlaceBase();
  BuildJet();
  AdvanceWater(now);
}

void JumpingJet::PlaceBase() {
  if (!model() || !model()->Root()) return;
  if (basePart) {
    // The base stands level at the jet's position, turned only by the heading.
    Matrix m = baseRest;
    m.RotateY(-angles.y * kPiF / 180.0f);
    const Point3 t{position.x, position.y + elevation, position.z};
    if (t.x != 0 || t.y != 0 || t.z != 0) m.Translate(t);
    // The part's transform is relative to the root, so the root's own transform is cancelled out
    // here; otherwise the base would tilt with the jet's pitch.
    m.Multiply(MatrixInverse(model()->Root()->local));
    basePart->SetLocalTransform(m);
  }
  std::vector<FoundPart> parts;
  model()->Root()->FindByPrefix("", parts, Matrix::Identity, true);
  bool changed = model()->Root()->IsVisible() != showFixture;
  model()->Root()->SetVisible(showFixture);
  for (FoundPart& part : parts) {
    if (part.part->IsVisible() == showFixture) continue;
    part.part->SetVisible(showFixture);
    changed = true;
  }
  if (changed) model()->MarkDirty();
}

void JumpingJet::PostUpdate() {
  water.UpdateAll();
  const float now = Now();
  if (startTime > 0.0f) {
    if (now < startTime) return;
    // The clocks restart at the first frame after the delay, not at its planned end, so a late
    // frame neither shortens the first on time nor makes the water jump.
    switchTime = lastAdvanceTime = now;
    startTime = 0.0f;
  }
  // The water moves before the switch, so the samples for the time just past carry the state the
  // jet had during it.
  AdvanceWater(now);
  StepPulse(now);
}

void JumpingJet::StepPulse(float now) {
  // With 1 second on and 1 off, the first frame more than 1 second after a start stops the jet,
  // and the first at least 1 second after that starts it again. An off time of 0 keeps a running
  // jet on; an on time of 0 keeps a stopped jet off. One call switches at most once, and the next
  // phase is timed from this frame.
  const float elapsed = now - switchTime;
  if (jetOn) {
    if (elapsed > onTime && offTime > 0.0f) {
      jetOn = false;
      switchTime = now;
    }
  } else if (elapsed >= offTime && onTime > 0.0f) {
    jetOn = true;
    switchTime = now;
  }
}

void JumpingJet::LateUpdate() {
  // BuildJet clears the flag, also when Update calls it, so a request that Update has already met
  // isn't traced again.
  if (rebuildRequested) BuildJet();
}

// ---- Drawing -------------------------------------------------------------------------------

void JumpingJet::Draw() {
  RenderPass* pass = CurrentPass();
  const bool view3d = pass && (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly);
  if (view3d) {
    // Black stands for no light. It is passed on like any other colour, so the tint left by an
    // earlier lit pass is wiped when the light goes out.
    Point3 light{0, 0, 0};
    if (IsLightLitInCurrentPass(lightOnTime)) {
      Point3 display;
      ComputeLightColor(light, display, color, brightness / 100.0f * kPiF * 8.0f, temperature,
                        effect, effectSpeed, effectOffset, IsInChange());
    }
    ObjectTable* table = GetObjectTable();
    auto tint = [&](const ObjectRef& ref) {
      // The effects are held by handle, not pointer, so each is looked up on every 3D draw and one
      // that no longer resolves to an emitter is passed over.
      Control* control = table ? table->Resolve(ref, kEffectTypeId) : nullptr;
      if (auto* emitter = dynamic_cast<ParticleEmitter*>(control)) {
        emitter->lightTint[0] = light.x;
        emitter->lightTint[1] = light.y;
        emitter->lightTint[2] = light.z;
      }
    };
    tint(splashEmitter);
    for (const ObjectRef& ref : effects) tint(ref);
    for (size_t i = 0; i < water.Size(); ++i) water.At(i)->SetLightColor(light.x, light.y, light.z);
  }
  Accessory::Draw();
  // Outside the 3D views the tube is an ordinary mesh.
  if (pass && !view3d && jetMesh)
    DrawMesh(*jetMesh, this, nullptr, nullptr, Matrix::Identity, 9999998.0f);
}

}  // namespace caldrix
