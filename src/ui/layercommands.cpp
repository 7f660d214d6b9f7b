/*
 * Carries out the layer commands and prepares the menu that offers them. RunLayerCommand maps a
 * command id to one of the helpers; changes to layers and moves of objects are handed to the
 * scene's host as command objects, while the selection and the blocking setting are changed
 * directly. The menu state and the selection command gather a layer's objects through the same
 * CollectLayerObjects, so both work from the same set.
 */
#include "ui/layercommands.h"

#include <memory>
#include <string>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/group.h"
#include "objects/object.h"
#include "persist/appservices.h"
#include "platform/dialogids.h"
#include "platform/menu.h"
#include "scene/commands/editcurlayercmd.h"
#include "scene/commands/editlayerscmd.h"
#include "scene/commands/setobjectstolayercmd.h"
#include "scene/scene.h"
#include "ui/editlayersdlg.h"

namespace caldrix {
namespace {

constexpr uint32_t kStrLockedNotSelected = 8458;
constexpr uint32_t kStrOneObject = 7052;
constexpr uint32_t kStrObjects = 7053;

void ExecuteMove(Scene& scene, int32_t target) {
  // A null result means there is no move to make, and nothing reaches the host.
  if (std::unique_ptr<SetObjectsToLayerCmd> command =
          SetObjectsToLayerCmd::FromSelection(scene, target)) {
    scene.Host().ExecuteCommand(std::move(command));
  }
}

// Hides (3403) or locks (3404) the current layer, or shows or unlocks it again.
void ToggleCurrentLayer(Scene& scene, bool hide) {
  LayerTable& layers = scene.layers;
  if (!layers.IsValidIndex(layers.current)) return;
  // Works on a copy, so the scene's layer keeps its old state until the command runs.
  Layer layer = layers.layers[static_cast<size_t>(layers.current)];
  if (hide)
    layer.hidden = !layer.hidden;
  else
    layer.locked = !layer.locked;
  scene.Host().ExecuteCommand(std::make_unique<EditCurLayerCmd>(scene, layer));
}

}  // namespace

void EditLayers(Scene& scene) {
  // Remembered before the dialog opens, because the dialog can change this setting in the scene
  // itself and the command does not report it.
  const bool blockedBefore = scene.disableInactiveLayers;
  EditLayersDlg dialog(scene);
  if (dialog.DoModal() != platform::kIdOk) return;
  auto command =
      std::make_unique<EditLayersCmd>(scene, dialog.layers, dialog.newCurrent, dialog.idList);
  if (!command->unchanged()) {
    scene.Host().ExecuteCommand(std::move(command));
  } else if (blockedBefore != scene.disableInactiveLayers) {
    // The check box alone changed: a setting, not a command.
    scene.InvalidateGrassMap();
    scene.RequestRedraw();
    scene.Host().UpdateUI();
  }
}

void CollectLayerObjects(Scene& scene, int32_t layer, std::vector<Object*>& out) {
  ObjectListBatch batch(scene.Objects());
  const std::vector<Object*>& order = scene.Objects().UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    // The layer number counts only for layered objects, so that test comes first. Matches are
    // appended, and what `out` already held stays.
    if (order[i]->IsLayered() && order[i]->layer == layer) out.push_back(order[i]);
  }
}

void SelectLayerObjects(Scene& scene) {
  std::vector<Object*> previous;
  // Taken before the selection is cleared, as the final RecordSelectionChange needs the old
  // selection to make one step of the whole change.
  scene.GetSelectedObjects(previous, true);
  scene.ClearSelection();
  std::vector<Object*> objects;
  CollectLayerObjects(scene, scene.layers.current, objects);
  int locked = 0;
  for (Object* object : objects) {
    if (object->flags & Object::kLocked)
      ++locked;
    else
      object->SetSelected(true);
  }
  if (locked > 0) {
    const LayerTable& layers = scene.layers;
    // The current index may be out of range; the message then gets an empty name.
    const std::string name = layers.IsValidIndex(layers.current)
                                 ? layers.layers[static_cast<size_t>(layers.current)].name
                                 : std::string();
    ShowMessageById(kStrLockedNotSelected, MessageKind::kInformation, name);
  }
  scene.RecordSelectionChange(previous);
}

