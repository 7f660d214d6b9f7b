/*
 * Loads objects from a file, moves them as one group so that their common centre meets the target,
 * and wraps them in a PasteCmd that adds them to the scene when done.
 */
#include "scene/commands/stylepastecmd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "objects/objecttable.h"
#include "scene/commands/pastecmd.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"

namespace caldrix {

void MoveLooseObjects(const std::vector<Object*>& objects, const Point3& offset) {
  for (Object* object : objects) {
    // An object whose host is also in the list is skipped, so that it is not moved separately from
    // its host.
    if (object->HasHost() &&
        std::find(objects.begin(), objects.end(), object->GetHost()) != objects.end())
      continue;
    object->TranslateFrom(object->GetXform(), object->GetCenter(), offset, false, false);
  }
}

std::unique_ptr<Cmd> MakeStylePasteCmd(Scene& scene, std::string_view path, const Point3& target,
                                       bool centreHeight, int32_t nameString) {
  LogMessage("Style paste: %s", path.empty() ? "(none)" : std::string(path).c_str());
  std::vector<Object*> loaded;
  if (path.empty() || !LoadObjectsFromFile(scene, path, loaded) || loaded.empty()) {
    // A failed load may still have delivered some objects; they are queued for deletion here
    // because no command will own them.
    if (ObjectTable* table = GetObjectTable())
      for (Object* object : loaded) table->QueueDelete(object);
    return nullptr;
  }
  Box3 box;
  SceneObjectList& list = scene.Objects();
  list.LockUpdates(true);
  for (Object* object : loaded) {
    object->Update();
    const Box3 b = object->GetBox3();
    if (!b.IsEmpty()) {
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
  }
  list.LockUpdates(false);
  const Point3 centre = box.IsEmpty() ? Point3{}
                                      : Point3{(box.minX + box.maxX) / 2.0f,
                                               (box.minY + box.maxY) / 2.0f,
                                               (box.minZ + box.maxZ) / 2.0f};
  // A box from x 2 to 6 has its centre at 4, so a target x of 10 moves everything by 6. Without
  // centreHeight the heights stay as loaded.
  const Point3 offset{target.x - centre.x, centreHeight ? target.y - centre.y : 0.0f,
                      target.z - centre.z};
  MoveLooseObjects(loaded, offset);
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  // No transform is passed, as the objects are already in place.
  return std::make_unique<PasteCmd>(scene, selected, loaded, nullptr, nullptr, nameString);
}

}  // namespace caldrix
