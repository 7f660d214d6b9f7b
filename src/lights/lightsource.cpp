/*
 * Turns the stored settings of a lit object into working lights. Setup, Load and SetProp fill the
 * settings; Update then finds marker and glass parts in the placed model, makes an emitter for
 * each light marker (four for some names) and has BuildEmitters give them cone, range, profile and
 * shadow data. Draw and AddToPathTracer read those emitters later, work out the colour at the
 * animation clock, and recolour the glass before handing over any light. The remembered model path
 * decides whether Update overwrites the user's colour, range and angle with a model's own
 * defaults, so the calls that set it belong before Update.
 */
#include "lights/lightsource.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "lights/iesprofile.h"
#include "lights/lightsettings.h"
#include "lights/pathlight.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/resourceinfo.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "objects/typeids.h"
#include "persist/filekinds.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr float kDegrees = kPiF / 180.0f;
// The passes that take lights: the lit views, finals, mirrors, probes, previews, captures and
// the pictures of models alone on a clear background (a photo design's models at night).
constexpr uint32_t kLitPassMask = 0x63B;
// Bit of the pass's switches that must be set before Draw picks a shadowed spot shader.
constexpr uint32_t kLightShadowSwitch = 0x100;
// First of four consecutive spot entries, 34 to 37; Draw picks among them by near-plane position
// and shadow.
constexpr int kSpotShader = 34;
// Entry 40 serves volumes wholly beyond the near plane, 41 the others.
constexpr int kPointShader = 40;
constexpr uint32_t kMeshShaderEntry = 8;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The terrain and water surfaces.
constexpr int32_t kShadowGroundMask = 0x90000;

// The fallback stands in only for a missing row; a row that is there is parsed whatever its text.
float RowFloat(const std::vector<Prop>& props, int32_t id, float fallback) {
  const Prop* row = FindRowOf(props, id);
  return row ? static_cast<float>(ParseCDouble(row->value)) : fallback;
}
int32_t RowInt(const std::vector<Prop>& props, int32_t id, int32_t fallback) {
  const Prop* row = FindRowOf(props, id);
  return row ? static_cast<int32_t>(ParseCInteger(row->value)) : fallback;
}
// The longest result, the most negative float, takes 47 characters and the terminator, so 64 bytes
// hold any finite value. Six decimals are kept, so smaller fractions are lost on the way through a
// property value.
std::string FloatText(float value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
  return text;
}

// The light rows with the given values, in page order. `penumbra` < 0 leaves its row out.
void AppendRows(std::vector<Prop>& props, const LightSource& s, const std::string& heading,
                int32_t typeId, bool withPenumbra) {
  PutProp(props, Prop::MakeFloat(LightSource::kBrightnessId, 0, s.brightness, 0, 0, 200000,
                                 GetResString(6548), 0, 4000));
  PutProp(props, Prop::MakeFloat(LightSource::kBeamAngleId, 3, s.beamAngle, 0, 10,
                                 LightSource::kMaxBeamAngle, GetResString(8430)));
  // The template call leaves this row out, and Setup then falls back to 100 percent.
  if (withPenumbra)
    PutProp(props, Prop::MakeFloat(LightSource::kPenumbraId, 6, s.penumbraPercent, 0, 0, 100,
                                   GetResString(10200)));
  PutProp(props, Prop::MakeInt(LightSource::kOnTimeId, s.onTime, Prop::kListBox,
                               PathLightListCaption(10110, 10111)));
  PutProp(props,
          Prop::MakeCheck(LightSource::kCastShadowsId, s.castShadows ? 1 : 0, GetResString(8428)));
  PutProp(props,
          Prop::MakeCheck(LightSource::kSetRangeId, s.setRange ? 1 : 0, GetResString(10106)));
  PutProp(props, Prop::MakeFloat(LightSource::kRangeId, 1, s.range, 0, 4, 1200, GetResString(10107),
                                 4, 480));
  PutProp(props,
          Prop(LightSource::kProfileGroupId, GetResString(10118), Prop::kGroup, "1", heading));
  PutProp(props, Prop::MakeCheck(LightSource::kUseIesId, s.useIes ? 1 : 0, GetResString(10117)));
  PutProp(props, Prop(LightSource::kIesPathId, s.iesPath, LightSource::kIesRowType,
                      GetResString(10119), "data\\light\\profile\\", GetResString(10120), typeId));
  PutProp(props,
          Prop(LightSource::kColourGroupId, GetResString(10116), Prop::kGroup, "1", heading));
  // The colour row speaks the panel's ARGB.
  PutProp(props, Prop::MakeColor(LightSource::kColorId, SwapRedBlue(s.color), GetResString(6313)));
  PutProp(props, Prop::MakeFloat(LightSource::kTemperatureId, 18, s.temperature, 0, 1000, 10000,
                                 GetResString(10108)));
  PutProp(props, Prop::MakeInt(LightSource::kEffectId, s.effect, Prop::kListBox,
                               PathLightListCaption(10112, 10113)));
  PutProp(props, Prop::MakeFloat(LightSource::kEffectSpeedId, 6, s.effectSpeed, 0, 10, 1000,
                                 GetResString(10114)));
  PutProp(props, Prop::MakeFloat(LightSource::kEffectOffsetId, 5, s.effectOffset, 2, 0, 120,
                                 GetResString(10115)));
}

}  // namespace

