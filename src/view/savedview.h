#pragma once

#include <string>

#include "foundation/math/point3.h"

namespace caldrix {

// One of the user's named viewpoints.
struct SavedView {
  int kind = 2;
  Point3 eye;
  Point3 target;
  std::string name;

  friend bool operator==(const SavedView&, const SavedView&) = default;
};

}  // namespace caldrix
