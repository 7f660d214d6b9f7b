#include "accessories/modelwizardfinish.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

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
#include "platform/cursor.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kStrKindPhotoAccessory = 6536;
constexpr uint32_t kStrKindPhotoLight = 6550;
constexpr uint32_t kStrKindAccessory = 6428;
constexpr uint32_t kStrTextureCopyFailed = 31903;

// "temp<digits>_rest" loses "temp<digits>_": the prefix of texture copies of a temporary
// import model.
std::string DropTemporaryPrefix(const std::string& title) {
  if (title.size() < 6 || !platform::EqualsNoCase(std::string_view(title).substr(0, 4), "temp"))
    return title;
  size_t at = 4;
  while (at < title.size() && title[at] >= '0' && title[at] <= '9') ++at;
  if (at == 4 || at >= title.size() || title[at] != '_' || at + 1 >= title.size()) return title;
  return title.substr(at + 1);
}

// Whether a colour texture names a file of its own: not the white default, not a colour or
// gradient made without a file ("*0" or "*1"), not a file of the program's library.
bool IsUserTextureFile(const std::string& name) {
  if (name.empty() || platform::EqualsNoCase(name, kDefaultWhitePath)) return false;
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
  if (fs::equivalent(*source, *dest, error)) return true;
  if (move) {
    fs::rename(*source, *dest, error);
    if (!error) return true;
    LogError("MoveFileEx failed (rc=%X)", static_cast<unsigned>(error.value()));
    error.clear();
    // Across file systems a move is a copy; the temporary original then stays behind.
  }
  fs::copy_file(*source, *dest, fs::copy_options::overwrite_existing, error);
  if (error) {
    LogError("CopyFile failed (rc=%X)", static_cast<unsigned>(error.value()));
    return false;
  }
  return true;
}

}  // namespace

uint32_t GetModelKindNameId(int kind) {
  return kind == 0 ? kStrKindPhotoAccessory : kind == 1 ? kStrKindPhotoLight : kStrKindAccessory;
}

std::string GetModelKindName(int kind) { return GetResString(GetModelKindNameId(kind)); }

std::string GetCustomModelFolder(int kind) {
  return GetCustomDataFolder() + (kind == 1 ? "light\\Custom\\" : "accessory\\Custom\\");
}

int SetDefaultModelForKind(int kind, std::string_view dataPath) {
  constexpr int kAccessoryTool = 45;
  const int32_t typeId = kind == 0   ? kPhotoAccessoryTypeId
                         : kind == 1 ? kPhotoLightTypeId
                                     : Accessory::TypeId;
  const int tool = kind == 0 ? 143 : kind == 1 ? 144 : kAccessoryTool;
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
  setModel(GetPropTemplate(Accessory::TypeId));
  setModel(AccessoryToolDefaults());
  return kAccessoryTool;
}

std::string GetImportTempFolder() { return GetCustomDataFolder() + "temp\\"; }

bool FinishModelWizard(int kind, std::string_view target, Model& model, bool moveTextures,
                       const ModelWizardHost& host) {
  platform::PushWaitCursor();
  struct PopCursor {
    ~PopCursor() { platform::PopOverrideCursor(); }
  } popCursor;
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
    for (const auto& [done, doneCopy] : placed)
      if (platform::EqualsNoCase(done, file)) copy = doneCopy;
    if (copy.empty()) {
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
    Texture* texture = GetTexture(MakeRelativeDataPath(copy), 0);
    changed->SetColorTexture(texture);
    mesh->SetMaterial(std::move(changed));
  }

  model.MakeUnique(true);
  model.Root()->MergeChildMeshes();
  model.Root()->OptimizeMeshes();
  if (!model.SaveToFile(dataPath, nullptr)) {
    ReportFileWriteError(full);
    return false;
  }
  LogMessage("Model wizard saved %s", dataPath.c_str());
  if (host.modelSaved) host.modelSaved(kind, dataPath);
  return true;
}

}  // namespace caldrix
