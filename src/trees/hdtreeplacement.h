#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/curves/range.h"

namespace caldrix {

// A Range with its fixed limits and a flat curve at `value` (variance 0).
Range MakeTreeRange(float minimum, float maximum, float value);
// Brings every curve value into the range's limits and a negative or not-finite variance to 0:
// what a hand-edited or damaged file says cannot push the generator outside its limits.
void ClampTreeRange(Range& range);

// A range of a tree style and the key a file keeps it under. A kind lists its keyed ranges
// once, for an owner that is const when writing and not when reading, so that the two walk
// the same keys in the same order.
template <class Owner>
using KeyedTreeRange =
    std::pair<std::conditional_t<std::is_const_v<Owner>, const Range, Range>*, std::string_view>;

// How the stems of one level (or the leaves of one foliage slot) sit on their parent stems:
// where along the parent they start and end, how far apart, how they are turned, how many per
// node and with what probability.
struct HDTreePlacement {
  // Grow this level at all.
  bool add = false;
  Range startDist;  // inches from the parent's start
  Range endDist;    // inches short of the parent's end
  Range spacing;    // inches between nodes
  Range yaw;        // degrees
  Range pitch;      // degrees
  Range roll;       // degrees
  Range clusters;   // children per node (integer part)
  bool useEnd = false;
  bool yawSymmetry = false;
  Range probability;  // percent

  // dst becomes the blend of a and b at `factor`: positions, spacing, pitch, roll, clusters
  // and probability blend; yaw is b's whatever the factor; the flags stay dst's.
  static void Blend(HDTreePlacement& dst, const HDTreePlacement& a, const HDTreePlacement& b,
                    float factor);
  void ClampValues();
};

}  // namespace caldrix
