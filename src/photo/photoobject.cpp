#include "photo/photoobject.h"

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"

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
  props.push_back(MakeTemplateTitle("PhotoObject"));
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  RegisterPropTemplate(PhotoObject::TypeId, &props);
}

ControlCreator& GetCreatorPhotoObject() {
  static CreatorPhotoObject creator;
  return creator;
}

}  // namespace caldrix
