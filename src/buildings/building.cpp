/*
 * Turns an outline on the ground into a house model and keeps what the model is built from:
 * materials, sizes and per-edge choices stored as point data. Creation, loading and moving change
 * this data and mark the object dirty; Update then refreshes the outline, derives the base height
 * and runs Build and BuildPlanLook. Build looks for adjoining buildings, runs one of two builders
 * and copies out the wall meshes. Meshes carry a tag in their material, which lets
 * RefreshMeshMaterials change their look without a rebuild. Save and Load depend on the same order
 * of entries.
 */
#include "buildings/building.h"
#include "buildings/buildingdefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "buildings/buildingbuilder.h"
#include "buildings/legacybuilder.h"
#include "buildings/veneerbuilder.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

namespace {

constexpr int32_t kRoofCaptionText = 15101;
constexpr int32_t kRoofingText = 15102;
constexpr int32_t kMaterialText = 15103;
constexpr int32_t kSidingText = 15104;
constexpr int32_t kInteriorText = 15105;
constexpr int32_t kVeneerText = 10785;
constexpr int32_t kVeneerCapText = 15106;
constexpr const char* kGableTexture = "data\\building\\wall\\Wall22.jpg";
constexpr const char* kWhiteTexture = "data\\default\\default_white.dds";
constexpr const char* kVeneerTexture = "data\\retwall\\stone646.jpg";
constexpr const char* kVeneerLibrary = "#material,data\\retwall\\,data\\region\\";
constexpr const char* kVeneerCapTexture = "data\\retwall\\stone660.jpg";
constexpr const char* kVeneerCapLibrary =
    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\";
// The lowest ground height when the outline has no points.
constexpr float kNoGround = 9999999.0f;
constexpr uint32_t kOutlinePickMask = 0x30000u;
// Versions below this in the building's place belong to the roof material of an older file.
constexpr int32_t kFirstOwnVersion = 300;
// The plan fill's own texture mapping: one repeat per 36 inches.
constexpr float kPlanFillRepeat = 36.0f;

// The common recipe for the building's material slots. The UV transform is updated last, once the
// slot has its texture.
void SetUpSlot(ObjectMaterial& slot, int32_t id, const char* library, int32_t caption,
               int32_t group, const char* texture, int32_t chooserKind, int32_t rowFlags) {
  slot.basePropId = id;
  slot.ownerTypeId = Building::TypeId;
  slot.libraryFolders = library;
  slot.caption = GetResString(static_cast<uint32_t>(caption));
  slot.chooserText = GetResString(static_cast<uint32_t>(group));
  slot.chooserKind = chooserKind;
  slot.optionBits = rowFlags;
  slot.SetTexture(GetTexture(texture, 0), true);
  slot.UpdateUVTransform();
}

// A missing key gives `current`, so Load can pass either the field's present value or a fixed
// default for older files. Zero and negative numbers read as false.
bool ReadFlag(PersistStream& stream, std::string_view key, bool current) {
  int32_t value = 0;
  return stream.ReadInt(key, value) ? value > 0 : current;
}

// Save applies the same swap when writing, so a colour comes back unchanged. A missing key leaves
// `color` alone.
void ReadColor(PersistStream& stream, std::string_view key, uint32_t& color) {
  uint32_t value = 0;
  if (stream.ReadUInt(key, value)) color = SwapRedBlue(value);
}

// Reads into a copy first, so a missing key, an infinity or a NaN leaves the field as it was and
// cannot reach the geometry.
void ReadNumber(PersistStream& stream, std::string_view key, float& value) {
  float read = value;
  if (stream.ReadFloat(key, read) && std::isfinite(read)) value = read;
}

// Halves round away from zero: 12.34 becomes 12.3 and -0.25 becomes -0.3.
double RoundTenth(double v) { return std::round(v * 10.0) / 10.0; }

}  // namespace

Building::Building(const ObjectRef& handle)
    : Object(handle), model_(std::make_unique<Model>("Building")) {
  flags |= kObjectFlags;
  model_->AddRef();
  model_->ResetRoot();
  // The outline must be one loop without holes and with at least three points; TakeShape and Load
  // restore these rules after replacing the curves.
  outline.segmentData = true;
  outline.allowHoles = false;
  outline.minPoints = 3;
  SetUpSlots();
}

Building::~Building() = default;