LightSource::LightSource() = default;
LightSource::~LightSource() = default;

// Clearing modelPath makes the next Update treat the model as new and apply its light defaults
// over color, range and beamAngle. To keep those settings, ReadFixtureShadows or ApplyModelExtra
// has to record the path first.
void LightSource::Setup(Object* newOwner, const std::vector<Prop>& props) {
  owner = newOwner;
  emitters.clear();
  glass_.clear();
  modelPath.clear();
  const Prop* ies = FindRowOf(props, kIesPathId);
  iesPath = ies ? ies->value : std::string();
  const Prop* colour = FindRowOf(props, kColorId);
  // Rows hold blue in the lowest byte and the setting holds red there, so every crossing swaps the
  // two. White reads the same either way and needs no swap.
  color = colour ? SwapRedBlue(static_cast<uint32_t>(ParseCInteger(colour->value))) : kWhite;
  brightness = RowFloat(props, kBrightnessId, 300.0f);
  temperature = RowFloat(props, kTemperatureId, 6500.0f);
  range = RowFloat(props, kRangeId, 36.0f);
  penumbraPercent = RowFloat(props, kPenumbraId, 100.0f);
  beamAngle = RowFloat(props, kBeamAngleId, 90.0f);
  castShadows = RowInt(props, kCastShadowsId, 0) > 0;
  setRange = RowInt(props, kSetRangeId, 0) > 0;
  onTime = RowInt(props, kOnTimeId, 2);
  effect = RowInt(props, kEffectId, 0);
  effectOffset = RowFloat(props, kEffectOffsetId, 0.0f);
  effectSpeed = RowFloat(props, kEffectSpeedId, 100.0f);
  useIes = RowInt(props, kUseIesId, 0) > 0;
}

// The file uses the panel's byte order too: opaque red, 0xFF0000FF in memory, is written as
// 0xFFFF0000, and Load swaps it back.
void LightSource::Save(PersistStream& stream) const {
  stream.WriteUInt("Color", SwapRedBlue(color));
  stream.WriteFloat("Range", range);
  stream.WriteFloat("BeamAngle", beamAngle);
  stream.WriteInt("CastShadows", castShadows ? 1 : 0);
  stream.WriteFloat("Brightness", brightness);
  stream.WriteFloat("Temperature", temperature);
  stream.WriteInt("SetRange", setRange ? 1 : 0);
  stream.WriteInt("OnTime", onTime);
  stream.WriteInt("Effect", effect);
  stream.WriteFloat("EffectSpeed", effectSpeed);
  stream.WriteFloat("EffectOffset", effectOffset);
  stream.WriteInt("UseIes", useIes ? 1 : 0);
  stream.WritePath("IesPath", iesPath);
}

