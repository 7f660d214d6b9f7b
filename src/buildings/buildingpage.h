#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "panels/shapepropdlg.h"
#include "persist/objectref.h"

namespace caldrix {

class Building;

// The page of houses, over the selected houses or over the house tool's settings. Besides the
// shape page's point editing and the roof's plan look it keeps the houses' edit mode with six
// exclusive toggles: edit points, roof type, siding, corner trim, gutters and veneer; each but
// edit points selects its tool, and releasing one returns to the select tool. A refresh
// enables and shows the rows from the current values (houses built the old way, gutters,
// gables, veneer and its cap, the interior tab, trim colours, the upper pitch, the sidings)
// and releases a toggle whose tool is no longer current. UI thread only.
class BuildingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 193;
  static constexpr int32_t kToolHelpTopic = 33;
  static constexpr int32_t kSelectTool = 5;

  // One mode toggle: its row, the edit mode it sets and the tool it selects.
  struct ModeToggle {
    int32_t row;
    int32_t mode;
    int32_t tool;
  };
  static const std::array<ModeToggle, 5>& ModeToggles();

  explicit BuildingPropDlg(const std::vector<Object*>& selection);
  BuildingPropDlg(std::vector<Prop>* props, int32_t typeId);
  // Every selected house leaves its edit mode, unless the program is closing.
  ~BuildingPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  // ShapePropDlg::Create, then the material groups of the gable, interior and veneer rows.
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  // Releases the other mode toggles, then switches point editing.
  void ToggleEditPoints() override;
  void OnControlNotify(int32_t id) override;

  // Gives every selected house edit mode `mode`.
  void SetEditMode(int32_t mode);
  // Presses or releases the toggle of `toggle` (one of ModeToggles) as a click does.
  void ToggleMode(const ModeToggle& toggle);
  // Fills the siding list with the houses' siding names; `tab` is the shown siding (-1 for
  // none). False when the houses show different sidings or one shows a disabled one.
  bool UpdateSidingTabs(int32_t& tab);

 protected:
  // The tool manager's current tool and the selection of a tool; a test watches them.
  virtual int32_t CurrentTool();
  virtual void SelectTool(int32_t index);

 private:
  std::vector<Building*> Buildings() const;
  // The edit mode the toggles show: point editing, else the first house's mode while its tool
  // is current, else none.
  int32_t CurrentMode(bool legacy);
  void UpdateModeToggles(int32_t mode, bool legacy);
  void UpdateGutterAndTrimRows(bool legacy);
  void UpdateSidingRows(bool legacy);
  void UpdateVeneerRows(bool legacy);
  void UpdateInteriorRows(bool legacy);

  std::vector<std::unique_ptr<MaterialSubPage>> groups_;
  std::vector<ObjectRef> houseRefs_;
};

}  // namespace caldrix
