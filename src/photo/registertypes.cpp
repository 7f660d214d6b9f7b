/*
 * Connects the photo object kinds to three lookups: the registry ties a type id to the factory of
 * that kind, AttachToolFactory ties a tool index to a function that makes the tool, and
 * AttachCreationPage ties a type id to a function that makes its property dialog. Tools and
 * dialogs are not built here; they come into being when their function is called. A kind with a
 * factory alone can still be made by its type id, but gets no tool or dialog from this code.
 */
#include "photo/registertypes.h"

#include <memory>

#include "accessories/accessorypage.h"
#include "lights/lightpage.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "panels/shapepropdlg.h"
#include "photo/photoaccessory.h"
#include "photo/photoaccessorytool.h"
#include "photo/photodesign.h"
#include "photo/photoedging.h"
#include "photo/photoedgingpage.h"
#include "photo/photoedgingtool.h"
#include "photo/photolight.h"
#include "photo/photolighttool.h"
#include "photo/photomask.h"
#include "photo/photomasktool.h"
#include "photo/photoobject.h"
#include "photo/photopicture.h"
#include "photo/photopicturetool.h"
#include "photo/photoplant.h"
#include "photo/photoplanttool.h"
#include "photo/photoregion.h"
#include "photo/photoregiontool.h"
#include "photo/photoretwall.h"
#include "photo/photoretwalltool.h"
#include "photo/photoshape.h"
#include "photo/phototext.h"
#include "photo/phototexttool.h"
#include "plan/cadtextpage.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPhoto(CreatorRegistry& registry) {
  // The creators are handed over by address, so they have to live as long as the registry may use
  // them. PhotoObject and PhotoShape get a factory and no tool.
  registry.AttachFactory(PhotoObject::TypeId, &GetCreatorPhotoObject());
  registry.AttachFactory(PhotoShape::TypeId, &GetCreatorPhotoShape());
  registry.AttachFactory(PhotoMask::TypeId, &GetCreatorPhotoMask());
  // The function captures nothing and takes the index as its argument, so each call makes a new
  // tool; the unique_ptr hands its ownership to the caller.
  AttachToolFactory(AddPhotoMaskTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoMaskTool>(index);
  });
  registry.AttachFactory(PhotoRegion::TypeId, &GetCreatorPhotoRegion());
  AttachToolFactory(AddPhotoRegionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoRegionTool>(index);
  });
  registry.AttachFactory(PhotoDesign::TypeId, &GetCreatorPhotoDesign());
  registry.AttachFactory(PhotoPicture::TypeId, &GetCreatorPhotoPicture());
  AttachToolFactory(AddPhotoPictureTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoPictureTool>(index);
  });
  registry.AttachFactory(PhotoEdging::TypeId, &GetCreatorPhotoEdging());
  AttachToolFactory(AddPhotoEdgingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoEdgingTool>(index);
  });
  // Unlike a tool, a dialog is returned as a plain pointer from new, so whoever calls the function
  // takes charge of it.
  AttachCreationPage(PhotoEdging::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PhotoEdgingPropDlg(props, typeId);
  });
  registry.AttachFactory(PhotoRetWall::TypeId, &GetCreatorPhotoRetWall());
  AttachToolFactory(AddPhotoRetWallTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoRetWallTool>(index);
  });
  AttachCreationPage(PhotoRetWall::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       // PhotoRetWall uses the general shape dialog, told which property ids hold
                       // its edit points and shape options; the other three places get -1. The
                       // places are told apart by position only, so their order matters.
                       return new ShapePropDlg(props, typeId, -1, -1, PhotoRetWall::kEditPointsProp,
                                               PhotoRetWall::kShapeOptionsProp, -1);
                     });
  registry.AttachFactory(PhotoPlant::TypeId, &GetCreatorPhotoPlant());
  AttachToolFactory(AddPhotoPlantTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoPlantTool>(index);
  });
  registry.AttachFactory(PhotoAccessory::TypeId, &GetCreatorPhotoAccessory());
  AttachToolFactory(AddPhotoAccessoryTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoAccessoryTool>(index);
  });
  AttachCreationPage(PhotoAccessory::TypeId, &MakeAccessoryCreationPage);
  registry.AttachFactory(PhotoLight::TypeId, &GetCreatorPhotoLight());
  AttachToolFactory(AddPhotoLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoLightTool>(index);
  });
  AttachCreationPage(PhotoLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new LightPropDlg(props, typeId);
  });
  registry.AttachFactory(PhotoText::TypeId, &GetCreatorPhotoText());
  AttachToolFactory(AddPhotoTextTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPhotoTextTool>(index);
  });
  // The dialog class is the one plan text uses: here it is built from a property list and a type
  // id, in CadText::CreatePropDlg from a selection. A change to it reaches both kinds.
  AttachCreationPage(PhotoText::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CadTextPropDlg(props, typeId);
  });
}

}  // namespace caldrix
