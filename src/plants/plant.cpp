/*
 * Implements a plant in a design: choosing its model by file, age, season and seed, standing it on
 * the ground, drawing, picking and saving it. Edits, transforms and loading change the fields and
 * mark the plant dirty. Update then finds the ground, refreshes the model through RebuildModel,
 * places it and derives the heights, plan symbol and bounds that drawing and picking rely on.
 * Perspective views show the model or a card, the plan shows the symbol. Defaults kept per plant
 * file are read when another file is chosen, and several property edits write back to them.
 */
#include "plants/plant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "environment/leaf.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "objects/transformobj.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"
#include "persist/superfilemgr.h"
#include "plants/plantcards.h"
#include "plants/plantdefaults.h"
#include "plants/plantpage.h"
#include "plants/plantsymbols.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"

namespace caldrix {

namespace {

constexpr int32_t kPlantNameString = 6469;
constexpr int32_t kEditTitleString = 6445;
constexpr int32_t kMoreOptionsString = 6229;
constexpr int32_t kPlantTabString = 5106;
constexpr int32_t kSymbolTabString = 5107;
constexpr int32_t kUseDefaultSymbolString = 6679;
constexpr int32_t kSymbolString = 6122;
constexpr int32_t kSymbolsTitleString = 5367;
constexpr int32_t kSymbolScaleString = 6588;
constexpr int32_t kTransparencyString = 6409;
constexpr int32_t kSymbolWidthString = 7209;
constexpr int32_t kPlantChooserString = 6557;
constexpr int32_t kPlantsTitleString = 5328;
constexpr int32_t kElevationString = 6289;
constexpr int32_t kAngleString = 6244;
constexpr int32_t kTiltString = 6405;
constexpr int32_t kSeedString = 7089;
constexpr int32_t kClearanceString = 10752;
constexpr int32_t kFlipHorizString = 6542;
constexpr int32_t kFlipVertString = 6543;
constexpr int32_t kFacingString = 6290;
constexpr int32_t kAlignString = 6243;
constexpr int32_t kNoLimitsString = 6696;
constexpr int32_t kPlantPropertiesString = 6231;
constexpr int32_t kSeasonString = 9439;
constexpr int32_t kGlobalSeasonString = 9790;
constexpr int32_t kStartAgeString = 6392;
constexpr int32_t kGrowthString = 6302;
constexpr int32_t kCurrentAgeString = 6268;
constexpr int32_t kMatureAgeString = 6324;
constexpr int32_t kCurrentWidthString = 7202;
constexpr int32_t kCurrentHeightString = 6269;
constexpr int32_t kMatureHeightString = 6326;
constexpr int32_t kZonesString = 6427;
constexpr int32_t kAllZonesString = 9522;
constexpr int32_t kKeyString = 1942;
constexpr int32_t kSizesString = 6379;
constexpr int32_t kCustomPlantString = 6698;
constexpr int32_t kMorePropertiesString = 6214;
// First of three consecutive text ids; GetProps adds 0, 1 and 2 to it for the x, y and z rotation
// rows.
constexpr int32_t kRotateXString = 6245;
constexpr int32_t kRandomHeadingString = 10509;

constexpr int32_t kPlantChooserType = 7;
constexpr int32_t kPlantNamesType = 18;
constexpr int32_t kSymbolChooserType = 25;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
// The library folders the plant chooser offers: 3D plants, tree seeds and plant pictures.
constexpr const char* kPlantFolders =
    "data\\plant\\,data\\plant2\\,data\\plant3\\,data\\tree\\,data\\tree2\\,data\\shrub\\,"
    "data\\shrub2\\,data\\hdplant\\form\\,data\\plant_picture\\,data\\plant_picture2\\,"
    "data\\plant_picture3\\";
constexpr const char* kSymbolFolder = "data\\symbol\\plant\\";
// Compared as exact text in GetProps, so only a zone list written just like this is shown as the
// "all zones" wording.
constexpr const char* kAllZones = "1,2,3,4,5,6,7,8,9,10,11";

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kNoLimit = 9999999.0f;
// The ground ray runs from this height down to its negative, so a surface above 7200 or below
// -7200 is not found.
constexpr float kRayTop = 7200.0f;
constexpr int32_t kGroundPickMask = 0x9000a;
// Differs from the ground mask only in bit 0x2, which the probes for terrain alignment leave out.
constexpr int32_t kAlignPickMask = 0x90008;
// Ages are held as twelve times the panel's number, so 3 here is the start age row's lowest value
// of 0.25, and the 1200 below is its highest value of 100.
constexpr float kMinStartAge = 3.0f;
constexpr float kMaxScaledAge = 1200.0f;
// A tall plant on a slope sinks a little so its roots do not float on the low side.
constexpr float kSinkHeight = 48.0f;

std::string Text(int32_t id) { return GetResString(static_cast<uint32_t>(id)); }

std::string Fixed(float value) { return FormatFixed(value, 6); }

// Any failed read gives `missing`, whatever the helper may have left in the local variable.
float ReadNumber(PersistStream& stream, std::string_view key, float missing) {
  float value = missing;
  if (!detail::ReadFiniteFloat(stream, key, value)) return missing;
  return value;
}

// Names and codes are single-line texts in the design file.
std::string FirstLine(const std::string& text) {
  // The text is cut to 32668 characters first and then at the first carriage return or line feed,
  // so a name pasted as two lines keeps only the first.
  std::string line = text.substr(0, std::min<size_t>(text.size(), 32668));
  const size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return line;
}

// "\n" is how the panel says "empty" for a text that a list would otherwise keep.
std::string EmptyIfNewline(const std::string& text) { return text == "\n" ? std::string() : text; }

// Either flag is enough to count as ground. Objects that are themselves in the middle of a change
// are skipped, so a plant does not settle on something still being moved.
bool AcceptsGround(PickRecord&, Object* object, int32_t) {
  return object && !object->IsInChange() &&
         (object->flags & (Object::kGround | Object::kSurface)) != 0;
}

std::string SeasonChoices() {
  return Text(kSeasonString) + "," + Text(kGlobalSeasonString) + "," + GetSeasonNamesText();
}

// Without settings the growth is 0 and plants show their starting age.
float DesignGrowth() {
  const Settings* settings = Settings::Global();
  return settings ? static_cast<float>(settings->PlantGrowth) : 0.0f;
}

// The season of plants that follow the design's.
uint32_t DesignSeasonBits() {
  const Settings* settings = Settings::Global();
  const uint32_t design = settings ? settings->Season : 0;
  return design >= 1 && design <= kAllSeasons ? design : kSeasonSummer;
}

// Supplies the factory for plants and the template rows from which the plant tool's defaults are
// read.
class CreatorPlant : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Plant(handle); }
  int32_t GetTypeId() const override { return Plant::TypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Plant::TypeId);
    // GetPlantTemplate calls this on every access. A filled template is left alone, so values
    // already changed in it are kept.
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(Text(kPlantNameString), Plant::kTitlePropId));
    AppendObjectTemplate(props);
    props.emplace_back(Plant::kOptionsGroupId, Text(kMoreOptionsString), Prop::kGroup, "1",
                       "Plant");
    props.emplace_back(Plant::kTabsPropId, "0", Prop::kTabbar,
                       std::to_string(kPlantTabString) + "," + std::to_string(kSymbolTabString), "",
                       "0");
    props.push_back(
        Prop::MakeCheck(Plant::kUseDefSymPropId, 1, Text(kUseDefaultSymbolString), "0"));
    props.emplace_back(Plant::kSymbolPropId, PlantSymbolQuad::kDefaultSymbolPath,
                       kSymbolChooserType, Text(kSymbolString), kSymbolFolder,
                       Text(kSymbolsTitleString), Plant::TypeId, 0);
    props.push_back(
        Prop::MakeFloat(Plant::kSymTranspPropId, 0, 0, 0, 0, 100, Text(kTransparencyString)));
    props.emplace_back(Plant::kModelPropId, Plant::kDefaultPlantPath, kPlantChooserType,
                       Text(kPlantChooserString), kPlantFolders, Text(kPlantsTitleString),
                       Plant::TypeId, 0);
    props.push_back(Prop::MakeFloat(Plant::kElevationPropId, kLengthUnit, 0, 0, -3600, 3600,
                                    Text(kElevationString), 0, 360));
    props.push_back(
        Prop::MakeFloat(Plant::kTiltPropId, kAngleUnit, 0, 0, 0, 89, Text(kTiltString)));
    props.push_back(Prop::MakeCheck(Plant::kFlipHorizPropId, 0, Text(kFlipHorizString), "0"));
    props.back().unit = "0,2";
    props.push_back(Prop::MakeCheck(Plant::kFlipVertPropId, 0, Text(kFlipVertString), "0"));
    props.back().unit = "1,2";
    props.push_back(Prop::MakeCheck(Plant::kFacingPropId, 1, Text(kFacingString), "0"));
    props.push_back(
        Prop::MakeCheck(Plant::kRandomHeadingPropId, 1, Text(kRandomHeadingString), "0"));
    RegisterPropTemplate(Plant::TypeId, &props);
  }
};

}  // namespace

