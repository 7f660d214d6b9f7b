/*
 * Gives the accessory placing tool its rock type and settings, and applies those settings to the
 * preview.
 */
#include "walls/rocktool.h"

#include "objects/proptemplates.h"
#include "walls/rock.h"

namespace caldrix {

int32_t AddRockTool::GetObjectTypeId() { return Rock::TypeId; }

std::vector<Prop>& AddRockTool::GetDefaultProps() { return KindTemplate<Rock>(); }

void AddRockTool::ApplySettings(const Point3& point) {
  // A missing preview, or one of another type, is left alone.
  auto* rock = dynamic_cast<Rock*>(preview());
  if (!rock) return;
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(GetDefaultProps());
  rock->InitFromPoint(settings.modelPath, point, settings.elevation);
}

}  // namespace caldrix
