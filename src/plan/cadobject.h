#pragma once

#include <cstdint>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"

namespace caldrix {

class ControlCreator;

// The base of every drawing and annotation of the plan: it keeps the box the subclass
// refreshes in its update, a draw order inside the plan band of the scene's render order, and
// the display height and opacity that a containing symbol imposes while it draws its parts.
// Plan objects are left out of the perspective, the material list and the snow, and are
// drawn only in the interactive, final and plant-picture passes. Never created by itself.
// UI thread only.
class CadObject : public Object {
 public:
  static constexpr int32_t TypeId = kCadObjectTypeId;
  // Plan objects are updated after the design's other objects.
  static constexpr uint32_t kPlanUpdatePriority = 0x19000000;
  // The band of the render order every plan object draws in (its top byte), and the value an
  // object has until a tool or its file gives it one: the middle, so that drawings created
  // later lie above it.
  static constexpr uint32_t kPlanRenderGroup = 0x15000000;
  static constexpr uint32_t kUnsetRenderPriority = 0x157FFFFF;
  // The display elevation while no containing object sets one.
  static constexpr float kNoDisplayElevation = 9999999.0f;
  // The object flags a plan object clears (perspective shadows, show in perspective, the
  // material list, snow) and the view mask it keeps (interactive, final, plant pictures).
  static constexpr uint32_t kClearedFlags = 0x2 | 0x4 | 0x10000 | 0x20000 | 0x100000 | 0x200000;
  static constexpr uint32_t kPlanViewMask = 0x403;

  explicit CadObject(const ObjectRef& handle);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadObject"; }
  // The Object keys, then "RenderPriority". A subclass that writes the Object keys itself
  // writes "RenderPriority" right after them, where Load looks for it.
  void Save(PersistStream& stream) override;
  // The Object keys, then "RenderPriority" when present (else the value held before stays);
  // either way the top byte is forced into the plan band.
  void Load(PersistStream& stream) override;
  uint32_t GetUpdatePriority() override { return kPlanUpdatePriority; }
  uint32_t GetRenderPriority() override { return RenderPriority; }
  // Stored as given: the draw-order commands move priorities within the band.
  void SetRenderPriority(uint32_t priority) override { RenderPriority = priority; }
  Box3 GetBox3() override { return Bounds; }
  Matrix GetXform() override { return Matrix::Identity; }

  // Whether the current pass draws the object's selection frame and editing feedback: only
  // in an on-screen plan pass outside the walkthrough, for an object in no group that is
  // selected or under the pointer, and while it is being changed only in point-editing mode.
  virtual bool ShowsSelectionFrame();
  // Puts the object above every plan drawing of the open design (the scene's next priority
  // of the plan band); without an open design the priority stays.
  virtual void AssignRenderPriority();

  // ---- Fields -----------------------------------------------------------------------------
  Box3 Bounds;  // kept by the subclass's update; empty until then
  uint32_t RenderPriority = kUnsetRenderPriority;
  // Set by a containing symbol just before it draws this part; never saved.
  float DisplayElevation = kNoDisplayElevation;
  float DisplayOpacity = 1.0f;
};

// The factory of the abstract plan base: it answers the kind's id and name, creates nothing
// and has the plain Object property template.
ControlCreator& GetCreatorCadObject();

}  // namespace caldrix
