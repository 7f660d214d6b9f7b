#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/printerdriver.h"

namespace caldrix::test {

// A default printer the tests set up as they need: present or not, its orientation, papers.
class FakePrinter final : public PrinterDriver {
 public:
  bool present = true;
  int orientation = 1;
  int orientationAfterDialog = 0;  // 0: the dialog changes nothing
  std::vector<std::string> names;
  std::vector<std::pair<int32_t, int32_t>> sizes;
  int setCalls = 0;

  bool Access() override { return present; }
  int Orientation() override { return orientation; }
  void SetOrientation(int value) override {
    orientation = value;
    ++setCalls;
  }
  std::vector<std::string> PaperNames() override { return names; }
  std::vector<std::pair<int32_t, int32_t>> PaperSizes() override { return sizes; }
  bool ShowSetupDialog() override {
    if (orientationAfterDialog) orientation = orientationAfterDialog;
    return true;
  }
};

}  // namespace caldrix::test
