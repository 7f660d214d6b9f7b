#pragma once

#include <memory>

#include "accessories/translateaccessory.h"
#include "foundation/math/point3.h"
#include "objects/transformobj.h"
#include "view/tools/movetool.h"

namespace caldrix {

class Accessory;

// A drag of an accessory that may also turn it to face the surface it is dragged onto: the
// placement moves by the offset and the angles become the current ones; undoing puts the
// start placement and angles back.
class MoveAccessoryObj : public TranslateAccessory {
 public:
  explicit MoveAccessoryObj(Accessory& accessory);
  void Apply() override;

  // The angles the accessory takes; the start angles are TranslateAccessory::angles.
  Point3 currentAngles;
};

// A turn of an accessory by the rotate handle: it stays where it is and takes the current
// angles; undoing puts the start angles back.
class RotateAccessoryObj : public RotateObj {
 public:
  explicit RotateAccessoryObj(Accessory& accessory);
  void Apply() override;
  void Revert() override;

  Point3 startAngles;
  Point3 currentAngles;

 private:
  void Place(const Point3& angles);
};

// Tool 15, the move tool for one accessory that sticks to surfaces (the selection asks for it
// in place of the plain move): in the perspective view the accessory follows the surface under
// the pointer and turns to face it; other views move it on the plane. Its rotate handle turns
// the accessory about its own up axis (the heading in plan, the turn about the surface's normal
// in perspective). Enter offers the typed move.
class MoveAccessoryTool : public MoveTool {
 public:
  static constexpr int kToolIndex = 15;
  // A surface this close to the accessory's height is taken as that height while snapping.
  static constexpr float kHeightSnap = 3.0f;

  explicit MoveAccessoryTool(int toolIndex = kToolIndex) : MoveTool(toolIndex) {}

  std::unique_ptr<TransformObj> CreateRecord(Object& object) override;
  void UpdateRecord(TransformObj& record) override;

 private:
  void FollowSurface(MoveAccessoryObj& record);
};

}  // namespace caldrix
