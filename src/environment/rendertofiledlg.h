#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

class Settings;

// One entry of the fixed list of picture sizes.
struct RenderToFilePreset {
  int32_t kind = 0;  // 0 normal picture, 1 spherical panorama
  int32_t width = 0;
  int32_t height = 0;
  int32_t label = 0;  // string-table id, 0 for none
};
const std::vector<RenderToFilePreset>& RenderToFilePresets();

// The smallest and largest side of a picture saved to a file, in pixels.
inline constexpr int kRenderToFileMinSide = 32;
inline constexpr int kRenderToFileMaxSide = 8192;

// A preset's size fitted to `aspect` (width / height; 0 or about 0 keeps it as it is), each
// side within the limits.
std::array<int, 2> FitRenderToFileSize(int width, int height, float aspect);

// The samples-list entry of a sample count: 16 and below 32 give 0, then floor(log2(n / 16)),
// at most 4.
int RenderToFileSamplesIndex(int32_t samples);

// "Nastavit záznam do souboru": the dialog every command that saves a picture to a file shows
// first: the target file, the picture size, the drawing style and, for a perspective, the path
// tracer and its samples per pixel. Its choices are remembered in the design settings on
// acceptance. UI thread only.
class RenderToFileDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4081;
  static constexpr int kFileNameId = 3116;
  static constexpr int kBrowseId = 3077;
  static constexpr int kResolutionId = 4383;
  static constexpr int kPdfQualityId = 4384;
  static constexpr int kStyleId = 4428;
  static constexpr int kStyleLabelId = 3301;
  static constexpr int kPathTracerId = 10616;
  static constexpr int kSamplesId = 10617;
  static constexpr int kSamplesLabelId = 10618;
  static constexpr int kGraphicsId = 10372;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 173;
  // View kinds: plan, top-down or photo, perspective.
  static constexpr int kViewPlan = 0;
  static constexpr int kViewTopDown = 1;
  static constexpr int kViewPerspective = 2;

  RenderToFileDlg(Settings& settings, int viewKind, float aspect);
  ~RenderToFileDlg() override;

  // Asks for the file first when there is no name yet (a cancel there ends everything, not
  // accepted), then runs the dialog. kIdOk when accepted.
  int Run();

  // Read by the caller after acceptance.
  int32_t pictureKind = 0;
  std::array<int32_t, 2> size{1920, 1080};
  int32_t style = 0;
  std::string fileName;
  float aspect = 0.0f;
  int32_t pdfQuality = 0;
  bool pathTracer = false;
  int32_t samplesIndex = 0;
  int32_t samples = 16;
  int32_t viewKind = kViewPerspective;
  // The preset entries as the resolution list shows them.
  std::vector<std::array<int32_t, 2>> presetSizes;
  std::vector<uint8_t> presetKinds;
  // What the closed resolution list shows while its last entry stands for the size.
  std::string customText;

  // True while the device cannot make targets beyond 4096 pixels a side.
  bool limitedDevice = false;
  // Whether the path tracer can render the whole design; without it the path-tracer choice
  // stays off and disabled.
  bool pathTracerAvailable = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;

 private:
  void FillResolutions();
  void SelectResolution();
  void OnResolutionChange();
  void UpdateControls();
  bool BrowseFile();
  void OnBrowse();

  Settings& settings_;
};

}  // namespace caldrix
