/*
 * Connects the accessory family to the tables through which the program creates and edits objects.
 * Object types are entered by type id, with a creator and, where they have one, a settings page
 * and a path tracer source; tools are entered by tool index. Effects that models ask for by type
 * name go through EffectLib, which is given MakeSoundEffect() for sounds. The tables receive
 * pointers and callbacks, so nothing is placed in a design here.
 */
#include "accessories/registertypes.h"

#include <memory>

#include "accessories/accessory.h"
#include "accessories/accessorypage.h"
#include "accessories/accessorypathtrace.h"
#include "accessories/accessoryplacement.h"
#include "accessories/accessorytool.h"
#include "accessories/moveaccessorytool.h"
#include "accessories/partobj.h"
#include "accessories/partpage.h"
#include "accessories/parttool.h"
#include "accessories/sprinklerhead.h"
#include "accessories/sprinklerheadpage.h"
#include "accessories/sprinklerheadtool.h"
#include "accessories/sprinklerline.h"
#include "accessories/sprinklerlinepage.h"
#include "accessories/sprinklerlinetool.h"
#include "environment/effectlib.h"
#include "environment/fireeffect.h"
#include "environment/particleemitter.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "scene/placement.h"
#include "scene/soundeffect.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

// One function serves whatever index it is attached under, since the index is passed on to the
// tool.
std::unique_ptr<Tool> MakeAccessoryTool(int toolIndex) {
  return std::make_unique<AddAccessoryTool>(toolIndex);
}

// The positional sounds of models' "fx_" parts (definitions of type "Sound").
Effect* MakeSoundEffect(const EffectDef& definition, const Point3& point, const Point3&,
                        Object* owner) {
  // Without an object table, or when the created object is not a SoundEffect, the result is null
  // and the model part stays silent.
  ObjectTable* table = GetObjectTable();
  auto* sound =
      dynamic_cast<SoundEffect*>(table ? table->CreateObject(SoundEffect::TypeId) : nullptr);
  if (!sound) return nullptr;
  sound->name = definition.name;
  // Name and owner are set before Init() receives the definition's keys and the position. The
  // direction parameter is unnamed because a sound has no use for it.
  sound->SetOwner(owner);
  sound->Init(definition.keys, point);
  return sound;
}

}  // namespace

void RegisterAccessories(CreatorRegistry& registry) {
  registry.AttachFactory(Accessory::TypeId, &GetCreatorAccessory());
  AttachCreationPage(Accessory::TypeId, &MakeAccessoryCreationPage);
  RegisterPtObjectSource(Accessory::TypeId, MakeAccessoryPtSource());
  SetPlacementModels(&AccessoryPlacementModels());
  AttachToolFactory(AddAccessoryTool::kToolIndex, &MakeAccessoryTool);
  AttachToolFactory(MoveAccessoryTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<MoveAccessoryTool>(index);
  });
  registry.AttachFactory(PartObj::TypeId, &GetCreatorPartObj());
  // Parts are path traced with the same kind of source as accessories, but registered under their
  // own type id.
  RegisterPtObjectSource(PartObj::TypeId, MakeAccessoryPtSource());
  // This page constructor takes a row list and a type id and edits settings; placed parts get
  // their page from PartObj::CreatePropDlg() instead.
  AttachCreationPage(PartObj::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PartPropDlg(props, typeId);
  });
  AttachToolFactory(AddPartTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPartTool>(index);
  });
  // The effects that accessories make from their models' "fx_" parts.
  registry.AttachFactory(ParticleEmitter::TypeId, &GetCreatorParticleEmitter());
  registry.AttachFactory(FireEffect::TypeId, &GetCreatorFireEffect());
  registry.AttachFactory(SprinklerLine::TypeId, &GetCreatorSprinklerLine());
  AttachCreationPage(SprinklerLine::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new SprinklerLinePropDlg(props, typeId);
                     });
  AttachToolFactory(AddSprinklerLineTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddSprinklerLineTool>(index);
  });
  registry.AttachFactory(SprinklerHead::TypeId, &GetCreatorSprinklerHead());
  RegisterPtObjectSource(SprinklerHead::TypeId, MakeSprinklerHeadPtSource());
  AttachCreationPage(SprinklerHead::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new SprinklerHeadPropDlg(props, typeId);
                     });
  AttachToolFactory(AddSprinklerHeadTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddSprinklerHeadTool>(index);
  });
  // MakeSoundEffect() asks the object table for this type, so the creator and the "Sound" effect
  // type belong together.
  registry.AttachFactory(SoundEffect::TypeId, &GetCreatorSoundEffect());
  EffectLib::RegisterType("Sound", &MakeSoundEffect);
}

}  // namespace caldrix
