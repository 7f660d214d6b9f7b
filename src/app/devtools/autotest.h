#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class AutoTestHost;

// A developer soak test that the program runs on itself (the "autotest" switch): it cycles
// without end through the design files under the test folder, and for each opens it, shows
// it from random cameras at random hours, runs the walkthrough with more random cameras and
// clicks, writes screenshots (the first one path-traced) and saves a copy into the output
// folder. One Step per frame tick, counted in ticks; a design takes 1 + 62 + 1,002 + 601 =
// 1,666 ticks. Its random values come from the program's shared generator. UI thread only.
class AutoTest {
 public:
  enum Phase : int32_t {
    kCollecting = 0,
    kOpenNext = 1,
    kRandomViews = 2,
    kWalkthrough = 3,
    kIdleAndSave = 4,
    kEnded = 5,  // nothing to test
  };

  static constexpr int kScreenshotWidth = 1920;
  static constexpr int kScreenshotHeight = 1080;
  static constexpr float kEyeHeight = 1200.0f;

  // `testFolder` and `outputFolder` are portable paths ending with "\". `host` must outlive
  // the test.
  AutoTest(AutoTestHost& host, std::string testFolder, std::string outputFolder);

  // Start-up (after the application logged "Starting auto test"): makes both folders,
  // collects the design files and moves to opening the first (a folder without any ends
  // the test with a log line).
  void Start();
  // One frame tick's work.
  void Step();

  // Appends the full path of every design file under `folder` (ending with "\") and its
  // sub-folders, at any depth, to `files`; extensions compare without regard to case.
  static void CollectDesignFiles(const std::string& folder, std::vector<std::string>& files);

  Phase phase() const { return phase_; }
  int frameCount() const { return frameCount_; }
  int fileIndex() const { return fileIndex_; }
  uint32_t passCount() const { return passCount_; }
  const std::vector<std::string>& files() const { return files_; }
  const std::string& screenshotPath() const { return screenshot_; }

 private:
  void StepRandomViews();
  void StepWalkthrough();
  void StepIdleAndSave();
  void DrawHour();
  // Draws an eye over the terrain box at the fixed height.
  Point3 DrawEye();
  // Draws a pitch and a heading and looks from `eye` along the turned downward direction.
  Point3 DrawLookTarget(const Point3& eye);
  void ApplyCamera(int kind, const Point3& eye, const Point3& target);

  AutoTestHost& host_;
  std::string testFolder_;
  std::string outputFolder_;
  std::string screenshot_;
  Phase phase_ = kCollecting;
  std::vector<std::string> files_;
  int frameCount_ = 0;
  int fileIndex_ = 0;
  uint32_t passCount_ = 0;
};

}  // namespace caldrix
