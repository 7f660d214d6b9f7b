#include "photo/registertypes.h"

#include <memory>

#include "objects/creatorregistry.h"
#include "photo/photodesign.h"
#include "photo/photomask.h"
#include "photo/photomasktool.h"
#include "photo/photoobject.h"
#include "photo/photoplant.h"
#include "photo/photoplanttool.h"
#include "photo/photoregion.h"
#include "photo/photoregiontool.h"
#include "photo/photoshape.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPhoto(CreatorRegistry& registry) {
  registry.AttachFactory(PhotoObject::TypeId, &GetCreatorPhotoObject());
  registry.AttachFactory(PhotoShape::TypeId, &GetCreatorPhotoShape());
  registry.AttachFactory(PhotoMask::TypeId, &GetCreatorPhotoMask());
  AttachToolFactory(AddPhotoMaskTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoMaskTool>(index);
  });
  registry.AttachFactory(PhotoRegion::TypeId, &GetCreatorPhotoRegion());
  AttachToolFactory(AddPhotoRegionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoRegionTool>(index);
  });
  registry.AttachFactory(PhotoDesign::TypeId, &GetCreatorPhotoDesign());
  registry.AttachFactory(PhotoPlant::TypeId, &GetCreatorPhotoPlant());
  AttachToolFactory(AddPhotoPlantTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoPlantTool>(index);
  });
}

}  // namespace caldrix
