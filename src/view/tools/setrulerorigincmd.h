#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "objects/cmd.h"

namespace caldrix {

class Settings;

// Moves the design's ruler origin (the setting "RulerOrigin") as one undo step. Built by the
// ruler origin tool (string 1804) with the clicked point, and by the reset command (1243),
// which puts the origin back on the terrain corner (0, 0, depth). UI thread only.
class SetRulerOriginCmd : public Cmd {
 public:
  static constexpr int32_t kToolStringId = 1804;
  static constexpr int32_t kResetStringId = 1243;

  // `settings` must outlive the command. The previous origin is the current one; the new one
  // is `point`, or (0, 0, `terrainDepth`) for the reset.
  SetRulerOriginCmd(Settings& settings, int32_t stringId, const Point3& point, float terrainDepth);

  void Do() override;
  void Undo() override;

  // The new origin lies within 1e-5 of the previous one in x, y and z: nothing to record.
  bool unchanged() const { return unchanged_; }
  const Point3& previousOrigin() const { return previous_; }
  const Point3& newOrigin() const { return next_; }

 private:
  Settings& settings_;
  Point3 previous_;
  Point3 next_;
  bool unchanged_;
};

}  // namespace caldrix
