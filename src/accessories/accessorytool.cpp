/*
 * Keeps a preview accessory under the cursor, set up from one shared list of settings rows. The
 * first point picked creates the preview; later ones only apply the settings again, so a changed
 * row takes effect at the next cursor update. Models that stick to surfaces need a second pick,
 * which supplies their angles and height.
 */
#include "accessories/accessorytool.h"

#include <string>

#include "accessories/accessory.h"
#include "accessories/enginesnapper.h"
#include "foundation/text/numbertext.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "scene/placement.h"
#include "scene/scene.h"
#include "view/snap/snapengine.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

}  // namespace

std::vector<Prop>& AccessoryToolDefaults() {
  static std::vector<Prop> defaults;
  // An empty list counts as not yet copied. Callers get a reference, so edits to the rows last and
  // reach the later previews.
  if (defaults.empty()) {
    GetCreatorAccessory().BuildPropTemplate();
    defaults = GetPropTemplate(Accessory::TypeId);
  }
  return defaults;
}

AccessoryToolSettings ReadAccessoryToolSettings(const std::vector<Prop>& props) {
  const Prop* pathRow = FindRowOf(props, Accessory::kModelPropId);
  const Prop* elevationRow = FindRowOf(props, Accessory::kElevationPropId);
  const Prop* alignRow = FindRowOf(props, Accessory::kAlignPropId);
  AccessoryToolSettings settings;
  if (pathRow) settings.modelPath = pathRow->value;
  if (elevationRow) settings.elevation = static_cast<float>(ParseCDouble(elevationRow->value));
  settings.alignToTerrain = alignRow && ParseCInteger(alignRow->value) > 0;
  return settings;
}

AddAccessoryTool::~AddAccessoryTool() = default;

int32_t AddAccessoryTool::GetObjectTypeId() { return Accessory::TypeId; }

std::vector<Prop>& AddAccessoryTool::GetDefaultProps() { return AccessoryToolDefaults(); }

void AddAccessoryTool::UpdatePreview() {
  Point3 q;
  // Without a point under the cursor the preview stays where it was.
  if (!PickCursorPoint(q, GetPickMask(), GetPickMode())) return;
  if (preview_) {
    ApplySettings(q);
  } else {
    CreatePreview(q);
  }
}

void AddAccessoryTool::CreatePreview(const Point3& point) {
  Object* object = NewPreviewObject(preview_, GetObjectTypeId());
  if (!object) return;
  // ApplySettings works on preview_, so the member must be set first, and the object is set up
  // before it is shown.
  preview_ = object;
  ApplySettings(point);
  ShowPreview(*object);
}

void AddAccessoryTool::ApplySettings(const Point3& point) {
  auto* accessory = dynamic_cast<Accessory*>(preview_);
  if (!accessory) return;
  const AccessoryToolSettings settings = ReadAccessoryToolSettings(GetDefaultProps());
  const std::string& path = settings.modelPath;
  float elevation = settings.elevation;
  const bool align = settings.alignToTerrain;
  const bool snap = GetModelSnapToSurface(path, nullptr);
  const Point3 zero{0.0f, 0.0f, 0.0f};
  // This setup also serves sticking models as the fallback: if the surface pick below fails, they
  // stay upright at the picked point.
  accessory->Setup(path, point, zero, zero, elevation, align, snap, true);
  if (!snap) return;
  // A model that sticks to surfaces faces the surface under the cursor.
  View* v = view();
  Scene* s = scene();
  if (!v || !s) return;
  PlacementPoint hit;
  if (!PickUnderCursor(*v, *s, snap_, point_, accessory, hit)) return;
  elevation = hit.height;
  accessory->Setup(path, hit.position, zero, {hit.angles[0], 0.0f, hit.angles[1]}, elevation, align,
                   snap, true);
}

}  // namespace caldrix
