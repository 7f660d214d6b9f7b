/*
 * Stands a plant at a clicked point of the photograph: the click is tracked to a ground point,
 * MakePlant creates a plant there from the tool's property rows, and Commit takes it with the
 * tool's command id.
 */
#include "photo/photoplanttool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "photo/photoplant.h"

namespace caldrix {

int32_t AddPhotoPlantTool::GetObjectTypeId() { return PhotoPlant::TypeId; }

std::vector<Prop>& AddPhotoPlantTool::GetDefaultProps() { return KindTemplate<PhotoPlant>(); }

Object* AddPhotoPlantTool::MakePlant(const Point3& base) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  auto* plant = dynamic_cast<PhotoPlant*>(table->CreateObject(PhotoPlant::TypeId));
  if (!plant) return nullptr;
  plant->ApplySettings(GetDefaultProps(), base);
  return plant;
}

bool AddPhotoPlantTool::OnLButtonDown(WindowPoint point) {
  // A click the base tool consumes places no plant.
  if (CreateTool::OnLButtonDown(point)) return true;
  // Photo plants stand on the photograph: the ground only, snapped as the corners are.
  entry_.Track(point, snap_, GetPickMask());
  // Without a tracked point there is no base, yet the click counts as handled.
  if (!entry_.tracking()) return true;
  if (Object* plant = MakePlant(entry_.current())) Commit(plant, kCommandId);
  return true;
}

}  // namespace caldrix