void LightSource::Load(PersistStream& stream, int32_t layout) {
  uint32_t value = 0;
  // Both colour keys are tried, so if a file holds both, the second one read wins.
  if (stream.ReadUInt("Color", value)) color = SwapRedBlue(value);
  // Older files name it so.
  if (stream.ReadUInt("LightColor", value)) color = SwapRedBlue(value);
  stream.ReadFloat("Range", range);
  stream.ReadFloat("BeamAngle", beamAngle);
  int32_t flag = 0;
  if (stream.ReadInt("CastShadows", flag)) castShadows = flag > 0;
  // Layout 14 stops here and 15 reads on. The two old flags are read and dropped, and brightness,
  // temperature, effect and profile keep what Setup gave them. The range is forced on because such
  // files carry no flag for it.
  if (layout <= 14) {
    stream.ReadInt("ShowCone", flag);
    stream.ReadInt("AddCorona", flag);
    setRange = true;
    return;
  }
  stream.ReadFloat("Brightness", brightness);
  stream.ReadFloat("Temperature", temperature);
  if (stream.ReadInt("SetRange", flag)) setRange = flag > 0;
  stream.ReadInt("OnTime", onTime);
  stream.ReadInt("Effect", effect);
  stream.ReadFloat("EffectSpeed", effectSpeed);
  stream.ReadFloat("EffectOffset", effectOffset);
  if (stream.ReadInt("UseIes", flag)) useIes = flag > 0;
  if (stream.ReadString("IesPath", iesPath)) stream.MountCustomData(iesPath);
}

void LightSource::AddPropTemplate(std::vector<Prop>& props, const std::string& headingName,
                                  int32_t profileTypeId) {
  // A fresh object supplies the template values from its member initialisers, so changing a
  // default in the class also changes the template rows.
  LightSource defaults;
  // The profile is named here but useIes stays false, so the path is only a suggestion until the
  // user turns profiles on.
  defaults.iesPath = kDefaultProfile;
  AppendRows(props, defaults, headingName, profileTypeId, false);
}

void LightSource::GetProps(std::vector<Prop>& props, const std::string& ownerTypeName,
                           int32_t ownerTypeId) const {
  AppendRows(props, *this, ownerTypeName, ownerTypeId, true);
}

// Only stores the value; the limits given in the rows are not applied here. Draw takes colour,
// brightness and range afresh on each call, but beam angle, penumbra, shadow casting and profile
// reach the emitters only through BuildEmitters, so a change to those needs an Update to show.
bool LightSource::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kBrightnessId:
      brightness = static_cast<float>(ParseCDouble(value));
      return true;
    case kBeamAngleId:
      beamAngle = static_cast<float>(ParseCDouble(value));
      return true;
    case kPenumbraId:
      penumbraPercent = static_cast<float>(ParseCDouble(value));
      return true;
    case kRangeId:
      range = static_cast<float>(ParseCDouble(value));
      return true;
    case kTemperatureId:
      temperature = static_cast<float>(ParseCDouble(value));
      return true;
    case kEffectSpeedId:
      effectSpeed = static_cast<float>(ParseCDouble(value));
      return true;
    case kEffectOffsetId:
      effectOffset = static_cast<float>(ParseCDouble(value));
      return true;
    case kOnTimeId:
      onTime = static_cast<int32_t>(ParseCInteger(value));
      return true;
    case kEffectId:
      effect = static_cast<int32_t>(ParseCInteger(value));
      return true;
    case kCastShadowsId:
      castShadows = ParseCInteger(value) > 0;
      return true;
    case kSetRangeId:
      setRange = ParseCInteger(value) > 0;
      return true;
    case kUseIesId:
      useIes = ParseCInteger(value) > 0;
      return true;
    case kColorId:
      color = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
      return true;
    case kIesPathId:
      iesPath = value;
      // Choosing a profile turns it on; an undo brings back the flag it had.
      if (!extra) {
        useIes = true;
      } else if (const std::optional<uint8_t> flag = extra->GetByte(0)) {
        // The byte is the one GetProp stored next to the path. An extra without it leaves useIes
        // as it was.
        useIes = *flag != 0;
      }
      return true;
    default:
      return false;
  }
}

