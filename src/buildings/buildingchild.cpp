/*
 * Keeps the link between a child and its building, which is stored twice: as the attachment in the
 * child and as an entry in the building's child list. Attach, Detach and the scene and load hooks
 * change the building's side together with the child's, so other code should go through them when
 * the building changes. Move records hold whole attachments rather than positions, and undo and
 * redo pass them back through Attach. A reference with index -1 stands for no building throughout.
 */
#include "buildings/buildingchild.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "buildings/building.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The plain move tool, and the move along the walls it gives way to.
constexpr int32_t kPlainMoveTool = 5;
constexpr int32_t kChildMoveTool = 16;

}  // namespace

// The building is looked up by its handle at every call instead of being kept as a pointer. A
// negative index is the unattached state and skips the lookup; an object of another class gives
// null through the cast.
Building* BuildingAttachment::GetBuilding() const {
  ObjectTable* table = GetObjectTable();
  if (!table || building.Index < 0) return nullptr;
  return dynamic_cast<Building*>(table->Resolve(building, Building::TypeId));
}

void BuildingAttachment::Save(PersistStream& stream) const {
  stream.WriteObjectRef(building);
  stream.WriteInt("ID", id);
  stream.WriteFloat("Dist", dist);
  stream.WriteString("Offset", FormatFloatShort(offset[0]) + "," + FormatFloatShort(offset[1]));
}

void BuildingAttachment::Load(PersistStream& stream) {
  // Reset first, so that a reference held before the load does not outlive a stream without these
  // keys.
  building = {-1, 0};
  stream.ReadInt("Index", building.Index);
  stream.ReadUInt("Magic", building.Magic);
  stream.ReadInt("ID", id);
  float read = dist;
  // A stored 1.3 becomes 1, the end of the wall, so the place stays between the wall's two
  // corners.
  if (stream.ReadFloat("Dist", read)) dist = std::clamp(read, 0.0f, 1.0f);
  stream.ReadVec2("Offset", offset[0], offset[1]);
}

BuildingChild::~BuildingChild() = default;

void BuildingChild::Attach(const BuildingAttachment& where) {
  // Both buildings are resolved before the attachment is overwritten, since the old one can be
  // found only through it. A move along the same building does not take the child off the list.
  Building* old = attachment.GetBuilding();
  Building* next = where.GetBuilding();
  if (old && old != next) old->RemoveChild(handle);
  attachment = where;
  if (!next) {
    // Only the reference is cleared here; the id, distance and offset of `where` stay in the
    // child.
    attachment.building = {-1, 0};
    return;
  }
  next->AddChild(handle);
  MarkDirty(kDirtyFull);
}

void BuildingChild::Detach() {
  if (Building* building = attachment.GetBuilding()) building->RemoveChild(handle);
  attachment.building = {-1, 0};
}

// The building is found through the loader's map; one not among the loaded objects leaves
// the child detached.
void BuildingChild::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  Object::RemapRefsAfterLoad(handles);
  const auto found = handles.find(attachment.building);
  auto* building = found != handles.end() ? dynamic_cast<Building*>(found->second) : nullptr;
  attachment.building = building ? building->handle : ObjectRef{-1, 0};
  if (building) building->AddChild(handle);
}

// Unlike Detach, this leaves the child's own reference in place, so the attachment still tells
// where the child was.
void BuildingChild::OnRemovedFromScene() {
  if (Building* building = attachment.GetBuilding()) building->RemoveChild(handle);
  Object::OnRemovedFromScene();
}

bool BuildingChild::AttachToNearestWall(const Point3& point, const std::vector<Building*>* candidates,
                                        float maxDistance) {
  std::vector<Building*> visible;
  if (!candidates) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      for (Object* object : scene->Objects().UpdateOrder())
        if (auto* building = dynamic_cast<Building*>(object);
            building && !(building->flags & Object::kHidden))
          visible.push_back(building);
    candidates = &visible;
  }
  Building* best = nullptr;
  // The limit doubles as the first best distance. With a limit of 10, a first building at exactly
  // 10 is taken by the last clause below; a second at 9.99995 is within 1e-4 and counts as a tie,
  // so it wins only with a lower elevation.
  float bestDistance = maxDistance;
  for (Building* building : *candidates) {
    float distance = 0.0f;
    if (!building || !building->FindNearestWallPoint(point, nullptr, nullptr, &distance)) continue;
    const bool nearer = distance < bestDistance - 1e-4f;
    const bool tieLower = best && std::fabs(distance - bestDistance) <= 1e-4f &&
                          building->elevation < best->elevation;
    if (nearer || tieLower || (!best && distance <= bestDistance)) {
      best = building;
      bestDistance = distance;
    }
  }
  if (!best) {
    Detach();
    return false;
  }
  BuildingAttachment where;
  where.building = best->handle;
  // PlaceNear works on the building the child is attached to, so Attach has to come first; it ties
  // the child to wall id 0 until PlaceNear picks the real wall.
  Attach(where);
  return PlaceNear(point);
}

Object* BuildingChild::GetHost() { return attachment.GetBuilding(); }

bool BuildingChild::MovesWithHouse() const {
  const Building* building = attachment.GetBuilding();
  return building && (building->flags & Object::kSelected) != 0;
}

int32_t BuildingChild::GetToolOverride(int32_t toolId, int32_t /*selectedCount*/) {
  return toolId == kPlainMoveTool ? kChildMoveTool : toolId;
}

TranslateObj* BuildingChild::NewTranslateObj() { return new TranslateBuildingChild(*this); }

void BuildingChild::ApplyTranslate(TranslateObj& record) {
  auto* move = dynamic_cast<TranslateBuildingChild*>(&record);
  // Set by RevertTranslate, so this is a redo: the recorded attachment is restored and no movement
  // is applied again.
  if (move && move->applied) {
    Attach(move->currentAttachment);
    return;
  }
  Object::ApplyTranslate(record);
  // Overwritten at each step of a drag, so the record ends with the last attachment reached.
  if (move) move->currentAttachment = attachment;
}

void BuildingChild::RevertTranslate(TranslateObj& record) {
  auto* move = dynamic_cast<TranslateBuildingChild*>(&record);
  if (!move) {
    Object::RevertTranslate(record);
    return;
  }
  // A drag applies its record at every step; once undone, redo restores what it reached.
  move->applied = true;
  Attach(move->startAttachment);
}

}  // namespace caldrix
