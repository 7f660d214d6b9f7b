/*
 * Keeps a fence's settings and style, saves and loads them, and builds its mesh from them. The
 * values in look come from a style file or from the design, and KeepConsistent trims them after
 * either is read. Update first settles the heights and gates and then calls Build, which collects
 * the part meshes, copies look into a layout and hands both to BuildFenceMesh with the placed
 * points. The texture is kept apart from the style: texturePath is what the fence wears,
 * look.texture what its style names.
 */
#include "walls/fence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "decks/postlists.h"
#include "decks/stylefiles.h"
#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/storedvalues.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "walls/fencebays.h"
#include "walls/fencegate.h"

namespace caldrix {

namespace {

constexpr int32_t kFenceNameText = 6446;
constexpr int32_t kFenceListGroupText = 6064;
constexpr int32_t kFenceListText = 6080;
constexpr int32_t kFenceWrongFolderText = 6570;
constexpr int32_t kFenceListLengthUnit = 1;

// A library part with its part transforms baked into its meshes, kept for the program's life
// (the model cache owns the instance).
const Model* FencePartModel(std::string_view path) {
  // MakeUnique runs on a part just once, at its first request; later calls find the same instance
  // here, whatever the case of the path.
  static std::vector<std::pair<std::string, Model*>> parts;
  for (const auto& [name, model] : parts)
    if (platform::EqualsNoCase(name, path)) return model;
  // Nothing is kept while the model cache cannot answer yet: a later build asks again.
  Model* model = GetModelInstance(path);
  if (!model) return nullptr;
  model->AddRef();
  model->MakeUnique(false);
  parts.emplace_back(std::string(path), model);
  return model;
}

// A model that is null or has no root gives an empty list, so the fence is built without that
// part.
std::vector<const Mesh*> FencePartMeshes(const Model* model) {
  std::vector<const Mesh*> out;
  if (!model || !model->Root()) return out;
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  out.assign(meshes.begin(), meshes.end());
  return out;
}

// Whether `path` names a file in the user's custom fence style folder (the file layer's test
// refuses ".." on the way).
bool InCustomStyleFolder(std::string_view path) {
  if (!IsCustomDataPath(path)) return false;
  const std::string folder = GetCustomDataFolder() + std::string(Fence::kCustomStyleFolder);
  std::string normal(path);
  std::replace(normal.begin(), normal.end(), '/', '\\');
  std::string root = folder;
  std::replace(root.begin(), root.end(), '/', '\\');
  // The folder constant ends in a backslash, so a sibling folder whose name merely starts with
  // Custom does not match. The folder itself is refused too, since something must follow it.
  return normal.size() > root.size() &&
         platform::EqualsNoCase(std::string_view(normal).substr(0, root.size()), root);
}

}  // namespace

Fence::Fence(const ObjectRef& handle)
    : FenceLine(handle, "fence", FenceGate::TypeId, kFenceNameText) {
  const std::vector<Prop>& settings = GetPropTemplate(TypeId);
  const int row = FindPropIndex(settings, kTextureRow);
  SetTexture(row >= 0 ? settings[static_cast<size_t>(row)].value : std::string(kWhiteTexture));
}

Fence::~Fence() = default;

void Fence::SetTexture(const std::string& path) {
  // Path and loaded texture change together: the path is what Save writes, the resource what Build
  // draws with.
  texturePath = path;
  texture_.Set(GetTexture(path, 0));
}

const std::vector<std::string>& Fence::CapNames() {
  PostCapMgr& caps = PostCapMgr::Get();
  caps.Load();
  return caps.names();
}

// ---- Creation ---------------------------------------------------------------------------

void Fence::TakeCreationValues(const std::vector<Prop>& values) {
  const int style = FindPropIndex(values, kStyleRow);
  stylePath = style >= 0 ? StyleFilePath(kStyleFolder, values[static_cast<size_t>(style)].value)
                         : std::string();
  elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  stepped = GetPropValueFloat(values, kSteppedRow, 0.0f) > 0.0f;
  switchSides = GetPropValueFloat(values, kSwitchSidesRow, 0.0f) > 0.0f;
  look.shadowBox = GetPropValueFloat(values, kShadowBoxRow, 0.0f) > 0.0f;
  // LoadStyle reads stylePath, so it comes after the path is set.
  if (!stylePath.empty()) LoadStyle(true);
}

void Fence::InitFromPoints(const std::vector<Point3>& points) {
  BuildPropTemplate();
  StartLine(points, GetPropTemplate(TypeId));
}

void Fence::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                      const std::vector<Prop>& values) {
  // A line that ends near its start ends on it: the fence closes there.
  TakeLine(source, values, [](Curve& first) {
    std::vector<CurvePoint>& points = first.points;
    // BuildFenceMesh takes an outline as closed within 1e-5, tighter than the 1e-3 allowed here,
    // so the end is copied onto the start and not just left near it. Two points alone cannot
    // close.
    if (points.size() > 2 && Point3::IsNear(points.front().position, points.back().position, 1e-3f))
      points.back().position = points.front().position;
  });
}

