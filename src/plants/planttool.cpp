/*
 * Keeps one preview plant under the cursor and sets it up afresh on every cursor move, so panel
 * changes show at the next move. The heading is drawn on activation and after each placement, not
 * per move, which keeps the preview from spinning while it follows the cursor.
 */
#include "plants/planttool.h"

#include <string>

#include "foundation/math/random.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/rowvalues.h"
#include "plants/plant.h"
#include "scene/scene.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

}  // namespace

AddPlantTool::~AddPlantTool() = default;

int32_t AddPlantTool::GetObjectTypeId() { return Plant::TypeId; }

std::vector<Prop>& AddPlantTool::GetDefaultProps() { return GetPlantTemplate(); }

// Spreads the random unit over a full turn: 0.25 gives -90 degrees, 0.5 gives 0.
void AddPlantTool::NewHeading() { heading_ = RandomUnit() * 360.0f - 180.0f; }

bool AddPlantTool::Activate() {
  NewHeading();
  return CreateTool::Activate();
}

void AddPlantTool::UpdatePreview() {
  Point3 q;
  if (!PickCursorPoint(q, kPickMask, kPickMode)) return;
  if (preview_) {
    ApplySettings(q);
  } else {
    CreatePreview(q);
  }
}

void AddPlantTool::CreatePreview(const Point3& point) {
  Object* object = NewPreviewObject(preview_, Plant::TypeId);
  if (!object) return;
  preview_ = object;
  ApplySettings(point);
  ShowPreview(*object);
}

void AddPlantTool::ApplySettings(const Point3& point) {
  // The cast also answers null for a missing preview, so one test covers both cases.
  auto* plant = dynamic_cast<Plant*>(preview_);
  if (!plant) return;
  const std::vector<Prop>& props = GetDefaultProps();
  const Prop* pathRow = FindRowOf(props, Plant::kModelPropId);
  const Prop* elevationRow = FindRowOf(props, Plant::kElevationPropId);
  const Prop* randomRow = FindRowOf(props, Plant::kRandomHeadingPropId);
  const std::string path = pathRow ? pathRow->value : std::string();
  const float elevation =
      elevationRow ? static_cast<float>(ParseCDouble(elevationRow->value)) : 0.0f;
  // The heading is drawn whether or not the row asks for it; a missing row or a value of 0 just
  // places the plant at 0 degrees.
  const float heading = randomRow && ParseCInteger(randomRow->value) > 0 ? heading_ : 0.0f;
  plant->Setup(path.empty() ? Plant::kDefaultPlantPath : path, point, elevation, heading);
}

}  // namespace caldrix