void Building::SetUpSlots() {
  // The roof has separate slots for the perspective and the plan, told apart by an offset on the
  // same row. The four sidings share one id, and so do the three interior slots, so an id alone
  // does not tell which of those slots is meant.
  roofMaterial.basePropId = kRoofMaterialRow;
  SetUpSlot(roofMaterial.perspective, kRoofMaterialRow + ViewMaterial::kPerspectiveBase,
            kHouseRoofLibrary, kRoofCaptionText, kRoofingText, kHouseRoofTexture, 2, 3);
  SetUpSlot(roofMaterial.plan, kRoofMaterialRow + ViewMaterial::kPlanBase, kHouseRoofLibrary,
            kRoofCaptionText, kRoofingText, kHouseRoofTexture, 3, 1);
  for (ObjectMaterial& siding : sidings)
    SetUpSlot(siding, kSidingMaterialRow, kHouseSidingLibrary, kMaterialText, kSidingText,
              kHouseSidingTexture, 2, 3);
  SetUpSlot(gableMaterial, kGableMaterialRow, kHouseSidingLibrary, kMaterialText, kSidingText,
            kGableTexture, 2, 3);
  for (ObjectMaterial* inside : {&floorMaterial, &ceilingMaterial, &interiorWallMaterial})
    SetUpSlot(*inside, kInteriorMaterialRow, kHouseSidingLibrary, kMaterialText, kInteriorText,
              kWhiteTexture, 1, 3);
  SetUpSlot(veneerMaterial, kVeneerMaterialRow, kVeneerLibrary, kMaterialText, kVeneerText,
            kVeneerTexture, 2, 3);
  SetUpSlot(veneerCapMaterial, kVeneerCapMaterialRow, kVeneerCapLibrary, kVeneerCapText,
            kVeneerText, kVeneerCapTexture, 2, 3);
}

// ---- Creation ---------------------------------------------------------------------------

void Building::SetFromPoints(const std::vector<Point3>& points) {
  // The points must exist before ApplyPropValues runs, because it ends in ResetEdgeData, which
  // writes data onto them.
  outline.SetFromPoints(Matrix::Identity, points,
                        std::vector<int32_t>(points.size(), CurvePoint::kCorner), true);
  outline.segmentData = true;
  // ApplyPropValues reads the creation template, also for siding 0, so the template is built
  // first.
  BuildPropTemplate();
  ApplyPropValues(GetPropTemplate(TypeId));
  MarkDirty(kDirtyFull);
}

void Building::ApplyPropValues(const std::vector<Prop>& props) {
  // Does not mark the building dirty; SetFromPoints and TakeShape do that after calling it.
  roofMaterial.ApplyPropValues(props);
  // Siding 0 always takes the creation template's texture, whatever list is applied.
  sidings[0].ApplyPropValues(GetPropTemplate(TypeId));
  // The fallback for these four sizes is 0, not the present value, so a list should carry all four
  // rows.
  wallHeight = GetPropValueFloat(props, kWallHeightRow, 0.0f);
  elevation = GetPropValueFloat(props, kElevationRow, 0.0f);
  roofPitch = GetPropValueFloat(props, kRoofPitchRow, 0.0f);
  roofOverhang = GetPropValueFloat(props, kRoofOverhangRow, 0.0f);
  // Applying a list also discards the roof style, siding, trim, gutter and veneer choices made for
  // single edges.
  ResetEdgeData();
}

void Building::ResetEdgeData() {
  // Per-edge choices are floats in the outline's point data, one slot for each kind. The defaults
  // are a hip roof, siding 0, and corner trim, gutter and veneer switched on.
  outline.SetPointData(kRoofStyleSlot, static_cast<float>(kHip), true);
  outline.SetPointData(kSidingSlot, 0.0f, true);
  outline.SetPointData(kCornerTrimSlot, 1.0f, true);
  outline.SetPointData(kGutterSlot, 1.0f, true);
  outline.SetPointData(kVeneerSlot, 1.0f, true);
}

void Building::TakeShape(const Shape& source, int32_t sourceTypeId,
                         const std::vector<Prop>& values) {
  // The copy brings the source's own settings and perhaps holes, so the building's outline rules
  // are set again after it.
  outline.CopyFrom(source, 0);
  outline.allowHoles = false;
  outline.RemoveHoles();
  outline.segmentData = true;
  outline.minPoints = 3;
  outline.SetFirstCurveClosed(true);
  // Point data of another type means something else in these slots, so it is replaced. A source
  // building keeps its edge choices, but only when `values` is empty, since ApplyPropValues resets
  // them too.
  if (sourceTypeId != TypeId) ResetEdgeData();
  outline.SetPointType(CurvePoint::kCorner, true);
  if (!values.empty()) ApplyPropValues(values);
  // The roof texture may have changed, and the cached ridge texture was derived from the old one.
  ridgeCapTexture_.Reset();
  MarkDirty(kDirtyFull);
}

std::vector<Point3> Building::GetOutlinePoints(float height) const {
  std::vector<Point3> points;
  if (outline.curves.empty()) return points;
  outline.GetTransformedPoints(points);
  for (Point3& p : points) {
    // Rounding to a tenth hides small float differences left by the transform, such as 120.04
    // against 120.0, before outlines are compared.
    p.x = static_cast<float>(RoundTenth(p.x));
    p.z = static_cast<float>(RoundTenth(p.z));
    p.y = height;
  }
  return points;
}

const ObjectMaterial& Building::SidingFor(int32_t slot, int32_t* tag) const {
  // The mask keeps the index within 0 to 3: slot 6 means siding 2. A disabled siding falls back to
  // siding 0, and the tag follows the slot really used, so RefreshMeshMaterials later finds the
  // same one.
  const int32_t k = slot & 3;
  const bool enabled = sidingEnabled[static_cast<size_t>(k)];
  if (tag) *tag = kSidingTag + (enabled ? k : 0);
  return sidings[static_cast<size_t>(enabled ? k : 0)];
}

