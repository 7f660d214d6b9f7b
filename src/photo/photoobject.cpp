#include "photo/photoobject.h"

#include <algorithm>

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/typetable.h"
#include "persist/persiststream.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "render/device/renderpass.h"

namespace caldrix {

namespace {

BackPicture* g_photo = nullptr;

class CreatorPhotoObject : public ControlCreator {
 public:
  // Abstract: only its kinds are made.
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return PhotoObject::TypeId; }
  const char* GetTypeName() const override { return "PhotoObject"; }
  void BuildPropTemplate() override { BuildPhotoObjectPropTemplate(); }
};

}  // namespace

PhotoObject::PhotoObject(const ObjectRef& handle) : Object(handle) {}

BackPicture* PhotoObject::Photo() { return g_photo; }
void PhotoObject::SetPhoto(BackPicture* picture) { g_photo = picture; }

Box3 PhotoObject::GetRenderBox() {
  Box3 box = GetBox3();
  const RenderPass* pass = CurrentPass();
  if (!g_photo || !pass || pass->kind == kPassPlan || box.IsEmpty()) return box;
  // A little in front of the flat box too: what lies over the photograph is lifted to the eye.
  box.minY = std::min(box.minY, 0.0f);
  box.maxY = std::max(box.maxY, 1.0f);
  box.Transform(PhotoCamera::OfDesign().BackdropMatrix(BackPicture::kBackdropDistance));
  return box;
}

void PhotoObject::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteUInt("RenderPriority", renderPriority);
  stream.WriteUInt("UpdatePriority", updatePriority);
}

void PhotoObject::Load(PersistStream& stream) {
  Object::Load(stream);
  stream.ReadUInt("RenderPriority", renderPriority);
  stream.ReadUInt("UpdatePriority", updatePriority);
}

void BuildPhotoObjectPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(PhotoObject::TypeId);
  if (!props.empty()) return;
  // The title first: a template is built once, and an empty one would be built again.
  props.push_back(MakeTemplateTitle(KindDisplayName("PhotoObject")));
  AppendObjectTemplate(props);
  RegisterPropTemplate(PhotoObject::TypeId, &props);
}

ControlCreator& GetCreatorPhotoObject() {
  static CreatorPhotoObject creator;
  return creator;
}

}  // namespace caldrix
