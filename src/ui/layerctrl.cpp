/*
 * Shows the scene's layers in a sorted list beside an edit button and a menu button. Create makes
 * the windows and calls Refill, which fills the list and measures its names; Layout then sizes the
 * list from that measure. Choosing an entry writes the current layer straight into the scene,
 * while the buttons and menu choices go through the layer commands. FillLayerMenu takes its order
 * from the list, so the list must be up to date before it runs.
 */
#include "ui/layerctrl.h"

#include <algorithm>
#include <string>

#include "foundation/log.h"
#include "foundation/text/stringsorter.h"
#include "objects/object.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/menu.h"
#include "scene/scene.h"
#include "ui/layercommands.h"
#include "ui/resourcefile.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "ui/windowutils.h"

namespace caldrix {
namespace {

// Without a host the answer is no, and the buttons work as usual.
bool WalkthroughRuns() {
  const UiHost* host = GetUiHost();
  return host && host->IsWalkthroughRunning();
}

}  // namespace

LayerCtrl::LayerCtrl(Scene& scene) : scene_(scene) {}

// Destroys the window while the child controls, which are members, still exist.
LayerCtrl::~LayerCtrl() { Destroy(); }

void LayerCtrl::Create(platform::Wnd* parent, const platform::Rect& rect) {
  const int h = UIUnitY();
  // Each later step runs only if the ones before it succeeded, so no child is made under a failed
  // parent and a failure is reported once.
  bool made = platform::Wnd::Create(parent, rect, 0, kWindowId);
  combo_.layers = &scene_.layers;
  made = made && combo_.Create(this, {0, 0, UIUnitX() * 15, 25 * h}, kComboId, 0);
  made = made && editButton_.Create(this, {0, 0, 10, 10}, kEditId, "", 0);
  made = made && menuToggle_.Create(this, {0, 0, 10, 10}, kMenuId, "", 0);
  if (!made) {
    ReportFatalError("Error creating layer list");
    return;
  }
  editButton_.iconIndex = kEditLayersIcon;
  menuToggle_.iconIndex = kMenuIcon;
  Refill();
}

void LayerCtrl::Refill() {
  if (!combo_.IsWindow()) return;
  const LayerTable& layers = scene_.layers;
  // Entries are sorted by name, but each keeps its index in the layer table as item data, so
  // position and layer index usually differ.
  StringSorter sorter;
  for (int32_t i = 0; i < layers.Count(); ++i)
    sorter.Add(i, layers.layers[static_cast<size_t>(i)].name);
  sorter.Sort();
  combo_.Clear();
  combo_.widestName = 0;
  // If the current layer is not found, the first entry is selected.
  int selected = 0;
  for (const StringSorter::Item& item : sorter.Items()) {
    const std::string& name = layers.layers[static_cast<size_t>(item.index)].name;
    const int position = combo_.AddItem(name, item.index);
    combo_.widestName = std::max(combo_.widestName, platform::MeasureText(name, UIFont()).width);
    if (item.index == layers.current) selected = position;
  }
  combo_.SetCurSel(combo_.Count() > 0 ? selected : -1);
  combo_.Invalidate();
  // The list's width depends on the widest name just measured.
  Layout();
}

void LayerCtrl::FillLayerMenu(platform::Menu* menu, std::vector<int32_t>& indices) {
  indices.clear();
  if (!menu) return;
  // Menu item k stands for the k-th list entry, and RunLayerCommand needs this same list to turn
  // the id back into a layer.
  for (int i = 0; i < combo_.Count(); ++i) indices.push_back(combo_.ItemData(i));
  // The layer that every selected layered object shares: none when there is no such object
  // or they differ.
  bool any = false;
  int32_t common = -1;
  std::vector<Object*> selected;
  scene_.GetSelectedObjects(selected, false);
  for (Object* object : selected) {
    if (!object->IsLayered()) continue;
    // Layers 3, 3 give 3. Layers 3, 5, 3 give 3, then -1, and -1 matches no later layer, so no
    // item is checked.
    common = !any || common == object->layer ? object->layer : -1;
    any = true;
  }
  while (menu->Count() > 0) menu->RemoveAt(0);
  const LayerTable& layers = scene_.layers;
  for (size_t k = 0; k < indices.size(); ++k) {
    const int32_t layer = indices[k];
    unsigned flags = any ? 0u : unsigned{platform::MenuItemTemplate::kGrayed};
    if (any && layer == common) flags |= platform::MenuItemTemplate::kChecked;
    const std::string name =
        layers.IsValidIndex(layer) ? layers.layers[static_cast<size_t>(layer)].name : "";
    menu->AppendItem(layercmd::kFirstMoveToLayer + static_cast<int>(k), name, flags);
  }
}

void LayerCtrl::Layout() {
  if (!IsWindow()) return;
  const platform::Rect client = ClientRect();
  const int u = UIUnitX();
  const int h = UIUnitY();
  const UITheme* theme = GetUITheme();
  const int bh = theme && theme->buttonHeight() > 0 ? theme->buttonHeight() : h * 14 / 8;
  const int e = 18 * u / 4;
  const int f = 3 * u / 4;
  // With u = 8, e is 36 and f is 6, so the list ends 96 before the right edge; the buttons follow
  // at 84 to 48 and 42 to 6 from that edge.
  const int comboEnd = client.right - (4 * f + 2 * e);
  const int room = comboEnd - client.left;
  // With u = 8, a room of 300 and a widest name of 100, the width is min(300, 152, 360) = 152. A
  // room of 120 or less fixes it at 120.
  const int width =
      room <= 15 * u ? 15 * u : std::min({room, 26 * u / 4 + combo_.widestName, 45 * u});
  const int y = client.top + 3 * h / 8;
  combo_.Move({comboEnd - width, y, comboEnd, y + 25 * h});
  DeferMoveWindow(editButton_, platform::Rect::FromSize(client.right - 2 * f - 2 * e, y, e, bh));
  DeferMoveWindow(menuToggle_, platform::Rect::FromSize(client.right - f - e, y, e, bh));
}

void LayerCtrl::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

void LayerCtrl::OnSize(int /*width*/, int /*height*/) { Layout(); }

void LayerCtrl::OnCommand(const platform::CommandEvent& event) {
  switch (event.id) {
    case kComboId:
      if (event.code == platform::DropList::kSelChange) ChooseLayer();
      return;
    case kEditId:
      // Both buttons do nothing while a walkthrough runs.
      if (!WalkthroughRuns()) EditLayers(scene_);
      return;
    case kMenuId:
      if (!WalkthroughRuns()) ShowLayerMenu();
      return;
    default:
      // The layer menu's choices.
      RunLayerCommand(scene_, event.id, {});
      return;
  }
}

void LayerCtrl::ChooseLayer() {
  const int entry = combo_.CurSel();
  if (entry < 0) return;
  const int32_t layer = combo_.ItemData(entry);
  LayerTable& layers = scene_.layers;
  // Choosing the current layer again causes no redraw.
  if (layer == layers.current || !layers.IsValidIndex(layer)) return;
  layers.current = layer;
  // The current layer affects the grass map only while inactive layers are blocked.
  if (scene_.disableInactiveLayers) scene_.InvalidateGrassMap();
  scene_.RequestRedraw();
}

void LayerCtrl::ShowLayerMenu() {
  const platform::Point at = editButton_.ClientToScreen({0, 0});
  const platform::Rect keepClear{at.x, at.y, at.x + 1, at.y + 1};
  // The button looks pressed while the menu is open and is released below on every path, even when
  // the menu resource gives no popup.
  menuToggle_.down = true;
  menuToggle_.Invalidate();
  // A callback, when set, shows the menu in place of the popup built here.
  if (showFrameMenu) {
    showFrameMenu(at, keepClear);
  } else {
    platform::Menu menus(LoadMenuResource(layercmd::kLayerMenu));
    platform::Menu menu = menus.SubMenu(0);
    if (!menu.IsNull()) {
      PrepareLayerMenu(menu, scene_);
      menu.TrackPopup(*this, at, keepClear);
    }
  }
  menuToggle_.down = false;
  menuToggle_.Invalidate();
}

}  // namespace caldrix
