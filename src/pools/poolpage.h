#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class MaterialSubPage;
class Pool;

// The page of swimming pools, over the selected pools or over the creation tool's settings:
// the shape page with the finish, wall, coping and tile materials and exclusive edit toggles
// (outline points, coping edges and wall designs with the pool edge tools, depth points). It owns the
// pools' edit mode: every refresh brings each selected pool's mode in step with the toggles,
// the current tool and the scene's point-editing mode, and keeps the coping, tile and steam
// rows enabled only where they apply. UI thread only.
class PoolPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 317;
  static constexpr int32_t kToolHelpTopic = 97;

  explicit PoolPropDlg(const std::vector<Object*>& selection);
  PoolPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~PoolPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  void ToggleEditPoints() override;
  // "Calculate": with exactly one pool selected, measures it and shows the read-outs.
  void OnCalculate();

  // The edit mode the page stands for now (see the class comment).
  int32_t EffectiveMode();

 private:
  void SetEditModes(int32_t mode);
  // The point toggles: `id` is the outline's or the depth profile's, `mode` 1 or 4.
  void TogglePointEditing(int32_t id, int32_t mode);
  // The edge toggles: `id` the coping's or the wall design's, with its mode and tool.
  void ToggleEdgeEditing(int32_t id, int32_t mode, int tool);
  void SetToggle(int32_t id, int32_t state);
  int32_t ToggleState(int32_t id);
  bool AnyPool(bool (*test)(const Pool&)) const;
  bool Ticked(int32_t id);
  void UpdatePointRows(int32_t mode);
  void UpdateCopingRows(int32_t mode);

  std::unique_ptr<MaterialSubPage> copingPage_;
  std::unique_ptr<MaterialSubPage> tilePage_;
  std::unique_ptr<MaterialSubPage> negEdgePage_;
};

}  // namespace caldrix