// ---- Style ------------------------------------------------------------------------------

// The style's "Texture" is the fence's own texture: a saved style or an undo record gives back
// what the fence wears.
void Fence::WriteStyleProps(PersistStream& stream) const {
  // A copy takes the fence's texture, as the method is const and look.texture must go on naming
  // the style's.
  FenceStyleProps values = look;
  values.texture = texturePath;
  values.Write(stream, CapNames());
}

void Fence::ReadStyleProps(PersistStream& stream, bool texture) {
  look.Read(stream, CapNames());
  if (texture) SetTexture(look.texture);
  KeepConsistent();
  MarkDirty(kDirtyFull);
}

bool Fence::LoadStyle(bool texture) {
  if (!LoadFenceStyle(stylePath, look, CapNames())) return false;
  if (texture) SetTexture(look.texture);
  KeepConsistent();
  MarkDirty(kDirtyFull);
  return true;
}

bool Fence::SaveStyle(std::string_view path) {
  if (!InCustomStyleFolder(path)) {
    ShowMessageById(kFenceWrongFolderText, MessageKind::kWarning,
                    GetCustomDataFolder() + std::string(kCustomStyleFolder));
    return false;
  }
  // The texture goes into a copy, so a failed write leaves look and stylePath as they were.
  FenceStyleProps saved = look;
  saved.texture = texturePath;
  if (!SaveFenceStyle(path, saved, CapNames(), GetTypeName())) return false;
  stylePath = std::string(path);
  look.texture = texturePath;
  return true;
}

void Fence::KeepConsistent() {
  // The limit is half of what the posts leave after 3.5 for each rail: height 72 with 3 rails
  // gives (72 - 10.5) / 2 = 30.75. With posts too short for their rails the limit turns negative,
  // which is why the floor at 0 comes second.
  look.railOffset = std::min(look.railOffset,
                             (look.postHeight - static_cast<float>(look.numRails) * 3.5f) * 0.5f);
  look.railOffset = std::max(look.railOffset, 0.0f);
  // AddFenceBoards scales a board by height less offset, so a height below the offset would turn
  // the boards upside down.
  look.boardHeight = std::max(look.boardHeight, look.boardOffset);
}

// ---- Persistence ------------------------------------------------------------------------

void Fence::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WritePath("Style", stylePath);
  stream.WritePath("Texture", texturePath);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteInt("Stepped", stepped ? 1 : 0);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  outline.SaveCurves(stream);
  stream.WriteInt("StylePropsPresent", 1);
  WriteStyleProps(stream);
}

