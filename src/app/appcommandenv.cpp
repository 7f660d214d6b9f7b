/*
 * Carries out what the edit commands ask for by passing each request to a service of the running
 * program: the snap environment, the global view, the snow map, the scene host or a dialog. These
 * services, apart from the scene host, are looked up again at each call. Without a view, snap
 * settings or a current tool the answer is a plain fallback. The only state besides the scene host
 * reference is the stack of open wait cursors.
 */
#include "app/appcommandenv.h"

#include "environment/snowmap.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint3.h"
#include "foundation/text/stringtable.h"
#include "library/registerlibrary.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "photo/photoplant.h"
#include "plants/plantsearchdlg.h"
#include "render/probemgr.h"
#include "scene/scenehost.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"
#include "view/tools/addshapetool.h"
#include "view/view.h"

namespace caldrix {

AppCommandEnv::AppCommandEnv(SceneHost& sceneHost) : sceneHost_(sceneHost) {}

AppCommandEnv::~AppCommandEnv() = default;

void AppCommandEnv::ShowInformation(int32_t stringId) {
  ShowMessageById(static_cast<uint32_t>(stringId), MessageKind::kInformation);
}

void AppCommandEnv::InvalidateSnowMap() {
  if (SnowMap* snow = GetSnowMap()) snow->Invalidate();
}

// Waits nest: after two begins and one end, one WaitCursor is still alive.
void AppCommandEnv::BeginWaitCursor() { waits_.push_back(std::make_unique<WaitCursor>()); }

void AppCommandEnv::EndWaitCursor() {
  // An end without a begin is ignored, since pop_back on an empty vector is undefined.
  if (!waits_.empty()) waits_.pop_back();
}

Point3 AppCommandEnv::KeepPointInView(const Point3& point, float margin) {
  View* view = View::Global();
  return view ? view->ProjectToClient(point, margin) : point;
}

Point3 AppCommandEnv::SnapPointToGrid(const Point3& point, float step) {
  // The grid the user sees: turned by its angle about the lot's corner.
  SnapEnvironment& snap = GetSnapEnvironment();
  const Settings* settings = snap.GetSettings();
  if (!settings) return CommandEnv::SnapPointToGrid(point, step);
  DPoint3 snapped;
  // GridAngle is in degrees and is turned to radians here, so 90 becomes about 1.571. When the
  // rounding reports failure, the point goes back unchanged.
  if (!RoundToGrid({point.x, point.y, point.z}, step, settings->GridAngle * kPiF / 180.0f,
                   snap.GridOriginDepth(), snapped)) {
    return point;
  }
  // Only x and z come from the grid; the point keeps its own height.
  return {static_cast<float>(snapped.x), point.y, static_cast<float>(snapped.z)};
}

bool AppCommandEnv::CurrentToolAcceptsOutline() {
  Tool* tool = GetSnapEnvironment().GetCurrentTool();
  return tool && tool->AcceptsOutline();
}

void AppCommandEnv::CreateFromOutline(const Shape& shape, int32_t classId) {
  // With no current tool, or one of another type, the cast is null and the outline is dropped
  // silently.
  if (auto* tool = dynamic_cast<AddShapeTool*>(GetSnapEnvironment().GetCurrentTool()))
    tool->CreateFromOutline(shape, classId);
}

void AppCommandEnv::RefreshRenderEnvironment() {
  // The captures show the old environment: drop them, and capture anew where the eye is.
  ReleaseEnvironmentProbes();
  sceneHost_.ResetProbePosition();
  sceneHost_.InvalidateViewCaches();
}

bool AppCommandEnv::ShowPlantSearchDialog() { return RunPlantSearchDialog(false); }

bool AppCommandEnv::ShowPlantSelectDialog() { return RunPlantSearchDialog(true); }

bool AppCommandEnv::PlantMatchesFilter(Object& plant, const PlantSearchFilter& filter) {
  // A photo plant is tested with its own names where it has them, else its picture's.
  if (auto* photo = dynamic_cast<PhotoPlant*>(&plant)) {
    const PlantInfo& info = photo->Info();
    // Each name falls back by itself: with custCommon set and custBot empty, the filter sees the
    // plant's own common name and the picture's botanical name.
    return filter.Matches(photo->custCommon.empty() ? info.commonName : photo->custCommon,
                          photo->custBot.empty() ? info.botanicalName : photo->custBot, info.zones,
                          info.category);
  }
  return PlantObjectMatchesFilter(plant, filter);
}

std::string AppCommandEnv::BrowseLibrary(std::string_view folder, int32_t fileKind,
                                         int32_t titleId) {
  // The qualifier is needed because the member of the same name would hide the free function. A
  // browse without a result becomes an empty string.
  return caldrix::BrowseLibrary(nullptr, {fileKind}, {}, std::string(folder),
                                GetResString(static_cast<uint32_t>(titleId)), 0)
      .value_or(std::string());
}

}  // namespace caldrix
