#pragma once

#include <string>

#include "foundation/math/point2.h"
#include "ui/basedialog.h"

namespace caldrix {

// The typed move: a change of position (X and Y on the ground), a change of height, or a new
// arc radius, each offered by the caller. Values are lengths in the user's units, clamped
// when a field loses the focus (position ±36000, height ±7200, radius minimum .. 36000).
// The mode confirmed last is offered first next time during the run.
class TranslateDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7168;
  static constexpr int kOk = 1;
  static constexpr int kPositionRadioId = 4425;
  static constexpr int kHeightRadioId = 4426;
  static constexpr int kRadiusRadioId = 4432;
  static constexpr int kXId = 4421;
  static constexpr int kYId = 4422;
  static constexpr int kHeightId = 4423;
  static constexpr int kRadiusId = 4436;
  static constexpr int kMinimumId = 4438;
  static constexpr int kModePosition = 0;
  static constexpr int kModeHeight = 1;
  static constexpr int kModeRadius = 2;
  // "No radius" and "no minimum".
  static constexpr float kNoRadius = 9999999.0f;
  static constexpr float kNoMinimum = -9999999.0f;
  static constexpr float kMaxPosition = 36000.0f;
  static constexpr float kMaxHeight = 7200.0f;

  TranslateDlg(bool heightOffered, bool arcOffered, float currentRadius, float minimumRadius);

  // The typed X and Y, inches.
  Point2 GetPosition() const;
  float GetHeight() const;
  float GetRadius() const;
  // Walks to the previous (Left, Up) or next (Right, Down) offered mode and shows it; true
  // when the key was one of those.
  bool OnModeKey(int virtualKey);

  // The mode confirmed last during this run.
  static int lastMode;

  bool offered[3] = {true, false, false};
  int mode = kModePosition;
  int radioIndex = 0;
  std::string xText;
  std::string yText;
  std::string heightText;
  std::string radiusText;
  float minimumRadius = kNoMinimum;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnKeyDown(const platform::KeyEvent& event) override;

 private:
  int RadioIndexOf(int mode) const;
  int ModeOfRadio(int index) const;
  void ShowModeControls();
  void OnFieldKillFocus(int id);
};

}  // namespace caldrix
