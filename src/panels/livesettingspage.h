#pragma once

#include "panels/settingspage.h"

namespace caldrix {

// A settings page whose every change shows at once: it keeps the values shown and those at
// opening; OK applies the shown ones and Cancel puts the opening ones back.
template <typename PageValues>
class LiveSettingsPage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  // Writes what differs from the design settings and shows it in the view.
  virtual void Apply(const PageValues& v) = 0;
  void OnOK() override { Apply(values); }
  void OnCancel() override { Apply(opening); }

  PageValues values;
  PageValues opening;
};

}  // namespace caldrix
