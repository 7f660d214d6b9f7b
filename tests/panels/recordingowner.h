/*
 * Stands in for a panel as the owner of one control, so a test can compare the control's reports
 * as plain strings. Reports collect in seen, and Take hands them over.
 */
#pragma once

#include <string>
#include <vector>

#include "panels/uicontrol.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::test {

// The owner of a single control under test: a shown window that writes down every report
// ("5=12.000000 final") and button click ("button 5").
class RecordingOwner : public platform::Wnd, public UIControl {
 public:
  RecordingOwner() : UIControl(0, nullptr, -1) {
    platform::testkit::App();
    Create(nullptr, {100, 100, 500, 300});
    platform::testkit::ShowActive(*this);
  }
  // The window ends here, while seen still exists; members and bases are destroyed only after this
  // body.
  ~RecordingOwner() override { Destroy(); }

  void ReportValue(int32_t id, const std::string& text, bool final) override {
    seen.push_back(std::to_string(id) + "=" + text + (final ? " final" : " live"));
  }
  void OnButton(int32_t id) override { seen.push_back("button " + std::to_string(id)); }
  platform::Wnd* GetWnd() override { return this; }
  platform::Wnd* GetParentWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override { return {{0, 0}, {width, 0}}; }

  // Pumping first lets posted messages deliver their reports. The swap empties seen, so each call
  // returns only what came since the last one.
  std::vector<std::string> Take() {
    platform::testkit::Pump();
    std::vector<std::string> result;
    result.swap(seen);
    return result;
  }
  std::vector<std::string> seen;
};

}  // namespace caldrix::test
