#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "terrain/regionpage.h"

namespace caldrix {

class MaterialSubPage;

// The page of roads, over the selected roads or over the road tool's settings: the ground
// area's page with the sidewalk and curb looks, the sidewalk options greyed while "Add
// sidewalk" is off, the curb rows while the curb type is "None", and the "Edit Sidewalk"
// toggle, which hands the selected roads to the sidewalk tool (each click there switches the
// sidewalk of one edge). UI thread only.
class RoadPropDlg : public RegionPropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 79;
  static constexpr int32_t kObjectHelpTopic = 281;

  explicit RoadPropDlg(const std::vector<Object*>& selection);
  RoadPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~RoadPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // A changed value ends sidewalk editing.
  void OnControl(int32_t id, const std::string& text, bool final) override;

  // Enters sidewalk editing with the sidewalk tool when it is off, else leaves it for the
  // select tool; point editing ends either way.
  void ToggleSidewalkEditing();
  // Writes the edge edit mode into every selected road.
  void SetEditMode(int32_t mode);

 private:
  std::unique_ptr<MaterialSubPage> slabPage_;
  std::unique_ptr<MaterialSubPage> curbPage_;
};

}  // namespace caldrix
