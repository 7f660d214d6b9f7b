#include "scene/commands/outlinecommands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/dynmemstream.h"
#include "persist/filedialogs.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "platform/clipboard.h"
#include "scene/clipboardblock.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/loadshapecmd.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrShapesTitle = 5117;
constexpr uint32_t kStrReadError = 7000;
constexpr uint32_t kStrShapeFiles = 7013;
constexpr uint32_t kStrWrongFolder = 6570;
constexpr uint32_t kStrWriteError = 6208;
constexpr int32_t kShapeFileKind = 11;
constexpr int kShapeFolderKind = 13;
constexpr const char* kLibraryShapeFolder = "data\\shape\\";
constexpr const char* kCustomShapeFolder = "Shape\\Custom\\";

// The one selected object whose outline is saved or copied; null unless allowed.
Object* OutlineSource(Scene& scene) {
  if (!scene.CanSaveOutline()) return nullptr;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  return selected.front()->GetShape() ? selected.front() : nullptr;
}

// A loaded or pasted outline: a new object through the current tool when it makes objects
// from outlines, else the outline of every selected object that has one, in one command.
void ApplyOutline(Scene& scene, const Shape& shape, int32_t classId, bool keepPlace) {
  CommandEnv& env = GetCommandEnv();
  if (env.CurrentToolAcceptsOutline()) {
    env.CreateFromOutline(shape, classId);
    scene.SetSubObjectMode(false);
    detail::SelectMoveTool(scene);
    return;
  }
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  if (selected.empty()) return;
  auto command = std::make_unique<LoadShapeCmd>(scene, shape, classId, keepPlace);
  if (command->nothingToDo()) return;
  scene.Host().ExecuteCommand(std::move(command));
}

}  // namespace

void LoadOutline(Scene& scene) {
  if (!scene.CanLoadOutline()) return;
  const std::string path =
      GetCommandEnv().BrowseLibrary(kLibraryShapeFolder, kShapeFileKind, kStrShapesTitle);
  if (path.empty()) return;
  Shape shape(0);
  shape.allowHoles = true;
  int32_t classId = 0;
  if (!shape.LoadFile(path, &classId)) {
    ShowErrorById(kStrReadError, NativeDisplayPath(path));
    return;
  }
  ApplyOutline(scene, shape, classId, true);
}

void SaveOutline(Scene& scene) {
  Object* object = OutlineSource(scene);
  if (!object) return;
  const std::string folder = GetCustomDataFolder() + kCustomShapeFolder;
  CreateFolderPath(folder);
  std::string path;
  for (;;) {
    if (!ShowSaveFileDialog(".shp", GetResString(kStrShapeFiles), kShapeFolderKind, path, folder))
      path.clear();
    if (path.empty() || StartsWithNoCase(path, folder)) break;
    ShowMessageById(kStrWrongFolder, MessageKind::kWarning, NativeDisplayPath(folder));
  }
  if (path.empty()) return;
  if (!object->GetShape()->SaveFile(path, object->GetTypeId(), scene.SubObjectMode())) {
    ShowErrorById(kStrWriteError, NativeDisplayPath(path));
  }
}

void CopyOutline(Scene& scene) {
  Object* object = OutlineSource(scene);
  if (!object) return;
  DynMemStream block;
  PersistStream stream(&block, PersistStream::kWrite);
  if (!object->GetShape()->Save(stream, object->GetTypeId(), scene.SubObjectMode())) return;
  platform::Clipboard::Set(Scene::ClipboardFormat(Scene::kOutlineClipboardKind), block.bytes());
  scene.Host().UpdateUI();
}

void PasteOutline(Scene& scene) {
  if (!scene.CanLoadOutline()) return;
  // An outline is a few lines per point: a block past the clipboard's limit is no outline of
  // ours and is ignored like foreign data.
  const std::vector<uint8_t> bytes =
      ReadClipboardBlock(Scene::ClipboardFormat(Scene::kOutlineClipboardKind));
  if (bytes.empty()) return;
  MemStream block;
  block.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  PersistStream stream(&block, PersistStream::kRead);
  Shape shape(0);
  shape.allowHoles = true;
  int32_t classId = 0;
  // Load refuses another version, damaged text and an outline without curves.
  if (!shape.Load(stream, &classId) || shape.curves.empty()) return;
  ApplyOutline(scene, shape, classId, false);
}

}  // namespace caldrix