// ---- Materials --------------------------------------------------------------------------

void Building::RefreshMeshMaterials() {
  ModelPart* root = model_->Root();
  if (!root) return;
  std::vector<Mesh*> meshes;
  // Takes hidden parts too, unlike GetMeshes, so a part shown later already has the new material.
  root->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current) continue;
    const int32_t tag = current->type;
    const ObjectMaterial* slot = nullptr;
    // Declared outside the switch because `slot` may point to it until the material has been
    // filled.
    ObjectMaterial ridge;
    switch (tag) {
      case kFloorTag: slot = &floorMaterial; break;
      case kRoofTag: slot = &roofMaterial.perspective; break;
      case kCeilingTag: slot = &ceilingMaterial; break;
      case kInteriorWallTag: slot = &interiorWallMaterial; break;
      case kGableTag: slot = &gableMaterial; break;
      case kVeneerTag: slot = &veneerMaterial; break;
      case kVeneerCapTag: slot = &veneerCapMaterial; break;
      case kRidgeCapTag:
        // Ridge caps take the roof's look without its rotation and offsets, so the copy is cleared
        // and its transform updated; the roof's own slot stays unchanged.
        ridge = roofMaterial.perspective;
        ridge.angle = 0.0f;
        ridge.offsetX = 0.0f;
        ridge.offsetY = 0.0f;
        ridge.UpdateUVTransform();
        slot = &ridge;
        break;
      default:
        if (tag >= kSidingTag && tag < kSidingTag + 4)
          slot = &sidings[static_cast<size_t>(tag - kSidingTag)];
        break;
    }
    // A mesh whose tag belongs to no slot keeps its material.
    if (!slot) continue;
    // Works on a new copy, because the present material is shared by reference and other holders
    // must not change with this mesh.
    auto material = std::make_shared<Material>(*current);
    material->SetFromObjectMaterial(*slot, tag);
    // Comes after the slot has been applied, so that the ridge texture replaces the one taken from
    // the roof.
    if (tag == kRidgeCapTag) material->SetColorTexture(GetRidgeCapTexture());
    mesh->SetMaterial(std::move(material));
  }
  model_->MarkDirty();
}

void Building::GetGutterMaterial(Material& material) const {
  struct GutterLook {
    bool ownColor;
    uint32_t color;
    float metallic, roughness, third;
  };
  static constexpr GutterLook kLooks[4] = {{false, 0, 0.0f, 0.8f, 0.0f},
                                           {false, 0, 0.0f, 0.8f, 0.0f},
                                           {true, 0xFF5380C4u, 1.0f, 0.85f, 0.0f},
                                           {true, 0xFFC0C0C0u, 1.0f, 0.8f, 0.0f}};
  // The style indexes a table of four, so a value outside 0 to 3 is clamped to the nearest end.
  const GutterLook& look = kLooks[std::clamp(gutterStyle, 0, 3)];
  material.type = kGutterTag;
  uint32_t color = gutterUseTrimColor ? trimColor : gutterColor;
  // The style's own colour wins over both the trim and the gutter colour, but only while
  // `defaultGutterPbr` is set; styles 0 and 1 have none.
  if (defaultGutterPbr && look.ownColor) color = look.color;
  constexpr float kByte = 0.003921569f;
  // The lowest byte is the first component. Style 2's 0xFF5380C4 gives 196, 128, 83 and 255, or
  // about 0.77, 0.50, 0.33 and 1.
  material.color = {static_cast<float>(color & 0xFFu) * kByte,
                    static_cast<float>((color >> 8) & 0xFFu) * kByte,
                    static_cast<float>((color >> 16) & 0xFFu) * kByte,
                    static_cast<float>((color >> 24) & 0xFFu) * kByte};
  if (defaultGutterPbr) {
    material.pbr[0] = look.metallic;
    material.pbr[1] = look.roughness;
    material.pbr[2] = look.third;
  } else {
    // The building's own values are percentages: 85 becomes 0.85, the scale the table above
    // already uses.
    material.pbr[0] = gutterPbr[0] / 100.0f;
    material.pbr[1] = gutterPbr[1] / 100.0f;
    material.pbr[2] = gutterPbr[2] / 100.0f;
  }
}

void Building::ClearRidgeCapTexture() { ridgeCapTexture_.Reset(); }

