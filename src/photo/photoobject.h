#pragma once

#include <cstdint>
#include <string>

#include "objects/object.h"

namespace caldrix {

class BackPicture;
class ControlCreator;

// The base of every object placed over the photograph of a photo design. Photo objects lie in
// the ground plane of the photo frame (x across the picture, z up it) and are drawn over the
// photograph in the order of their render priority. UI thread only.
class PhotoObject : public Object {
 public:
  static constexpr int32_t TypeId = kPhotoObjectTypeId;

  explicit PhotoObject(const ObjectRef& handle);

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Photo objects are flat pictures: nothing builds on them.
  int32_t GetSurfaceDepth() override { return 0; }
  // The 3D views show a flat photo object on the photograph standing behind the design
  // (PhotoCamera::BackdropMatrix): it is culled there. Kinds standing on the ground keep
  // their own.
  Box3 GetRenderBox() override;
  uint32_t GetUpdatePriority() override { return updatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetUpdatePriority(uint32_t priority) override { updatePriority = priority; }
  void SetRenderPriority(uint32_t priority) override { renderPriority = priority; }

  // The photograph of the open design (null when none is installed), which photo objects
  // show parts of and whose frame they lie in.
  static BackPicture* Photo();
  static void SetPhoto(BackPicture* picture);

  static constexpr uint32_t kDefaultUpdatePriority = 0x04FFFFFF;
  static constexpr uint32_t kDefaultRenderPriority = 0x7EFFFFFF;
  uint32_t updatePriority = kDefaultUpdatePriority;
  uint32_t renderPriority = kDefaultRenderPriority;
};

ControlCreator& GetCreatorPhotoObject();
// Builds the property rows every photo object starts from (once).
void BuildPhotoObjectPropTemplate();

}  // namespace caldrix
