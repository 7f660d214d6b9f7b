#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "view/tools/previewtool.h"

namespace caldrix {

class ControlCreator;

// Places a tree designer (the seed or plant designer): when the mouse first moves over a view
// it asks for a tree seed file, then a designer made from that seed follows the mouse over the
// surfaces, and a click adds it as one undoable step (with Ctrl held the tool stays and asks
// again for the next one). A cancelled question creates nothing and comes back with the next
// move. Plants' lock and hide state governs the tool. The designer kinds give what differs:
// their type, creator and how the seed is taken. UI thread only.
class AddTreeDesignerTool : public AddPreviewTool {
 public:
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  AddTreeDesignerTool(int toolIndex, int32_t commandId, int32_t designerTypeId)
      : AddPreviewTool(toolIndex), commandId_(commandId), designerTypeId_(designerTypeId) {}
  ~AddTreeDesignerTool() override;

  // Follows the point under the mouse: moves the preview there, or makes it first.
  void TrackPoint();
  // Asks for a seed file and, when one is chosen, makes the preview at `point`.
  void CreatePreview(const Point3& point);

  // ---- CreateTool ------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void CreatePropDlg() override;

  // ---- Tool ------------------------------------------------------------------------------
  int GetCommandId() override { return commandId_; }

 protected:
  void FollowCursor() override { TrackPoint(); }
  // The creator that builds the designer kind's property template.
  virtual ControlCreator& DesignerCreator() = 0;
  // Gives a new designer the chosen seed file.
  virtual void TakeSeed(Object& designer, const std::string& path) = 0;

 private:
  int32_t commandId_;
  int32_t designerTypeId_;
};

}  // namespace caldrix