Texture* Building::GetRidgeCapTexture() {
  // The result, including the fallback to the roof's texture, is kept until ClearRidgeCapTexture,
  // TakeShape or Load drops it. Code that changes the roof texture in another way has to clear it.
  if (ridgeCapTexture_) return ridgeCapTexture_.get();
  std::string name = roofMaterial.perspective.TextureName();
  std::string starPart;
  // The part from '*' on is set aside and put back at the end. "data\roof\slate.jpg*x" leads to
  // "data\roof\ridge\slate_ridge.jpg*x".
  if (const size_t star = name.find('*'); star != std::string::npos) {
    starPart = name.substr(star);
    name.erase(star);
  }
  // Text from '|' on is dropped for good. Since the '*' part is already cut off, "a.jpg|b*c" still
  // keeps "*c".
  if (const size_t bar = name.find('|'); bar != std::string::npos) name.erase(bar);
  name = MakeRelativeDataPath(name);
  const size_t slash = name.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string extension;
  // The last dot is used, so "a.b.jpg" becomes "a.b_ridge.jpg".
  if (const size_t dot = file.rfind('.'); dot != std::string::npos) {
    extension = file.substr(dot);
    file.erase(dot);
  }
  const std::string ridge = folder + "ridge\\" + file + "_ridge" + extension + starPart;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!file.empty() && files && files->Exists(ridge)) ridgeCapTexture_.Set(GetTexture(ridge, 0));
  // Without a ridge file the caps show the roof's own texture; the result is null when the roof
  // has none either.
  if (!ridgeCapTexture_) ridgeCapTexture_.Set(roofMaterial.perspective.colorTex.get());
  return ridgeCapTexture_.get();
}

// ---- Persistence ------------------------------------------------------------------------

void Building::Save(PersistStream& stream) {
  // Load reads the entries in this same order. The order matters because key names repeat: the
  // materials write keys of their own, among them another "Version". A new entry needs the same
  // place in both methods and a default for files that lack it.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  roofMaterial.Save(stream);
  sidings[0].Save(stream);
  gableMaterial.Save(stream);
  stream.WriteFloat("WallHeight", wallHeight);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("RoofPitch", roofPitch);
  stream.WriteFloat("RoofOverhang", roofOverhang);
  stream.WriteInt("AddCornerTrim", addCornerTrim ? 1 : 0);
  stream.WriteFloat("TrimWidth", trimWidth);
  stream.WriteFloat("FasciaWidth", fasciaWidth);
  stream.WriteUInt("TrimColor", SwapRedBlue(trimColor));
  stream.WriteInt("AddUpperPitch", addUpperPitch ? 1 : 0);
  stream.WriteFloat("UpperPitch", upperPitch);
  stream.WriteFloat("UpperOffset", upperOffset);
  stream.WriteFloat("RidgeWidth", ridgeWidth);
  stream.WriteInt("AddGutters", addGutters ? 1 : 0);
  stream.WriteInt("AddRidgeCaps", addRidgeCaps ? 1 : 0);
  stream.WriteInt("UseLegacy", useLegacy ? 1 : 0);
  stream.WriteInt("DefaultGable", defaultGable ? 1 : 0);
  // Siding 0 was written above and has no enabled key, because Update switches it on every time.
  for (int i = 1; i < 4; ++i) {
    sidings[static_cast<size_t>(i)].Save(stream);
    stream.WriteInt("SidingEnabled" + std::to_string(i), sidingEnabled[static_cast<size_t>(i)] ? 1 : 0);
  }
  floorMaterial.Save(stream);
  ceilingMaterial.Save(stream);
  interiorWallMaterial.Save(stream);
  veneerMaterial.Save(stream);
  veneerCapMaterial.Save(stream);
  stream.WriteInt("WallDormer", wallDormer ? 1 : 0);
  stream.WriteInt("AddGableEnds", addGableEnds ? 1 : 0);
  stream.WriteFloat("GableEndLength", gableEndLength);
  stream.WriteInt("GableEndStyle", gableEndStyle);
  stream.WriteInt("AddFloor", addFloor ? 1 : 0);
  stream.WriteInt("DefaultFloor", defaultFloor ? 1 : 0);
  stream.WriteInt("AddCeiling", addCeiling ? 1 : 0);
  stream.WriteInt("DefaultCeiling", defaultCeiling ? 1 : 0);
  stream.WriteInt("DefaultIntWall", defaultIntWall ? 1 : 0);
  stream.WriteInt("AddVeneer", addVeneer ? 1 : 0);
  stream.WriteFloat("VeneerHeight", veneerHeight);
  stream.WriteFloat("VeneerThickness", veneerThickness);
  stream.WriteInt("VeneerCapType", veneerCapType);
  stream.WriteFloat("VeneerCapHeight", veneerCapHeight);
  stream.WriteFloat("VeneerCapOverhang", veneerCapOverhang);
  stream.WriteInt("GutterUseTrimColor", gutterUseTrimColor ? 1 : 0);
  stream.WriteInt("GutterStyle", gutterStyle);
  stream.WriteUInt("GutterColor", SwapRedBlue(gutterColor));
  stream.WriteInt("DefaultGutterPbr", defaultGutterPbr ? 1 : 0);
  // Load takes the three numbers only as a complete set in this form, separated by commas.
  stream.WriteEntry("GutterPbr", FormatFloatShort(gutterPbr[0]) + "," +
                                     FormatFloatShort(gutterPbr[1]) + "," +
                                     FormatFloatShort(gutterPbr[2]));
  stream.WriteInt("UseOneTrimColor", useOneTrimColor ? 1 : 0);
  stream.WriteUInt("SoffitColor", SwapRedBlue(soffitColor));
  stream.WriteUInt("FasciaColor", SwapRedBlue(fasciaColor));
  stream.WriteUInt("DoorWinColor", SwapRedBlue(doorWinColor));
  outline.SaveCurves(stream);
  stream.WriteInt("UseLegacyRoofElev", useLegacyRoofElev ? 1 : 0);
}

