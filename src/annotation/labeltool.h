#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annotation/cadannotation.h"
#include "foundation/math/point3.h"
#include "objects/rowvalues.h"
#include "view/tools/addshapetool.h"
#include "view/tools/placementpreview.h"

namespace caldrix {

class Object;

// What a label tool says about the labels it draws: its command (also the name of its undo
// step and its help text), its cursor, the kind it makes and the settings row of the point type.
struct LabelToolKind {
  int32_t commandId;
  int cursorEntry;
  int32_t typeId;
  int32_t pointTypeRow;
};

// The creation tool of the labels drawn as a leader point by point: the first click puts the
// arrow tip and makes a live label that follows the cursor with its last point; a right click,
// or a click near the first of three or more points, finishes it; Backspace takes the last
// point back (the label goes with the first), Esc drops it. The finished label lies on the
// ground (y = 0) and is one undoable step; with Ctrl held the tool stays for the next one.
// Concrete tools set the label up and may ask for its text. UI thread only.
class AddLabelTool : public AddShapeTool {
 public:
  AddLabelTool(int toolIndex, const LabelToolKind& kind) : AddShapeTool(toolIndex), kind_(kind) {}
  ~AddLabelTool() override;

  Object* preview() const { return preview_.get(); }

  // ---- AddShapeTool ----------------------------------------------------------------------
  int GetCommandId() override { return kind_.commandId; }
  int32_t GetObjectTypeId() override { return kind_.typeId; }
  void SetCursor() override { SetCursorEntry(kind_.cursorEntry); }
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override;
  void Finish(bool closed) override;
  void OnPointAdded() override;
  void RemoveLastPoint() override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  // Also drops the preview.
  void RestoreSelection() override;
  void Deactivate() override;
  void OnTick() override;
  // The cursor marker until the label exists (the label is its own feedback), then the snapping
  // marks; no rubber band over the label.
  void Render() override;

 protected:
  // Sets `label` up from `points` and `types` (the entered points, and while drawing the cursor
  // point too).
  virtual void SetUpLabel(Object& label, const std::vector<Point3>& points,
                          const std::vector<int32_t>& types) = 0;
  // Asks for the finished label's text; false drops the label and leaves the tool.
  virtual bool AskText(Object& /*label*/) { return true; }
  // The label from the entered points, and while not `final` the cursor point after them.
  void UpdatePreview(bool final);
  // Sets up a label of `Kind` (a text or plant label) from the points and the settings, with
  // the settings' text row (empty without one).
  template <typename Kind>
  void SetUpFromSettingsText(Object& label, const std::vector<Point3>& points,
                             const std::vector<int32_t>& types) {
    auto* made = dynamic_cast<Kind*>(&label);
    if (!made) return;
    std::vector<Prop>& values = GetDefaultProps();
    const std::string* value = FindRowValueOf(values, Kind::kTextProp);
    const std::string text = value ? *value : std::string{};
    made->SetupFromTool(points, types, &text, values);
  }

 private:
  LabelToolKind kind_;
  PlacementPreview preview_;
};

}  // namespace caldrix
