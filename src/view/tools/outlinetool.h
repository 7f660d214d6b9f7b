#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// What a tool that draws its kind point by point says about that kind: the command text of its
// undo step, its cursor and pick surfaces, the registered type it makes, the row of its
// settings that holds the point type, the fewest points that make an object, and the preview
// outline's polyline mode (Shape::UpdatePolyline's first argument); whether the preview lies at
// the first point's height (else at 0) and the point type where the settings have none.
struct OutlineToolKind {
  int32_t commandText = 0;
  int cursorEntry = 0;
  uint32_t pickMask = 0;
  int32_t typeId = 0;
  int32_t pointTypeRow = 0;
  size_t fewestPoints = 2;
  int previewMode = 0;
  bool previewAtFirstHeight = false;
  int32_t pointTypeFallback = 0;
};

// The creation tool of a kind drawn as one outline or line through the entered points, where
// the kind only has to say how the points become its object (FillFromPoints). The end of the
// drawing makes the object, one undoable step; fewer points than the kind needs make nothing.
// The preview is the plain polyline through the points. UI thread only.
class AddOutlineTool : public AddShapeTool {
 public:
  AddOutlineTool(int toolIndex, const OutlineToolKind& kind)
      : AddShapeTool(toolIndex), kind_(kind) {}

  // The new object from the entered points, closed or open as `closed` says, not yet in the
  // design; null below the kind's fewest points or when no object table is installed.
  Object* CreateFromPoints(bool closed = false);

  int GetCommandId() override { return kind_.commandText; }
  int32_t GetObjectTypeId() override { return kind_.typeId; }
  void SetCursor() override { SetCursorEntry(kind_.cursorEntry); }
  uint32_t GetPickMask() override { return kind_.pickMask; }
  // The point type row of the settings; the kind's fallback where it is missing or no number.
  int32_t GetPointType() override;
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 protected:
  // Fills `made` (a new object of the kind's type) from points_ and pointTypes_; false when it
  // is not of the kind, and it is then thrown away.
  virtual bool FillFromPoints(Object& made, bool closed) = 0;
  // The number in the settings row `id`; `fallback` where the row is missing or no number.
  double SettingNumber(int32_t id, double fallback);

 private:
  OutlineToolKind kind_;
};

}  // namespace caldrix