std::vector<Prop>& GetPlantTemplate() {
  GetCreatorPlant().BuildPropTemplate();
  return GetPropTemplate(Plant::TypeId);
}

Plant::Plant(const ObjectRef& handle) : Object(handle) { flags |= kAddedFlags; }

Plant::~Plant() = default;

// ---- Placement and model choice -----------------------------------------------------------

void Plant::Setup(std::string_view path, const Point3& position, float elevation, float heading) {
  // Differences below about 1e-5 are ignored in these three checks, so setting the same placement
  // again does not mark the plant dirty.
  if (std::fabs(position.x - Pos.x) > 1e-5f || std::fabs(position.y - Pos.y) > 1e-5f ||
      std::fabs(position.z - Pos.z) > 1e-5f) {
    Pos = position;
    MarkDirty(kDirtyFull);
  }
  if (std::fabs(Elevation - elevation) >= 1e-5f) {
    Elevation = elevation;
    MarkDirty(kDirtyFull);
  }
  if (std::fabs(Angles.y - heading) >= 1e-5f) {
    Angles.y = heading;
    MarkDirty(kDirtyFull);
  }
  // The old reference is dropped first so that RebuildModel cannot keep it, and the defaults are
  // applied before the rebuild because the starting age and the seed help to choose the model.
  if (!model || model->path != path) {
    model.reset();
    ApplyPlantDefaults(path);
    RebuildModel(path);
  }
  // The tool's template has the last word on the symbol choice and the transparency, over the
  // file's defaults. UseDefSym must be set before GetSymbolPath, which reads it.
  const std::vector<Prop>& props = GetPlantTemplate();
  const Prop* useDefault = FindRowOf(props, kUseDefSymPropId);
  UseDefSym = useDefault && ParseCInteger(useDefault->value) > 0;
  Symbol = GetSymbolPath();
  const Prop* transparency = FindRowOf(props, kSymTranspPropId);
  SymTransp = transparency ? static_cast<float>(ParseCDouble(transparency->value)) : 0.0f;
}

// Overwrites the plant's own names, key, size, ages and symbol settings with those stored for the
// file. Seed and clearance have no stored default and return to 0. Callers that hold values of
// their own, such as Load, must put them back afterwards.
void Plant::ApplyPlantDefaults(std::string_view path) {
  const PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
  StartingAge = entry->StartAge;
  PlantKey = entry->Key;
  PlantSize = entry->Size;
  SymScale = entry->SymbolScale;
  NoLimits = entry->IgnoreLimits;
  CustCommon = entry->Common;
  CustBot = entry->Botanical;
  UseDefSym = entry->UseDfltSym;
  Seed = 0;
  BaseClearance = 0;
  MarkDirty(kDirtyFull);
}

// With the default symbol, only a picture gets a file name here. Models and seeds give an empty
// text, since BuildSymbolQuad later fills Symbol with the name of the texture it renders. A chosen
// symbol comes from the file's defaults, not from this plant's Symbol.
std::string Plant::GetSymbolPath() {
  const std::string path = GetModelPath();
  if (UseDefSym) {
    return model && model->kind() == kPlantPicture ? PlantSymbolQuad::kDefaultSymbolPath
                                                   : std::string();
  }
  const std::string chosen = GetPlantDefaults().Get(path)->Symbol;
  return chosen.empty() ? std::string(PlantSymbolQuad::kDefaultSymbolPath) : chosen;
}

// Growth 24 and starting age 12 give 36. With a mature age of 120 the limit is 180, so growth 240
// and start 12 give 180 rather than 252. A mature age of 0 or less counts as unknown and sets no
// limit.
float PlantShownAge(float growth, float startingAge, bool noLimits, float matureAge) {
  const float limit = noLimits || matureAge <= 0 ? kNoLimit : 1.5f * matureAge;
  return std::min(std::max(growth + startingAge, kMinStartAge), limit);
}

float Plant::GetRequestedAge() const {
  const float matureAge = model && model->entry() ? model->entry()->info.matureAge : 0.0f;
  // Before a model exists its mature age is not known, so no limit applies. The next RebuildModel
  // with a model in place works out the age again with the limit.
  return PlantShownAge(DesignGrowth(), StartingAge, NoLimits || !model, matureAge);
}

uint32_t Plant::GetSeasonBits() const {
  // 1 to 4 fix the plant to one season; 0 and any other value follow the design's season.
  switch (Season) {
    case 1:
      return kSeasonWinter;
    case 2:
      return kSeasonSpring;
    case 3:
      return kSeasonSummer;
    case 4:
      return kSeasonFall;
    default:
      return DesignSeasonBits();
  }
}

NewPlantTree GetNewPlantTree(std::string_view path) {
  const PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
  const PlantVariants& variants = GetPlantModelCache().GetVariants(MakeRelativeDataPath(path));
  // The same age rule as for a placed plant, fed from the file's defaults and the cached mature
  // age because there is no Plant object to ask.
  const float age = PlantShownAge(DesignGrowth(), entry->StartAge, entry->IgnoreLimits,
                                  variants.info.matureAge);
  return {static_cast<float>(PlantVariantAge(age, kPlantSeed)), DesignSeasonBits()};
}

// Only plant models take custom materials; pictures, seeds and densivo models are left as they
// are. RebuildModel calls this for each reference it creates, as the edits have to be tied to that
// reference's meshes.
void Plant::AdaptMaterials(PlantModelRef& ref) {
  if (ref.kind() != kPlantModel || !ref.entry() || ref.entry()->info.densivo) return;
  Model* m = ref.model();
  if (!m || !m->Root()) return;
  std::vector<Mesh*> meshes;
  m->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  CustomMaterials.Rebuild(meshes, ref.path, {});
}