// An id that is not a light setting leaves `value` untouched.
void LightSource::GetProp(int32_t id, std::string& value, PropExtra* extra) const {
  switch (id) {
    case kBrightnessId:
      value = FloatText(brightness);
      break;
    case kBeamAngleId:
      value = FloatText(beamAngle);
      break;
    case kPenumbraId:
      value = FloatText(penumbraPercent);
      break;
    case kRangeId:
      value = FloatText(range);
      break;
    case kTemperatureId:
      value = FloatText(temperature);
      break;
    case kEffectSpeedId:
      value = FloatText(effectSpeed);
      break;
    case kEffectOffsetId:
      value = FloatText(effectOffset);
      break;
    case kOnTimeId:
      value = std::to_string(onTime);
      break;
    case kEffectId:
      value = std::to_string(effect);
      break;
    case kCastShadowsId:
      value = castShadows ? "1" : "0";
      break;
    case kSetRangeId:
      value = setRange ? "1" : "0";
      break;
    case kUseIesId:
      value = useIes ? "1" : "0";
      break;
    case kColorId:
      value = std::to_string(SwapRedBlue(color));
      break;
    case kIesPathId:
      value = iesPath;
      // The flag travels with the path because setting a path without an extra turns the profile
      // on; undo needs the old flag to put both back.
      if (extra) extra->SetByte(useIes ? 1 : 0, 0);
      break;
    default:
      break;
  }
}

void LightSource::ReadLightDefaults(std::string_view path, uint32_t* colour, float* lightRange,
                                    float* angle, bool* shadows) {
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table || path.empty()) return;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* info = FindResourceInfo(*table, path, kFileKindModel, &folder);
  if (!info || !folder) return;
  // A blank column counts as a missing one, so it leaves the caller's value alone instead of
  // setting it to zero.
  auto column = [&](std::string_view name) -> const std::string* {
    const std::string* value = FindResourceInfoValue(*table, *folder, *info, name);
    return value && !value->empty() ? value : nullptr;
  };
  if (const std::string* text = column("_Color"); text && colour) {
    std::vector<std::string> parts;
    SplitString(*text, parts, ',');
    if (parts.size() == 3) {
      // The first number lands in the lowest byte, with alpha fixed at 255: "255,128,0" gives
      // 0xFF0080FF. Each part is cut to eight bits, so 256 becomes 0. A list without exactly three
      // parts changes nothing.
      uint32_t c = 0xFF000000u;
      for (size_t i = 0; i < 3; ++i)
        c |= (static_cast<uint32_t>(ParseCInteger(parts[i])) & 0xFFu) << (8 * i);
      *colour = c;
    }
  }
  if (const std::string* text = column("_Range"); text && lightRange)
    *lightRange = std::clamp(static_cast<float>(ParseCDouble(*text)), 4.0f, 1200.0f);
  if (const std::string* text = column("_Angle"); text && angle)
    *angle = static_cast<float>(ParseCDouble(*text));
  if (const std::string* text = column("_FixtureShadows"); text && shadows)
    *shadows = ParseCInteger(*text) > 0;
}

// Takes only the shadow flag from the model's description and records the path. An Update with a
// model of that same path then skips the defaults and keeps the current colour, range and angle.
void LightSource::ReadFixtureShadows(std::string_view path) {
  ReadLightDefaults(path, nullptr, nullptr, nullptr, &fixtureShadows);
  modelPath = std::string(path);
}

// Recording the path keeps the next Update from reading the model's defaults over the values
// restored here. Without an extra nothing is recorded, so a model with another path brings its own
// defaults.
void LightSource::ApplyModelExtra(const PropExtra* extra, std::string_view path) {
  if (!extra) return;
  if (const std::optional<int32_t> c = extra->GetInt(kColourSlot))
    color = static_cast<uint32_t>(*c);
  if (const std::optional<float> r = extra->GetFloat(kRangeSlot)) range = *r;
  if (const std::optional<float> a = extra->GetFloat(kAngleSlot)) beamAngle = *a;
  modelPath = std::string(path);
}

