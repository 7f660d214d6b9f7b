#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "view/tools/createtool.h"

namespace caldrix {

// Places a plant designer: when the mouse first moves over a view it asks for a tree seed file,
// then a designer made from that seed follows the mouse over the surfaces, and a click adds
// it as one undoable step (with Ctrl held the tool stays and asks again for the next one). A
// cancelled question creates nothing and comes back with the next move. Plants' lock and hide
// state governs the tool. UI thread only.
class AddPlantEditorTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 113;
  static constexpr int32_t kCommandId = 1601;
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  explicit AddPlantEditorTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}
  ~AddPlantEditorTool() override;

  // Follows the point under the mouse: moves the preview there, or makes it first.
  void TrackPoint();
  // Asks for a seed file and, when one is chosen, makes the preview at `point`.
  void CreatePreview(const Point3& point);
  Object* preview() const { return preview_; }

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void CreatePropDlg() override;
  void RestoreSelection() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return kCommandId; }
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;

 private:
  Object* preview_ = nullptr;
};

}  // namespace caldrix