void Building::Load(PersistStream& stream) {
  Object::Load(stream);
  // A file from before the key starts with the roof material, whose own "Version" (2xx)
  // must stay for the material to read.
  int32_t version = 0;
  // The position is noted before the read, so that a "Version" belonging to the roof material can
  // be given back to it.
  const uint64_t start = stream.stream() ? stream.stream()->Tell() : 0;
  if (!stream.ReadInt("Version", version)) version = 0;
  // A read of 215, for example, came from the roof material: the stream goes back and the building
  // counts as version 0. When no key was found there is nothing to give back.
  if (version < kFirstOwnVersion) {
    if (version != 0 && stream.stream()) stream.stream()->Seek(start);
    version = 0;
  }
  roofMaterial.Load(stream);
  sidings[0].Load(stream);
  // Versions below 302 have no gable material here; reading one would take entries that belong to
  // what follows.
  if (version >= 302) gableMaterial.Load(stream);
  ReadNumber(stream, "WallHeight", wallHeight);
  ReadNumber(stream, "Elevation", elevation);
  ReadNumber(stream, "RoofPitch", roofPitch);
  ReadNumber(stream, "RoofOverhang", roofOverhang);
  addCornerTrim = ReadFlag(stream, "AddCornerTrim", addCornerTrim);
  ReadNumber(stream, "TrimWidth", trimWidth);
  ReadNumber(stream, "FasciaWidth", fasciaWidth);
  ReadColor(stream, "TrimColor", trimColor);
  addUpperPitch = ReadFlag(stream, "AddUpperPitch", addUpperPitch);
  ReadNumber(stream, "UpperPitch", upperPitch);
  ReadNumber(stream, "UpperOffset", upperOffset);
  ReadNumber(stream, "RidgeWidth", ridgeWidth);
  addGutters = ReadFlag(stream, "AddGutters", addGutters);
  addRidgeCaps = ReadFlag(stream, "AddRidgeCaps", addRidgeCaps);
  useLegacy = ReadFlag(stream, "UseLegacy", useLegacy);
  defaultGable = ReadFlag(stream, "DefaultGable", defaultGable);
  // These materials were added together in version 303. Older files keep the slots as SetUpSlots
  // or an earlier load left them.
  if (version >= 303) {
    for (size_t i = 1; i < 4; ++i) {
      sidings[i].Load(stream);
      sidingEnabled[i] = ReadFlag(stream, "SidingEnabled" + std::to_string(i), false);
    }
    floorMaterial.Load(stream);
    ceilingMaterial.Load(stream);
    interiorWallMaterial.Load(stream);
    veneerMaterial.Load(stream);
    veneerCapMaterial.Load(stream);
  }
  wallDormer = ReadFlag(stream, "WallDormer", wallDormer);
  addGableEnds = ReadFlag(stream, "AddGableEnds", addGableEnds);
  ReadNumber(stream, "GableEndLength", gableEndLength);
  stream.ReadInt("GableEndStyle", gableEndStyle);
  addFloor = ReadFlag(stream, "AddFloor", addFloor);
  defaultFloor = ReadFlag(stream, "DefaultFloor", defaultFloor);
  addCeiling = ReadFlag(stream, "AddCeiling", addCeiling);
  defaultCeiling = ReadFlag(stream, "DefaultCeiling", defaultCeiling);
  defaultIntWall = ReadFlag(stream, "DefaultIntWall", defaultIntWall);
  addVeneer = ReadFlag(stream, "AddVeneer", addVeneer);
  ReadNumber(stream, "VeneerHeight", veneerHeight);
  ReadNumber(stream, "VeneerThickness", veneerThickness);
  stream.ReadInt("VeneerCapType", veneerCapType);
  ReadNumber(stream, "VeneerCapHeight", veneerCapHeight);
  ReadNumber(stream, "VeneerCapOverhang", veneerCapOverhang);
  // Designs written before the key showed the trim colour on their gutters.
  gutterUseTrimColor = ReadFlag(stream, "GutterUseTrimColor", true);
  stream.ReadInt("GutterStyle", gutterStyle);
  ReadColor(stream, "GutterColor", gutterColor);
  defaultGutterPbr = ReadFlag(stream, "DefaultGutterPbr", defaultGutterPbr);
  std::string pbr;
  if (stream.ReadString("GutterPbr", pbr)) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // All three numbers must parse; otherwise the present values stay.
    if (std::sscanf(pbr.c_str(), "%f,%f,%f", &a, &b, &c) == 3) gutterPbr = {a, b, c};
  }
  useOneTrimColor = ReadFlag(stream, "UseOneTrimColor", useOneTrimColor);
  ReadColor(stream, "SoffitColor", soffitColor);
  ReadColor(stream, "FasciaColor", fasciaColor);
  ReadColor(stream, "DoorWinColor", doorWinColor);
  // Loading into an existing building must not leave its old curves beside the new ones.
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  outline.segmentData = true;
  // Designs written before the key kept the roof at the fascia's height above the walls.
  useLegacyRoofElev = ReadFlag(stream, "UseLegacyRoofElev", true);
  // Has to come after the flags were read, because it overrides them: older designs use the legacy
  // builder and show no gutters.
  if (version < 302) {
    addGutters = false;
    useLegacy = true;
  }
  // These edge slots get their defaults in files older than 303. The roof style slot is left out,
  // so the styles loaded with the curves survive.
  if (version < 303) {
    outline.SetPointData(kSidingSlot, 0.0f, true);
    outline.SetPointData(kCornerTrimSlot, 1.0f, true);
    outline.SetPointData(kGutterSlot, 1.0f, true);
    outline.SetPointData(kVeneerSlot, 1.0f, true);
  }
  // The file's number is not checked when read, so it is brought into 0 to 3 here.
  gutterStyle = std::clamp(gutterStyle, 0, 3);
  ridgeCapTexture_.Reset();
  MarkDirty(kDirtyFull);
}

