#include "photo/phototexttool.h"

#include "objects/proptemplates.h"
#include "photo/phototext.h"

namespace caldrix {

int32_t AddPhotoTextTool::GetObjectTypeId() { return PhotoText::TypeId; }

std::vector<Prop>& AddPhotoTextTool::GetDefaultProps() {
  PhotoText::BuildPropTemplate();
  return GetPropTemplate(PhotoText::TypeId);
}

}  // namespace caldrix
