#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
// move. Plants' lock and hide state governs the tool. The designer kinds give what differs as a
// TreeDesignerKind. UI thread only.
class AddTreeDesignerTool : public AddPreviewTool {
 public:
  static constexpr uint32_t kPickMask = 0x40000;
  static constexpr int kPickMode = 2;

  // What differs between the designer kinds.
  struct TreeDesignerKind {
    int32_t commandId;
    int32_t typeId;
    // Where the library keeps the seeds the kind takes: the seed question starts there.
    std::string_view seedFolder;
    // The creator that builds the kind's property template.
    ControlCreator& (*creator)();
    // Gives a new designer the chosen seed file.
    void (*takeSeed)(Object& designer, const std::string& path);
  };

  AddTreeDesignerTool(int toolIndex, const TreeDesignerKind& kind)
      : AddPreviewTool(toolIndex), kind_(kind) {}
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
  int GetCommandId() override { return kind_.commandId; }

 protected:
  void FollowCursor() override { TrackPoint(); }

 private:
  TreeDesignerKind kind_;
};

}  // namespace caldrix