// Decides whether the current reference still suits the file, age, season and seed. If so, only
// its age, scale and season are refreshed; otherwise the model and the symbol model are created
// anew. Either way the plant is marked dirty.
void Plant::RebuildModel(std::string_view path) {
  const std::string rel = MakeRelativeDataPath(path);
  const uint32_t bits = GetSeasonBits();
  const float age = GetRequestedAge();
  bool keep = false;
  if (model && model->path == rel && model->instance && model->entry()) {
    const PlantModelInstance& instance = *model->instance;
    PlantVariants& entry = *model->entry();
    // The fraction is dropped before comparing, so ages 36.2 and 36.9 ask for the same variant and
    // differ only in scale.
    const int32_t a = static_cast<int32_t>(age);
    switch (entry.info.kind) {
      case kPlantSeed:
        // A seed is grown for one age step, season and seed number, so a change in any of them
        // needs a new instance.
        keep = PlantVariantAge(static_cast<float>(a), kPlantSeed) == instance.age &&
               (instance.seasons & bits) != 0 && Seed == instance.variation;
        break;
      case kPlantPicture:
        // A picture looks the same at any age and season; only its scale changes.
        keep = true;
        break;
      default:
        // With a single variant there is nothing else to switch to, whatever the age or season.
        if (entry.variants.size() == 1) {
          keep = true;
        } else if ((instance.seasons & bits) != 0) {
          // The season has already been matched, so this asks by age alone, with ages below 3
          // raised to 3. The reference is kept only if the answer is the variant already shown; a
          // negative result means none was found.
          const int32_t chosen = entry.ChooseModelVariant(std::max(a, 3), kAllSeasons);
          keep = chosen >= 0 && entry.variants[static_cast<size_t>(chosen)]->age == instance.age;
        }
        break;
    }
  }
  if (keep) {
    // UpdateScale is needed only when the age differs; the same variant is then shown larger or
    // smaller.
    if (model->age != age) {
      model->age = age;
      model->UpdateScale();
    }
    model->seasons = bits;
  } else {
    model = std::make_unique<PlantModelRef>(rel, age, bits, Seed);
    AdaptMaterials(*model);
    // The plan symbol comes from a second reference at the fixed age of 360, or 30 on the panel's
    // scale, so its picture does not depend on how old the plant is shown.
    symbolModel = std::make_unique<PlantModelRef>(rel, 360.0f, bits, Seed);
    AdaptMaterials(*symbolModel);
  }
  MarkDirty(kDirtyFull);
}

void Plant::OnModelFileChanged(const std::string& path) {
  // Plants showing another file ignore the call; letter case makes no difference.
  if (!model || !platform::EqualsNoCase(model->path, MakeRelativeDataPath(path))) return;
  // Dropped first: a kept reference would go on showing its copy of the older file.
  const std::string shown = model->path;
  model.reset();
  symbolModel.reset();
  // Uses the copied path, because the one held by the old reference was destroyed with it.
  RebuildModel(shown);
}

// ---- Ground and update ----------------------------------------------------------------------

float Plant::GetGroundHeight(const Point3& point, Point3& normal, int32_t mask) {
  // Level ground at height 0 is the answer for plants at an absolute height, and also when there
  // is no scene or the ray hits nothing.
  normal = {0, 1, 0};
  if (IsAbsoluteHeight()) return 0;
  float ground = 0;
  if (const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices())) {
    PickRecord pick({point.x, kRayTop, point.z}, {point.x, -kRayTop, point.z}, mask, nullptr,
                    nullptr, this, 2, &AcceptsGround);
    scene->RayTest(pick);
    if (pick.hit) {
      ground = pick.hitPoint.y;
      normal = pick.hitNormal;
    }
  }
  // While the plant is being changed it never drops below its present height: with Pos.y at 12 and
  // ground at 0 it stays at 12. The first Update after the change stores the real ground.
  if (IsInChange()) ground = std::max(ground, Pos.y);
  return ground;
}

// Probes the ground under the corners and edge middles of the model's bounds, fits a plane through
// the eight points and tilts the plant onto it. The bounds come from the model's last placement.
void Plant::AlignToTerrain() {
  Model* m = model ? model->model() : nullptr;
  if (!m) return;
  const Box3& b = m->GetBounds();
  // Empty bounds give half sizes of 0, which puts all eight points at the plant's own position.
  const float hx = b.IsEmpty() ? 0.0f : (b.maxX - b.minX) * 0.5f;
  const float hz = b.IsEmpty() ? 0.0f : (b.maxZ - b.minZ) * 0.5f;
  Point3 points[8] = {{Pos.x - hx, 0, Pos.z - hz}, {Pos.x - hx, 0, Pos.z + hz},
                      {Pos.x + hx, 0, Pos.z + hz}, {Pos.x + hx, 0, Pos.z - hz},
                      {Pos.x + hx, 0, Pos.z},      {Pos.x - hx, 0, Pos.z},
                      {Pos.x, 0, Pos.z + hz},      {Pos.x, 0, Pos.z - hz}};
  Point3 unused;
  for (Point3& p : points) p.y = GetGroundHeight(p, unused, kAlignPickMask);
  Plane plane;
  ComputePolygonPlane(plane, points, 8);
  Point3 n{plane.a, plane.b, plane.c};
  // Points that span no plane leave a zero normal; the plant is then treated as standing on level
  // ground.
  if (n.x == 0 && n.y == 0 && n.z == 0) n = {0, 1, 0};
  TiltOntoSurface(n, Angles);
}

// SymScale is a percentage of the larger plan dimension: a plant 60 by 48 at 150 gives 90. Without
// a model the result is 0.
float Plant::SymbolDiameter() const {
  return model ? SymScale / 100.0f * std::max(model->size.x, model->size.z) : 0.0f;
}

void Plant::BuildSymbolQuad() {
  Texture* texture = nullptr;
  if (UseDefSym) {
    // Models and seeds show their own symbol, rendered once; pictures, and plants whose
    // symbol cannot be made (no render device), the default one.
    if (symbolModel && symbolModel->kind() != kPlantPicture) {
      texture = plantsymbols::GetSymbolTexture(*symbolModel, GetSeasonBits(), CustomMaterials);
    }
    // Symbol is set to the texture in use, so the panel and the design file name the picture that
    // is really shown.
    Symbol = texture ? texture->name() : std::string(PlantSymbolQuad::kDefaultSymbolPath);
    if (!texture) texture = GetTexture(Symbol, 2);
  } else {
    texture =
        GetTexture(Symbol.empty() ? std::string(PlantSymbolQuad::kDefaultSymbolPath) : Symbol, 2);
  }
  if (!symbolQuad) symbolQuad = std::make_unique<PlantSymbolQuad>();
  // topHeight must already be up to date, which is why Update builds the quad after measuring the
  // model. Transparency is a percentage, so 25 gives an opacity of 0.75.
  symbolQuad->Build({Pos.x, topHeight, Pos.z}, SymbolDiameter(), -Angles.y * kDegToRad, texture,
                    {1, 1, 1, 1 - SymTransp / 100.0f});
}

