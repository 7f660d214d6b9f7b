/*
 * Joins an accessory, which owns the model and its placement, to a LightSource, which owns the
 * light's settings and effects. Most overrides call the accessory and the light source in a fixed
 * order, and property ids decide which of the two answers. The creator builds the property
 * template that Load later uses for default values. Files from before version 102 get their
 * placement converted once, after both parts have loaded.
 */
#include "lights/light.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "lights/lightpage.h"
#include "lights/lightsettings.h"
#include "models/model.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "scene/placement.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kModelCaptionText = 6329;
constexpr int32_t kModelChooserType = 6;
// Files older than this carry no brightness, temperature, switching or effects.
constexpr int32_t kFirstFullLayoutVersion = 102;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Library lights of files before the light's version 102 whose heading is a quarter turn off.
bool TurnedModel(int64_t n) {
  // Numbers from 1000 up are the "garden light" titles as LegacyModelNumber counts them. Both ends
  // of a run belong to it.
  static constexpr int64_t kSingles[] = {60,   61,   72,   93,   94,   103,  141,
                                         142,  144,  147,  150,  160,  170,  1052,
                                         1053, 1061, 1062, 1072, 1073, 1076, 1077};
  static constexpr std::pair<int64_t, int64_t> kRuns[] = {
      {65, 70}, {78, 80}, {154, 157}, {162, 164}, {1019, 1021}, {1024, 1028}, {1044, 1046}};
  for (int64_t v : kSingles)
    if (v == n) return true;
  for (const auto& [first, last] : kRuns)
    if (n >= first && n <= last) return true;
  return false;
}

// Library lights of such files that lay on their side: their angles, size and height change.
bool LyingModel(int64_t n) {
  static constexpr int64_t kSingles[] = {109, 208};
  static constexpr std::pair<int64_t, int64_t> kRuns[] = {{105, 107}, {111, 114}, {121, 125}};
  for (int64_t v : kSingles)
    if (v == n) return true;
  for (const auto& [first, last] : kRuns)
    if (n >= first && n <= last) return true;
  return false;
}

// The model number of a library light from its file title.
int64_t LegacyModelNumber(std::string_view title) {
  const std::string lower = platform::ToLowerCase(title);
  // "Light174" gives 174 and "Garden light 19" gives 1019. The added 1000 keeps the two series
  // apart, so garden light 65 is 1065 and does not fall into the run 65 to 70.
  if (lower.starts_with("light")) return ParseCInteger(title.substr(5));
  if (lower.starts_with("garden light")) return ParseCInteger(title.substr(12)) + 1000;
  return ParseCInteger(title);
}

class CreatorLight : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Light(handle); }
  int32_t GetTypeId() const override { return Light::TypeId; }
  const char* GetTypeName() const override { return "Light"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Light::TypeId);
    // The template is filled once; later calls, such as the one in every Light::Load, return here.
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(GetResString(Light::kNameText), Light::kTitlePropId));
    // The accessory's template has to exist before its rows are copied. The light then drops the
    // align row and puts its own model row in.
    GetCreatorAccessory().BuildPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
    RemoveRowOf(props, Accessory::kAlignPropId);
    PutProp(props, MakeLightModelRow(Light::kDefaultModelPath, Light::TypeId, 0));
    LightSource::AddPropTemplate(props, "Light", Light::TypeId);
    RegisterPropTemplate(Light::TypeId, &props);
  }
};

}  // namespace

Prop MakeLightModelRow(const std::string& path, int32_t typeId, int32_t optionsButton) {
  return Prop(Accessory::kModelPropId, path, kModelChooserType, GetResString(kModelCaptionText),
              Light::kLibraryFolder, GetResString(Light::kLibraryTitleText), typeId, optionsButton);
}

void InsertLightRows(std::vector<Prop>& props, const LightSource& light,
                     const std::string& typeName, int32_t typeId) {
  // The rows from the size group on are cut off, the light rows are added, and the cut rows go
  // back behind them. Without a size group the light rows simply end the list.
  const int sizeGroup = FindPropIndex(props, Accessory::kSizeGroupId);
  std::vector<Prop> tail;
  if (sizeGroup >= 0) {
    tail.assign(props.begin() + sizeGroup, props.end());
    props.erase(props.begin() + sizeGroup, props.end());
  }
  light.GetProps(props, typeName, typeId);
  props.insert(props.end(), tail.begin(), tail.end());
}

Light::Light(const ObjectRef& handle) : Accessory(handle) { sliderMaxSize = kSliderMaxSize; }

Prop Light::MakeModelRow(const std::string& path, int32_t optionsButton) const {
  return MakeLightModelRow(path, GetTypeId(), optionsButton);
}

void Light::Setup(const Point3& point, const std::vector<Prop>& props) {
  // A missing elevation row counts as height 0 and a missing model row as an empty path.
  const int elevationRow = FindPropIndex(props, kElevationPropId);
  const float height =
      elevationRow < 0
          ? 0.0f
          : static_cast<float>(ParseCDouble(props[static_cast<size_t>(elevationRow)].value));
  const int modelRow = FindPropIndex(props, kModelPropId);
  const std::string path =
      modelRow < 0 ? std::string() : props[static_cast<size_t>(modelRow)].value;
  const Point3 zero{0, 0, 0};
  Accessory::Setup(path, point, zero, zero, height, false, GetModelSnapToSurface(path, nullptr),
                   true);
  // Runs after the accessory's setup, because the light source is handed this object as its owner.
  light.Setup(this, props);
}

void Light::SetModel(std::string_view path) {
  light.ForgetModelParts();
  Accessory::SetModel(path);
}

