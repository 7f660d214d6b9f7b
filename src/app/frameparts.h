#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace caldrix {

class Object;
struct Prop;

namespace platform {
class Menu;
class Wnd;
}  // namespace platform

// What the main frame needs of a property panel. The property-panel library's panel answers
// through an adapter; until one is attached the frame shows an empty panel of its own.
class FramePropertyPanel {
 public:
  virtual ~FramePropertyPanel() = default;
  // Makes the panel's window, hidden, as a child of `frame`; false when it cannot be made.
  virtual bool Create(platform::Wnd& frame) = 0;
  // The panel's window; valid after Create.
  virtual platform::Wnd& Window() = 0;
  // Made for a multiple selection.
  virtual bool IsMulti() const = 0;
  // Built over a property list of its own (a creation tool's defaults panel): always replaced
  // when the selection changes.
  virtual bool OwnsProperties() const = 0;
  // The first object shown has the point-editing toggle ("Editace bodů").
  virtual bool HasEditPointsToggle() const { return false; }
  // Shows the properties of `selection` (top-level objects of one kind).
  virtual void ShowObjects(const std::vector<Object*>& /*selection*/) {}
  // Shows and edits in place `props`, a creation tool's settings for its next object of kind
  // `typeId`; they outlive the panel. Afterwards the panel owns its properties.
  virtual void ShowCreationProps(std::vector<Prop>& /*props*/, int32_t /*typeId*/) {}
  // Re-reads the shown objects' properties and repaints.
  virtual void Refresh() {}
  // The view kind changed (0 plan, 2 perspective).
  virtual void ViewChanged(int32_t /*viewKind*/) {}
  // Clicks the panel's first button or toggle captioned `caption` (case ignored).
  virtual bool PressButton(const std::string& /*caption*/) { return false; }
  // The panel's help topic; 0 when it has no controls.
  virtual int HelpTopic() const { return 0; }
};

// The pieces of the main frame that other libraries build. Each entry is optional: the frame
// works without it (no layer bar, an empty panel), and the program attaches what its
// libraries provide where the frame is made (programmain).
struct FrameParts {
  // An empty panel for the selection kind (`multi`: a multiple selection).
  std::function<std::unique_ptr<FramePropertyPanel>(bool multi)> makePropertyPanel;
  // The layer bar under the view, a child of the frame; the frame places it.
  std::function<std::unique_ptr<platform::Wnd>(platform::Wnd& frame)> makeLayerBar;
  // The layer bar refreshes its list from the design, rebuilds the Edit menu's "Přesun do
  // vrstvy" submenu and fills `layerMenuIds` (layer index of item 12000 + i).
  std::function<void(platform::Menu& moveToLayer, std::vector<int>& layerMenuIds)> refreshLayers;
  // The welcome screen (command 1024): shows it once and returns its result (-1: closed).
  std::function<int()> showWelcome;
  // The update check; command 1022 runs it with `automatic` false.
  std::function<void(bool automatic)> checkForUpdates;
};

}  // namespace caldrix
