/*
 * Supplies the accessory tool with the part type, its default rows and the set-up of the preview
 * from those rows.
 */
#include "accessories/parttool.h"

#include <string>

#include "accessories/partobj.h"
#include "foundation/text/numbertext.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"

namespace caldrix {

int32_t AddPartTool::GetObjectTypeId() { return PartObj::TypeId; }

std::vector<Prop>& AddPartTool::GetDefaultProps() {
  // Shared by every part tool of the session, so the page's settings carry over.
  static std::vector<Prop> defaults;
  // Filled from the part's template on first use only; refilling it would discard the user's
  // settings.
  if (defaults.empty()) {
    GetCreatorPartObj().BuildPropTemplate();
    defaults = GetPropTemplate(PartObj::TypeId);
  }
  return defaults;
}

void AddPartTool::ApplySettings(const Point3& point) {
  auto* part = dynamic_cast<PartObj*>(preview());
  // There may be no preview, or one of another type.
  if (!part) return;
  const std::vector<Prop>& values = GetDefaultProps();
  const int model = FindPropIndex(values, Accessory::kModelPropId);
  const int elevation = FindPropIndex(values, Accessory::kElevationPropId);
  // A missing model row gives an empty path, and a missing elevation row gives height 0.
  const std::string path = model < 0 ? std::string() : values[static_cast<size_t>(model)].value;
  const float height =
      elevation < 0
          ? 0.0f
          : static_cast<float>(ParseCDouble(values[static_cast<size_t>(elevation)].value));
  const Point3 zero{0.0f, 0.0f, 0.0f};
  part->Setup(path, point, zero, zero, height, false, false, true);
}

}  // namespace caldrix