void Light::Save(PersistStream& stream) {
  // Load reads in this same order: accessory, version, light.
  Accessory::Save(stream);
  stream.WriteInt("Version", kVersion);
  light.Save(stream);
}

void Light::Load(PersistStream& stream) {
  Accessory::Load(stream);
  // Starts below 102, so unless the stream supplies a number the block is treated as an old one.
  int32_t version = 0;
  stream.ReadInt("Version", version);
  // The template may not have been built yet when a file is loaded. Its values go in first and the
  // stored keys then replace them, so this order must stay.
  GetCreatorLight().BuildPropTemplate();
  light.Setup(this, GetPropTemplate(Light::TypeId));
  light.Load(stream, version >= kFirstFullLayoutVersion ? 15 : 14);
  // Works on the angles, size and elevation that Accessory::Load restored. Save writes version
  // 102, so a saved light is not converted a second time.
  if (version < kFirstFullLayoutVersion) ConvertLegacyPlacement();
  light.ReadFixtureShadows(GetModelPath());
}

void Light::ConvertLegacyPlacement() {
  const std::string path = GetModelPath();
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // Models from other folders, subfolders of the library included, keep their placement as stored.
  if (!platform::EqualsNoCase(folder, kLibraryFolder)) return;
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = title.rfind('.'); dot != std::string::npos) title.resize(dot);
  const int64_t n = LegacyModelNumber(title);
  if (LyingModel(n)) {
    // The old angles are applied to the direction (0, 0, -1), and the new heading and tilt are
    // read back from where it ends up. The roll about y becomes 0.
    Matrix m;
    m.RotateZ(angles.z * kDegreesToRadians);
    m.RotateX(-angles.x * kDegreesToRadians);
    m.RotateY(-angles.y * kDegreesToRadians);
    Point3 v{0, 0, -1};
    m.TransformNormal(v, true);
    float turn[2];
    GetDirectionAngles(turn, v);
    angles = {WrapDegrees(-turn[0] / kDegreesToRadians), 0.0f,
              WrapDegrees(-turn[1] / kDegreesToRadians)};
    // Height and depth change places as the model now stands upright, and the elevation rises by
    // half the native depth: a depth of 8 lifts it by 4.
    std::swap(size.y, size.z);
    elevation += nativeSize.z / 2.0f;
    return;
  }
  if (TurnedModel(n)) angles.y -= 90.0f;
  // Reached by every library light that does not lie on its side, turned or not.
  const Point3 extent = nativeSize;
  if (extent.y > 6.0f) {
    // The stored height is kept and the other sides follow the model's proportions. A native 10 x
    // 20 x 8 stored with height 30 has k = 1.5 and becomes 15 x 30 x 12. At a native height of 6
    // or less the stored size is replaced by the native one.
    const float k = size.y / std::max(extent.y, minSize);
    size.x = std::max(extent.x, minSize) * k;
    size.z = std::max(extent.z, minSize) * k;
  } else {
    size = extent;
  }
}

void Light::GetProps(std::vector<Prop>& props) {
  // A caller that has already put rows in the list gets no second title.
  if (props.empty())
    props.emplace_back(TitlePropId(), FormatResString(kEditTitleText, NameText()), Prop::kTitle);
  Accessory::GetProps(props);
  RemoveRowOf(props, kAlignPropId);
  PutProp(props, MakeModelRow(GetModelPath(), kMaterialsButtonId));
  InsertLightRows(props, light, GetTypeName(), GetTypeId());
}

void Light::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The light source answers for the whole id range between these two constants, so a new light
  // property needs an id inside it, here and in GetProp.
  if (id >= LightSource::kBrightnessId && id <= LightSource::kEffectOffsetId) {
    if (light.SetProp(id, value, extra)) MarkDirty(1);
    return;
  }
  Accessory::SetProp(id, value, extra);
  // Must follow the accessory's SetProp, so that GetModelPath already gives the new model.
  if (id == kModelPropId) light.ApplyModelExtra(extra, GetModelPath());
}

void Light::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id >= LightSource::kBrightnessId && id <= LightSource::kEffectOffsetId) {
    light.GetProp(id, value, extra);
    return;
  }
  // The counterpart of ApplyModelExtra in SetProp: the light's model data travels in `extra`
  // beside the path.
  if (id == kModelPropId && extra) light.StoreModelExtra(*extra);
  Accessory::GetProp(id, value, extra);
}

PropDlg* Light::CreatePropDlg(const std::vector<Object*>& selection) {
  return new LightPropDlg(selection);
}

void Light::Update() {
  // The accessory updates first, then the light source works from its model. Bounds that are not
  // empty replace the render box the accessory left.
  Accessory::Update();
  light.Update(model());
  if (!light.bounds.IsEmpty()) renderBox = light.bounds;
}

bool Light::IsLitInCurrentPass() const { return light.IsLitInCurrentPass(); }

void Light::Draw() {
  if (!model()) return;
  // The glass takes its colour before the model is queued.
  light.Draw(IsLitInCurrentPass());
  Accessory::Draw();
}

void Light::AddPathTracerLights(PtScene& scene, int32_t /*a*/, int32_t /*b*/) {
  light.AddToPathTracerAtPassHour(scene);
}

void Light::DrawSorted() {
  if (light.DrawsFixtureInCurrentPass()) Accessory::DrawSorted();
}

void Light::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // Without a model the name is empty, but the text id is still set.
  name = model() ? model()->GetSourcePath() : std::string();
  textId = static_cast<int32_t>(NameText());
}

void Light::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGardenLightText = 6087;
  AddModelToMaterialList(list, kMaterialsGroupText, kGardenLightText);
}

ControlCreator& GetCreatorLight() {
  static CreatorLight creator;
  return creator;
}

}  // namespace caldrix
