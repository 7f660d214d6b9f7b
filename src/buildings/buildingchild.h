#pragma once

#include <array>
#include <cstdint>

#include "objects/object.h"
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
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void OnRemovedFromScene() override;
  Object* GetHost() override;

  BuildingAttachment attachment;
};

}  // namespace caldrix
