/*
 * Turns the marker parts of a placed model into falling water sheets and splashes lit by a timed
 * light. Update drops the old water and classifies the model's parts again; ClassifyPart gathers
 * corners and splash points, and LateUpdate runs BuildWater once rebuildPending is set. Draw
 * lights the last built water and Pick tests it. A change nearby sets only rebuildPending, so the
 * markers already gathered are used again. kWaterfallLight ties the light rows of the panel and
 * the kind's template to the object's light fields.
 */
#include "water/waterfall.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "lights/lightsettings.h"
#include "lights/timedlight.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "water/waterfalllip.h"
#include "water/waterfallpage.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddTitleText = 6438;
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kModelCaptionText = 6329;
constexpr uint32_t kFlowingWaterText = 10761;
constexpr int32_t kMaterialsGroupText = 6069;
constexpr int32_t kMaterialsItemText = 6065;
constexpr int32_t kModelChooserType = 6;
constexpr int32_t kCountUnit = 0;
// Old designs placed these two models at a size of their own; it is refitted on load.
constexpr int32_t kLastUnfittedRevision = 14;
constexpr const char* kRefittedModels[] = {"data\\waterfall\\flowing water.cxm",
                                           "data\\waterfall\\spillway.cxm"};

std::string Text(uint32_t id) { return GetResString(id); }

// The format revision of a design version: 1xxx and 2xxx are the formats of 4xx.
uint32_t DesignRevision(uint32_t version) {
  // For example, 1414 becomes 414 and then 14, and 2415 becomes 415 and then 15, so RefitOldModel
  // can compare all these formats by the same two digits.
  if (version >= 2000) version -= 2000;
  if (version >= 1000) version -= 1000;
  return version % 100;
}

// A waterfall's light rows show the colour as it is held, all numbers without a unit, and
// hold typed list choices to their items.
const TimedLightLook kWaterfallLight{
    {Waterfall::kLightGroupRow, Waterfall::kOnTimeRow, Waterfall::kColorRow,
     Waterfall::kBrightnessRow, Waterfall::kTemperatureRow, Waterfall::kEffectRow,
     Waterfall::kEffectSpeedRow, Waterfall::kEffectOffsetRow},
    "",
    "Waterfall",
    0,
    0,
    0,
    false,
    true};

