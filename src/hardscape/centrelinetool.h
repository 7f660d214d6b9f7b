#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

class Object;

// The creation tool of a kind drawn along its centre line (paths, roads): each click adds a
// point, a right click ends it (two points at least); the outline is the line widened by the
// kind's width. The kind gives the width and makes its object from the outline. UI thread only.
class AddCentrelineTool : public AddShapeTool {
 public:
  static constexpr size_t kMinPoints = 2;

  explicit AddCentrelineTool(int toolIndex);

  // Commits the kind's object of the drawn line under the tool's command name.
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 protected:
  // The width of the new object from the settings (0 when it has none).
  virtual float CentrelineWidth() = 0;
  // The kind's object of the drawn line (closed: back to its start), not yet in the design;
  // null when it cannot be made.
  virtual Object* MakeCentrelineObject(bool closed) = 0;
  // The drawn centre line (closed: back to its start) with every point typed, and its outline
  // built; false with fewer than kMinPoints points.
  bool TakeCentreline(bool closed, std::vector<Point3>& centre, std::vector<int32_t>& types);
  // The outline of a centre line into outlinePoints_ and outlineTypes_: by default the line
  // widened by CentrelineWidth along its whole length.
  virtual void BuildOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types);

  std::vector<Point3> outlinePoints_;
  std::vector<int32_t> outlineTypes_;
};

}  // namespace caldrix
