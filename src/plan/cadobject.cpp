/*
 * Gives plan objects their common behaviour: the constructor turns off the flags they must not
 * have, Save and Load carry the draw order, and ShowsSelectionFrame decides for the subclasses
 * whether editing feedback is drawn. The top byte of RenderPriority is the plan band and the lower
 * three bytes are the order inside it.
 */
#include "plan/cadobject.h"

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

class CreatorCadObject : public ControlCreator {
 public:
  // Abstract: every plan drawing is made by its own kind's factory.
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return CadObject::TypeId; }
  const char* GetTypeName() const override { return "CadObject"; }
  void BuildPropTemplate() override { BuildObjectPropTemplate(); }
};

constexpr uint32_t kGroupByte = 0xFF000000u;

}  // namespace

ControlCreator& GetCreatorCadObject() {
  static CreatorCadObject creator;
  return creator;
}

CadObject::CadObject(const ObjectRef& handle) : Object(handle) {
  flags &= ~kClearedFlags;
  const uint32_t adv = advFlags & ~kAdvShowInPerspective;
  // Marks the object dirty only if the bit was really set.
  if (adv != advFlags) {
    advFlags = adv;
    MarkDirty(kDirtyFull);
  }
  viewMask = kPlanViewMask;
}

void CadObject::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteUInt("RenderPriority", RenderPriority);
}

void CadObject::Load(PersistStream& stream) {
  Object::Load(stream);
  // A stored 0x02000005 becomes 0x15000005: the order within the band survives, a foreign band
  // does not.
  stream.ReadUInt("RenderPriority", RenderPriority);
  // Whatever the file said, a plan object draws in the plan band.
  RenderPriority = (RenderPriority & ~kGroupByte) | kPlanRenderGroup;
}

bool CadObject::ShowsSelectionFrame() {
  SceneServices& scene = GetSceneServices();
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan || scene.GetRenderMode() != 1 || scene.IsWalkthrough())
    return false;
  if (group.Index != -1) return false;
  if (IsInChange() && !scene.GetSubObjectMode()) return false;
  return IsSelected() || (flags & kHighlighted) != 0;
}

void CadObject::AssignRenderPriority() {
  // The cast gives null when the services are not a Scene, and the priority then stays as it was.
  if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
    RenderPriority = scene->Objects().GetNextRenderPriority(kPlanRenderGroup);
}

}  // namespace caldrix
