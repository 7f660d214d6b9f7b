#pragma once

#include <cstdint>
#include <string>

#include "panels/uipath.h"

namespace caldrix {

// A plant's hardiness zones row (kind 19): the caption "Vegetační oblasti", the zone list
// ("3,4,5") in a framed box and a "..." button that edits it in EditPlantZonesDlg. UI thread
// only.
class UIPlantZones : public UIPath {
 public:
  static constexpr int32_t kType = 19;
  static constexpr uint32_t kCaptionString = 6427;

  UIPlantZones(UIControl* owner, int32_t propId, const std::string& value);

  // As a path row's, except that an empty list (no zone) is reported too: it is a value the
  // user chose, not a missing one.
  void SetText(const std::string& text, bool final, bool notify) override;
  // Opens the zone dialog on the current list; after OK a list that differs from the shown
  // text becomes the value and is reported as final. Cancel reports nothing.
  void OnEdit();

 protected:
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
