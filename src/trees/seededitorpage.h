#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objects/prop.h"
#include "panels/propdlg.h"

namespace caldrix {

class Object;
class SeedEditor;
struct HDTreeFoliage;
struct HDTreeStyle;

// The seed designer's page: the style and foliage lists kept in step with the selection, the
// rows enabled by the level switches and by what the selection allows, and the buttons that
// load and save seeds, edit the style list and copy and paste one style or one foliage slot
// through the clipboard. Every change runs as an undoable command. UI thread only.
class SeedEditorPropDlg : public PropDlg {
 public:
  static constexpr int32_t kHelpTopic = 9;

  // Over the selected designers.
  explicit SeedEditorPropDlg(const std::vector<Object*>& selection);
  // Over the creation tool's settings (not owned).
  SeedEditorPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~SeedEditorPropDlg() override;

  // The page that shows designers now, or null: the designers write their statistics into it.
  static SeedEditorPropDlg* OpenPanel();

  // The selected designer when it is the only selected object, else null.
  SeedEditor* Single() const;

  void CopyStyle();
  void PasteStyle();
  void CopyFoliage();
  void PasteFoliage();
  // Asks for a ".hdt" file and replaces every selected designer by a copy loaded from it.
  void LoadSeed();

  // The clipboard text of one style or one foliage slot: the key=value lines as UTF-16LE,
  // each ending in CR LF, with no byte-order mark.
  static std::vector<uint8_t> StyleBytes(const HDTreeStyle& style);
  static std::vector<uint8_t> FoliageBytes(const HDTreeFoliage& slot);
  // The style or slot such bytes hold; none when they hold no style (or slot) at their start.
  static std::optional<HDTreeStyle> StyleFromBytes(const std::vector<uint8_t>& bytes);
  static std::optional<HDTreeFoliage> FoliageFromBytes(const std::vector<uint8_t>& bytes);

  // ---- PropDlg ---------------------------------------------------------------------------
  int32_t GetHelpTopic() override { return kHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;
};

}  // namespace caldrix
