#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class MaterialSubPage;

// The page of pool walls, over the selected walls or over the creation tool's settings: the
// shape page with point editing, the coping look, the wall and tile materials, and the
// coping-editing toggle that hands clicks on edges to the coping tool. It keeps the coping and
// tile rows enabled only where they apply and every selected wall's edit mode in step with
// its toggles. UI thread only.
class PoolWallPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 257;
  static constexpr int32_t kToolHelpTopic = 71;

  explicit PoolWallPropDlg(const std::vector<Object*>& selection);
  PoolWallPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~PoolWallPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  void ToggleEditPoints() override;

  MaterialSubPage* tileMaterialPage() const { return tilePage_.get(); }

 private:
  // The editing mode the page shows: 1 points, 2 coping edges, 0 neither.
  int32_t EditingMode();
  void SetEditModes(int32_t mode);
  void ToggleEditCoping();
  void SetToggle(int32_t id, int32_t state);
  // Whether any selected wall has coping kind `kind`.
  bool AnyCoping(int32_t kind) const;
  // The check box of `id` is ticked (for every selected wall).
  bool Ticked(int32_t id);

  std::unique_ptr<MaterialSubPage> tilePage_;
};

}  // namespace caldrix