// The order of the steps matters. The ground comes first, then the choice of model, then its
// transform; the heights, symbol and bounds are measured last, from the model as placed.
void Plant::Update() {
  // The leaves in the air fell from the plant as it was.
  RemoveOwnEffects();
  // A plant that has no file yet gets the starter plant, so the code below can count on a model
  // reference.
  if (!model) RebuildModel(kDefaultPlantPath);
  Point3 normal;
  float ground = GetGroundHeight(Pos, normal, kGroundPickMask);
  // Applies when the slope exceeds about 8 degrees, nothing is being changed, no elevation is set
  // and the plant is tall enough. A normal.y of 0.9 lowers it by 5.4; very steep ground still
  // lowers it by 3.
  if (normal.y < 0.99f && !IsInChange() && std::fabs(Elevation) < 1e-5f &&
      model->size.y > kSinkHeight) {
    ground -= 6.0f * std::max(normal.y, 0.5f);
  }
  // During a change only the scale follows the age; choosing a model, and storing the ground
  // height in Pos.y, wait until the change is over.
  if (IsInChange()) {
    const float age = GetRequestedAge();
    if (model->age != age) {
      model->age = age;
      model->UpdateScale();
    }
  } else {
    Pos.y = ground;
    RebuildModel(model->path);
  }
  // Pos.y holds the ground and Elevation the user's offset from it, so ground 10 and elevation 6
  // put the model at 16.
  const float y = ground + Elevation;
  const bool picture = model->kind() == kPlantPicture;
  // Must come before the rotation is set, because AlignToTerrain rewrites Angles. Pictures and
  // plants at an absolute height are not aligned.
  if (!IsAbsoluteHeight() && AlignToTerrainOn && !picture) AlignToTerrain();
  model->position = {Pos.x, y, Pos.z};
  model->rotation = {-Angles.x * kDegToRad, -Angles.y * kDegToRad, Angles.z * kDegToRad};
  // Tilt, facing and the two flips apply to pictures only; for other kinds they are switched off
  // here, though the fields keep their values.
  model->tilt = picture ? Tilt * kDegToRad : 0.0f;
  model->faceViewer = picture && Facing;
  model->mirror = picture && FlipHoriz;
  model->flipVertically = picture && FlipVert;
  const RenderPass* pass = CurrentPass();
  // Without a current pass the heading is 0. Draw sets it again for pictures that face the viewer.
  model->UpdateTransform(pass ? GetHeadingXZ(pass->forward) : 0.0f);
  Model* m = model->model();
  Box3 box = m ? m->GetBounds() : Box3{};
  // Empty bounds are replaced by a single point at the plant's place, so the sizes below come out
  // as 0 instead of being taken from an empty box.
  if (box.IsEmpty()) box = Box3{Pos.x, y, Pos.z, Pos.x, y, Pos.z};
  // The elevation at which the model's lowest point rests on Pos.y. With Pos.y 10, no elevation
  // and a lowest point at 8 it is 2. TranslateFrom snaps to this value.
  baseElevation = Elevation + Pos.y - box.minY;
  topHeight = Elevation + Pos.y + (box.maxY - box.minY);
  BuildSymbolQuad();
  const float width = box.maxX - box.minX;
  const float depth = box.maxZ - box.minZ;
  const float d = SymbolDiameter();
  // Both plan half sizes include the width, the depth and the symbol's diameter. A box 40 by 60
  // with a symbol of 90 therefore gets 45 each way, which covers the symbol as well as the model.
  const float hx = std::max({model->size.x, width, depth, d}) / 2;
  const float hy = std::max(model->size.y, box.maxY - box.minY) / 2;
  const float hz = std::max({model->size.z, width, depth, d}) / 2;
  const Point3 c{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2};
  bounds = Box3{c.x - hx, c.y - hy, c.z - hz, c.x + hx, c.y + hy, c.z + hz};
}

void Plant::PostUpdate() {
  const Settings* settings = Settings::Global();
  // Leaves fall only in a walkthrough and with the setting switched on.
  if (!model || !settings || !settings->FallingLeavesEnabled || !GetSceneServices().IsWalkthrough())
    return;
  const float now = GetRenderInputs().animationClock;
  // The plant drops one leaf at a time and then waits until the time chosen by NextLeafDropTime,
  // counted on the animation clock.
  if (now < nextLeafTime) return;
  model->SpawnFallingLeaf(*this);
  nextLeafTime = NextLeafDropTime(now);
}

// ---- Drawing and picking --------------------------------------------------------------------

void Plant::Draw() {
  const RenderPass* pass = CurrentPass();
  if (!pass || !model) return;
  Model* m = model->model();
  if (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly) {
    if (!m) return;
    // The transform from Update may belong to another view, so a picture that faces the viewer is
    // turned again to this pass's direction before drawing.
    if (model->kind() == kPlantPicture && Facing) {
      model->UpdateTransform(GetHeadingXZ(pass->forward));
    }
    // The card replaces the model only if it is wanted and can also be placed; otherwise the full
    // model is drawn below.
    if (PlantCards::UseCard(*pass, *model) && PlantCards::PlaceCard(*pass, *model, card)) {
      card->Draw(this);
      return;
    }
    m->Draw(this);
    return;
  }
  if (symbolQuad) symbolQuad->Draw(*pass, pass->mask != kRenderInteractive);
}

void Plant::DrawSorted() {
  if (!model || !model->model()) return;
  // Pictures that face the viewer are drawn by Draw alone.
  if (model->kind() == kPlantPicture && Facing) return;
  // A plant standing as its card has nothing of its model to draw in order.
  if (const RenderPass* pass = CurrentPass(); pass && PlantCards::UseCard(*pass, *model)) return;
  model->model()->DrawSorted(this);
}

void Plant::DrawSelectionGlow() {
  const RenderPass* pass = CurrentPass();
  // The glow belongs to the plan symbol, so a perspective pass queues nothing here.
  if (!pass || pass->kind == kPassPerspective || !symbolQuad) return;
  symbolQuad->QueueSelectionGlow(this, *pass);
}

void Plant::QueuePlanShadows(PlanShadows& shadows) {
  constexpr float kShadowlessTransparency = 30.0f;
  // A symbol that is 30 percent transparent or more casts no plan shadow.
  if (SymTransp < kShadowlessTransparency && symbolQuad) symbolQuad->QueuePlanShadow(shadows);
}

Box2 Plant::GetPlanBounds(RenderPass& pass) {
  if (pass.kind == kPassPerspective || pass.kind == kPassDepthOnly) {
    Model* m = model ? model->model() : nullptr;
    if (!m) return Box2{};
    const ScreenView view = ScreenViewOf(pass);
    // Passes the display scale as a factor: if DpiScale(100) gives 150, the factor is 1.5.
    return m->GetPlanBounds(view, pass.passNumber, static_cast<float>(DpiScale(100)) / 100.0f);
  }
  // Other passes show the symbol, so its rectangle is the answer; with no symbol built yet the box
  // is empty.
  return symbolQuad ? symbolQuad->GetScreenRect(pass) : Box2{};
}

void Plant::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kPlantsGroupText = 6044;
  constexpr int32_t kPlantText = 6095;
  constexpr int32_t kCountUnit = 0;
  // The materials-list options' bits for the common name, botanical name, key and size.
  const std::pair<const std::string*, uint32_t> parts[] = {
      {&CustCommon, 0x4}, {&CustBot, 0x8}, {&PlantKey, 0x10}, {&PlantSize, 0x20}};
  const Settings* settings = Settings::Global();
  const uint32_t options = settings ? settings->ML_Options : 0;
  std::string name;
  for (const auto& [text, bit] : parts) {
    // A part is used only if it has text and its option bit is set. "Rose" and key "R1" with bits
    // 0x4 and 0x10 give "Rose - R1"; without settings the name stays empty.
    if (text->empty() || !(options & bit)) continue;
    if (!name.empty()) name += " - ";
    name += *text;
  }
  list.AddMaterialListText(*this, kPlantsGroupText, kPlantText, name, 1.0f, kCountUnit, 0.0f);
}

