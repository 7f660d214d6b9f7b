/*
 * Writes the model files of two wizards into the user's library. FinishModelWizard takes an
 * imported model, places its texture files with the target and points the meshes at the copies;
 * FinishModelFromSelection builds one model out of the selected objects through
 * CollectSelectedModels and JoinModels. Both then go through SaveWizardModel and, only once the
 * file is written, call the host's modelSaved with the kind and the data path. The small functions
 * between them map a kind to its name, folder, creation tool and object type, and must agree on
 * the kind numbers.
 */
#include "accessories/modelwizardfinish.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "accessories/accessory.h"
#include "accessories/accessorytool.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fileutils.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/waitcursor.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kStrKindPhotoAccessory = 6536;
constexpr uint32_t kStrKindPhotoLight = 6550;
constexpr uint32_t kStrKindAccessory = 6428;
constexpr uint32_t kStrKindBuildingDetail = 10691;
// The house detail tool ("Doplňky stavby").
constexpr int kBuildingDetailTool = 22;
// Takes two placeholders, the source file and then the copy.
constexpr uint32_t kStrTextureCopyFailed = 31903;
constexpr uint32_t kStrNothingToJoin = 31905;
// The ground under the joined model: the terrain only.
constexpr uint32_t kGroundPickMask = 0x10000;

// A colour texture named "file|variant" becomes the plain file's texture.
void UsePlainColourTextures(Model& model) {
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& material = mesh->GetMaterial();
    if (!material || !material->colorTex.get()) continue;
    const std::string name = material->colorTex->name();
    const size_t bar = name.find('|');
    if (bar == std::string::npos) continue;
    // "wall.jpg|3" becomes "wall.jpg"; a name that starts with the bar has no file part, so the
    // material is left without a colour texture.
    Texture* plain = bar == 0 ? nullptr : GetTexture(name.substr(0, bar), 0);
    // The material is copied first because other meshes may share it.
    auto changed = std::make_shared<Material>(*material);
    changed->SetColorTexture(plain);
    mesh->SetMaterial(std::move(changed));
  }
}

// Bakes, merges and writes the model; false (reported) when the file cannot be written.
bool SaveWizardModel(Model& model, const std::string& full, const std::string& dataPath) {
  // These steps rework the caller's model itself, so it stays changed even when the write below
  // fails.
  model.MakeUnique(true);
  model.Root()->MergeChildMeshes();
  model.Root()->OptimizeMeshes();
  if (!model.SaveToFile(dataPath, nullptr)) {
    ReportFileWriteError(full);
    return false;
  }
  LogMessage("Model wizard saved %s", dataPath.c_str());
  return true;
}

// "temp<digits>_rest" loses "temp<digits>_": the prefix of texture copies of a temporary
// import model.
std::string DropTemporaryPrefix(const std::string& title) {
  if (title.size() < 6 || !platform::EqualsNoCase(std::string_view(title).substr(0, 4), "temp"))
    return title;
  size_t at = 4;
  while (at < title.size() && title[at] >= '0' && title[at] <= '9') ++at;
  // At least one digit, the underscore and something after it are required: "temp12_wood" gives
  // "wood", while "temp_wood", "temp12" and "temp12_" come back unchanged.
  if (at == 4 || at >= title.size() || title[at] != '_' || at + 1 >= title.size()) return title;
  return title.substr(at + 1);
}

// Whether a colour texture names a file of its own: not the white default, not a colour or
// gradient made without a file ("*0" or "*1"), not a file of the program's library.
bool IsUserTextureFile(const std::string& name) {
  if (name.empty() || platform::EqualsNoCase(name, kDefaultWhitePath)) return false;
  // Only the first star is looked at; a name with another character after it goes on to the folder
  // test.
  const size_t star = name.find('*');
  if (star != std::string::npos && star + 1 < name.size() &&
      (name[star + 1] == '0' || name[star + 1] == '1'))
    return false;
  return !StartsWithNoCase(GetFullDataPath(name), GetProgramFolder());
}

// Copies or moves one texture file; false when the copy is not there afterwards.
bool PlaceTexture(const std::string& from, const std::string& to, bool move) {
  const auto source = NativeFromPortable(from);
  const auto dest = NativeFromPortable(to);
  if (!source || !dest) return false;
  std::error_code error;
  // A texture that already lies at its destination needs no work, and copying it onto itself would
  // fail. An error here only means that the two could not be compared, so it is ignored and the
  // copy is tried.
  if (fs::equivalent(*source, *dest, error)) return true;
  if (move) {
    fs::rename(*source, *dest, error);
    if (!error) return true;
    LogError("MoveFileEx failed (rc=%X)", static_cast<unsigned>(error.value()));
    error.clear();
    // Across file systems a move is a copy; the temporary original then stays behind.
  }
  // An existing copy is overwritten, so finishing again with the same target replaces the earlier
  // textures.
  fs::copy_file(*source, *dest, fs::copy_options::overwrite_existing, error);
  if (error) {
    LogError("CopyFile failed (rc=%X)", static_cast<unsigned>(error.value()));
    return false;
  }
  return true;
}

}  // namespace