// The colour goes in as its raw bits in memory order, without the red and blue swap, and
// ApplyModelExtra reads it back the same way.
void LightSource::StoreModelExtra(PropExtra& extra) const {
  extra.SetInt(static_cast<int32_t>(color), kColourSlot);
  extra.SetFloat(range, kRangeSlot);
  extra.SetFloat(beamAngle, kAngleSlot);
}

// Without a set range the brightness decides: 300 lumens are about 23.9 candela, which fall to
// 0.25 lux at about 9.8 metres, or 385 inches.
float LightSource::EffectiveRange() const {
  return EffectiveLightRange(brightness, range, setRange);
}

// `name` comes with its "fx_" already removed. Names without a light prefix add nothing, so other
// effect markers pass through here unharmed. Every emitter starts as a spot; BuildEmitters may
// turn it into a point.
void LightSource::AddEmitters(const std::string& name, const Point3& position,
                              const Point3& direction, const Matrix& root) {
  const std::string lower = platform::ToLowerCase(name);
  if (!lower.starts_with("lt_") && !lower.starts_with("light_")) return;
  const Point3 up{0, 1, 0};
  if (lower == "lt_sp" || lower == "light_sp" || lower == "lt_point" || lower == "light_point") {
    // Four beams, level in the model's frame: along its z and x axes both ways.
    Point3 v{root.m[2][0], root.m[2][1], root.m[2][2]};
    if (root.IsMirrored()) v = -v;
    // Heading and pitch are taken from the root's z axis and undone on a copy of its matrix; the
    // roll is what then remains in the x axis. Putting the three angles together again gives a
    // pure rotation, so the root's scale does not reach the beam directions.
    const float pitch = GetPitch(v);
    const float heading = GetHeadingXZ(v) + kPiF / 2.0f;
    Matrix level = root;
    Matrix turn;
    turn.RotateY(-heading);
    turn.RotateX(-pitch);
    level.Multiply(turn);
    const float roll = GetAngle2D(level.m[0][0], level.m[0][1]);
    Matrix r;
    r.RotateZ(roll);
    r.RotateX(pitch);
    r.RotateY(heading);
    // The four beams share the marker's position and ignore the marker's own direction.
    for (Point3 d : {Point3{0, 0, 1}, Point3{0, 0, -1}, Point3{1, 0, 0}, Point3{-1, 0, 0}}) {
      r.TransformNormal(d, true);
      emitters.push_back(std::make_unique<LightEmitter>(kEmitterSpot, position, d, up));
    }
    return;
  }
  emitters.push_back(std::make_unique<LightEmitter>(kEmitterSpot, position, direction, up));
}

// The glass entries hold plain Mesh pointers owned by the model, so they must go before the model
// does. The -1 colour keeps the next SetGlassColor from taking new glass for already coloured.
void LightSource::ForgetModelParts() {
  emitters.clear();
  glass_.clear();
  lastGlass_ = {-1, -1, -1};
}