void Plant::Pick(PickRecord& pick) {
  RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPerspective) {
    // A plant that covers little of the view is picked anywhere over its screen rectangle.
    if (model && model->model()) model->model()->Pick(pick, this, IsSmallInView(*pass));
    return;
  }
  // Reached for plan passes and also when no pass is current, so picking then tests the symbol.
  if (symbolQuad) symbolQuad->Pick(pick, this);
}

void Plant::OnNotify(uint32_t code) {
  // Marking the plant dirty is enough, because the next Update calls RebuildModel, which reads the
  // season again.
  if (code == kNotifySeasonChanged) MarkDirty(kDirtyFull);
}

// ---- Transforms -----------------------------------------------------------------------------

Matrix Plant::GetXform() {
  Model* m = model ? model->model() : nullptr;
  // The identity stands in while there is no model or it has no root part.
  return m && m->Root() ? m->Root()->local : Matrix::Identity;
}

void Plant::SetElevation(float height) {
  // An unchanged height returns early and does not trigger an update.
  if (height == Elevation) return;
  Elevation = height;
  MarkDirty(kDirtyFull);
}

// Gives radians, while Angles holds degrees.
float Plant::GetAngle() { return Angles.y * kDegToRad; }

RotateObj* Plant::NewRotateObj() { return new RotateObj(*this, GetTransformState()); }

ScaleObj* Plant::NewScaleObj() { return new ScaleObj(*this, GetTransformState()); }

void Plant::TranslateFrom(const Matrix&, const Point3& start, const Point3& delta, bool flag,
                          bool snap) {
  if (flag) {
    // A vertical move takes the sum as an elevation, so start.y must carry the elevation at the
    // start of the move, not a world height. The range is the same as on the panel.
    Elevation = std::clamp(start.y + delta.y, -3600.0f, 3600.0f);
    // Close to the height where the plant's lowest point meets the ground, the value jumps to
    // exactly that height.
    if (snap && std::fabs(Elevation - baseElevation) < RestSnapReach(bounds))
      Elevation = baseElevation;
  } else {
    // Only x and z change; the next Update finds the ground height at the new place.
    Pos.x = start.x + delta.x;
    Pos.z = start.z + delta.z;
  }
  MarkDirty(kDirtyFull);
}

void Plant::RotateAbout(const Matrix&, const Point3& center, const Point3& start, float baseAngle,
                        float deltaAngle) {
  const Point3 p = TurnedAboutY(center, {start.x, 0, start.z}, deltaAngle);
  Pos.x = p.x;
  Pos.z = p.z;
  // The heading runs against the turning direction, so the angle is subtracted: from 0, a turn of
  // a quarter circle gives -90 degrees.
  Angles.y = WrapAnglePi(baseAngle - deltaAngle) / kDegToRad;
  MarkDirty(kDirtyFull);
}

void Plant::ScaleAbout(const Matrix&, const Point3& center, const Point3& start,
                       const Point3& baseScale, const Point3& deltaScale) {
  const Point3 factor{1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z};
  const Point3 p = ScaledAbout(center, {start.x, 0, start.z}, factor);
  Pos.x = p.x;
  Pos.z = p.z;
  // A plant is scaled by changing its age, since its size follows from that. baseScale.x must
  // therefore hold the starting age at the beginning: 60 with a delta of 0.5 gives 90. The result
  // stays within 3 to 1200.
  StartingAge = std::min(std::max(factor.x * baseScale.x, kMinStartAge), kMaxScaledAge);
  // The new age also becomes the default for this plant file, so plants placed from it later start
  // at the same age.
  GetPlantDefaults().Get(GetModelPath())->StartAge = StartingAge;
  MarkDirty(kDirtyFull);
}

// Builds the plant's own matrix from its fields, applies the transform, and splits the result back
// into position, mirroring and three angles. The rotations go on in the order z, x, y; the split
// below undoes them in reverse, so both halves must change together.
void Plant::TransformShape(const Matrix& transform) {
  const bool picture = model && model->kind() == kPlantPicture;
  Matrix q;
  if (picture) {
    if (FlipHoriz) q.ScaleXYZ(-1, 1, 1);
    q.RotateX(Tilt * kDegToRad);
  }
  if (Mirror) q.ScaleXYZ(1, 1, -1);
  q.RotateZ(Angles.z * kDegToRad);
  q.RotateX(-Angles.x * kDegToRad);
  q.RotateY(-Angles.y * kDegToRad);
  q.Translate(Pos);
  q.Multiply(transform);
  Pos = {q.m[3][0], q.m[3][1], q.m[3][2]};
  Mirror = q.IsMirrored();
  Point3 z{q.m[2][0], q.m[2][1], q.m[2][2]};
  // A mirrored matrix has its z axis reversed, so it is turned back before the angles are read.
  if (Mirror) z = -z;
  const float pitch = GetPitch(z);
  const float heading = GetHeadingXZ(z) + kHalfPiF;
  // With the position, heading and pitch taken out, the remaining turn about z can be read from
  // the x axis.
  Matrix unturned = q;
  unturned.m[3][0] = unturned.m[3][1] = unturned.m[3][2] = 0;
  unturned.RotateY(heading);
  unturned.RotateX(pitch);
  Angles.x = WrapDegrees(-pitch / kDegToRad);
  Angles.y = WrapDegrees(-heading / kDegToRad);
  Angles.z = WrapDegrees(GetAngle2D(unturned.m[0][0], unturned.m[0][1]) / kDegToRad);
  // The flip is already part of the matrix that was split up, so leaving it set would apply it a
  // second time.
  if (picture) FlipHoriz = false;
  MarkDirty(kDirtyFull);
}

void Plant::SetCustomMaterials(const MaterialEditList& edits) {
  CustomMaterials.Assign(edits);
  const std::string path = GetModelPath();
  // Dropping the reference forces a new one. RebuildModel would otherwise keep the old model, and
  // AdaptMaterials would not run with the new edits.
  model.reset();
  RebuildModel(path);
}

// Returns a list allocated with new on every path, never null. It stays empty apart from its owner
// for pictures, seeds and models that are not loaded.
MaterialEditList* Plant::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* instance = model ? model->model() : nullptr;
  if (!instance || !instance->Root() || model->kind() != kPlantModel) return edits;
  Model* library = GetCachedModel(GetModelPath());
  if (!library || !library->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> instanceMeshes;
  // Both mesh lists are collected with the same filter, so the library's meshes and the plant's
  // can be compared with each other.
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  instance->Root()->CollectMeshes(instanceMeshes, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, instanceMeshes, *edits);
  return edits;
}

void Plant::GetDisplayName(std::string& name, int32_t& textId, int32_t) {
  name = GetModelPath();
  textId = kPlantNameString;
}

// ---- Design file ----------------------------------------------------------------------------

