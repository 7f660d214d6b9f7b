#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

namespace platform {
class Menu;
}

class Object;
class Scene;

// The layer commands of the layer bar, the layer menu and the edit menu's "Přesun do vrstvy"
// submenu. Every change of the layers goes through a layer command on the scene's undo list;
// "Blokovat objekty mimo aktuální vrstvu" alone is a program setting and changes at once.
// UI thread only.
namespace layercmd {
inline constexpr int kEditLayers = 3402;  // "Editovat vrstvy..." (Ctrl+L)
inline constexpr int kHideLayer = 3403;
inline constexpr int kLockLayer = 3404;
inline constexpr int kSelectLayerObjects = 3405;
inline constexpr int kLayerInfo = 3407;  // the layer menu's disabled object count
inline constexpr int kMoveToCurrentLayer = 7055;
inline constexpr int kBlockInactiveLayers = 8323;
// The "Přesun do vrstvy" submenu: 12000 + k moves the selection to the k-th listed layer.
inline constexpr int kFirstMoveToLayer = 12000;
inline constexpr int kLastMoveToLayer = kFirstMoveToLayer + 999;
// The layer menu's resource.
inline constexpr int kLayerMenu = 2214;
}  // namespace layercmd

// Runs the layer dialog; on OK its table, current layer and ids become one EditLayersCmd,
// executed unless it changes nothing.
void EditLayers(Scene& scene);

// Appends the layered objects on layer `layer`, in update order.
void CollectLayerObjects(Scene& scene, int32_t layer, std::vector<Object*>& out);

// Selects the current layer's objects as one selection step; locked objects stay unselected
// and message 8458 names the layer.
void SelectLayerObjects(Scene& scene);

// The number of layered objects on the current layer that are not groups (the layer menu's
// count).
int32_t CountCurrentLayerObjects(Scene& scene);

// "Aktuální vrstva obsahuje ..." with the number of a layer's objects (the layer menu and the
// layer dialog).
std::string LayerObjectCountText(int32_t count);

// Sets the layer menu's item states for the scene: the object count, check marks for a
// hidden or locked (or blocked) current layer and for blocked inactive layers, and which
// commands apply. `menu` is the layer menu's popup.
void PrepareLayerMenu(platform::Menu& menu, Scene& scene);

// Runs layer command `id` (the ids above). `moveToLayer` is the layer index list that the
// "Přesun do vrstvy" submenu was filled with (LayerCtrl::FillLayerMenu). False when `id` is
// not a layer command; commands that change nothing file nothing.
bool RunLayerCommand(Scene& scene, int id, const std::vector<int32_t>& moveToLayer);

}  // namespace caldrix
