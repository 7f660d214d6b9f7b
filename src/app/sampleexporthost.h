#pragma once

#include <string>

#include "output/exportsamples.h"

namespace caldrix {

class App;

// The batch export's host in the running program: the application's messages and close
// request, its design, the program-wide view, the scene's walkthrough, the plan export and
// the materials list's text export.
class AppSampleExportHost final : public SampleExportHost {
 public:
  // `app` must outlive the host.
  explicit AppSampleExportHost(App& app) : app_(app) {}

  bool Ask(const std::string& text) override;
  void Tell(const std::string& text) override;
  void Fatal(const std::string& text) override;
  void Close() override;
  void Prepare() override;
  void OpenDesign(const std::string& path) override;
  Settings& DesignSettings() override;
  void SetViewKind(int kind) override;
  void SavePlanPicture(const std::string& path, int width, int height) override;
  void SaveViewImage(const std::string& path, int width, int height) override;
  void StartWalkthrough() override;
  void StopWalkthrough() override;
  void WriteMaterialList(const std::string& path) override;

 private:
  App& app_;
};

// The samples folder of the export: the one the switch names ("exportsamples=<folder>", a
// portable path), else the user-data folder's "ExportSamples\"; always ending with "\".
std::string SampleExportFolder(const std::string& named);

}  // namespace caldrix