void Plant::Save(PersistStream& stream) {
  // Load reads these values in the same order, with the base object's data in the middle, so a new
  // field should go at the same place in both.
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("StartingAge", StartingAge);
  stream.WriteInt("Facing", Facing ? 1 : 0);
  stream.WriteFloat("Tilt", Tilt);
  stream.WriteInt("FlipHoriz", FlipHoriz ? 1 : 0);
  stream.WriteInt("FlipVert", FlipVert ? 1 : 0);
  stream.WriteInt("NoLimits", NoLimits ? 1 : 0);
  // Names may hold line breaks, but a stored value takes one line, so only the first line is
  // written.
  stream.WriteString("CustCommon", FirstLine(CustCommon));
  stream.WriteString("CustBot", FirstLine(CustBot));
  stream.WriteInt("AlignToTerrain", AlignToTerrainOn ? 1 : 0);
  stream.WritePath("Symbol", Symbol);
  stream.WriteInt("UseDefSym", UseDefSym ? 1 : 0);
  stream.WriteFloat("SymScale", SymScale);
  stream.WriteFloat("SymTransp", SymTransp);
  stream.WriteString("PlantKey", FirstLine(PlantKey));
  stream.WriteString("PlantSize", FirstLine(PlantSize));
  Object::Save(stream);
  stream.WritePath("Path", GetModelPath());
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteString("Pos", detail::PointText(Pos));
  stream.WriteString("Angles", detail::PointText(Angles));
  stream.WriteInt("Mirror", Mirror ? 1 : 0);
  stream.WriteInt("Version", kVersion);
  stream.WriteInt("Season", Season);
  stream.WriteInt("Seed", Seed);
  stream.WriteFloat("BaseClearance", BaseClearance);
  // Unchanged materials leave out the whole block, and Load treats its absence as no custom
  // materials.
  if (CustomMaterials.CountChanged() > 0) {
    stream.WriteInt("CustTexs", 1);
    CustomMaterials.Save(stream);
  }
  stream.WriteFloat("Width", model ? std::max(model->size.x, model->size.z) : 0.0f);
  stream.WriteFloat("Height", model ? model->size.y : 0.0f);
}

// Most plant settings are read into locals first, because ApplyPlantDefaults overwrites the fields
// once the path is known; the stored values are then put back over the defaults.
void Plant::Load(PersistStream& stream) {
  int32_t ignoredInt = 0;
  stream.ReadInt("Version", ignoredInt, 100);
  const float loadedAge = ReadNumber(stream, "StartingAge", StartingAge);
  Facing = detail::ReadFlagValue(stream, "Facing", Facing);
  Tilt = ReadNumber(stream, "Tilt", 0);
  FlipHoriz = detail::ReadFlagValue(stream, "FlipHoriz", FlipHoriz);
  FlipVert = detail::ReadFlagValue(stream, "FlipVert", FlipVert);
  const bool loadedNoLimits = detail::ReadFlagValue(stream, "NoLimits", false);
  std::string common;
  std::string botanical;
  stream.ReadString("CustCommon", common, {}, 100);
  stream.ReadString("CustBot", botanical, {}, 100);
  AlignToTerrainOn = detail::ReadFlagValue(stream, "AlignToTerrain", false);
  std::string symbol;
  if (stream.ReadString("Symbol", symbol)) stream.MountCustomData(symbol);
  const bool useDefault = detail::ReadFlagValue(stream, "UseDefSym", true);
  const float symScale = ReadNumber(stream, "SymScale", 100);
  const float symTransp = ReadNumber(stream, "SymTransp", 0);
  std::string key;
  std::string size;
  stream.ReadString("PlantKey", key);
  stream.ReadString("PlantSize", size);
  Object::Load(stream);
  std::string path;
  if (stream.ReadString("Path", path)) stream.MountCustomData(path);
  Elevation = ReadNumber(stream, "Elevation", 0);
  Pos = detail::ReadPointValue(stream, "Pos");
  Angles = detail::ReadPointValue(stream, "Angles");
  std::string ignored;
  // Several values here are read and thrown away, including the second AlignToTerrain and Version
  // entries.
  stream.ReadString("Size", ignored);
  stream.ReadString("AlignToTerrain", ignored);
  stream.ReadString("Aspect", ignored);
  Mirror = detail::ReadFlagValue(stream, "Mirror", false);
  stream.ReadString("Version", ignored);
  stream.ReadString("EnableBump", ignored);
  int32_t season = 0;
  stream.ReadInt("Season", season);
  int64_t seed = 0;
  if (stream.ReadString("Seed", ignored)) seed = ParseCInteger(ignored);
  const float clearance = ReadNumber(stream, "BaseClearance", 0);
  // A record without a plant file shows the starter plant.
  if (path.empty()) path = kDefaultPlantPath;
  // Season, starting age, limits and seed must all be in place before RebuildModel, which chooses
  // the model from them.
  Season = season;
  ApplyPlantDefaults(path);
  StartingAge = std::max(loadedAge, kMinStartAge);
  NoLimits = loadedNoLimits;
  // The seed is read as 64 bits and reduced to 32, so a parsed 4294967295 becomes -1.
  Seed = static_cast<int32_t>(static_cast<uint32_t>(seed));
  BaseClearance = clearance;
  model.reset();
  RebuildModel(path);
  // An empty name or key keeps the file's default, whereas the size and symbol scale are taken
  // over as read.
  if (!common.empty()) CustCommon = common;
  if (!botanical.empty()) CustBot = botanical;
  if (!key.empty()) PlantKey = key;
  SymScale = symScale;
  PlantSize = size;
  UseDefSym = useDefault;
  SymTransp = symTransp;
  SuperFileMgr* files = GetSuperFileMgr();
  // If the stored symbol is empty or its file cannot be found, the plant goes back to the default
  // symbol.
  if (!symbol.empty() && files && files->Exists(SplitResourcePath(symbol))) {
    Symbol = symbol;
  } else {
    UseDefSym = true;
  }
  int32_t custom = 0;
  // Custom materials are tied to meshes, so they can be read only after the model has been built
  // and has a root part.
  if (stream.ReadInt("CustTexs", custom) && custom > 0 && model && model->model() &&
      model->model()->Root()) {
    std::vector<Mesh*> meshes;
    model->model()->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    CustomMaterials.Load(stream, meshes, model->path, true);
  }
  // The model's size as it was saved: the model gives it again, but a value no writer writes
  // is damage all the same.
  float savedSize = 0;
  stream.ReadFloat("Width", savedSize, 0.0f, std::numeric_limits<float>::max());
  stream.ReadFloat("Height", savedSize, 0.0f, std::numeric_limits<float>::max());
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void Plant::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list; the other rows are handed to PutProp in any case.
  if (props.empty()) {
    PutProp(props,
            Prop(kTitlePropId, FillTextPlaceholder(Text(kEditTitleString), Text(kPlantNameString)),
                 Prop::kTitle));
  }
  const PlantInfo* info = model && model->entry() ? &model->entry()->info : nullptr;
  const float matureAge = info ? info->matureAge : 0.0f;
  const Point3 size = model ? model->size : Point3{0, 0, 0};
  const float width = std::max(size.x, size.z);
  PutProp(props, Prop(kOptionsGroupId, Text(kMoreOptionsString), Prop::kGroup, "1", GetTypeName()));
  PutProp(props,
          Prop(kTabsPropId, "0", Prop::kTabbar,
               std::to_string(kPlantTabString) + "," + std::to_string(kSymbolTabString), "", "0"));
  PutProp(props,
          Prop::MakeCheck(kUseDefSymPropId, UseDefSym ? 1 : 0, Text(kUseDefaultSymbolString)));
  PutProp(props, Prop(kSymbolPropId, Symbol, kSymbolChooserType, Text(kSymbolString), kSymbolFolder,
                      Text(kSymbolsTitleString), TypeId, 0));
  PutProp(props,
          Prop::MakeFloat(kSymScalePropId, 0, SymScale, 0, 10, 300, Text(kSymbolScaleString)));
  PutProp(props,
          Prop::MakeFloat(kSymTranspPropId, 0, SymTransp, 0, 0, 100, Text(kTransparencyString)));
  // The same calculation as SymbolDiameter, shown as a fixed text.
  PutProp(props, Prop(kSymWidthPropId, FormatUnitValue(kLengthUnit, SymScale / 100 * width, 1),
                      Prop::kStatic, Text(kSymbolWidthString)));
  PutProp(props, Prop(kModelPropId, GetModelPath(), kPlantChooserType, Text(kPlantChooserString),
                      kPlantFolders, Text(kPlantsTitleString), TypeId, kMaterialsButtonId));
  PutProp(props, Prop::MakeFloat(kElevationPropId, kLengthUnit, Elevation, 2, -3600, 3600,
                                 Text(kElevationString), 0, 360));
  PutProp(props,
          Prop::MakeFloat(kHeadingPropId, kAngleUnit, Angles.y, 2, -359, 359, Text(kAngleString)));
  PutProp(props, Prop::MakeFloat(kTiltPropId, kAngleUnit, Tilt, 2, 0, 89, Text(kTiltString)));
  PutProp(props,
          Prop::MakeFloat(kSeedPropId, 0, static_cast<float>(Seed), 0, 0, 100, Text(kSeedString)));
  PutProp(props, Prop::MakeFloat(kClearancePropId, kLengthUnit, BaseClearance, 2, 0, 1200,
                                 Text(kClearanceString), 0, 600));
  Prop flipH = Prop::MakeCheck(kFlipHorizPropId, FlipHoriz ? 1 : 0, Text(kFlipHorizString));
  flipH.unit = "0,2";
  PutProp(props, flipH);
  Prop flipV = Prop::MakeCheck(kFlipVertPropId, FlipVert ? 1 : 0, Text(kFlipVertString));
  flipV.unit = "1,2";
  PutProp(props, flipV);
  PutProp(props, Prop::MakeCheck(kFacingPropId, Facing ? 1 : 0, Text(kFacingString)));
  PutProp(props, Prop::MakeCheck(kAlignPropId, AlignToTerrainOn ? 1 : 0, Text(kAlignString)));
  PutProp(props, Prop::MakeCheck(kNoLimitsPropId, NoLimits ? 1 : 0, Text(kNoLimitsString)));
  PutProp(props, Prop(kPlantGroupId, Text(kPlantPropertiesString), Prop::kGroup, "1", "Plant"));
  // Four lines in a fixed order: own common name, own botanical name, then the library's two
  // names. SetProp accepts the text only with exactly four lines.
  PutProp(props, Prop(kNamesPropId,
                      CustCommon + "\n" + CustBot + "\n" + (info ? info->commonName : "") + "\n" +
                          (info ? info->botanicalName : ""),
                      kPlantNamesType));
  PutProp(props,
          Prop::MakeInt(kSeasonPropId, std::clamp(Season, 0, 4), Prop::kListBox, SeasonChoices()));
  // The row shows a twelfth of the stored age, so 36 appears as 3.
  PutProp(props, Prop::MakeFloat(kStartAgePropId, 0, StartingAge / 12, 2, 0.25f, 100,
                                 Text(kStartAgeString)));
  PutProp(props, Prop(kGrowthPropId, FormatAgeRange(DesignGrowth(), kNoLimit, false), Prop::kStatic,
                      Text(kGrowthString)));
  PutProp(props, Prop(kCurrentAgePropId, FormatAgeRange(GetRequestedAge(), matureAge, true),
                      Prop::kStatic, Text(kCurrentAgeString)));
  PutProp(props, Prop(kMatureAgePropId, FormatAgeRange(matureAge, kNoLimit, true), Prop::kStatic,
                      Text(kMatureAgeString)));
  PutProp(props, Prop(kWidthPropId, FormatUnitValue(kLengthUnit, width, 1), Prop::kStatic,
                      Text(kCurrentWidthString)));
  PutProp(props, Prop(kHeightPropId, FormatUnitValue(kLengthUnit, size.y, 1), Prop::kStatic,
                      Text(kCurrentHeightString)));
  PutProp(props, Prop(kMatureHeightPropId,
                      FormatUnitValue(kLengthUnit,
                                      model && model->instance ? model->instance->height : 0, 1),
                      Prop::kStatic, Text(kMatureHeightString)));
  const std::string zones = info ? info->zones : std::string();
  PutProp(props, Prop(kZonesPropId, zones == kAllZones ? Text(kAllZonesString) : zones,
                      Prop::kStatic, Text(kZonesString)));
  PutProp(props, Prop(kKeyPropId, PlantKey, Prop::kString, Text(kKeyString)));
  PutProp(props, Prop(kSizePropId, PlantSize, Prop::kListString, Text(kSizesString),
                      Text(kCustomSizeTextId)));
  PutProp(props, Prop(kCustomPlantPropId, Text(kCustomPlantString), Prop::kButton, "-60,0"));
  PutProp(props, Prop(kMoreGroupId, Text(kMorePropertiesString), Prop::kGroup, "1", "Plant"));
  const float degrees[3] = {Angles.x, Angles.y, Angles.z};
  // The row ids and text ids run in step with x, y and z. The y row edits the same angle as the
  // heading row above.
  for (int32_t i = 0; i < 3; ++i) {
    PutProp(props, Prop::MakeFloat(kAngleXPropId + i, kAngleUnit, degrees[i], 2, -359, 359,
                                   Text(kRotateXString + i)));
  }
}