// ---- Update -----------------------------------------------------------------------------

void Building::Update() {
  // Curved point types are turned into corners on every update, so the builders work with straight
  // edges.
  outline.SetPointType(CurvePoint::kCorner, true);
  const bool absolute = (advFlags & kAdvAbsoluteHeight) != 0;
  outline.UpdatePolyline(absolute ? 5 : 2, 0.0f, Curve::kNoValue, false, Curve::kNoValue,
                         absolute ? 0u : kOutlinePickMask);
  sidingEnabled[0] = true;
  // The house stands level on the lowest outline point: heights of 10, 12 and 11 with an elevation
  // of 6 give a base of 16. The polyline update must come first, as it supplies these points.
  float lowest = kNoGround;
  for (const Point3& p : outline.outline.points) lowest = std::min(lowest, p.y);
  baseHeight = lowest + elevation;
  // While a change is in progress only the outline follows, drawn at the base height. Model,
  // openings and plan look stay from the last full update.
  if (IsInChange()) {
    outline.UpdatePolyline(0, baseHeight);
    return;
  }
  // Openings come before Build, because the veneer is cut around them.
  CollectOpenings();
  Build();
  BuildPlanLook();
  // The doors, windows and lights follow the walls they sit on.
  if (ObjectTable* table = GetObjectTable()) {
    // References that no longer resolve are removed first; the loop below relies on this and uses
    // each result without a null test.
    std::erase_if(children, [table](const ObjectRef& ref) { return !table->ResolveObject(ref); });
    for (const ObjectRef& ref : children) table->ResolveObject(ref)->MarkDirty(kDirtyFull);
  }
}

void Building::Build() {
  // Results of the previous build are dropped first, so that a failed or legacy build leaves no
  // old segments or triangles behind.
  veneerSegments.clear();
  gableTriangles.clear();
  gableIds.clear();
  eaveSegments.clear();
  outlineOrigin = {0.0f, 0.0f};
  // The return value is not needed: when another building is not up to date the previous list
  // stays, and OnNotify can search again later.
  FindAdjoiningSegments();
  std::vector<Point2> ground;
  for (const Point3& p : outline.outline.points) ground.push_back({p.x, p.z});
  // A closed polyline repeats its first point at the end, so a square arrives as five points. The
  // copy is dropped, as the tests and the count below expect distinct corners.
  if (ground.size() >= 2 && ground.front().x == ground.back().x &&
      ground.front().y == ground.back().y)
    ground.pop_back();
  // Fewer than three corners or crossing edges cannot form a house, so no builder runs.
  invalidShape = ground.size() < 3 || IsPolylineSelfIntersecting(ground, true);
  if (!invalidShape && !useLegacy) {
    BuildingBuilder builder(*this);
    if (!builder.Build()) invalidShape = true;
    // Runs even when the builder failed, so that a veneer part from an earlier build is removed or
    // refilled. The legacy path has no such step.
    BuildVeneer();
  } else if (!invalidShape) {
    if (!BuildLegacyBuilding(*this)) invalidShape = true;
  }
  // An invalid shape still shows its outline, flattened to the base height.
  if (invalidShape) outline.UpdatePolyline(0, baseHeight);
  // Must follow the builders, since it copies the walls they have just made.
  KeepWallMeshes();
  const Box3& modelBox = model_->GetBounds();
  // A model without width and depth counts as empty whatever its height. It gets a placeholder box
  // at the first outline point, so the object still has a model to show.
  const bool empty = modelBox.IsEmpty() ||
                     (modelBox.maxX - modelBox.minX < 1e-5f && modelBox.maxZ - modelBox.minZ < 1e-5f);
  if (empty && !outline.outline.points.empty()) {
    if (Scene* scene = dynamic_cast<Scene*>(&GetSceneServices())) {
      AddPlaceholderBox(*model_, *scene, outline.outline.points.front());
      model_->MarkDirty();
    }
  }
  // The outline is added to the model's box, so the bounds cover the whole footprint even when the
  // model is only a placeholder.
  bounds = model_->GetBounds();
  const Box3 line = outline.outline.GetBounds();
  if (!line.IsEmpty()) {
    bounds.AddPoint({line.minX, line.minY, line.minZ});
    bounds.AddPoint({line.maxX, line.maxY, line.maxZ});
  }
}

