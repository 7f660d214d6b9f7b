#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/box3.h"
#include "objects/object.h"

namespace caldrix {

class ControlCreator;

// A design object without geometry of its own that binds its members (groups included) so
// that they are selected, highlighted and deleted as one. Membership is recorded on both
// sides: the group lists each member's handle and each member's group reference names the
// group. A member that no longer resolves, or that names another group, is dropped at the
// next Update. UI thread only.
class Group : public Object {
 public:
  static constexpr int32_t TypeId = kGroupTypeId;
  static constexpr uint32_t kUpdatePriority = 0x1A000000;
  // Bits the factory clears from the default flags: groups neither receive nor cast shadows,
  // have no materials list and no plan shadow of their own.
  static constexpr uint32_t kClearedFlags =
      kCapReceiveShadows | kCapCastShadows | kCapMaterialsList | kCapPlanShadow;

  explicit Group(const ObjectRef& handle);

  // ---- Membership --------------------------------------------------------------------
  // Every resolving member names this group; the group is rebuilt.
  void AttachMembers();
  // Every resolving member is in no group; the group is rebuilt.
  void DetachMembers();
  // Union of the resolving members' boxes (invalid boxes skipped); the zero box when no
  // member resolves.
  void ComputeBounds();
  // Appends every resolving member of `members` and, for members that are groups, their
  // members, depth first in member order.
  static void CollectMembers(const std::vector<ObjectRef>& members, std::vector<Object*>& out);

  // ---- Object ------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Group"; }
  // Base keys, then "Count" and per member "Index" and "Magic".
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  bool IsValidAfterLoad() override { return !members.empty(); }
  // Drops members that left the group (nested groups first brought up to date), then
  // recomputes the bounds.
  void Update() override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  // Selects or deselects the whole nesting: the group it belongs to and every member.
  void SetSelected(bool selected) override;
  void SetHighlighted(bool highlighted) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override { return box; }
  Box3 GetSelectionBox() override { return selectionBox; }
  Matrix GetXform() override { return Matrix::Identity; }
  // A group has no placement of its own; it only rebuilds.
  void SetXform(const Matrix&) override { MarkDirty(kDirtyFull); }
  int32_t GetObjectCount() override;
  // Only the selecting pick (mode 1) of a selected group hits the group itself.
  bool AcceptsPick(PickRecord& pick) override;
  int32_t SetGroup(Object* group) override;

  std::vector<ObjectRef> members;
  Box3 box;
  Box3 selectionBox;
};

// The factory of Group, for the application's registration list.
ControlCreator& GetCreatorGroup();

}  // namespace caldrix
