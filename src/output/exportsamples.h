#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

class Settings;

// What the batch export of the sample designs needs of the running program. The application
// provides the real one; tests provide their own. UI thread only.
class SampleExportHost {
 public:
  virtual ~SampleExportHost() = default;

  // An OK/Cancel question; true for OK.
  virtual bool Ask(const std::string& text) = 0;
  virtual void Tell(const std::string& text) = 0;
  // The fatal error of the program (it ends).
  virtual void Fatal(const std::string& text) = 0;
  // The main window asked to close at its next message pass.
  virtual void Close() = 0;
  // Before the first design: the plant caches emptied, the program settings the pictures are
  // made with forced and stored, global illumination started afresh.
  virtual void Prepare() = 0;
  virtual void OpenDesign(const std::string& path) = 0;
  virtual Settings& DesignSettings() = 0;
  // 0 plan, 2 perspective.
  virtual void SetViewKind(int kind) = 0;
  virtual void SavePlanPicture(const std::string& path, int width, int height) = 0;
  virtual void SaveViewImage(const std::string& path, int width, int height) = 0;
  virtual void StartWalkthrough() = 0;
  virtual void StopWalkthrough() = 0;
  // The design's materials list compiled and written as text.
  virtual void WriteMaterialList(const std::string& path) = 0;
};

// The batch export of the sample designs ("-exportsamples"): for every design of the samples
// folder a plan picture, a perspective picture, two walkthrough pictures (real-time global
// illumination and path-traced) and its materials list, then the program closes. Run by the
// frame tick (Step): each state waits 60 ticks before it acts. The folder is given by the
// caller (the user-data folder's "ExportSamples\" unless the switch names one), with "ss\"
// for the pictures and "list\" for the lists under it. UI thread only.
class ExportSamples {
 public:
  enum State : int32_t {
    kIdle = 0,
    kOpenDesign = 1,
    kPlanShot = 2,
    kPerspectiveShot = 3,
    kWalkthroughShots = 4,
    kMaterialList = 5,
    kFinished = 6,
  };
  static constexpr int32_t kFramesPerState = 60;
  static constexpr int kShotWidth = 1920;
  static constexpr int kShotHeight = 1080;
  static constexpr int32_t kPathTracedSamples = 16;

  // Asks the user to start; Cancel says so and closes the program. Otherwise lists the
  // designs (none: the fatal error), makes the two output folders and prepares the program;
  // the export then starts (state 1). `folder` is a portable path ending with "\".
  ExportSamples(SampleExportHost& host, std::string folder);

  // One frame tick.
  void Step();
  // Fills the file list: the design files directly in the samples folder (any case of their
  // extension), by name.
  void ListFiles();

  // The plan picture's size for a drawing of `width` x `height`: 1920 wide, as tall as the
  // drawing's shape asks up to 8192 (then 8192 tall and as wide as it asks), each side kept
  // within 32 to 8192; 1920 x 1080 for a drawing without height.
  static void PlanPictureSize(float width, float height, int& pictureWidth, int& pictureHeight);
  // Whether `path` names a design the export takes.
  static bool IsSampleDesign(const std::string& path);

  int32_t state = kIdle;
  std::vector<std::string> files;
  int32_t frameCounter = 0;
  int32_t currentFile = 0;

  const std::string& folder() const { return folder_; }
  std::string imagesFolder() const { return folder_ + "ss\\"; }
  std::string listsFolder() const { return folder_ + "list\\"; }

 private:
  void SavePlanShot();
  void SavePerspectiveShot();
  void SaveWalkthroughShots();
  void SaveMaterialList();
  // "<images folder><title of the current design><suffix>".
  std::string ShotPath(const char* suffix) const;

  SampleExportHost& host_;
  std::string folder_;
};

}  // namespace caldrix
