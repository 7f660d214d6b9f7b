#include "photo/photoaccessorytool.h"

#include "accessories/accessorytool.h"
#include "objects/proptemplates.h"
#include "photo/photoaccessory.h"
#include "scene/placement.h"

namespace caldrix {

AddPhotoAccessoryTool::~AddPhotoAccessoryTool() = default;

int32_t AddPhotoAccessoryTool::GetObjectTypeId() { return PhotoAccessory::TypeId; }

std::vector<Prop>& AddPhotoAccessoryTool::GetDefaultProps() {
  // The kind's template itself: the model wizard sets its model row for the next accessory.
  PhotoAccessory::BuildPropTemplate();
  return GetPropTemplate(PhotoAccessory::TypeId);
}

void AddPhotoAccessoryTool::ApplySettings(const Point3& point) {
  auto* accessory = dynamic_cast<Accessory*>(preview_.get());
  if (!accessory) return;
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(GetDefaultProps());
  const Point3 zero{0.0f, 0.0f, 0.0f};
  // A model that sticks to surfaces keeps its surface orientation; a photograph offers it no
  // surface to turn to.
  const bool snap = GetModelSnapToSurface(settings.modelPath, nullptr);
  accessory->Setup(settings.modelPath, point, zero, zero, settings.elevation,
                   settings.alignToTerrain, snap, true);
}

}  // namespace caldrix
