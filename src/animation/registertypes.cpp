/*
 * Connects the animation types to the program's registries, so that objects, property pages and
 * tools can be made from a type id or tool index. Character, TervaloCam, AnimObj and Picture each
 * get a creator, a page and a tool, while Butterfly and FishFood get a creator only. The
 * registries receive callbacks, so no page or tool is built here.
 */
#include "animation/registertypes.h"

#include <memory>
#include <vector>

#include "animation/animobj.h"
#include "animation/animobjpage.h"
#include "animation/animobjtool.h"
#include "animation/butterfly.h"
#include "animation/character.h"
#include "animation/characterpage.h"
#include "animation/fishfood.h"
#include "animation/charactertool.h"
#include "animation/picture.h"
#include "animation/picturepage.h"
#include "animation/picturetool.h"
#include "animation/tervalocam.h"
#include "animation/tervalocampage.h"
#include "animation/tervalocamtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterAnimation(CreatorRegistry& registry) {
  // The creator is handed over by address, so it has to outlive the registry's use of it.
  registry.AttachFactory(Character::TypeId, &GetCreatorCharacter());
  // A figure in a path-traced picture is its model as posed now.
  RegisterPtObjectSource(Character::TypeId, MakeModelsPtSource());
  AttachCreationPage(Character::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CharacterPropDlg(props, typeId);
  });
  // The key must equal the index the tool reports for itself; the callback passes on the index it
  // is given instead of repeating the constant.
  AttachToolFactory(AddCharacterTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCharacterTool>(index);
  });
  registry.AttachFactory(TervaloCam::TypeId, &GetCreatorTervaloCam());
  AttachCreationPage(TervaloCam::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new TervaloCamPropDlg(props, typeId);
  });
  AttachToolFactory(AddTervaloCamTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddTervaloCamTool>(index);
  });
  registry.AttachFactory(AnimObj::TypeId, &GetCreatorAnimObj());
  AttachCreationPage(AnimObj::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new AnimObjPropDlg(props, typeId);
  });
  AttachToolFactory(AddAnimObjTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddAnimObjTool>(index);
  });
  registry.AttachFactory(Picture::TypeId, &GetCreatorPicture());
  // Of the types attached here, just Character and Picture get a path tracer source, and each gets
  // one of its own.
  RegisterPtObjectSource(Picture::TypeId, MakeModelsPtSource());
  AttachCreationPage(Picture::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PicturePropDlg(props, typeId);
  });
  AttachToolFactory(AddPictureTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPictureTool>(index);
  });
  registry.AttachFactory(Butterfly::TypeId, &GetCreatorButterfly());
  registry.AttachFactory(FishFood::TypeId, &GetCreatorFishFood());
}

}  // namespace caldrix
