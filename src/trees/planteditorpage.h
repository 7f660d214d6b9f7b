#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "objects/prop.h"
#include "panels/propdlg.h"

namespace caldrix {

class Object;
class PlantEditor;
struct FoliageInfo;

// The plant designer's page: the age-and-season and foliage lists kept in step with the
// designer, the rows enabled by what the selection allows, the advanced foliage rows shown by
// their check, and the buttons that publish the plant, extract its seed, edit the foliage list
// and copy and paste one foliage entry through the clipboard. Every change runs as an undoable
// command. UI thread only.
class PlantEditorPropDlg : public PropDlg {
 public:
  static constexpr int32_t kHelpTopic = 9;

  explicit PlantEditorPropDlg(const std::vector<Object*>& selection);
  // Over the creation tool's settings (not owned).
  PlantEditorPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~PlantEditorPropDlg() override;

  // The page that shows designers now, or null.
  static PlantEditorPropDlg* OpenPanel();

  // The selected designer when it is the only selected object, else null.
  PlantEditor* Single() const;

  void CopyFoliage();
  void PasteFoliage();

  // The clipboard text of one foliage entry (UTF-16LE key=value lines, no byte-order mark),
  // and the entry such bytes hold: none unless they start with an entry.
  static std::vector<uint8_t> FoliageBytes(const FoliageInfo& entry);
  static std::optional<FoliageInfo> FoliageFromBytes(const std::vector<uint8_t>& bytes);

  // ---- PropDlg ---------------------------------------------------------------------------
  int32_t GetHelpTopic() override { return kHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;
};

}  // namespace caldrix
