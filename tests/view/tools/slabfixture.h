#pragma once

#include <vector>

#include "foundation/subobjectid.h"
#include "objects/geometryservices.h"
#include "objects/typeids.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shape.h"
#include "transformfixture.h"

namespace caldrix::test {

// A fixture outline kind on the patio's id: a slab whose picks meet its box, whose outline is
// a square on the ground, and which can carry attached objects.
class SlabObject : public MovableObject {
 public:
  explicit SlabObject(const ObjectRef& handle) : MovableObject(handle, kPatioTypeId) {}
  Shape* GetShape() override { return &shape; }
  // Points and their selection are the outline's, as for every outline kind.
  void ListSubObjects(std::vector<int32_t>& ids) override { Object::ListSubObjects(ids); }
  bool IsSubObjectSelected(int32_t id) override { return Object::IsSubObjectSelected(id); }
  int32_t SelectSubObject(int32_t id, bool select) override {
    return Object::SelectSubObject(id, select);
  }
  void ClearSubSelection() override { Object::ClearSubSelection(); }
  bool HasEditableOutline() override { return Object::HasEditableOutline(); }
  Box2 GetSubObjectScreenRect(RenderPass& pass, int32_t id) override {
    return Object::GetSubObjectScreenRect(pass, id);
  }
  Shape shape;
};

// Positions of the outline's points in order.
inline std::vector<Point3> Positions(const Shape& shape) {
  std::vector<Point3> out;
  for (const CurvePoint& p : shape.curves[0]->points) out.push_back(p.position);
  return out;
}

// The tool manager over a plan with the outline services installed and a factory for slabs.
class SlabToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    SetGeometryServices(&geometry);
    ASSERT_TRUE(registry.AttachFactory(kPatioTypeId, &slabCreator));
  }
  void TearDown() override {
    TransformToolTest::TearDown();
    SetGeometryServices(nullptr);
  }
  // A slab `height` high on the square from..to (x and z).
  SlabObject* AddSlab(float from, float to, float height) {
    auto* object = static_cast<SlabObject*>(table.CreateObject(kPatioTypeId));
    const std::vector<Point3> square = {{from, 0, from}, {to, 0, from}, {to, 0, to}, {from, 0, to}};
    EXPECT_TRUE(
        object->shape.SetFromPoints(Matrix::Identity, square, std::vector<int32_t>(4, 0), true));
    object->shape.UpdatePolyline(0, 0.0f);
    Place(object, MakeBox(from, 0, from, to, height, to), Object::kDefaultRenderPriority);
    return object;
  }
  static int32_t PointId(int index) { return SubObjectId::Make(index, 0); }
  // The id of the outline point at (x, z); -1 when there is none.
  static int32_t PointAt(const Shape& shape, float x, float z) {
    const std::vector<Point3> points = Positions(shape);
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i].x == x && points[i].z == z) return PointId(static_cast<int>(i));
    }
    return -1;
  }

  OutlineGeometryServices geometry;
  TestCreatorOf<SlabObject> slabCreator{kPatioTypeId};
};

}  // namespace caldrix::test
