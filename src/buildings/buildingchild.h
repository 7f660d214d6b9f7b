#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "objects/object.h"
#include "objects/transformobj.h"
#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class Building;
class PersistStream;

// Where a child sits on its building: the building, the id of the outline point its wall
// starts at, how far along that wall (0 at the start, 1 at the end) and an offset kept as
// loaded. Unattached: an invalid building reference.
struct BuildingAttachment {
  ObjectRef building{-1, 0};
  int32_t id = 0;
  float dist = 0.0f;
  std::array<float, 2> offset{0.0f, 0.0f};

  // The live building, or null.
  Building* GetBuilding() const;
  // "Index", "Magic", "ID", "Dist", "Offset".
  void Save(PersistStream& stream) const;
  void Load(PersistStream& stream);
};

// The base of the objects fixed to a building (doors, windows, lights): the attachment, the
// building's child list kept in step, and the load-time remapping of the building reference.
// A child whose building is not among the loaded objects stays detached. UI thread only.
class BuildingChild : public Object {
 public:
  explicit BuildingChild(const ObjectRef& handle) : Object(handle) {}
  ~BuildingChild() override;

  // Ties the child to `where` (its building lists the child); an invalid building detaches it.
  void Attach(const BuildingAttachment& where);
  void Detach();
  // Slides the child onto the wall point of its building nearest `point` (any wall).
  virtual bool PlaceNear(const Point3& point) = 0;
  // Attaches the child to the nearest wall of `candidates` (or of every visible building)
  // within `maxDistance` of `point` in plan; of two equally near buildings the lower one.
  // False (and detached) when none is that near.
  bool AttachToNearestWall(const Point3& point, const std::vector<Building*>* candidates,
                           float maxDistance);
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void OnRemovedFromScene() override;
  Object* GetHost() override;
  // The plain move of a selected child is the move along the walls (tool 16).
  int32_t GetToolOverride(int32_t toolId, int32_t selectedCount) override;
  TranslateObj* NewTranslateObj() override;
  void ApplyTranslate(TranslateObj& record) override;
  void RevertTranslate(TranslateObj& record) override;
  // Its building is selected too: the building carries the child, which then does not move,
  // turn or scale on its own.
  bool MovesWithHouse() const;

  BuildingAttachment attachment;
};

// One move of a child along its walls: the attachment where the move began and where it
// ended, so that undo puts the child back on the very wall it came from (a place near a
// corner is as near the neighbouring wall) and redo on the one it went to.
class TranslateBuildingChild : public TranslateObj {
 public:
  explicit TranslateBuildingChild(BuildingChild& child)
      : TranslateObj(child), startAttachment(child.attachment), currentAttachment(child.attachment) {}

  BuildingAttachment startAttachment;
  BuildingAttachment currentAttachment;
  // Set once the move has been applied: redo then restores the attachment it reached.
  bool applied = false;
};

}  // namespace caldrix
