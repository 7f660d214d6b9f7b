/*
 * Keeps the preview ramp on a host edge while the cursor moves. PlaceAtCursor sends a ray through
 * the cursor and attaches the ramp to the host it hits, or to the nearest one when the object hit
 * has no ramp manager.
 */
#include "roads/curbramptool.h"

#include "foundation/math/pickrecord.h"
#include "objects/proptemplates.h"
#include "roads/curb.h"
#include "roads/curbramp.h"
#include "roads/sidewalk.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kRampSidewalkNameText = 8304;
constexpr uint32_t kRampRoadNameText = 8300;
constexpr uint32_t kRampCurbNameText = 8303;
constexpr float kRampToolNoLimit = 9999999.0f;

}  // namespace

AddCurbRampTool::AddCurbRampTool(int toolIndex)
    : HostedKindTool(toolIndex, kCommandText,
                     {{Sidewalk::TypeId, kRoadTypeId, Curb::TypeId},
                      {kRampSidewalkNameText, kRampRoadNameText, kRampCurbNameText}}) {}

AddCurbRampTool::~AddCurbRampTool() = default;

void AddCurbRampTool::PlaceAtCursor() {
  View* v = view();
  Scene* s = scene();
  CurbRamp* ramp = preview();
  if (!v || !s || !ramp) return;
  Point3 start;
  Point3 end;
  v->GetPickRay(point_, start, end);
  PickRecord pick(start, end, kHostPickMask);
  // The preview lies under the cursor itself, so the ray has to pass through it to reach the host.
  pick.skipObject = preview_;
  s->RayTest(pick);
  if (!pick.hit) return;
  if (CurbRampMgrBase* manager = GetRampManagerOf(pick.hitObject)) {
    EdgeAttachment where;
    manager->ProjectOntoEdge(pick.hitPoint, ramp->width, &where, &snap_, nullptr, kRampToolNoLimit);
    // A cleared attachment (an outline without segments) is not taken.
    if (!where.host.IsNone()) ramp->Attach(where);
    // Returns even when the projection was cleared: a host hit directly never falls back to the
    // nearest-host search.
    return;
  }
  ramp->AttachNearest(pick.hitPoint, &snap_, kRampToolNoLimit, nullptr);
}

}  // namespace caldrix