void Plant::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kModelPropId:
      value = GetModelPath();
      // Choosing another file replaces all these values, so they are saved along with the path.
      // SetProp reads them back by the same slot numbers.
      if (extra) {
        CustomMaterials.WriteToUndoBuffer(extra->buffers);
        extra->SetFloat(StartingAge, 1);
        extra->SetText(CustCommon, 2);
        extra->SetText(CustBot, 3);
        extra->SetByte(NoLimits ? 1 : 0, 4);
        extra->SetText(Symbol, 5);
        extra->SetInt(Seed, 6);
        extra->SetFloat(BaseClearance, 7);
        extra->SetText(PlantKey, 8);
        extra->SetText(PlantSize, 9);
        extra->SetFloat(SymScale, 10);
        extra->SetByte(UseDefSym ? 1 : 0, 11);
      }
      break;
    case kElevationPropId:
      value = Fixed(Elevation);
      break;
    case kHeadingPropId:
    case kAngleYPropId:
      value = Fixed(Angles.y);
      break;
    case kTiltPropId:
      value = Fixed(Tilt);
      break;
    case kFacingPropId:
      value = std::to_string(Facing ? 1 : 0);
      break;
    case kFlipHorizPropId:
      value = std::to_string(FlipHoriz ? 1 : 0);
      break;
    case kFlipVertPropId:
      value = std::to_string(FlipVert ? 1 : 0);
      break;
    case kAlignPropId:
      value = std::to_string(AlignToTerrainOn ? 1 : 0);
      // Alignment rewrites the angles, so the present ones are kept for restoring.
      if (extra) extra->SetPoint3(Angles, 0);
      break;
    case kNoLimitsPropId:
      value = std::to_string(NoLimits ? 1 : 0);
      break;
    case kNamesPropId: {
      const PlantInfo* info = model && model->entry() ? &model->entry()->info : nullptr;
      value = CustCommon + "\n" + CustBot + "\n" + (info ? info->commonName : "") + "\n" +
              (info ? info->botanicalName : "");
      break;
    }
    case kSeasonPropId:
      value = std::to_string(Season);
      break;
    case kStartAgePropId:
      value = Fixed(StartingAge / 12);
      break;
    case kSeedPropId:
      value = std::to_string(Seed);
      break;
    case kClearancePropId:
      value = Fixed(BaseClearance);
      break;
    case kKeyPropId:
      value = PlantKey;
      break;
    case kSizePropId:
      value = PlantSize;
      break;
    case kSymbolPropId:
      value = Symbol;
      break;
    case kSymScalePropId:
      value = Fixed(SymScale);
      break;
    case kSymTranspPropId:
      value = Fixed(SymTransp);
      break;
    case kUseDefSymPropId:
      value = std::to_string(UseDefSym ? 1 : 0);
      // Switching to the default symbol replaces Symbol, so its text is kept here.
      if (extra) extra->SetText(Symbol, 0);
      break;
    case kAngleXPropId:
      value = Fixed(Angles.x);
      break;
    case kAngleZPropId:
      value = Fixed(Angles.z);
      break;
    default:
      break;
  }
}