std::string LayerObjectCountText(int32_t count) {
  return count == 1 ? GetResString(kStrOneObject)
                    : FillNumberPlaceholder(GetResString(kStrObjects), count);
}

int32_t CountCurrentLayerObjects(Scene& scene) {
  std::vector<Object*> objects;
  CollectLayerObjects(scene, scene.layers.current, objects);
  int32_t count = 0;
  for (Object* object : objects) {
    // Groups are left out: a group and its two members on the layer count as 2.
    if (!object->IsKindOf(Group::TypeId)) ++count;
  }
  return count;
}

void PrepareLayerMenu(platform::Menu& menu, Scene& scene) {
  const LayerTable& layers = scene.layers;
  std::vector<Object*> all;
  CollectLayerObjects(scene, layers.current, all);
  const int32_t count = CountCurrentLayerObjects(scene);
  // The singular text goes with one object of any kind (a lone group too); the number
  // counts the objects that are not groups.
  menu.SetText(layercmd::kLayerInfo, all.size() == 1
                                         ? GetResString(kStrOneObject)
                                         : FillNumberPlaceholder(GetResString(kStrObjects), count));
  menu.Enable(layercmd::kLayerInfo, false);
  const bool valid = layers.IsValidIndex(layers.current);
  // Without a valid current layer a default Layer stands in, so the check marks below can be read
  // without another test.
  const Layer current = valid ? layers.layers[static_cast<size_t>(layers.current)] : Layer();
  menu.Check(layercmd::kHideLayer, current.hidden);
  // Inactive layers never include the current one: its lock mark is its own flag.
  menu.Check(layercmd::kLockLayer, current.locked);
  // The count leaves groups out, so a layer that holds nothing but a group has this item disabled.
  menu.Enable(layercmd::kSelectLayerObjects, count > 0 && !layers.IsBlocked(layers.current));
  bool elsewhere = false;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  for (Object* object : selected) {
    // One selected layered object on another layer is enough to enable the move.
    if (object->IsLayered() && object->layer != layers.current) elsewhere = true;
  }
  menu.Enable(layercmd::kMoveToCurrentLayer, elsewhere);
  menu.Check(layercmd::kBlockInactiveLayers, scene.disableInactiveLayers);
}

bool RunLayerCommand(Scene& scene, int id, const std::vector<int32_t>& moveToLayer) {
  // A true result means the id was recognised, not that something changed.
  switch (id) {
    case layercmd::kEditLayers:
      EditLayers(scene);
      return true;
    case layercmd::kHideLayer:
    case layercmd::kLockLayer:
      ToggleCurrentLayer(scene, id == layercmd::kHideLayer);
      return true;
    case layercmd::kSelectLayerObjects:
      SelectLayerObjects(scene);
      return true;
    case layercmd::kMoveToCurrentLayer:
      ExecuteMove(scene, scene.layers.current);
      return true;
    case layercmd::kBlockInactiveLayers:
      // A plain setting, so it is flipped at once, and the grass map, the view and the interface
      // are refreshed here by hand.
      scene.disableInactiveLayers = !scene.disableInactiveLayers;
      scene.InvalidateGrassMap();
      scene.RequestRedraw();
      scene.Host().UpdateUI();
      return true;
    default:
      break;
  }
  if (id < layercmd::kFirstMoveToLayer || id > layercmd::kLastMoveToLayer) return false;
  // Id 12002 gives k = 2, the third layer in the list the submenu was filled from.
  const size_t k = static_cast<size_t>(id - layercmd::kFirstMoveToLayer);
  // An id beyond the list, or an empty list, moves nothing but still counts as handled.
  if (k < moveToLayer.size()) ExecuteMove(scene, moveToLayer[k]);
  return true;
}

}  // namespace caldrix