uint32_t GetModelKindNameId(int kind) {
  return kind == 0   ? kStrKindPhotoAccessory
         : kind == 1 ? kStrKindPhotoLight
         : kind == kModelKindBuildingDetail ? kStrKindBuildingDetail
                                            : kStrKindAccessory;
}

std::string GetModelKindName(int kind) { return GetResString(GetModelKindNameId(kind)); }

// Kind 0 shares the folder of the 3D accessory. The parts are joined as they stand, so the custom
// data folder has to end in a separator, as the result does for its callers.
std::string GetCustomModelFolder(int kind) {
  return GetCustomDataFolder() + (kind == 1                          ? "light\\Custom\\"
                                  : kind == kModelKindBuildingDetail ? "building\\detail\\Custom\\"
                                                                     : "accessory\\Custom\\");
}

// Stores the path as the model property in the prop template of the kind's type. When that
// template has no such property, the 3D accessory takes the model instead: kind 1 returns 144 if
// the photo light's template accepts it, otherwise 45.
int SetDefaultModelForKind(int kind, std::string_view dataPath) {
  constexpr int kAccessoryTool = 45;
  const int32_t typeId = kind == 0   ? kPhotoAccessoryTypeId
                         : kind == 1 ? kPhotoLightTypeId
                         : kind == kModelKindBuildingDetail ? kBuildingDetailTypeId
                                                            : Accessory::TypeId;
  const int tool = kind == 0 ? 143 : kind == 1 ? 144 : kind == kModelKindBuildingDetail ? kBuildingDetailTool : kAccessoryTool;
  const std::string path = MakeRelativeDataPath(dataPath);
  auto setModel = [&path](std::vector<Prop>& props) {
    for (Prop& prop : props)
      if (prop.id == Accessory::kModelPropId) {
        prop.value = path;
        return true;
      }
    return false;
  };
  if (typeId != Accessory::TypeId && setModel(GetPropTemplate(typeId))) return tool;
  // The accessory's template and its tool's defaults are separate lists, so both are given the
  // path.
  setModel(GetPropTemplate(Accessory::TypeId));
  setModel(AccessoryToolDefaults());
  return kAccessoryTool;
}

// Reverses the tool choice of SetDefaultModelForKind. Pass the tool it returned rather than one
// worked out from the kind: after a fallback that is 45, which leads to the 3D accessory's type.
int32_t GetModelKindToolTypeId(int tool) {
  return tool == 143                  ? kPhotoAccessoryTypeId
         : tool == 144                ? kPhotoLightTypeId
         : tool == kBuildingDetailTool ? kBuildingDetailTypeId
                                       : Accessory::TypeId;
}

std::string GetImportTempFolder() { return GetCustomDataFolder() + "temp\\"; }

bool FinishModelWizard(int kind, std::string_view target, Model& model, bool moveTextures,
                       const ModelWizardHost& host) {
  WaitCursor wait;
  const std::string full = GetFullDataPath(target);
  CreateFolderPath(full);
  const std::string dataPath = MakeRelativeDataPath(full);
  const bool beside = GetOptionInt("EnforceModelWizDir", 1) != 0;
  std::string folder = GetFullFolderOfPath(full);
  if (!beside) {
    folder += "texture\\";
    CreateFolderPath(folder);
  }
  const std::string targetTitle = GetFileTitle(full);
  // Made a full path because it is compared with the full path of each texture file below.
  const std::string tempFolder = GetFullDataPath(GetImportTempFolder());

  // Every mesh gets a material of its own that names the copy: meshes share materials.
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::vector<std::pair<std::string, std::string>> placed;  // file, copy
  for (Mesh* mesh : meshes) {
    const MaterialRef& material = mesh->GetMaterial();
    if (!material || !material->colorTex.get()) continue;
    const std::string name = material->colorTex->name();
    if (!IsUserTextureFile(name)) continue;
    const std::string file = GetFullDataPath(SplitResourcePath(name));
    const PathParts parts = SplitPath(file);
    if (parts.name.empty()) continue;
    std::string copy;
    // Meshes can use the same file, which is placed once and then reused: after a move the source
    // is gone, and a second attempt would fail.
    for (const auto& [done, doneCopy] : placed)
      if (platform::EqualsNoCase(done, file)) copy = doneCopy;
    if (copy.empty()) {
      // With the target title "chair", the file title "temp12_wood" becomes "chair_wood", followed
      // by the source's extension.
      copy = folder + targetTitle + "_" + DropTemporaryPrefix(parts.name) + parts.extension;
      // Only the import's own temporary copies are moved: a texture the user's model file
      // names in place stays where it is.
      const bool move = moveTextures && StartsWithNoCase(file, tempFolder);
      if (!PlaceTexture(file, copy, move)) {
        ShowMessageText(MessageKind::kError,
                        FillTextPlaceholders(GetResString(kStrTextureCopyFailed),
                                             {NativeDisplayPath(file), NativeDisplayPath(copy)}));
        return false;
      }
      placed.emplace_back(file, copy);
    }
    auto changed = std::make_shared<Material>(*material);
    // Fetched only now that the copy is in place, and by its data path, so that the saved model
    // refers to the copy and not to the source.
    Texture* texture = GetTexture(MakeRelativeDataPath(copy), 0);
    changed->SetColorTexture(texture);
    mesh->SetMaterial(std::move(changed));
  }

  if (!SaveWizardModel(model, full, dataPath)) return false;
  if (host.modelSaved) host.modelSaved(kind, dataPath);
  return true;
}