void Building::BuildVeneer() {
  ModelPart* root = model_->Root();
  if (!root) return;
  ModelPart* part = root->FindByName("Veneer");
  // Without segments the part itself goes. With segments but veneer switched off, or walls no
  // higher than 1, the part stays and is left empty.
  if (veneerSegments.empty()) {
    if (part) root->RemoveChild(part);
    return;
  }
  if (!part) part = &root->AddChild(std::make_unique<ModelPart>("Veneer", model_.get()));
  part->MutableMeshes().clear();
  if (!addVeneer || wallHeight <= 1.0f) return;
  VeneerBuilder::Settings settings;
  // Veneer cannot rise above the wall: 48 on a wall of 36 gives 36.
  settings.veneerHeight = std::min(veneerHeight, wallHeight);
  settings.thickness = veneerThickness;
  settings.capType = veneerCapType;
  settings.capHeight = veneerCapHeight;
  settings.capOverhang = veneerCapOverhang;
  settings.openings = openings;
  VeneerBuilder builder;
  builder.Build(veneerSegments, *part, BuildingSlotMaterial(veneerMaterial, kVeneerTag),
                BuildingSlotMaterial(veneerCapMaterial, kVeneerCapTag), settings);
  model_->MarkDirty();
}

void Building::KeepWallMeshes() {
  wallMeshes.clear();
  // Transforms are refreshed before the meshes are copied, so the copies do not rest on old ones.
  model_->RefreshTransforms();
  ModelPart* root = model_->Root();
  ModelPart* walls = root ? root->FindByName("Walls") : nullptr;
  if (!walls) return;
  // These are copies, so later changes to the model's meshes do not reach them. When there is no
  // "Walls" part the list stays empty.
  for (const auto& mesh : walls->Meshes())
    wallMeshes.push_back(mesh->CloneTransformed(Matrix::Identity, false));
}

bool Building::ShowsPlanLook() const { return roofMaterial.customView; }

void Building::BuildPlanLook() {
  // Both are dropped before the test, so switching the plan look off also removes what was drawn.
  planFill.reset();
  planOutline.reset();
  if (!ShowsPlanLook()) return;
  std::vector<Point3> points = outline.outline.points;
  // The closing point is dropped here as well, this time with a tolerance; the area loop closes
  // the ring itself.
  if (points.size() >= 2 && Point3::IsNear(points.front(), points.back(), 1e-5f)) points.pop_back();
  const float top = wallHeight + baseHeight;
  // At a transparency of 100 the fill would be invisible and is not made.
  if (roofMaterial.planTransparency < 100.0f && points.size() > 1) {
    // The sum is twice the signed area. The corners (0,0), (0,10), (10,10), (10,0) in x and z give
    // 200 and keep their order; the opposite order gives -200 and is reversed. The fill therefore
    // has one winding to go with its upward normal, however the outline was drawn.
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point3& a = points[i];
      const Point3& b = points[(i + 1) % points.size()];
      area += (static_cast<double>(a.z) - b.z) * (static_cast<double>(a.x) + b.x);
    }
    if (area <= 0.0) std::reverse(points.begin(), points.end());
    for (Point3& p : points) p.y = top;
    MeshBuilder fill(true);
    Matrix uv = Matrix::Identity;
    // The quarter turn lays the mapping onto the ground plane, then the scale applies: a width of
    // 72 inches shows two repeats.
    uv.RotateX(-1.5707963f);
    uv.ScaleXYZ(1.0f / kPlanFillRepeat, 1.0f / kPlanFillRepeat, 1.0f);
    fill.AddTessellatedPolygon(&points, 1, {0.0f, 1.0f, 0.0f}, uv);
    MeshList meshes;
    fill.EmitMesh(meshes, std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, 0, -1, false)),
                  true);
    if (!meshes.empty()) planFill = std::move(meshes.front());
  }
  // Does not depend on the fill, so a fully transparent plan can still have its border. The extra
  // 0.5 lifts the line above the fill, which lies at `top`.
  if (roofMaterial.planLineStyle.style != 0 && points.size() >= 2) {
    std::vector<std::vector<Point3>> loops{points};
    planOutline = std::make_unique<WideLine>(roofMaterial.planLineStyle, std::move(loops), true,
                                             top + 0.5f, 0.0f, false, false);
  }
}

bool Building::FindAdjoiningSegments() {
  Scene* scene = dynamic_cast<Scene*>(&GetSceneServices());
  // Without a scene there is nothing to adjoin, which counts as a finished search with an empty
  // result.
  if (!scene) {
    adjoiningSegments.clear();
    return true;
  }
  return FindAdjoiningSegmentsAmong(scene->Objects().UpdateOrder());
}

