#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of pool seats and pool stairs, over the selected parts or over a creation tool's
// settings: the shape page with point editing and the finish look, whose rows are disabled
// while the part wears the pool's finish. UI thread only.
class PoolPartPropDlg : public ShapePropDlg {
 public:
  // `finishLast` is the last finish row the "same material as pool" box disables.
  PoolPartPropDlg(const std::vector<Object*>& selection, int32_t editPointsRow,
                  int32_t shapeOptionsRow, int32_t finishLast, int32_t toolTopic,
                  int32_t objectTopic);
  PoolPartPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t editPointsRow,
                  int32_t shapeOptionsRow, int32_t finishLast, int32_t toolTopic,
                  int32_t objectTopic);

  int32_t GetHelpTopic() override { return isTemplate ? toolTopic_ : objectTopic_; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  int32_t finishLast_;
  int32_t toolTopic_;
  int32_t objectTopic_;
};

// The page of pool seats.
class PoolSeatPropDlg : public PoolPartPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 70;
  static constexpr int32_t kObjectHelpTopic = 255;
  explicit PoolSeatPropDlg(const std::vector<Object*>& selection);
  PoolSeatPropDlg(std::vector<Prop>* props, int32_t typeId);
};

// The page of pool stairs.
class PoolStairsPropDlg : public PoolPartPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 112;
  static constexpr int32_t kObjectHelpTopic = 256;
  explicit PoolStairsPropDlg(const std::vector<Object*>& selection);
  PoolStairsPropDlg(std::vector<Prop>* props, int32_t typeId);
};

}  // namespace caldrix