void LightSource::Update(Model* model) {
  // The remembered path survives here, so when the same model comes back the user's settings are
  // not replaced by its defaults.
  if (!model || !model->Root()) {
    emitters.clear();
    glass_.clear();
    bounds = Box3();
    return;
  }
  const std::string source = model->GetSourcePath();
  // Paths are compared without regard to case, so a difference in spelling alone does not reset
  // the user's colour, range and angle.
  if (!platform::EqualsNoCase(source, modelPath)) {
    modelPath = source;
    ReadLightDefaults(source, &color, &range, &beamAngle, &fixtureShadows);
  }
  // The glass of this same instance may glow now: its own material is the one saved before.
  std::vector<GlassEntry> before = std::move(glass_);
  // Has to follow the move above, since it empties glass_.
  ForgetModelParts();
  // The world matrices of the root and the markers are read below and must be current.
  model->RefreshTransforms();
  ModelPart* root = model->Root();
  // Effect markers: "fx_" parts with a mesh; the light sits at the mesh's middle and shines
  // along the part's z axis.
  std::vector<FoundPart> markers;
  root->FindByPrefix("fx_", markers, Matrix(), true);
  for (const FoundPart& found : markers) {
    ModelPart* part = found.part;
    // The light's place comes from the mesh bounds, so a marker without a mesh gives no light.
    if (part->Meshes().empty()) continue;
    Box3 box;
    for (const auto& mesh : part->Meshes()) {
      const Box3& b = mesh->Bounds();
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
    Point3 centre = (box.Min() + box.Max()) * 0.5f;
    Point3 position;
    part->world.TransformCoord(position, centre);
    Point3 direction{part->world.m[2][0], part->world.m[2][1], part->world.m[2][2]};
    // Removes any scale that the part's world matrix puts on its z axis.
    direction.Normalize();
    // Drops the three characters of "fx_": "fx_lt_sp" is passed on as "lt_sp".
    AddEmitters(part->name.substr(3), position, direction, root->world);
  }
  std::vector<FoundPart> glassParts;
  root->FindByPrefix("glass", glassParts, Matrix(), true);
  for (const FoundPart& found : glassParts) {
    for (const auto& mesh : found.part->Meshes()) {
      if (!mesh->GetMaterial()) continue;
      // Old entries are matched by mesh address alone. An owner that changed instances without
      // ForgetModelParts could have a new mesh at a reused address pick up an old material.
      auto kept = std::find_if(before.begin(), before.end(),
                               [&](const GlassEntry& e) { return e.mesh == mesh.get(); });
      // The material is copied by value, so the glow put on the mesh later does not alter what is
      // restored.
      glass_.push_back({mesh.get(), kept != before.end() ? kept->saved : *mesh->GetMaterial()});
    }
  }
  // Comes before the bounds are gathered, because they take in the volume of each emitter as well
  // as the model.
  BuildEmitters();
  bounds = model->GetBounds();
  for (const auto& emitter : emitters) {
    if (emitter->bounds.IsEmpty()) continue;
    bounds.AddPoint(emitter->bounds.Min());
    bounds.AddPoint(emitter->bounds.Max());
  }
}

namespace {

// What a light's shadow can fall on for fitting its map: the terrain and pools.
bool GroundOrPool(PickRecord&, Object* object, int32_t) {
  return object && (object->IsKindOf(kTerrainTypeId) || object->IsKindOf(kPoolTypeId));
}

// Rays against the open design's ground; none without a design.
ShadowRayProbe GroundProbe(Object* owner) {
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (!scene) return {};
  // A miss is reported as -1, which no real distance can be.
  return [scene, owner](const Point3& from, const Point3& to) {
    PickRecord pick(from, to, kShadowGroundMask, nullptr, nullptr, owner, 2, &GroundOrPool);
    scene->RayTest(pick);
    return pick.hit ? pick.bestDistance : -1.0f;
  };
}

}  // namespace

void LightSource::BuildEmitters() {
  const float effective = EffectiveRange();
  Point3 light, display;
  // While the owner is being changed interactively the colour is taken at clock 0, so the effect
  // stands still.
  ComputeLightColor(light, display, color, brightness, temperature, effect, effectSpeed,
                    effectOffset, owner && owner->IsInChange());
  const float angle = beamAngle * kDegrees;
  profile_.Reset();
  if (useIes) profile_.Set(LoadLightProfile(iesPath));
  // Lives only for this call, so an emitter must not keep the address it is given below. It stays
  // empty when the light casts no shadows.
  const ShadowRayProbe probe = castShadows ? GroundProbe(owner) : ShadowRayProbe();
  for (auto& emitter : emitters) {
    // Update makes the emitters anew before each call, so this is the spot kind from AddEmitters
    // and not one left by an earlier profile.
    int32_t kind = emitter->kind;
    float penumbra = penumbraPercent / 100.0f;
    Texture* texture = nullptr;
    // A missing profile leaves the plain cone.
    if (useIes && profile_) {
      kind = kEmitterPoint;
      penumbra = 0.0f;
      // profile_ holds the reference, while the emitters are handed a plain pointer.
      texture = profile_.get();
    }
    emitter->Set(kind, emitter->position, emitter->direction, {0, 1, 0}, light, angle, effective,
                 setRange, penumbra, castShadows, texture, &probe);
  }
}

void LightSource::GetCurrentColor(Point3& light, Point3& display) const {
  const LightColour now = ComputeLightColourAt(color, brightness, temperature, effect, effectSpeed,
                                               effectOffset, GetRenderInputs().animationClock);
  light = now.light;
  display = now.display;
  // A blinked-off light is black, so m would be 0 and would lift the display to mid grey; Draw
  // would then no longer see it as dark.
  if (!now.blinkedOff) {
    // m is the strongest channel's share of the full candela, and it pulls the display towards mid
    // grey as the effect dims the light. With 300 lumens the full value is 23.87; a channel at
    // 11.94 gives m = 0.5, and a display of 0.9 becomes 0.7. The lower bound avoids dividing by
    // zero at no brightness.
    const float m = std::max({now.light.x, now.light.y, now.light.z}) /
                    std::max(brightness / (4.0f * kPiF), 1e-6f);
    display = (display - Point3{0.5f, 0.5f, 0.5f}) * m + Point3{0.5f, 0.5f, 0.5f};
  }
}

void LightSource::SetGlassColor(bool lit, const Point3& display) {
  // Only the colour is compared, not `lit`, so black has to stand for unlit. Both callers keep to
  // this by turning a dark light into an unlit one.
  if (Point3::IsNear(display, lastGlass_, 0.00001f)) return;
  for (GlassEntry& entry : glass_) {
    // Each change starts from a fresh copy of the saved material, so glows do not build up and
    // unlit glass gets its own colour back.
    auto material = std::make_shared<Material>(entry.saved);
    if (lit) {
      material->color = {display.x, display.y, display.z, 1.0f};
      material->shader = kMeshShaderEntry;
      if (std::fabs(entry.saved.pbr[2]) < 0.00001f) material->pbr[2] = 1.0f;
    } else if (material->shader == -1) {
      material->shader = kMeshShaderEntry;
    }
    // The copy would otherwise carry the saved material's key although its colour and shader may
    // differ.
    material->key = 0;
    entry.mesh->SetMaterial(std::move(material));
  }
  lastGlass_ = display;
}

void LightSource::Draw(bool lit) {
  Point3 light, display;
  GetCurrentColor(light, display);
  const bool dark = std::fabs(display.x) < 0.00001f && std::fabs(display.y) < 0.00001f &&
                    std::fabs(display.z) < 0.00001f;
  if (dark || !lit) {
    lit = false;
    light = display = {0, 0, 0};
  }
  // Comes before the early return below, so the glass also goes dark when no light is queued.
  SetGlassColor(lit, display);
  RenderPass* pass = CurrentPass();
  if (!pass || !lit || (pass->mask & kLitPassMask) == 0 || brightness <= 0.00001f) return;
  const float effective = EffectiveRange();
  // Fetched only as a test: without this entry no light is queued, points included. The shader for
  // each emitter is looked up in the loop.
  auto* spots = GetShader(kSpotShader);
  if (!spots) return;
  for (auto& emitter : emitters) {
    if (!pass->frustum.IntersectsBox(emitter->bounds)) continue;
    const Point3 toEye = emitter->position - pass->eye;
    // Squared lengths are compared to spare a root. With a shadow distance of 100, an emitter 60
    // by 80 away gives 10000 against 10000 and still has its shadow.
    const bool shadowed = emitter->castShadows &&
                          (pass->options.passSwitches & kLightShadowSwitch) != 0 &&
                          Dot(toEye, toEye) <= emitter->shadowDistance * emitter->shadowDistance;
    const bool outside = pass->frustum.BoxBeyondNear(emitter->bounds);
    const LightEmitterRecord& record = emitter->Record(light, effective);
    if (emitter->kind == kEmitterPoint || record.volumeKind == kLightVolumePoint) {
      if (auto* points =
              dynamic_cast<PointLightShaderBase*>(GetShader(kPointShader + (outside ? 0 : 1))))
        points->AddItem(record);
      continue;
    }
    // A volume wholly beyond the near plane takes 34, or 35 with shadow; one the near plane may
    // cut takes 36 or 37.
    const int entry = outside ? (shadowed ? 35 : 34) : (shadowed ? 37 : 36);
    // The entry follows `shadowed` alone, but the item is marked as shadowed only if its record
    // also has a shadow map.
    if (auto* shader = dynamic_cast<SpotLightShaderBase*>(GetShader(entry)))
      shader->AddItem(record, shadowed && record.shadowMap);
  }
  // The selected light shows its beam.
  if (owner && owner->IsSelected()) {
    std::vector<OutlineVertex> lines;
    AddOutlines(lines);
    QueueLineList(lines.data(), lines.size(), sizeof(OutlineVertex));
  }
}

void LightSource::AddToPathTracerAtPassHour(PtScene& scene) {
  const RenderPass* pass = CurrentPass();
  const Settings* settings = Settings::Global();
  // The pass's hour comes first, then the design's setting, and 9 if there is neither.
  const float hour = pass ? pass->timeOfDay : settings ? settings->HourOfDay : 9.0f;
  AddToPathTracer(scene, IsLightOn(hour, onTime));
}

bool LightSource::IsLitInCurrentPass() const {
  const RenderPass* pass = CurrentPass();
  if (!pass) return false;
  const bool view3d = pass->kind == kPassPerspective || pass->kind == kPassDepthOnly;
  return view3d && IsLightOn(pass->timeOfDay, onTime);
}

bool LightSource::DrawsFixtureInCurrentPass() const {
  const RenderPass* pass = CurrentPass();
  // The mask is compared whole, not by bit. In a pass that is only a spot-shadow pass, both the
  // user's switch and the model's flag must be on; outside any pass the fixture counts as drawn.
  return !pass || pass->mask != kRenderSpotShadow || (castShadows && fixtureShadows);
}

void LightSource::AddToPathTracer(PtScene& scene, bool lit) {
  Point3 light, display;
  GetCurrentColor(light, display);
  const bool dark = std::fabs(display.x) < 0.00001f && std::fabs(display.y) < 0.00001f &&
                    std::fabs(display.z) < 0.00001f;
  // Same rule as in Draw: a dark moment of the effect counts as unlit, so it adds no light and
  // gives the glass its own material.
  if (dark || !lit) {
    SetGlassColor(false, {0, 0, 0});
    return;
  }
  SetGlassColor(true, display);
  if (brightness <= 0.00001f) return;
  const float effective = EffectiveRange();
  for (const auto& emitter : emitters) {
    PtEmitter e;
    // The kind and the cone values come from the record the emitter already holds, so Update must
    // have run before. Colour and range are taken fresh.
    const bool spot = emitter->record.volumeKind == kLightVolumeSpot;
    e.kind = spot ? 1 : 0;
    e.position = emitter->position;
    e.direction = emitter->direction;
    e.forward = emitter->direction;
    e.colour = light;
    e.range = effective;
    e.coneScale = emitter->record.coneScale;
    e.coneBias = emitter->record.coneBias;
    e.shadows = emitter->castShadows;
    scene.AddLight(std::make_unique<PtPsLight>(scene, e));
  }
}

// A plain spot shows its cone even with a set range. Emitters with a profile show their range, and
// only when it was set by the user.
void LightSource::AddOutlines(std::vector<OutlineVertex>& out) const {
  for (const auto& emitter : emitters) {
    if (emitter->kind == kEmitterSpot && !emitter->profile) {
      emitter->AddConeOutline(out);
    } else if (setRange) {
      emitter->AddRangeOutline(out);
    }
  }
}

}  // namespace caldrix
