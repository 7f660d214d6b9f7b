#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class MaterialSubPage;

// The page of ground areas and of the kinds built on them, over the selected objects or over
// a creation tool's settings. To the outline page it adds the border material's own rows, the
// "Edit Border" toggle, which hands the selected areas to the border tool (each click there
// switches the border of one edge), and the texts of the grass heights in the current units.
// The edit mode lives on the areas (Region::editMode), so they draw themselves to suit it.
// UI thread only.
class RegionPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 76;
  static constexpr int32_t kObjectHelpTopic = 275;
  static constexpr int32_t kSelectTool = 5;
  static constexpr int32_t kGrassHeightItemsString = 9990;
  static constexpr int32_t kCentimetreString = 9918;

  explicit RegionPropDlg(const std::vector<Object*>& selection);
  RegionPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }

  ~RegionPropDlg() override;

  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void ForwardToPlanLook(int32_t viewKind) override;
  // The outline page's refresh, then the edit mode is brought in line with the design: a
  // border mode whose tool was left ends, point editing started elsewhere counts as point
  // editing; the toggle shows the mode and the rows follow their check boxes.
  void UpdateControls() override;
  // Leaves the border mode and switches the design's point editing; the select tool follows.
  void ToggleEditPoints() override;
  bool GetEditPointsState(bool& allowed) override;
  void OnControlNotify(int32_t id) override;

  // The edit mode of the first selected area, 0 when it does not fit the design's point-edit
  // state or the page is disabled.
  int32_t GetBorderMode();
  // Writes `mode` into every selected area.
  void SetBorderMode(int32_t mode);
  // Enters the border mode with the border tool when it is off, else leaves it for the select
  // tool. Nothing on a template page.
  void ToggleBorderMode();

  MaterialSubPage* borderMaterialPage() const { return borderMaterialPage_.get(); }
  int32_t borderMaterialId() const { return borderMaterialId_; }

 protected:
  // Whether the design is in point-edit mode.
  bool InPointEditing() const;
  // Selects tool `index` in the view's tool manager, when there is one.
  static void SelectTool(int32_t index);

 private:
  std::unique_ptr<MaterialSubPage> borderMaterialPage_;
  int32_t borderMaterialId_ = -1;
};

// The items of the grass-height list: each part of `text` (comma separated, trimmed) with
// its "%s" replaced by the height 2i + 1 inches of part i, in inches or, when `metric`, in
// whole centimetres followed by `centimetres`.
std::vector<std::string> GrassHeightItems(const std::string& text, bool metric,
                                          const std::string& centimetres);

}  // namespace caldrix
