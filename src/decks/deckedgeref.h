#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class PersistStream;

// Where an object hangs on a deck's outer edge: the deck, the attach point (world), the
// persistent id of the outline point that starts the edge and the fraction 0..1 along it.
struct DeckEdgeRef {
  ObjectRef deck;
  Point3 Pos{0.0f, 0.0f, 0.0f};
  int32_t ID = 0;
  float Dist = 0.0f;

  // Writes "Index", "Magic", "ID", "Dist" and "Pos".
  void Save(PersistStream& stream) const;
  // Reads the keys Save writes; a missing "Pos" sets x and z to 0 and keeps y. The deck
  // reference is the saved one: the loader translates it afterwards.
  void Load(PersistStream& stream);
};

}  // namespace caldrix
