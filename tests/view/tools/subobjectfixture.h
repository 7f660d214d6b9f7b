#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "objects/geometryservices.h"
#include "outline/shape.h"
#include "platform/input.h"
#include "transformfixture.h"
#include "view/snap/snapgeometryservices.h"
#include "view/tools/subselecttool.h"

namespace caldrix::test {

// A fixture kind with an editable outline that rebuilds its tessellation whenever it is
// changed, as real kinds do in their update; its points may be moved and, when told, raised.
class OutlineKind : public MovableObject {
 public:
  explicit OutlineKind(const ObjectRef& handle, int32_t typeId = kPatioTypeId)
      : MovableObject(handle, typeId) {}
  Shape* GetShape() override { return &shape; }
  bool AllowsPointDrag() override { return canMove; }
  bool HasPointHeights() override { return canRaise; }
  // The outline's own sub-object rules, not the scene fixture's stand-ins.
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
  void MarkDirty(uint32_t bits) override {
    MovableObject::MarkDirty(bits);
    shape.UpdatePolyline(0, 0.0f);
  }

  std::vector<Point3> Positions() const {
    std::vector<Point3> out;
    for (const CurvePoint& point : shape.curves[0]->points) out.push_back(point.position);
    return out;
  }

  Shape shape;
  bool canMove = true;
  bool canRaise = false;
};

// A kind whose points can only be raised (as a height grid's).
class RaiseOnlyKind : public OutlineKind {
 public:
  explicit RaiseOnlyKind(const ObjectRef& handle) : OutlineKind(handle, kHeightGridTypeId) {
    canMove = false;
    canRaise = true;
  }
};

// The point-editing tools over the plan of the transform tools' fixture: outline objects on
// the ground, the program's geometry services installed, the scene in sub-object mode once a
// point tool is current.
class SubObjectToolTest : public TransformToolTest {
 protected:
  void SetUp() override {
    TransformToolTest::SetUp();
    SetGeometryServices(&geometry);
    ASSERT_TRUE(registry.AttachFactory(kPatioTypeId, &outlineCreator));
    ASSERT_TRUE(registry.AttachFactory(kHeightGridTypeId, &raiseOnlyCreator));
  }
  void TearDown() override {
    TransformToolTest::TearDown();
    SetGeometryServices(nullptr);
  }

  // A selected outline object of `typeId` through `points` (closed), its points unselected.
  OutlineKind* AddOutline(const std::vector<Point3>& points, int32_t typeId = kPatioTypeId,
                          bool closed = true) {
    auto* object = static_cast<OutlineKind*>(table.CreateObject(typeId));
    EXPECT_TRUE(object->shape.SetFromPoints(Matrix::Identity, points,
                                            std::vector<int32_t>(points.size(), 0), closed));
    object->shape.UpdatePolyline(0, 0.0f);
    Box3 box;
    for (const Point3& p : points) box.AddPoint(p);
    box.maxY += 1.0f;
    Place(object, box, Object::kDefaultRenderPriority);
    object->SetSelected(true);
    return object;
  }
  // The id of point `index` of the first curve.
  static int32_t Pt(int index) { return SubObjectId::Make(index, 0); }
  std::vector<SubObjectEntry> SubSelection() {
    std::vector<SubObjectEntry> out;
    scene->GetSelectedSubObjects(out);
    return out;
  }
  // The selected point indices of `object`'s first curve.
  std::vector<int> SelectedPoints(Object* object) {
    std::vector<int> out;
    for (const SubObjectEntry& entry : SubSelection()) {
      if (entry.object == object) out.push_back(SubObjectId::PointIndex(entry.id));
    }
    return out;
  }
  // Shift (or another key) held for the duration of one call.
  template <typename F>
  void With(int key, F&& action) {
    Hold(key);
    action();
    Let(key);
  }

  SnapGeometryServices geometry;
  TestCreatorOf<OutlineKind> outlineCreator{kPatioTypeId};
  TestCreatorOf<RaiseOnlyKind> raiseOnlyCreator{kHeightGridTypeId};
};

}  // namespace caldrix::test