class CreatorWaterfall : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Waterfall(handle); }
  int32_t GetTypeId() const override { return Waterfall::TypeId; }
  const char* GetTypeName() const override { return "Waterfall"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Waterfall::TypeId);
    // A filled template is left alone, so repeated calls cost little and values changed in it
    // since the first build are kept.
    if (!props.empty()) return;
    props.emplace_back(Waterfall::kTitleRow, FormatResString(kAddTitleText, Waterfall::kNameText),
                       Prop::kTitle);
    // The accessory's template has to exist before its rows are copied into this one.
    GetCreatorAccessory().BuildPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(Accessory::TypeId));
    // A waterfall has no align row: GetProps removes it as well, and Load forces alignToTerrain
    // off.
    std::erase_if(props, [](const Prop& row) { return row.id == Accessory::kAlignPropId; });
    PutProp(props, MakeWaterModelRow(Waterfall::kModelPath, Waterfall::kLibraryFolder,
                                     Waterfall::kLibraryTitleText, Waterfall::TypeId));
    PutTimedLightRows(props, kWaterfallLight, TimedLight{});
    RegisterPropTemplate(Waterfall::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorWaterfall() {
  static CreatorWaterfall creator;
  return creator;
}

// The row carries the accessory's own model id, so a change to it passes through
// Waterfall::SetProp to Accessory::SetProp.
Prop MakeWaterModelRow(const std::string& path, const char* folder, uint32_t titleText,
                       int32_t typeId) {
  return Prop(Accessory::kModelPropId, path, kModelChooserType, Text(kModelCaptionText), folder,
              Text(titleText), typeId);
}

// Only x is compared with kUnset, since the default corners differ from real ones in x alone. One
// corner still unset is enough to keep the sheet waiting.
bool SheetCorners::Complete() const {
  return std::none_of(corners.begin(), corners.end(),
                      [](const Point3& p) { return p.x == kUnset; });
}

Waterfall::Waterfall(const ObjectRef& handle) : Accessory(handle) { minSize = 1.0f; }

Waterfall::~Waterfall() {
  splashes.clear();
  waterSheets.SetOwner(handle);
  waterSheets.Clear();
}

// Builds the template on demand, so Setup finds its values even when nothing has used the creator
// before.
const std::vector<Prop>& Waterfall::KindTemplate() const {
  GetCreatorWaterfall().BuildPropTemplate();
  return GetPropTemplate(TypeId);
}

void Waterfall::Setup(std::string_view path, const Point3& point, float height) {
  const Point3 zero{0.0f, 0.0f, 0.0f};
  Accessory::Setup(path, point, zero, zero, height, false, false, true);
  // The light values come from the kind's template and are written straight into this object's
  // fields; onTime is handed over separately because it belongs to this class's own timing.
  TakeTimedLightTemplate(KindTemplate(), kWaterfallLight, TimedLightFieldsOf(*this, onTime));
  MarkDirty(kDirtyFull);
}

// ---- Marker parts --------------------------------------------------------------------------

bool Waterfall::ParseCorner(std::string_view name, int32_t& sheet, int32_t& corner) {
  // The cast matters because isdigit is undefined for negative char values.
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  size_t at = 0;
  while (at < name.size() && name[at] != '_' && !isDigit(name[at])) ++at;
  if (at >= name.size() || !isDigit(name[at])) return false;
  // Numbers are capped well above every limit so that long digit runs cannot overflow.
  auto readNumber = [&](int32_t& out) {
    int64_t value = 0;
    while (at < name.size() && isDigit(name[at])) {
      // The sum is made in 64 bits, so even a value already at the cap can take one more digit
      // before it is cut back.
      value = std::min<int64_t>(value * 10 + (name[at] - '0'), 1'000'000'000);
      ++at;
    }
    out = static_cast<int32_t>(value);
  };
  readNumber(sheet);
  if (at >= name.size() || name[at] != '_') return false;
  ++at;
  if (at >= name.size() || !isDigit(name[at])) return false;
  readNumber(corner);
  // Corner 4 still counts as a well-formed marker, though ClassifyPart collects only corners 0 to
  // 3.
  return sheet >= 0 && corner >= 0 && corner <= 4;
}

// Stores one corner and moves the sheet to the finished list when its fourth corner arrives;
// markers may come in any order. A corner repeated before that replaces the earlier one. The sheet
// number is used as an index, so the caller must keep it below kMaxSheets to bound the resize.
void Waterfall::AddCorner(int32_t sheet, int32_t corner, const Point3& position) {
  if (sheetSlots.size() <= static_cast<size_t>(sheet))
    sheetSlots.resize(static_cast<size_t>(sheet) + 1);
  SheetCorners& slot = sheetSlots[static_cast<size_t>(sheet)];
  slot.corners[static_cast<size_t>(corner)] = position;
  if (!slot.Complete()) return;
  SheetCorners done = slot;
  // Swapping 0 with 1 and 2 with 3 exchanges the left and right ends while the pairs 0-1 and 2-3
  // stay the two edges that BuildWaterfallLip expects.
  if (mirror) {
    std::swap(done.corners[0], done.corners[1]);
    std::swap(done.corners[2], done.corners[3]);
  }
  sheets.push_back(done);
  // A later set of markers with the same number starts a new sheet.
  slot = SheetCorners{};
}

// Returning true here without calling the base class keeps a marker from being handled as an
// ordinary part. With flowing water off, markers are still recognised and noted in hasWaterParts,
// but nothing is collected.
bool Waterfall::ClassifyPart(const EffectSetEntry& entry) {
  const std::string_view name = entry.name;
  if (NameHasPrefix(name, "wf") || NameHasPrefix(name, "waterfall")) {
    int32_t sheet = 0;
    int32_t corner = 0;
    if (ParseCorner(name, sheet, corner)) {
      hasWaterParts = true;
      // A sheet number of 1000 or more, or corner 4, is swallowed without making a sheet.
      if (addFlowingWater && sheet < kMaxSheets && corner < 4)
        AddCorner(sheet, corner, entry.anchor);
      return true;
    }
  }
  if (NameHasPrefix(name, "splash")) {
    hasWaterParts = true;
    if (addFlowingWater) splashPoints.push_back(entry.anchor);
    return true;
  }
  for (std::string_view prefix : {"fountain", "bubbler", "gusher", "cascade", "cas_h", "cas_l"}) {
    if (!NameHasPrefix(name, prefix)) continue;
    hasWaterParts = true;
    // With flowing water on, the base class handles these effects; with it off, they stop here and
    // do not play.
    return addFlowingWater ? Accessory::ClassifyPart(entry) : true;
  }
  return Accessory::ClassifyPart(entry);
}

// The lists must be empty before Accessory::Update, because that call classifies the parts and
// fills them again through ClassifyPart. Clearing them afterwards would lose the new markers.
void Waterfall::Update() {
  sheetSlots.clear();
  sheets.clear();
  splashPoints.clear();
  splashes.clear();
  waterSheets.SetOwner(handle);
  waterSheets.Clear();
  rebuildPending = true;
  hasWaterParts = false;
  Accessory::Update();
}

// ---- Water -------------------------------------------------------------------------------

uint32_t Waterfall::WaterSeed() const {
  // Mixed from the handle, so that each object has its own phase and keeps it.
  uint32_t seed = static_cast<uint32_t>(handle.Index) * 2654435761u;
  seed ^= handle.Magic + 0x9E3779B9u + (seed << 6) + (seed >> 2);
  return seed;
}

void Waterfall::LateUpdate() {
  if (rebuildPending) BuildWater();
}

// Rebuilds everything from the gathered markers. The flag is cleared first, so LateUpdate runs
// this once per request, and the old water goes even when flowing water is now off.
void Waterfall::BuildWater() {
  rebuildPending = false;
  splashes.clear();
  waterSheets.SetOwner(handle);
  waterSheets.Clear();
  if (!addFlowingWater) return;
  // RandomState is shared, so it is saved, seeded for this object and put back at the end. A
  // return added between these points would leave other users of the generator on this object's
  // sequence.
  const uint32_t keptRandom = RandomState;
  RandomState = WaterSeed();
  // With free proportions the depth to width ratio changes how fast the water bends down: size.x
  // 20 and size.z 40 give 2, which halves the pull of a sloping sheet. The floor on size.x avoids
  // dividing by zero.
  const float ratio = aspect ? 1.0f : std::clamp(size.z / std::max(size.x, 1e-6f), 0.01f, 10.0f);
  const WaterRayTest rayTest = SceneWaterRayTest();
  for (const SheetCorners& sheet : sheets) {
    // Each sheet gets a fresh builder, because the splash hits collected in one are never emptied
    // between columns.
    WaterfallLipBuilder builder(rayTest);
    const auto& c = sheet.corners;
    waterSheets.Add(BuildWaterfallLip(builder, splashes, this, c[0], c[1], c[2], c[3], ratio));
  }
  for (const Point3& point : splashPoints) {
    for (size_t i = 0; i < water.Size(); ++i) {
      Water* surface = water.At(i);
      if (surface->GetKind() != kWaterPool) continue;
      // The probe runs from 4 inches above the marker to 4 below, so a marker need not sit exactly
      // on the water. Only the model's own pools are tried, and the first one hit takes the
      // splash.
      PickRecord pick(point + Point3{0.0f, 4.0f, 0.0f}, point - Point3{0.0f, 4.0f, 0.0f},
                      kPickWater, nullptr, nullptr, nullptr, kFallingWaterPickMode);
      surface->HitTest(pick, this);
      if (!pick.hit) continue;
      CreateSplash(splashes, this, pick.hitPoint, this, surface, true);
      break;
    }
  }
  // Widens renderBox by the sheets, so that OnNotify also reacts to changes where the water falls
  // outside the model.
  waterSheets.AddBounds(renderBox);
  RandomState = keptRandom;
}

Point3 Waterfall::WaterLightColour() const {
  const RenderPass* pass = CurrentPass();
  if (!pass || !IsLightOn(pass->timeOfDay, onTime)) return {0.0f, 0.0f, 0.0f};
  Point3 light;
  Point3 display;
  constexpr float kFullSphere = 4.0f * 3.14159265f;
  // Brightness is a percentage here: 100 becomes 4 pi, about 12.57, and 50 half of that.
  ComputeLightColor(light, display, color, brightness / 100.0f * kFullSphere, temperature, effect,
                    effectSpeed, effectOffset, IsInChange());
  return light;
}

void Waterfall::Draw() {
  Accessory::Draw();
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->kind != kPassPerspective && pass->kind != -1)) return;
  const Point3 light = WaterLightColour();
  // The light depends on the pass's time of day, so splashes, emitters and sheets are given their
  // colour again at every draw, before the sheets are drawn.
  for (auto& splash : splashes) splash->SetLightColor(light.x, light.y, light.z);
  if (ObjectTable* table = GetObjectTable()) {
    for (const ObjectRef& ref : effects) {
      // An effect that no longer resolves, or is not a particle emitter, is skipped.
      if (auto* emitter = dynamic_cast<ParticleEmitter*>(table->Resolve(ref, kEffectTypeId))) {
        emitter->lightTint[0] = light.x;
        emitter->lightTint[1] = light.y;
        emitter->lightTint[2] = light.z;
      }
    }
  }
  for (size_t i = 0; i < waterSheets.Size(); ++i)
    waterSheets.At(i)->SetLightColor(light.x, light.y, light.z);
  waterSheets.DrawAll();
}

