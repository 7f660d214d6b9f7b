#pragma once

#include <cstdint>
#include <string>

#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

// A dialog over one whole number in a range, shown in an edit box beside a slider that
// follows it: a slider move shows the new value in the edit, and an edit that loses the focus
// is read, brought into the range and shown again, moving the slider. The kind says how the
// value is shown and how a typed text reads. UI thread only.
class SliderValueDlg : public BaseDialog {
 public:
  // The ids of the dialog's edit and slider placeholder, and the value's range.
  struct Controls {
    int editId;
    int sliderId;
    int minimum;
    int maximum;
  };

  int value;

  Slider& slider() { return slider_; }

 protected:
  SliderValueDlg(int templateId, int helpTopic, const Controls& controls, int initial);

  // The value as the edit shows it.
  virtual std::string ShownText(int shown) const = 0;
  // The number a typed text reads as, before it is brought into the range.
  virtual int64_t ReadTyped(const std::string& typed) const = 0;

  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void OnEditKillFocus();

  Controls controls_;
  Slider slider_;
};

}  // namespace caldrix