std::vector<Object*> CollectSelectedModels(Scene& scene, std::vector<Model*>& models) {
  std::vector<Object*> selected;
  {
    // The batch covers only the gathering of the selection and ends before the objects are asked
    // for their models.
    ObjectListBatch batch(scene.Objects());
    scene.GetSelectedObjects(selected, false);
  }
  for (Object* object : selected) object->CollectModels(models);
  return selected;
}

int ModelWizardSetting(std::string_view name, int fallback) {
  platform::Profile* profile = GetAppProfile();
  return profile ? profile->GetInt("Settings", name, fallback) : fallback;
}

void WriteModelWizardSetting(std::string_view name, int value) {
  if (platform::Profile* profile = GetAppProfile()) profile->WriteInt("Settings", name, value);
}

std::unique_ptr<Model> JoinModels(
    const std::vector<Model*>& models,
    const std::function<bool(float x, float z, float* height)>& groundHeight) {
  auto joined = std::make_unique<Model>("");
  joined->Clear();
  for (Model* model : models) {
    Model copy("");
    copy.CopyFrom(*model);
    // Works on the copy, so the source model, which objects of the design still show, keeps its
    // own parts and placement.
    copy.MakeUnique(true);
    // The root part passes to the joined tree and so outlives the copy, which ends with this turn
    // of the loop.
    joined->Root()->AddChild(copy.TakeRootPart());
  }
  if (groundHeight) {
    const Box3 box = joined->GetBounds();
    // Empty bounds have no middle to centre on, so such a model is not moved.
    if (!box.IsEmpty()) {
      const float cx = (box.minX + box.maxX) * 0.5f;
      const float cz = (box.minZ + box.maxZ) * 0.5f;
      float ground = 0.0f;
      // No ground under the middle counts as height 0, whatever the callback left in the variable.
      if (!groundHeight(cx, cz, &ground)) ground = 0.0f;
      // With the ground at 50, a model whose bottom is at 80 is lowered by 80 and rests on 0; one
      // whose bottom is at 40 is lowered by 50 and keeps 10 below the ground.
      const float y = std::max(ground, box.minY);
      if (cx != 0.0f || y != 0.0f || cz != 0.0f) {
        Matrix local = joined->Root()->local;
        local.TranslateXYZ(-cx, -y, -cz);
        joined->Root()->SetLocalTransform(local);
        joined->MarkDirty();
      }
    }
  }
  UsePlainColourTextures(*joined);
  return joined;
}

bool FinishModelFromSelection(int kind, std::string_view target, bool deleteSelected,
                              const ModelWizardHost& host) {
  if (!host.scene) return false;
  Scene& scene = *host.scene;
  WaitCursor wait;
  // Stored before anything can fail, so the choice is remembered even when no model is made.
  WriteModelWizardSetting("ModelWizardDeleteOld", deleteSelected ? 1 : 0);
  const std::string full = GetFullDataPath(target);
  CreateFolderPath(full);
  const std::string dataPath = MakeRelativeDataPath(full);

  std::vector<Model*> models;
  // The models are the ones the selected objects show, so they have to be joined before those
  // objects are deleted.
  const std::vector<Object*> selected = CollectSelectedModels(scene, models);
  if (models.empty()) {
    // The wizard stays open; the user is told why nothing was made.
    ShowMessageById(kStrNothingToJoin, MessageKind::kWarning);
    return false;
  }
  std::unique_ptr<Model> model = JoinModels(models, [&scene](float x, float z, float* height) {
    return scene.PickSurfaceHeight(x, z, kGroundPickMask, height);
  });
  // Saving comes before the deletion, so a failed write returns with the selected objects still in
  // the design.
  if (!SaveWizardModel(*model, full, dataPath)) return false;
  model.reset();

  if (deleteSelected) {
    std::vector<Object*> removed = selected;
    detail::AppendAttached(removed);
    scene.Host().ExecuteCommand(
        std::make_unique<DeleteObjectsCmd>(scene, DeleteObjectsCmd::kDeleteStringId, removed));
  }
  if (host.modelSaved) host.modelSaved(kind, dataPath);
  return true;
}

}  // namespace caldrix
