#pragma once

#include <memory>
#include <string>

#include "foundation/curves/range.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class RangeDlgWin;
class Toggle;
class UIControl;

// The modal range editor: start, end and random variation with their sliders and boxes, a
// lock that keeps the range flat, and the curve editor. Every change goes to the opener's
// SetText as a live (not final) report, so the design follows; Cancel reports the range as
// it was at opening as final; after OK the opener reports `working` itself.
class RangeDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 9400;
  static constexpr int kCurveId = 9401;
  static constexpr int kStartSliderId = 9402;
  static constexpr int kEndSliderId = 9403;
  static constexpr int kVarianceSliderId = 9404;
  static constexpr int kVarianceEditId = 9405;
  static constexpr int kStartEditId = 4419;
  static constexpr int kEndEditId = 4420;
  static constexpr int kHelpId = 9;
  static constexpr int kDeleteId = 3383;
  static constexpr int kResetId = 902;
  static constexpr int kLockId = 3165;

  // `owner` receives the live reports and must outlive the dialog.
  RangeDlg(UIControl* owner, const Range& range, std::string title, int unitKind, int decimals);
  ~RangeDlg() override;

  Range working;
  Range initial;
  bool locked = false;

  RangeDlgWin& curve() { return *curve_; }
  Slider& startSlider() { return start_; }
  Slider& endSlider() { return end_; }
  Slider& varianceSlider() { return variance_; }
  Toggle& lockToggle() { return *lock_; }

  // Shows the working range everywhere and reports it live.
  void Refresh();
  // "Vymazat": removes the selected inner point.
  void DeletePoint();
  // "Resetovat": removes every point between the first and the last.
  void ResetPoints();
  void ToggleLock();
  // The selected curve point (-1 none), for the buttons that act on it.
  int SelectedPoint() const;

  int unitKind() const { return unitKind_; }
  int decimals() const { return decimals_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  std::string Format(float value) const;
  void OnEditKillFocus(int id);
  // After a deletion: no selection, no insertion point, everything shown again.
  void AfterPointsChanged();

  UIControl* owner_;
  std::string title_;
  int unitKind_;
  int decimals_;
  float minimum_;
  float maximum_;
  Slider start_;
  Slider end_;
  Slider variance_;
  std::unique_ptr<Toggle> lock_;
  std::unique_ptr<RangeDlgWin> curve_;
};

}  // namespace caldrix