void Fence::Load(PersistStream& stream) {
  Object::Load(stream);
  stylePath.clear();
  if (stream.ReadValue("Style")) {
    stylePath = stream.value();
    stream.MountCustomData(stylePath);
  }
  std::string texture{kWhiteTexture};
  if (stream.ReadValue("Texture")) {
    texture = stream.value();
    stream.MountCustomData(texture);
  }
  elevation = 0.0f;
  // The finite test is needed because clamp hands a NaN through unchanged. A missing or bad value
  // leaves the elevation at 0.
  if (float value = 0.0f; stream.ReadFloat("Elevation", value) && std::isfinite(value))
    elevation = std::clamp(value, -kMaxElevation, kMaxElevation);
  stepped = ReadKeyFlag(stream, "Stepped");
  switchSides = ReadKeyFlag(stream, "SwitchSides");
  SetTexture(texture);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  SetUpOutline();
  // Both branches pass false: the fence's own texture was set above and must not give way to the
  // style's.
  if (ReadKeyFlag(stream, "StylePropsPresent")) {
    ReadStyleProps(stream, false);
  } else if (!stylePath.empty()) {
    // A fence without a style of its own keeps the new fence's values, without a message
    // about a file it never named.
    LoadStyle(false);
  }
  MarkDirty(kDirtyFull);
}

// ---- Update and building ----------------------------------------------------------------

void Fence::Update() {
  // A fence that follows the ground may not sink below it; an absolute one keeps its negative
  // elevation.
  if (!IsAbsoluteHeight() && elevation < 0.0f) elevation = 0.0f;
  UpdateHeights(elevation);
  RefreshGateList(FenceGate::kDirtyFromFence);
  // While a change is under way heights and gates keep up, but the mesh waits for a later update.
  if (IsInChange()) return;
  Build();
}

bool Fence::Build() {
  FenceParts parts;
  parts.post = FencePartMeshes(FencePartModel(kPostModel));
  parts.rail = FencePartMeshes(FencePartModel(kRailModel));
  parts.board = FencePartMeshes(FencePartModel(FenceBoardModel(look.boardStyle)));
  // An index of 0 or less leaves parts.cap empty, and AddFencePost then sets no caps.
  if (look.capIndex > 0) {
    PostCapMgr& caps = PostCapMgr::Get();
    caps.Load();
    const std::vector<Model*>& models = caps.models();
    const size_t entry = static_cast<size_t>(look.capIndex) + 1;
    if (!models.empty()) parts.cap = FencePartMeshes(models[entry < models.size() ? entry : 0]);
  }
  // One material serves posts, rails and boards, and also the cap meshes whose material is named
  // wood.
  parts.material = std::make_shared<Material>(
      Material::FromColor({1.0f, 1.0f, 1.0f, 1.0f}, texture_.get(), 0, -1, true));
  // The raised spacing is written back, so the fence saves the spacing it was built with.
  look.postSpacing = std::max(look.postSpacing, kFenceSmallestPostSpacing);

  FenceLayout layout;
  layout.postHeight = look.postHeight;
  layout.boardWidth = look.boardWidth;
  layout.boardHeight = look.boardHeight;
  layout.boardSpacing = look.boardSpacing;
  layout.boardOffset = look.boardOffset;
  layout.railOffset = look.railOffset;
  layout.emptyBays = look.railStyle == static_cast<int32_t>(FenceRailStyle::kEmpty);
  layout.numRails = look.numRails;
  layout.shadowBox = look.shadowBox;
  layout.switchSides = switchSides;
  layout.stepped = stepped;

  const std::vector<Point3> points = PlacedPoints();
  FenceBuildContext context;
  context.baseHeight = baseHeight;
  context.absolute = IsAbsoluteHeight();
  // The length comes back without the gate openings, and AddToMaterialList lists that figure.
  totalLength = BuildFenceMesh(context, *model_, parts, points, layout, look.postSpacing,
                               GateSpans(), *selection_);
  AddPlaceholderIfEmpty(points);
  return true;
}

// ---- Listing and moves ------------------------------------------------------------------

void Fence::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListItem(*this, kFenceListGroupText, kFenceListText, texturePath, totalLength,
                           kFenceListLengthUnit, 0.0f);
}

void Fence::TransformShape(const Matrix& matrix) {
  switchSides = !switchSides;
  Object::TransformShape(matrix);
}

ControlCreator& GetCreatorFence() {
  static KindCreator<Fence> creator("Fence");
  return creator;
}

}  // namespace caldrix
