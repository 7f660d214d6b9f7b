// The look of a door or window from its library model: the object's own instance of the model,
// fitted to the object's width and height on its wall, the frame in the house's trim colour,
// the glass shown by the reflections, the blind drawn down by the covering amount, the opening
// behind the panes dark or showing a room, and the user's own materials.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "buildings/buildingdetail.h"
#include "buildings/wallobject.h"
#include "lights/lightsettings.h"
#include "materials/material.h"
#include "materials/materialeditlist.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "render/shaders/mesh/facadeshader.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// A packed colour (red in the low byte) as channels 0..1.
Float4 LookColorOf(uint32_t color) {
  constexpr float kByte = 1.0f / 255.0f;
  return {static_cast<float>(color & 0xFFu) * kByte, static_cast<float>((color >> 8) & 0xFFu) * kByte,
          static_cast<float>((color >> 16) & 0xFFu) * kByte, static_cast<float>((color >> 24) & 0xFFu) * kByte};
}

std::vector<FoundPart> LookPartsNamed(Model& model, std::string_view prefix) {
  std::vector<FoundPart> found;
  if (ModelPart* root = model.Root()) root->FindByPrefix(prefix, found, Matrix::Identity, true);
  return found;
}

// The parts whose look the object sets itself (glass, blind, opening and the hidden markers):
// the user cannot dress them.
bool IsDressedByLook(std::string_view name) {
  for (std::string_view prefix : {"fx_", "glass", "covering", "opening"})
    if (NameHasPrefix(name, prefix)) return true;
  return false;
}

// The meshes the custom materials name, in tree order; the same walk over the listed source
// and the shown instance keeps their numbering in step.
void CollectUserSurfaces(const ModelPart& part, std::vector<Mesh*>& out) {
  for (const auto& mesh : part.Meshes())
    if (mesh) out.push_back(mesh.get());
  for (const auto& child : part.Children())
    if (!IsDressedByLook(child->name)) CollectUserSurfaces(*child, out);
}

// Whether the user's material shows another picture or colour than the model's: only then
// does it take the place of the house's trim colour (other surface values keep it).
bool ChangesColour(const MaterialPair& pair) {
  const Float4& a = pair.modelMaterial.color;
  const Float4& b = pair.replacement.color;
  constexpr float kStep = 0.5f / 255.0f;
  const Texture* own = pair.modelMaterial.colorTex.get();
  const Texture* given = pair.replacement.colorTex.get();
  return (own != given && !(IsDefaultWhite(own) && IsDefaultWhite(given))) ||
         std::fabs(a.x - b.x) > kStep || std::fabs(a.y - b.y) > kStep ||
         std::fabs(a.z - b.z) > kStep;
}

std::vector<Mesh*> UserSurfaces(Model& model) {
  std::vector<Mesh*> meshes;
  if (const ModelPart* root = model.Root()) CollectUserSurfaces(*root, meshes);
  return meshes;
}

constexpr int32_t kRoomGroup = 7;
constexpr int32_t kCoveringGroup = 14;
constexpr int32_t kDarkOpeningGroup = 8;
constexpr int32_t kTintedOpeningGroup = 127;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// The width of room a facade picture shows unless the object sets its own.
constexpr float kDefaultRoomWidth = 144.0f;

// The room behind every wall object's opening, for the facade program.
class WallObjectFacades : public FacadeSource {
 public:
  bool Describe(Object& object, FacadeLook* look) const override {
    if (!object.IsKindOf(WallObject::TypeId)) return false;
    auto& wall = static_cast<WallObject&>(object);
    if (!wall.interiorTexture) return false;
    look->mapping = wall.interiorXform;
    look->picture = wall.interiorTexture->view;
    return true;
  }
};

}  // namespace

void RegisterWallObjectFacades() {
  static const WallObjectFacades facades;
  SetFacadeSource(&facades);
}

int32_t WallObject::OpeningLook(bool showsRoom, bool lit, uint32_t day, uint32_t night,
                                bool roomPicture, Float4& colour) {
  int32_t group = kDarkOpeningGroup;
  colour = {0.0f, 0.0f, 0.0f, 1.0f};
  if (showsRoom) {
    const uint32_t tint = lit ? night : day;
    colour = LookColorOf(tint);
    group = tint == kOpaqueBlack ? kDarkOpeningGroup : kTintedOpeningGroup;
  }
  return roomPicture ? kRoomGroup : group;
}

