/*
 * Ties the plan text tool's placing to the photo text's type and creation template.
 */
#include "photo/phototexttool.h"

#include "objects/proptemplates.h"
#include "photo/phototext.h"

namespace caldrix {

int32_t AddPhotoTextTool::GetObjectTypeId() { return PhotoText::TypeId; }

std::vector<Prop>& AddPhotoTextTool::GetDefaultProps() { return KindTemplate<PhotoText>(); }

}  // namespace caldrix