bool Building::FindAdjoiningSegmentsAmong(const std::vector<Object*>& objects) {
  // The height is 0 because the comparison uses only x and z.
  const std::vector<Point3> own = GetOutlinePoints(0.0f);
  // Results are gathered aside and moved in at the end, so returning false leaves the previous
  // list whole.
  std::vector<AdjoiningSegment> found;
  if (own.size() < 2) {
    adjoiningSegments.clear();
    return true;
  }
  float minX = 9999999.0f, maxX = -9999999.0f, minZ = 9999999.0f, maxZ = -9999999.0f;
  for (const Point3& p : own) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  const size_t n = own.size();
  for (Object* object : objects) {
    auto* other = dynamic_cast<Building*>(object);
    // Only other buildings with `wallDormer` set are considered.
    if (!other || other == this || !other->wallDormer) continue;
    // Such a building's outline and base height may be out of date, so the whole search is given
    // up. The test comes before the distance tests, so it also applies to dormers far away.
    if (other->IsInChange() || other->GetDirtyBits() != 0) return false;
    const Box3 box = other->bounds;
    if (box.IsEmpty() || box.maxX < minX || box.minX > maxX || box.maxZ < minZ || box.minZ > maxZ)
      continue;
    // The other base must lie from 12 above this base to 12 above the wall top: with a base of 0
    // and walls of 96, from 12 to 108.
    if (other->baseHeight < baseHeight + 12.0f || other->baseHeight > wallHeight + baseHeight + 12.0f)
      continue;
    const std::vector<Point3> theirs = other->GetOutlinePoints(0.0f);
    for (size_t e = 0; e < theirs.size(); ++e) {
      const Point3& a = theirs[e];
      const Point3& b = theirs[(e + 1) % theirs.size()];
      for (size_t k = 0; k < n; ++k) {
        const Point3& p = own[k];
        const Point3& q = own[(k + 1) % n];
        const double dx = q.x - p.x, dz = q.z - p.z;
        const double len2 = dx * dx + dz * dz;
        // Finds the nearest point on this building's edge p to q and returns the squared distance
        // to it. `t` runs from 0 at p to 1 at q and is clamped, so the point never leaves the
        // edge; an edge of no length uses p.
        auto project = [&](const Point3& s, double& t, double& x, double& z) {
          t = len2 > 0.0 ? std::clamp(((s.x - p.x) * dx + (s.z - p.z) * dz) / len2, 0.0, 1.0) : 0.0;
          x = p.x + t * dx;
          z = p.z + t * dz;
          return (s.x - x) * (s.x - x) + (s.z - z) * (s.z - z);
        };
        double ta = 0.0, xa = 0.0, za = 0.0, tb = 0.0, xb = 0.0, zb = 0.0;
        // Both ends must lie closer than 1 to the same edge, so an edge reaching past its end by 1
        // or more is not taken. For an own edge (0,0) to (100,0), the edge (80,0.5) to (20,0.5)
        // passes with squared distances of 0.25.
        if (project(a, ta, xa, za) >= 1.0 || project(b, tb, xb, zb) >= 1.0) continue;
        // Edges whose ends land almost on one point, for instance at a corner, share no usable
        // length.
        if (std::fabs(xa - xb) < 1.0 && std::fabs(za - zb) < 1.0) continue;
        AdjoiningSegment segment{other->handle, xa, za, xb, zb};
        // Segments are stored in the direction of the own edge: the example has t of 0.8 and 0.2,
        // so it is swapped to run from (20,0) to (80,0).
        if (tb < ta) segment = {other->handle, xb, zb, xa, za};
        found.push_back(segment);
      }
    }
  }
  adjoiningSegments = std::move(found);
  return true;
}

// ---- Object -----------------------------------------------------------------------------

void Building::OnNotify(uint32_t code) {
  // A building that is already dirty needs no check here, because Build repeats the search.
  if (code != 7 || GetDirtyBits() != 0) return;
  // A copy is needed, as the search replaces the member.
  const std::vector<AdjoiningSegment> before = adjoiningSegments;
  if (!FindAdjoiningSegments()) return;
  bool changed = before.size() != adjoiningSegments.size();
  // The lists are compared position by position, so the same segments in another order count as a
  // change. Coordinates may differ by less than 1e-5.
  for (size_t i = 0; i < before.size() && !changed; ++i) {
    const AdjoiningSegment& a = before[i];
    const AdjoiningSegment& b = adjoiningSegments[i];
    changed = a.other != b.other ||
              std::fabs(a.x1 - b.x1) >= 1e-5 || std::fabs(a.z1 - b.z1) >= 1e-5 ||
              std::fabs(a.x2 - b.x2) >= 1e-5 || std::fabs(a.z2 - b.z2) >= 1e-5;
  }
  // Without a difference nothing is marked, which spares a full rebuild for each notification.
  if (changed) MarkDirty(kDirtyFull);
}

void Building::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void Building::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Building::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // The name is a string-table text, so the caller gets its number and an empty string.
  textId = kHouseNameText;
  name.clear();
}

// Covers the outline alone, unlike `bounds`, which also holds the model.
Box3 Building::GetRenderBox() { return outline.outline.GetBounds(); }

void Building::SetXform(const Matrix& xform) {
  // The matrix belongs to the outline and the model is built from the transformed points, so
  // moving the house needs a full rebuild.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorBuilding() {
  // Created on the first call and shared by later ones, so the reference stays valid while the
  // program runs.
  static KindCreator<Building> creator("Building");
  return creator;
}

}  // namespace caldrix