std::string WallObject::NightFacadePath(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  const size_t nameEnd = dot == std::string::npos || dot < nameStart ? path.size() : dot;
  return path.substr(0, nameStart) + "night\\" + path.substr(nameStart, nameEnd - nameStart) +
         "_night" + path.substr(nameEnd);
}

void WallObject::UpdateInteriorLook(float hour) {
  if (!showsLibraryModel_) return;
  Model& model = *libraryModel_;
  lightsOn = IsLightOn(hour, lightOnTime);
  const bool showsRoom = showInterior && hasClipParts_;
  interiorTexture.Set(nullptr);
  if (showsRoom && addFacade) {
    const std::string& day = facadePath.empty() ? std::string(kDefaultFacade) : facadePath;
    interiorTexture.Set(GetCubeTexture(lightsOn ? NightFacadePath(day) : day, 0));
  }
  std::vector<FoundPart> openings = LookPartsNamed(model, "fx_opening");
  for (const FoundPart& found : openings) {
    found.part->name = "opening";
    found.part->SetVisible(true);
  }
  for (FoundPart& found : LookPartsNamed(model, "opening")) {
    if (std::find_if(openings.begin(), openings.end(), [&](const FoundPart& f) {
          return f.part == found.part;
        }) == openings.end())
      openings.push_back(found);
  }
  Float4 colour;
  const int32_t group =
      OpeningLook(showsRoom, lightsOn, dayTint, nightTint, static_cast<bool>(interiorTexture), colour);
  for (const FoundPart& found : openings) {
    for (auto& mesh : found.part->MutableMeshes()) {
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->color = colour;
      material->shader = group;
      material->SetColorTexture(nullptr);
      material->pbr[0] = material->pbr[1] = material->pbr[2] = 0.0f;
      // The room's own lamps light it at night.
      material->shaderParm = interiorTexture && lightsOn ? 1.0f : 0.0f;
      mesh->SetMaterial(std::move(material));
    }
  }
  model.MarkDirty();
  if (!interiorTexture) return;
  // The room's mapping: looking out of the wall from the model's middle, one room unit to half
  // the room's width, the opening halfway between the room's middle and its front.
  const float s = 2.0f / (facadeDefaults ? kDefaultRoomWidth : std::max(facadeWidth, 1.0f));
  const Box3 box = model.GetBounds();
  const Point3 c{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f,
                 (box.minZ + box.maxZ) * 0.5f};
  Point3 d{xform.m[2][0], xform.m[2][1], xform.m[2][2]};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  d = length > 1e-6f ? Point3{d.x / length, d.y / length, d.z / length} : Point3{0.0f, 0.0f, 1.0f};
  interiorXform.SetLookAt(c, {c.x + d.x, c.y + d.y, c.z + d.z}, {0.0f, 1.0f, 0.0f});
  if (!facadeDefaults && (facadeOffset[0] != 0.0f || facadeOffset[1] != 0.0f))
    interiorXform.TranslateXYZ(-facadeOffset[0], -facadeOffset[1], 0.0f);
  if (s != 1.0f) interiorXform.ScaleXYZ(s, s, s);
  interiorXform.TranslateXYZ(0.0f, 0.0f, -0.5f);
}

std::string WallObject::CoveringPath(int32_t covering) {
  return "data\\building\\window\\covering\\covering" + std::to_string(ClampCovering(covering) + 1) +
         ".dds";
}

void WallObject::UpdateCovering(const std::vector<FoundPart>& coverings) {
  const std::string path = CoveringPath(covering);
  SuperFileMgr* files = GetSuperFileMgr();
  Texture* texture = files && files->Exists(path) ? GetTexture(path, 0) : nullptr;
  for (const FoundPart& found : coverings) {
    // Without its picture the blind is not shown at all.
    found.part->SetVisible(texture != nullptr);
    if (!texture) continue;
    for (auto& mesh : found.part->MutableMeshes()) {
      float vmin = 0.0f, vmax = 0.0f;
      const std::vector<MeshVertex>& vertices = mesh->Geometry().vertices;
      for (size_t i = 0; i < vertices.size(); ++i) {
        vmin = i == 0 ? vertices[i].v : std::min(vmin, vertices[i].v);
        vmax = i == 0 ? vertices[i].v : std::max(vmax, vertices[i].v);
      }
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->shader = kCoveringGroup;
      if (!material->noPbrTex) std::copy(std::begin(kDefaultPbr), std::end(kDefaultPbr), material->pbr);
      material->SetColorTexture(texture);
      material->color = LookColorOf(coveringColor);
      // How far down the covering program draws the blind, in its texture's V.
      material->shaderParm = vmin + (vmax - vmin) * std::clamp(coveringAmt, 0.0f, 100.0f) / 100.0f;
      mesh->SetMaterial(std::move(material));
    }
  }
}