void Waterfall::Pick(PickRecord& pick) {
  Accessory::Pick(pick);
  waterSheets.HitTest(pick, this);
}

// Code 7 is handled here and not passed on to the accessory; other codes go there unchanged.
void Waterfall::OnNotify(uint32_t code) {
  if (code != 7) {
    Accessory::OnNotify(code);
    return;
  }
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (!scene) return;
  const Box3& area = scene->Extents();
  const Box3& box = renderBox;
  if (area.IsEmpty() || box.IsEmpty()) return;
  // Compares the areas in x and z only, so a change at any height above or below counts, as do
  // boxes that just touch. The rebuild itself waits for LateUpdate.
  if (box.minX > area.maxX || area.minX > box.maxX || box.minZ > area.maxZ || area.minZ > box.maxZ)
    return;
  rebuildPending = true;
}

void Waterfall::OnRemovedFromScene() {
  Accessory::OnRemovedFromScene();
  water.SetOwner(handle);
  water.Clear();
  splashes.clear();
}

void Waterfall::OnWalkthroughStart() {
  Accessory::OnWalkthroughStart();
  if (!addFlowingWater) return;
  const Box3 box = GetBox3();
  const Point3 middle{(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f,
                      (box.minZ + box.maxZ) / 2.0f};
  const ObjectRef sound = GetSceneServices().AddWaterSoundEffect(middle, handle);
  if (!sound.IsNone()) walkSounds_.push_back(sound);
}

void Waterfall::OnWalkthroughStop() {
  Accessory::OnWalkthroughStop();
  ObjectTable* table = GetObjectTable();
  // Sounds are found through their references, so one that is already gone is skipped. Deletion is
  // queued rather than done at once, and the list is emptied so a later start begins afresh.
  for (const ObjectRef& ref : walkSounds_)
    if (Control* sound = table ? table->Resolve(ref, kEffectTypeId) : nullptr)
      table->QueueDelete(sound);
  walkSounds_.clear();
}

// ---- Persistence ---------------------------------------------------------------------------

void Waterfall::Save(PersistStream& stream) {
  Accessory::Save(stream);
  stream.WriteInt("OnTime", onTime);
  stream.WriteUInt("Color", SwapRedBlue(color));
  SaveTimedLightShine(stream, TimedLightOf(*this, onTime));
  stream.WriteInt("AddFlowingWater", addFlowingWater ? 1 : 0);
}

void Waterfall::Load(PersistStream& stream) {
  Accessory::Load(stream);
  stream.ReadInt("OnTime", onTime);
  uint32_t stored = 0;
  // Red and blue are swapped in storage, mirroring Save; a design without the value gets white.
  color = stream.ReadUInt("Color", stored) ? SwapRedBlue(stored) : 0xFFFFFFFFu;
  stream.ReadFloat("Brightness", brightness);
  stream.ReadFloat("Temperature", temperature);
  stream.ReadInt("Effect", effect);
  stream.ReadFloat("EffectSpeed", effectSpeed);
  stream.ReadFloat("EffectOffset", effectOffset);
  int32_t flowing = 1;
  // A design without this value has flowing water on. A stored value counts as on only when it is
  // above 0.
  addFlowingWater = !stream.ReadInt("AddFlowingWater", flowing) || flowing > 0;
  alignToTerrain = false;
  RefitOldModel({kRefittedModels[0], kRefittedModels[1]});
  MarkDirty(kDirtyFull);
}

// Designs up to revision 14 are refitted, so 414 is and 415 is not. The path is compared without
// regard to case.
void Waterfall::RefitOldModel(std::initializer_list<const char*> models) {
  if (DesignRevision(GetSceneServices().GetLoadFileVersion()) > kLastUnfittedRevision) return;
  const std::string path = GetModelPath();
  for (const char* refitted : models) {
    if (!platform::EqualsNoCase(path, refitted)) continue;
    const bool keep = aspect;
    // The flag is raised only for the fit and then restored, so the design keeps its own choice
    // about proportions.
    aspect = true;
    FitSizeToAspect();
    aspect = keep;
    return;
  }
}

// ---- Properties ----------------------------------------------------------------------------

void Waterfall::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a list that already has rows keeps its heading.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle);
  Accessory::GetProps(props);
  std::erase_if(props,
                [](const Prop& row) { return row.id == kAlignPropId || row.id == kSnapPropId; });
  PutProp(props, MakeWaterModelRow(GetModelPath(), kLibraryFolder, kLibraryTitleText, TypeId));
  if (FindPropIndex(props, kFlowingWaterRow) < 0) {
    const int elevation = FindPropIndex(props, kElevationPropId);
    // A new flowing water row goes right below the elevation row, or at the end if there is none.
    // A row already in the list is updated through PutProp instead.
    const auto at = elevation < 0 ? props.end() : props.begin() + elevation + 1;
    props.insert(
        at, Prop::MakeCheck(kFlowingWaterRow, addFlowingWater ? 1 : 0, Text(kFlowingWaterText)));
  } else {
    PutProp(props,
            Prop::MakeCheck(kFlowingWaterRow, addFlowingWater ? 1 : 0, Text(kFlowingWaterText)));
  }
  PutTimedLightRows(props, kWaterfallLight, TimedLightOf(*this, onTime));
}

// Tries the flowing water row, then the light rows, then the accessory. Only the first two mark
// the object fully dirty here, which leads to new classification and new water; the accessory
// answers for its own rows.
void Waterfall::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kFlowingWaterRow) {
    addFlowingWater = static_cast<int32_t>(ParseCInteger(value)) > 0;
  } else if (!SetTimedLightProp(kWaterfallLight, TimedLightFieldsOf(*this, onTime), id, value)) {
    Accessory::SetProp(id, value, extra);
    return;
  }
  MarkDirty(kDirtyFull);
}

void Waterfall::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kFlowingWaterRow) {
    value = std::to_string(addFlowingWater ? 1 : 0);
  } else if (!GetTimedLightProp(kWaterfallLight, TimedLightOf(*this, onTime), id, value)) {
    Accessory::GetProp(id, value, extra);
  }
}

PropDlg* Waterfall::CreatePropDlg(const std::vector<Object*>& selection) {
  return new WaterfallPropDlg(selection);
}

void Waterfall::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = GetSourcePath();
  textId = static_cast<int32_t>(kNameText);
}

void Waterfall::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kMaterialsGroupText, kMaterialsItemText, GetSourcePath(), 1.0f,
                           kCountUnit, 0.0f);
}

}  // namespace caldrix
