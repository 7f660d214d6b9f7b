#pragma once

#include <memory>
#include <vector>

#include "scene/commands/commandenv.h"

namespace caldrix {

class SceneHost;
class WaitCursor;

// The edit commands' view of the running program: information messages over the main frame,
// the wait cursor, the global view's camera and grid, the current tool, and the render
// device's cached lighting. The session installs it while it runs. UI thread only.
class AppCommandEnv final : public CommandEnv {
 public:
  explicit AppCommandEnv(SceneHost& sceneHost);
  ~AppCommandEnv() override;

  // The snow map (when it exists) is rendered again at the next frame that shows snow.
  void InvalidateSnowMap() override;
  void ShowInformation(int32_t stringId) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  Point3 KeepPointInView(const Point3& point, float margin) override;
  Point3 SnapPointToGrid(const Point3& point, float step) override;
  bool CurrentToolAcceptsOutline() override;
  void CreateFromOutline(const Shape& shape, int32_t classId) override;
  void RefreshRenderEnvironment() override;
  // The library browser over the main window; context 0.
  std::string BrowseLibrary(std::string_view folder, int32_t fileKind, int32_t titleId) override;
  // The plant search and selection dialogs over the main frame, on the settings' filter.
  bool ShowPlantSearchDialog() override;
  bool ShowPlantSelectDialog() override;
  bool PlantMatchesFilter(Object& plant, const PlantSearchFilter& filter) override;

 private:
  SceneHost& sceneHost_;
  std::vector<std::unique_ptr<WaitCursor>> waits_;
};

}  // namespace caldrix