void WallObject::UpdateGlass() {
  if (!showsLibraryModel_) return;
  const float r = std::clamp(reflections, 0.0f, 100.0f);
  for (const FoundPart& found : LookPartsNamed(*libraryModel_, "glass")) {
    found.part->SetVisible(r > 1.0f);
    for (auto& mesh : found.part->MutableMeshes()) {
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->color = {1.0f, 1.0f, 1.0f, r / 100.0f};
      material->pbr[0] = 0.0f;
      material->pbr[1] = 0.2f + 0.8f * r / 100.0f;
      material->pbr[2] = 0.0f;
      mesh->SetMaterial(std::move(material));
    }
  }
  libraryModel_->MarkDirty();
}

bool WallObject::BuildModelLook(const Matrix& frame, uint32_t trimColor) {
  showsLibraryModel_ = false;
  // Without the model the rectangle of the opening is cut.
  clipMeshes_.clear();
  clipBox_ = Box3{};
  if (modelPath.empty()) return false;
  const std::string path = MakeRelativeDataPath(modelPath);
  // Every rebuild starts from a clean copy of the library model: the look and the user's
  // materials are written into the instance's meshes, and a kept instance would still show
  // what an earlier rebuild gave them.
  libraryModel_.Set(GetModelInstance(path));
  libraryPath_ = path;
  materialModel_.Set(nullptr);
  ModelPart* root = libraryModel_ ? libraryModel_->Root() : nullptr;
  if (!root) return false;
  Model& model = *libraryModel_;
  // The model's own size, without the blind, at its identity placement.
  const std::vector<FoundPart> coverings = LookPartsNamed(model, "covering");
  for (const FoundPart& found : coverings) {
    found.part->SetVisible(false);
    found.part->SetLocalTransform(Matrix::Identity);
  }
  root->SetLocalTransform(Matrix::Identity);
  model.MarkDirty();
  const Box3 native = model.GetBounds();
  if (native.IsEmpty()) return false;
  Box3 blind;
  for (const FoundPart& found : coverings) {
    found.part->SetVisible(true);
    found.part->ExtendBounds(blind);
    found.part->SetVisible(false);
  }
  const float nw = std::max(native.maxX - native.minX, 0.01f);
  const float nh = std::max(native.maxY - native.minY, 0.01f);
  const float sx = std::clamp(width, minSize, maxSize) / nw;
  const float sy = std::clamp(height, minSize, maxSize) / nh;
  // The depth follows the smaller factor, or with even scaling the one of the longer side.
  const float sz = scaleEvenly ? (nw > nh ? sx : sy) : std::min(sx, sy);
  // The model's bottom middle on the frame's origin; its z = 0 stays on the wall's face.
  Matrix local = Matrix::Identity;
  local.TranslateXYZ(-(native.minX + native.maxX) * 0.5f, -native.minY, 0.0f);
  // A mirrored model is flipped across its own width.
  local.ScaleXYZ(mirrored ? -sx : sx, sy, sz);
  local.Multiply(frame);

  ApplyMaterials(model, trimColor);
  hasClipParts_ = CutsWall() && !LookPartsNamed(model, "fx_clip").empty();
  // The covering program draws the blind down from its top as far as the amount says; a blind
  // not drawn down at all stays hidden.
  const float amount = std::clamp(coveringAmt, 0.0f, 100.0f) / 100.0f;
  if (amount > 0.005f && !blind.IsEmpty()) UpdateCovering(coverings);
  root->SetLocalTransform(local);
  model.MarkDirty();
  BuildClipVolumes(model);
  bounds = model.GetBounds();
  if (bounds.IsEmpty()) bounds.AddPoint({frame.m[3][0], frame.m[3][1], frame.m[3][2]});
  showsLibraryModel_ = true;
  const RenderPass* pass = CurrentPass();
  const Settings* settings = Settings::Global();
  UpdateInteriorLook(pass ? pass->timeOfDay : settings ? settings->HourOfDay : 9.0f);
  UpdateGlass();
  return true;
}

