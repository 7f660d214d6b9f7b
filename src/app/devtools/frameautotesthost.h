#pragma once

#include "app/devtools/autotesthost.h"

namespace caldrix {

class App;

// The automatic test pass's host in the running program: the application's design and
// settings, the program-wide view, the scene's walkthrough and the application's controls.
class FrameAutoTestHost final : public AutoTestHost {
 public:
  // `app` must outlive the host.
  explicit FrameAutoTestHost(App& app);
  ~FrameAutoTestHost() override;

  void OpenDesign(const std::string& path) override;
  void SaveCopy(const std::string& path) override;
  Settings& DesignSettings() override;
  Box3 TerrainBox() override;
  int ViewKind() override;
  void CameraOf(int kind, Point3& eye, Point3& target) override;
  void ShowCamera(int kind, const Point3& eye, const Point3& target) override;
  void StartWalkthrough() override;
  void StopWalkthrough() override;
  void OfferClick(int x, int y) override;
  void SaveViewImage(const std::string& path, int width, int height) override;

 private:
  App& app_;
};

}  // namespace caldrix
