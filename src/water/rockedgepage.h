#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/regionpage.h"
#include "water/rockedging.h"

namespace caldrix {

// The base page of ponds and streams, over the selected objects or over a creation tool's
// settings: the ground area's page with the "Edit Border" toggle of the rock border, which
// hands the selected objects to the rock-border tool (each click there switches the rocks of
// one edge) and greys the rock rows while "Add rock border" is off. UI thread only.
class RockEdgePropDlg : public RegionPropDlg {
 public:
  static constexpr int32_t kEditRockBorder = 5;

  RockEdgePropDlg(const std::vector<Object*>& selection, const RockEdgingRows& rows);
  RockEdgePropDlg(std::vector<Prop>* props, int32_t typeId, const RockEdgingRows& rows);
  ~RockEdgePropDlg() override;

  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  // A changed value ends rock-border editing.
  void OnControl(int32_t id, const std::string& text, bool final) override;

  // Enters rock-border editing with the rock-border tool when it is off, else leaves it for
  // the select tool; point editing ends either way.
  void ToggleRockEditing();
  // Writes the edit mode into every selected object.
  void SetEditMode(int32_t mode);

 protected:
  // Another edit mode of a subclass (the stream's flow path) ended by this page.
  virtual void OnEditModeLeft() {}

  RockEdgingRows rows_;
};

}  // namespace caldrix
