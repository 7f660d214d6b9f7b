#pragma once

#include "foundation/curves/range.h"
#include "trees/hdtreeplacement.h"

namespace caldrix {

// The stem levels of a tree style, in the order the style holds them.
enum TreeLevelIndex : int { kTrunkLevel = 0, kBoughLevel = 1, kBranchLevel = 2, kTwigLevel = 3 };
inline constexpr int kTreeLevelCount = 4;

// The shape of the stems of one level: length along the parent, a scale over the parent's own
// position, diameter, bending (curl, gravity, crookedness) and the placement of the next level.
struct HDTreeLevel {
  Range len;          // inches
  Range lenScale;     // percent
  Range diam;         // inches
  Range curl;         // degrees over the stem
  Range gravity;      // -100 (up) .. 100 (down)
  Range crookedness;  // 0..100
  // The stems of the next level (unused on twigs).
  HDTreePlacement children;
  // Curl and gravity follow the position along this stem (else along the parent).
  bool localCurl = false;
  bool localGravity = false;
  // The diameter shrinks with the parent's diameter where the stem sits.
  bool autoScaleDiam = true;
  // Drawn without shading in the seed designer; never stored.
  bool highlight = false;

  // The defaults of `level` (kTrunkLevel .. kTwigLevel).
  static HDTreeLevel Defaults(int level);
  // dst (a copy of a) becomes the blend of a and b at `factor`; the flags stay dst's.
  static void Blend(HDTreeLevel& dst, const HDTreeLevel& a, const HDTreeLevel& b, float factor);
  void ClampValues();
};

}  // namespace caldrix
