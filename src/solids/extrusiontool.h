#pragma once

#include <cstdint>
#include <vector>

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "view/tools/addshapetool.h"

namespace caldrix {

// Places an extrusion: its outline is drawn point by point; a click back on the first of three
// or more points closes it, a right click ends it open. The points take the curve type chosen
// in the tool's panel. UI thread only.
class AddExtrusionTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 135;
  static constexpr int32_t kCommandText = 1561;
  static constexpr int kCursorEntry = 85;
  static constexpr uint32_t kPickMask = 0x40000;

  explicit AddExtrusionTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  uint32_t GetPickMask() override { return kPickMask; }
  int32_t GetPointType() override;
  // Fewer than two points make nothing.
  void Finish(bool closed) override;
  // The new object made from the entered points, not yet in the design; null when it cannot
  // be made.
  virtual Object* CreateFromPoints(bool closed);
  // The template row of the curve type for new points.
  virtual int32_t GetPointTypeRow() const;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 protected:
  // A new `Kind` (an extrusion or a solid drawn as one) through the entered points, not yet
  // in the design; null when it cannot be made.
  template <class Kind>
  Kind* CreateKind(bool closed) {
    Kind* made = NewObjectOf<Kind>();
    if (made) made->InitFromPoints(points_, pointTypes_, closed);
    return made;
  }
};

// A solid drawn as an extrusion's outline is (lathes, lofts): the tool names its kind and
// gives its own command text and cursor entry.
template <class Kind, class Self>
class AddExtrusionKindTool : public AddExtrusionTool {
 public:
  using AddExtrusionTool::AddExtrusionTool;

  int GetCommandId() override { return Self::kCommandText; }
  int32_t GetObjectTypeId() override { return Kind::TypeId; }
  std::vector<Prop>& GetDefaultProps() override { return GetPropTemplate(Kind::TypeId); }
  void SetCursor() override { SetCursorEntry(Self::kCursorEntry); }
  Object* CreateFromPoints(bool closed) override { return CreateKind<Kind>(closed); }
  int32_t GetPointTypeRow() const override { return Kind::kPointTypeRow; }
};

}  // namespace caldrix