void Plant::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const bool flag = ParseCInteger(value) > 0;
  const double parsed = ParseCDouble(value);
  // A number that is infinite or not a number becomes 0 before it can reach a field.
  const float number = std::isfinite(parsed) ? static_cast<float>(parsed) : 0.0f;
  const std::string path = GetModelPath();
  switch (id) {
    case kModelPropId: {
      // With saved extras the change is being taken back, so every field is restored before the
      // model is rebuilt from them.
      if (extra) {
        CustomMaterials.ReadFromUndoBuffer(extra->buffers);
        StartingAge = extra->GetFloat(1).value_or(0);
        CustCommon = extra->GetText(2);
        CustBot = extra->GetText(3);
        NoLimits = extra->GetByte(4).value_or(0) != 0;
        Symbol = extra->GetText(5);
        Seed = extra->GetInt(6).value_or(0);
        BaseClearance = extra->GetFloat(7).value_or(0);
        PlantKey = extra->GetText(8);
        PlantSize = extra->GetText(9);
        SymScale = extra->GetFloat(10).value_or(0);
        UseDefSym = extra->GetByte(11).value_or(0) != 0;
        RebuildModel(value);
        // A missing slot gives an age of 0, which is raised to 3 before it is stored as the file's
        // default.
        StartingAge = std::max(StartingAge, kMinStartAge);
        GetPlantDefaults().Get(value)->StartAge = StartingAge;
      } else {
        // Only the file names are compared, so the same name in another folder counts as the same
        // plant and keeps its settings.
        const bool other = !platform::EqualsNoCase(GetFileNameOfPath(SplitResourcePath(value)),
                                                   GetFileNameOfPath(path));
        if (other) ApplyPlantDefaults(value);
        RebuildModel(value);
        // Must follow the rebuild, because GetSymbolPath looks at the new model's kind and path.
        if (other) Symbol = GetSymbolPath();
      }
      break;
    }
    case kElevationPropId:
      SetElevation(number);
      // SetElevation marks the plant dirty itself, and only if the height has changed.
      return;
    case kHeadingPropId:
    case kAngleYPropId:
      Angles.y = number;
      break;
    case kTiltPropId:
      Tilt = number;
      break;
    case kFacingPropId:
      Facing = flag;
      break;
    case kFlipHorizPropId:
      FlipHoriz = flag;
      break;
    case kFlipVertPropId:
      FlipVert = flag;
      break;
    case kAlignPropId:
      AlignToTerrainOn = flag;
      // Restoring brings back the exact angles. Otherwise the tilt is cleared and the heading
      // kept, so 5, 90, 3 becomes 0, 90, 0.
      if (std::optional<Point3> kept = extra ? extra->GetPoint3(0) : std::nullopt) {
        Angles = *kept;
      } else {
        Angles = {0, Angles.y, 0};
      }
      break;
    case kNoLimitsPropId:
      NoLimits = flag;
      GetPlantDefaults().Get(path)->IgnoreLimits = NoLimits;
      break;
    case kNamesPropId: {
      std::vector<std::string> lines;
      size_t start = 0;
      // Empty pieces are kept, so a text with three line breaks always gives four lines, even if
      // some are blank.
      while (true) {
        const size_t end = value.find('\n', start);
        lines.push_back(
            value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
      if (lines.size() == 4) {
        PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
        // A blank line leaves the present name as it is. A new name goes to the plant and to its
        // file's defaults; the library's two lines are ignored.
        if (!lines[0].empty()) CustCommon = entry->Common = lines[0];
        if (!lines[1].empty()) CustBot = entry->Botanical = lines[1];
      }
      break;
    }
    case kSeasonPropId:
      Season = static_cast<int32_t>(ParseCInteger(value));
      break;
    case kStartAgePropId:
      // The panel's number is multiplied by twelve: 2 gives 24, while 0.1 gives 1.2 and is raised
      // to 3.
      StartingAge = std::max(number * 12, kMinStartAge);
      GetPlantDefaults().Get(path)->StartAge = StartingAge;
      break;
    case kSeedPropId:
      Seed = static_cast<int32_t>(ParseCInteger(value));
      break;
    case kClearancePropId:
      BaseClearance = number;
      // Returns without marking the plant dirty, as the clearance is only stored here.
      return;
    case kKeyPropId:
      PlantKey = EmptyIfNewline(value);
      GetPlantDefaults().Get(path)->Key = PlantKey;
      break;
    case kSizePropId:
      PlantSize = EmptyIfNewline(value);
      GetPlantDefaults().Get(path)->Size = PlantSize;
      break;
    case kSymbolPropId: {
      Symbol = value;
      PlantDefaultsEntry* entry = GetPlantDefaults().Get(path);
      // The choice is remembered for the plant file as a relative path, and the file's default
      // symbol is switched off.
      entry->Symbol = MakeRelativeDataPath(Symbol);
      entry->UseDfltSym = false;
      break;
    }
    case kSymScalePropId:
      SymScale = number;
      GetPlantDefaults().Get(path)->SymbolScale = SymScale;
      break;
    case kSymTranspPropId:
      SymTransp = number;
      if (!symbolQuad) return;
      // The finished quad needs only a new colour. If it does not exist yet, BuildSymbolQuad will
      // use the stored transparency.
      symbolQuad->colour = {1, 1, 1, 1 - SymTransp / 100};
      break;
    case kUseDefSymPropId:
      UseDefSym = flag;
      GetPlantDefaults().Get(path)->UseDfltSym = UseDefSym;
      // UseDefSym has to be set first, since GetSymbolPath depends on it; a saved text takes
      // precedence when the change is taken back.
      Symbol = extra ? extra->GetText(0) : GetSymbolPath();
      break;
    case kAngleXPropId:
      Angles.x = number;
      break;
    case kAngleZPropId:
      Angles.z = number;
      break;
    default:
      // An unknown id changes nothing, so the plant is not marked dirty.
      return;
  }
  // The age, season and seed choose the model: the page's sizes and ages show the new one.
  if (model && (id == kNoLimitsPropId || id == kSeasonPropId || id == kStartAgePropId ||
                id == kSeedPropId)) {
    RebuildModel(model->path);
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Plant::CreatePropDlg(const std::vector<Object*>& selection) {
  return MakePlantPropDlg(selection);
}

ControlCreator& GetCreatorPlant() {
  // Created on the first call and shared by all later ones.
  static CreatorPlant creator;
  return creator;
}

}  // namespace caldrix
