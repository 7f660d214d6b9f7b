#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/box3.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "photo/photoobject.h"

namespace caldrix {

class ControlCreator;

// A photo object with a closed outline drawn over the photograph: the base of masks, areas
// and pictures. The outline lies in the ground plane; its points are edited with the point
// tools. An outline of fewer than 3 points shows and picks nothing. UI thread only.
class PhotoShape : public PhotoObject {
 public:
  static constexpr int32_t TypeId = kPhotoShapeTypeId;
  static constexpr int32_t kVersion = 100;

  explicit PhotoShape(const ObjectRef& handle);

  // The new object of a creation tool: a closed outline through `points`.
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types);
  // At least 3 points in a closed outline.
  bool HasValidOutline() const;

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  Box3 GetBox3() override { return bounds; }
  // The outline's placement: moves, turns and scales change it, the points stay.
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  Shape* GetShape() override { return &shape; }
  // Ground picks reach the outline's inside.
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  Shape shape{0};
  Box3 bounds;

 protected:
  // The outline and its edit points over the drawing, while the object may be edited.
  void DrawEditOverlay();

  // How far in front of the ground the shape's pick is offered (inches): photo objects lie over
  // every ground area; kinds drawn over embedded designs are offered in front of them too.
  float pickLift_ = 0.02f;
};

ControlCreator& GetCreatorPhotoShape();
void BuildPhotoShapePropTemplate();

}  // namespace caldrix