void WallObject::BuildClipVolumes(Model& model) {
  clipMeshes_.clear();
  clipBox_ = Box3{};
  if (!hasClipParts_) return;
  // The parts' world matrices give the placement on the wall.
  model.RefreshTransforms();
  for (const FoundPart& found : LookPartsNamed(model, "fx_clip")) {
    Matrix m = found.part->local;
    m.Multiply(found.parentWorld);
    MeshList copies;
    Mesh::CloneAllTransformed(copies, found.part->Meshes(), m, false);
    for (auto& copy : copies) {
      copy->ExtendBounds(Matrix::Identity, clipBox_, nullptr);
      clipMeshes_.push_back(std::move(copy));
    }
  }
}

// ---- Custom materials -------------------------------------------------------------------

void WallObject::ApplyMaterials(Model& model, uint32_t trimColor) {
  PrepareTrimParts(model);
  const std::vector<FoundPart> trims = LookPartsNamed(model, "trim");
  // The trim's materials before the list replaces any.
  std::vector<Material> ownTrims;
  for (const FoundPart& found : trims)
    for (const auto& mesh : found.part->Meshes())
      ownTrims.push_back(mesh && mesh->GetMaterial() ? *mesh->GetMaterial() : Material{});
  customMaterials.Rebuild(UserSurfaces(model), model.GetSourcePath(), {});
  const Float4 colour = LookColorOf(trimColor);
  size_t at = 0;
  for (const FoundPart& found : trims) {
    for (auto& mesh : found.part->MutableMeshes()) {
      const int pair = customMaterials.FindPair(ownTrims[at++]);
      const bool recoloured =
          pair >= 0 && ChangesColour(*customMaterials.pairs[static_cast<size_t>(pair)]);
      if (!mesh || !mesh->GetMaterial() || recoloured) continue;
      // A material of its own: the instance's materials may be shared with other instances.
      auto material = std::make_shared<Material>(*mesh->GetMaterial());
      material->color = colour;
      mesh->SetMaterial(std::move(material));
    }
  }
}

MaterialEditList* WallObject::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  if (!showsLibraryModel_ || !libraryModel_ || libraryPath_.empty()) return edits;
  materialModel_.Set(GetModelInstance(libraryPath_));
  if (!materialModel_ || !materialModel_->Root()) return edits;
  PrepareTrimParts(*materialModel_);
  editedModel_.Set(libraryModel_.get());
  BuildMaterialEditList(UserSurfaces(*materialModel_), UserSurfaces(*libraryModel_), *edits);
  // The dialog starts from what the list gives each surface, not from the house's trim colour
  // on it: a surface left alone then stays the model's own and keeps following the house.
  for (auto& entry : edits->entries) {
    const int pair = customMaterials.FindPair(entry->modelMaterial);
    const Material& given = pair >= 0
                                ? customMaterials.pairs[static_cast<size_t>(pair)]->replacement
                                : entry->modelMaterial;
    const int32_t index = entry->current().customIndex;
    entry->current() = given;
    entry->current().customIndex = index;
  }
  return edits;
}

void WallObject::SetCustomMaterials(const MaterialEditList& edits) {
  customMaterials.Assign(edits);
  editedModel_.Set(nullptr);
  MarkDirty(kDirtyFull);
}

void WallObject::LoadCustomMaterials(PersistStream& stream) {
  customMaterials.Clear();
  int32_t custom = 0;
  if (!stream.ReadInt("CustMats", custom) || custom <= 0 || modelPath.empty()) return;
  ResRef<Model> instance(GetModelInstance(MakeRelativeDataPath(modelPath)));
  if (!instance || !instance->Root()) return;
  PrepareTrimParts(*instance);
  customMaterials.Load(stream, UserSurfaces(*instance), instance->GetSourcePath(), false);
}

void WallObject::StoreMaterialsExtra(PropExtra* extra) const {
  if (extra) customMaterials.WriteToUndoBuffer(extra->buffers);
}

void WallObject::ApplyMaterialsExtra(const PropExtra* extra) {
  if (extra) customMaterials.ReadFromUndoBuffer(extra->buffers);
}

}  // namespace caldrix
