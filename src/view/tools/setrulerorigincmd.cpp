/*
 * Swaps the ruler origin setting between two points fixed at construction, so Do and Undo can
 * alternate without reading the setting again.
 */
#include "view/tools/setrulerorigincmd.h"

#include "persist/settings.h"

namespace caldrix {

// unchanged_ is computed from previous_ and next_, so it must stay declared after them.
SetRulerOriginCmd::SetRulerOriginCmd(Settings& settings, int32_t stringId, const Point3& point,
                                     float terrainDepth)
    : Cmd(stringId, kMergeNone),
      settings_(settings),
      previous_(settings.RulerOrigin),
      next_(stringId == kResetStringId ? Point3{0.0f, 0.0f, terrainDepth} : point),
      unchanged_(Point3::IsNear(previous_, next_, 1e-5f)) {}

void SetRulerOriginCmd::Do() {
  NoteDo();
  settings_.RulerOrigin = next_;
}

void SetRulerOriginCmd::Undo() {
  NoteUndo();
  settings_.RulerOrigin = previous_;
}

}  // namespace caldrix
