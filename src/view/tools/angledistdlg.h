#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/math/point3.h"
#include "ui/basedialog.h"

namespace caldrix {

class Bitmap;

namespace platform {
class Wnd;
}

// Types the next segment of a drawing tool as a direction and a length. The direction is an
// angle in degrees counted from north or from east, or a surveyor's bearing ("N 42 35' 16\"
// W") against the design's compass; a text that starts with N or S reads as a bearing in
// either mode. Internally an angle t points along (sin t, 0, cos t): 0 is +z, 90 is +x.
// Lengths are kept between 0.1 and 72000 inches. The mode and the zero direction are
// remembered in the profile ("AngleDistDlg", "ZeroEast") and the settings object. UI thread
// only.
class AngleDistDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4418;
  static constexpr int kAngleModeId = 4435;
  static constexpr int kBearingModeId = 4436;
  static constexpr int kAngleEditId = 3413;
  static constexpr int kDistanceEditId = 3104;
  static constexpr int kNorthZeroId = 10766;
  static constexpr int kEastZeroId = 10765;
  static constexpr int kHelpId = 9;
  static constexpr int kCompassFrameId = 3212;
  static constexpr int kAngleLabelId = 9795;
  static constexpr int kBearingLabelId = 4438;
  static constexpr int kZeroLabelId = 10764;
  static constexpr int kBearingHintId = 4440;
  static constexpr int kAngleHintId = 4439;
  static constexpr int kHelpTopic = 169;
  static constexpr float kMaxDistance = 72000.0f;
  static constexpr float kMinDistance = 0.1f;

  // Pre-filled with the direction and length from `last` to `current`.
  AngleDistDlg(const Point3& last, const Point3& current);
  ~AngleDistDlg() override;

  // The internal angle (0 to 360) of a typed direction: a bearing when the text starts with
  // N or S (after blanks), else the number at its start (0 when none) counted from east when
  // `zeroEast`, else from north.
  static float ReadAngle(std::string_view text, bool zeroEast);
  // A typed length in inches, kept between 0.1 and 72000.
  static float ReadDistance(std::string_view text);

  // Normalises the texts as leaving their fields does; `zeroEast` is the zero direction the
  // angle text is read with.
  void NormalizeAngle(bool zeroEast);
  void NormalizeDistance();

  int mode = 0;     // 0 angle, 1 bearing
  int zeroDir = 0;  // 0 north, 1 east
  float initialAngle = 0.0f;
  bool angleChanged = false;
  std::string angleText;
  float initialDistance = 0.0f;
  bool distanceChanged = false;
  std::string distanceText;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  // The texts of the displayed angle of the internal angle `theta`.
  std::string FormatAngle(float theta) const;
  void ShowModeControls();

  std::unique_ptr<Bitmap> pictures_[3];
  std::unique_ptr<Bitmap> masks_[3];
};

// Runs the dialog from `last` for a tool whose point under the cursor is `current`. On OK
// `current` becomes the typed point, at `last`'s height, and the answer is true; Cancel
// leaves it and answers false.
bool RunAngleDistDialog(platform::Wnd* parent, const Point3& last, Point3& current);

}  // namespace caldrix
