#pragma once

#include <cstdint>
#include <vector>

#include "drawing/overlaypage.h"

namespace caldrix {

// The road decal's page: the overlay's, with its own help topics ("adding-a-road-decal" over
// the tool's settings, "road-decal-properties" over placed decals).
class RoadDecalPropDlg : public OverlayPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 81;
  static constexpr int32_t kDecalHelpTopic = 280;

  explicit RoadDecalPropDlg(const std::vector<Object*>& selection) : OverlayPropDlg(selection) {}
  RoadDecalPropDlg(std::vector<Prop>* props, int32_t typeId) : OverlayPropDlg(props, typeId) {}

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kDecalHelpTopic; }
};

}  // namespace caldrix
