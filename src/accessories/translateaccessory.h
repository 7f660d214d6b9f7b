#pragma once

#include "foundation/math/point3.h"
#include "objects/transformobj.h"

namespace caldrix {

class Accessory;

// The move record of an accessory: besides the start transform it keeps the placement values
// a move may change (a move onto another model's connector turns, mirrors and lifts the
// accessory), so that undoing the move brings all of them back.
class TranslateAccessory : public TranslateObj {
 public:
  // The record's pivot is the accessory's transform state at the start (x of the position,
  // elevation, z of the position), from which every step of the move starts again.
  explicit TranslateAccessory(Accessory& accessory);

  Point3 angles;
  Point3 size;
  bool mirror = false;
  float elevation = 0;
};

}  // namespace caldrix
