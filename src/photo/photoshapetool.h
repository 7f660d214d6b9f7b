#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// The base of the photo tools that take their object from points clicked on the photograph
// (masks, areas, edgings, retaining walls): points are picked on the photograph's ground, the
// preview is the plain line or outline through them, and the end of the drawing makes the
// object as one undoable step. A drawing that makes nothing (too few points, or open where the
// kind needs an outline) is dropped. The kind fills its object (FillFromPoints). UI thread only.
class AddPhotoShapeTool : public AddShapeTool {
 public:
  // `closedOnly`: only a closed outline of three points or more makes the object (else two
  // points, open or closed); the preview is drawn closed for such kinds.
  AddPhotoShapeTool(int toolIndex, int commandId, int32_t typeId, bool closedOnly)
      : AddShapeTool(toolIndex), commandId_(commandId), typeId_(typeId), closedOnly_(closedOnly) {}

  int GetCommandId() override { return commandId_; }
  int32_t GetObjectTypeId() override { return typeId_; }
  uint32_t GetPickMask() override { return 0; }
  int32_t GetPointType() override { return 0; }
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
  void Finish(bool closed) override;

 protected:
  // Fills `made` (a new object of the kind) from points_ and pointTypes_; false when it is not
  // of the kind.
  virtual bool FillFromPoints(Object& made, bool closed) = 0;

 private:
  int commandId_;
  int32_t typeId_;
  bool closedOnly_;
};

}  // namespace caldrix
